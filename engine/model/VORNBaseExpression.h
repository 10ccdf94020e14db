#pragma once
// A node of a formula tree: a gate's Boolean formula (VORNGate) or a
// probability formula (VORNStochasticExpression).
//
// A node has an integer type whose meaning the subclass defines, an ordered
// list of children that it owns (numbered from 1), a parent link and a list
// of named attributes. Formulas are trees: a node has at most one parent,
// and it is in the children list of its parent exactly when its parent field
// names that parent. Variables (VORNBaseVariable) are shared: a leaf refers
// to a variable through the attribute REFERENCED_VARIABLE, and the root of a
// definition names its variable through DEFINED_VARIABLE. The subclasses that
// create reference leaves register them in the variable's occurrences and
// remove them in their destructors.
//
// Every node of a model has a functor, and leaves and roots their variable:
// those three attributes (FUNCTOR, REFERENCED_VARIABLE, DEFINED_VARIABLE)
// live in fields of their own, read without a search, and the list holds
// the others (made when the first of them is set). The attribute functions
// answer for both alike; GetAttributes lists the others only. A variable
// attribute set to null counts as absent.
//
// Deleting a node deletes its attributes and its whole subtree; it neither
// detaches itself from its parent nor from a referenced variable (callers
// remove a child from its parent before deleting it on its own).
//
// Walks (CollectDescendants, CollectAncestors and the flag setters) go from
// a node to the variables it reaches; they are explained on
// VORNBaseVariable. A filter is a function (variable, data) that returns 0
// to select the variable; selected variables are inserted into the target
// with its InsertItem. The public Collect... forms clear the visit marks
// before they return.
//
// Counted as "VORNBaseExpression" (subclasses count again under their own
// names).

#include "support/core/DRUVContainer.h"
#include "support/core/DRUVList.h"

class DRUVAttributeList;
class DRUVListCursor;
class VORNBaseVariable;

class VORNBaseExpression {
 public:
  // Attribute names shared by every kind of node.
  // String: the name of the node's type in the model format ("and", ...).
  static constexpr const char* FUNCTOR = "__functor__";
  // Boolean: the value of a constant gate.
  static constexpr const char* VALUE = "__value__";
  // Pointer (not owned): the variable a leaf refers to.
  static constexpr const char* REFERENCED_VARIABLE = "__referenced_variable__";
  // Pointer (not owned): the variable whose definition this root is.
  static constexpr const char* DEFINED_VARIABLE = "__defined_variable__";

  // The type of gate nodes that refer to an event; the children walk follows
  // the reference of such nodes instead of their children.
  static constexpr int REFERENCE_TYPE = 1;

  explicit VORNBaseExpression(int type);
  virtual ~VORNBaseExpression();
  VORNBaseExpression(const VORNBaseExpression&) = delete;
  VORNBaseExpression& operator=(const VORNBaseExpression&) = delete;
  // Deleter for containers: deletes the node (nothing for null).
  static void Delete(void* item);

  int GetType() const { return type_; }
  void SetType(int type) { type_ = type; }

  // ---- Tree structure --------------------------------------------------------
  VORNBaseExpression* GetParent() const { return parent_; }
  // Removes this node from its parent's children and clears the parent.
  void ResetParent();
  int GetNumberOfChildren() const;
  // The n-th child (1-based; negative from the end); null out of range.
  VORNBaseExpression* GetChild(int n) const;
  // A cursor on the children; the caller deletes it.
  DRUVListCursor* NewCursorOnChildren() const;
  // Inserts every child into the target, in order.
  void CollectChildren(DRUVContainer* target) const;
  DRUVList* GetChildren() const { return &children_; }

  // Appends the child. A child that has a parent (this one included) is first
  // taken out of that parent's children, so re-adding a child moves it.
  void AddChild(VORNBaseExpression* child);
  // Insert the child next to the cursor's current child, with the insertion
  // rules of the list cursor; the child is detached first as in AddChild.
  void AddChildAfter(DRUVListCursor* cursor, VORNBaseExpression* child);
  void AddChildBefore(DRUVListCursor* cursor, VORNBaseExpression* child);
  // AddChild of each item, in cursor order.
  void AddChildren(DRUVContainer* container);
  // Leaves the current parent (if any) and becomes the last child of the new
  // one (none when null).
  void SetParent(VORNBaseExpression* parent);
  // Takes the child out of the children (identity) and clears its parent; the
  // child is not deleted. Nothing when it is not a child.
  void RemoveChild(VORNBaseExpression* child);
  // Takes the child out and deletes it with its subtree. Nothing when it is
  // not a child.
  void DeleteChild(VORNBaseExpression* child);
  // RemoveChild of each item; all children when the container is null.
  void RemoveChildren(DRUVContainer* container);
  // Puts the replacement in place of the cursor's current child: the former
  // child's parent is cleared. The replacement must have no parent.
  void SubstituteChild(DRUVListCursor* cursor, VORNBaseExpression* replacement);
  // The same at the first position holding `old`; nothing when absent.
  void SubstituteChild(VORNBaseExpression* old, VORNBaseExpression* replacement);

  // ---- Attributes ------------------------------------------------------------
  // The attributes other than the three kept in fields.
  DRUVAttributeList* GetAttributes() const;
  void ResetAttribute(const char* name);
  // The functor, given as a string that outlives the node (a type's name
  // from a static table), which is not copied; SetAttribute(FUNCTOR, ...)
  // keeps a copy.
  void SetStaticFunctor(const char* functor);
  // A variable pointer, never deleted by the attribute.
  void SetAttribute(const char* name, VORNBaseVariable* variable);
  void SetAttribute(const char* name, double value);
  void SetAttribute(const char* name, int value);
  void SetAttribute(const char* name, bool value);
  void SetAttribute(const char* name, const char* value);
  // The attribute's value, or the default when there is no such attribute.
  VORNBaseVariable* GetAttributeAsVariable(const char* name, VORNBaseVariable* defaultValue) const;
  double GetAttributeAsDouble(const char* name, double defaultValue) const;
  int GetAttributeAsInt(const char* name, int defaultValue) const;
  bool GetAttributeAsBool(const char* name, bool defaultValue) const;
  const char* GetAttributeAsString(const char* name, const char* defaultValue) const;

  // ---- Walks -----------------------------------------------------------------
  // The variables named directly below this node: a reference node leads to
  // its variable, any other node to its children. Marks the variables it
  // reaches (flag 1) and does not clear them.
  void _CollectChildren(DRUVCompareFunction filter, void* data, DRUVContainer* target);
  // Every variable reachable downwards, each inserted once, after all the
  // variables of its own definition (post-order). Marks without clearing.
  void _CollectDescendants(DRUVCompareFunction filter, void* data, DRUVContainer* target);
  // Every variable reachable upwards through parents and the variables they
  // define, the furthest up first. Marks without clearing.
  void _CollectAncestors(DRUVCompareFunction filter, void* data, DRUVContainer* target);
  // Set the flag of every variable reachable downwards (upwards), stopping at
  // variables whose flag already has that value.
  void SetFlagsOfDescendants(int flag);
  void SetFlagsOfAncestors(int flag);
  // The walks above followed by the clearing of their marks.
  void CollectDescendants(DRUVCompareFunction filter, void* data, DRUVContainer* target);
  void CollectAncestors(DRUVCompareFunction filter, void* data, DRUVContainer* target);
  // From every node of the container, clearing the marks once at the end.
  static void CollectDescendants(DRUVContainer* starts, DRUVCompareFunction filter, void* data,
                                 DRUVContainer* target);
  static void CollectAncestors(DRUVContainer* starts, DRUVCompareFunction filter, void* data,
                               DRUVContainer* target);
  static void SetFlagsOfDescendants(DRUVContainer* starts, int flag);
  static void SetFlagsOfAncestors(DRUVContainer* starts, int flag);

 protected:
  // Detach the child from its current parent (if any) and make this its
  // parent, without inserting it anywhere.
  void _Adopt(VORNBaseExpression* child);

 private:
  // Whether the name is FUNCTOR; the field of a variable attribute of that
  // name, or null when it goes to the list.
  static bool _IsFunctor(const char* name);
  VORNBaseVariable* const* _VariableField(const char* name) const;
  VORNBaseVariable** _VariableField(const char* name);
  void _ReleaseFunctor();

  int type_ = 0;
  bool functorOwned_ = false;                      // functor_ is a copy to free
  const char* functor_ = nullptr;                  // FUNCTOR, or null
  VORNBaseVariable* referencedVariable_ = nullptr; // REFERENCED_VARIABLE, not owned
  VORNBaseVariable* definedVariable_ = nullptr;    // DEFINED_VARIABLE, not owned
  mutable DRUVAttributeList* attributes_ = nullptr;  // owned; made on first use
  VORNBaseExpression* parent_ = nullptr;     // not owned
  mutable DRUVList children_;                // with its items, owned (const queries walk it)
};
