#pragma once
// A named variable of the model: an event (VORNEvent) or a parameter
// (VORNStochasticVariable).
//
// A variable owns at most one definition (the root of a formula tree, see
// VORNBaseExpression) and knows the leaves that refer to it (its
// occurrences, in order of registration; the list is owned, the leaves are
// not). The variables and their definitions form a directed acyclic graph,
// over which this class provides three walks:
//
// - children: the variables named directly in the definition, without
//   entering their own definitions;
// - descendants: every variable reachable through definitions, each listed
//   once, after all the variables of its own definition (post-order); a
//   variable is one of its own descendants;
// - ancestors: every variable whose definition reaches this one, the
//   furthest up first; the start variable comes last.
//
// A walk marks each variable it reaches with flag 1 and does not enter a
// marked variable, so its cost is linear in what it reaches however often a
// variable is shared. The walks keep no recursion: arbitrarily deep models
// (chains of definitions) are walked with explicit stacks. The public
// Collect... forms clear the marks again (SetFlagsOf...(0), a second pass
// over the same links that stops at variables already at the value), so
// every flag is 0 between operations. Two walks must never interleave, and a
// filter must not start one.
//
// A filter is a function (variable, data) that returns 0 to select the
// variable; see the Compare... filters below.
//
// The base destructor does not delete the definition: owners clear it with
// SetDefinition(nullptr) first. Counted as "VORNBaseVariable" (subclasses
// count again under their own names).

#include "support/core/DRUVAttributeList.h"
#include "support/core/DRUVContainer.h"
#include "support/core/DRUVList.h"

class DRUVListCursor;
class VORNBaseExpression;

class VORNBaseVariable {
 public:
  explicit VORNBaseVariable(const char* name);
  virtual ~VORNBaseVariable();
  VORNBaseVariable(const VORNBaseVariable&) = delete;
  VORNBaseVariable& operator=(const VORNBaseVariable&) = delete;
  // Deleter for containers (nothing for null).
  static void Delete(void* item);

  const char* GetName() const { return name_; }
  // Stores a copy of the name.
  void SetName(const char* name);

  VORNBaseExpression* GetDefinition() const { return definition_; }
  // Deletes the current definition with its subtree (after resetting its
  // DEFINED_VARIABLE attribute), then adopts the new one (null for none),
  // which receives DEFINED_VARIABLE naming this variable.
  void SetDefinition(VORNBaseExpression* definition);

  int GetNumberOfOccurrences() const;
  void AddOccurrence(VORNBaseExpression* expression);
  // Nothing when the expression is not an occurrence.
  void RemoveOccurrence(VORNBaseExpression* expression);
  // Forgets every occurrence at once (the leaves are not touched).
  void RemoveOccurrences();
  // A cursor on the occurrences; the caller deletes it.
  DRUVListCursor* NewCursorOnOccurrences() const;
  DRUVList* GetOccurrences() const { return &occurrences_; }

  int GetFlag() const { return flag_; }
  void SetFlag(int flag) { flag_ = flag; }

  // The line of the model file where the variable's definition was read
  // (its define- element), for messages; 0 when unknown.
  int GetDefinitionLine() const { return definitionLine_; }
  void SetDefinitionLine(int line) { definitionLine_ = line; }

  // No occurrences.
  bool IsRootVariable() const;
  // No definition / a definition.
  bool IsLeafVariable() const { return definition_ == nullptr; }
  bool IsInternalVariable() const { return definition_ != nullptr; }

  // ---- Names (raw-string order, a missing name first) -----------------------
  // Orders the model's dictionaries.
  static int CompareNames(void* a, void* b);
  int CompareNames(const VORNBaseVariable* other) const;
  // Dictionary look-up: a variable against a name.
  static int CompareName(void* item, void* name);
  int CompareName(const char* name) const;

  // ---- Filters: 0 selects ---------------------------------------------------
  static int CompareAsAnyVariable(void* item, void* data);
  // No occurrences.
  static int CompareAsRootVariable(void* item, void* data);
  // No definition.
  static int CompareAsLeafVariable(void* item, void* data);
  // A definition.
  static int CompareAsInternalVariable(void* item, void* data);

  // ---- Attributes ------------------------------------------------------------
  DRUVAttributeList* GetAttributes() const { return &attributes_; }
  void ResetAttribute(const char* name);
  // The attribute list calls the deleter when the value is dropped.
  void SetAttribute(const char* name, void* pointer, DRUVDeleteFunction deleter);
  void SetAttribute(const char* name, double value);
  void SetAttribute(const char* name, int value);
  void SetAttribute(const char* name, bool value);
  void SetAttribute(const char* name, const char* value);
  // The attribute's value, or the default when there is no such attribute.
  void* GetAttributeAsPointer(const char* name, void* defaultValue) const;
  double GetAttributeAsDouble(const char* name, double defaultValue) const;
  int GetAttributeAsInt(const char* name, int defaultValue) const;
  bool GetAttributeAsBool(const char* name, bool defaultValue) const;
  const char* GetAttributeAsString(const char* name, const char* defaultValue) const;

  // ---- Walks -----------------------------------------------------------------
  // The underscore forms mark what they reach and leave the marks set.
  void _CollectChildren(DRUVCompareFunction filter, void* data, DRUVContainer* target);
  void _CollectDescendants(DRUVCompareFunction filter, void* data, DRUVContainer* target);
  void _CollectAncestors(DRUVCompareFunction filter, void* data, DRUVContainer* target);
  // Nothing for a variable without definition.
  void CollectChildren(DRUVCompareFunction filter, void* data, DRUVContainer* target);
  void CollectDescendants(DRUVCompareFunction filter, void* data, DRUVContainer* target);
  void CollectAncestors(DRUVCompareFunction filter, void* data, DRUVContainer* target);
  // Set the flag of this variable and of every variable reachable downwards
  // (upwards), stopping at variables whose flag already has that value.
  void SetFlagsOfDescendants(int flag);
  void SetFlagsOfAncestors(int flag);
  // Reset the attribute on every descendant (ancestor), this one included.
  void ResetAttributeOfDescendants(const char* name);
  void ResetAttributeOfAncestors(const char* name);

 private:
  friend class VORNBaseExpression;

  // The walk engines, shared with VORNBaseExpression. Each starts from a
  // variable or from an expression (the other one null) and keeps its
  // pending steps on an explicit stack, so the depth of the model never
  // reaches the call stack.
  static void _WalkChildren(VORNBaseExpression* start, DRUVCompareFunction filter, void* data,
                            DRUVContainer* target);
  static void _WalkDescendants(VORNBaseVariable* variable, VORNBaseExpression* expression,
                               DRUVCompareFunction filter, void* data, DRUVContainer* target);
  static void _WalkAncestors(VORNBaseVariable* variable, VORNBaseExpression* expression,
                             DRUVCompareFunction filter, void* data, DRUVContainer* target);
  static void _SetFlagsDownwards(VORNBaseVariable* variable, VORNBaseExpression* expression,
                                 int flag);
  static void _SetFlagsUpwards(VORNBaseVariable* variable, VORNBaseExpression* expression,
                               int flag);
  // Mark the variable and insert it when the filter selects it; false when it
  // was already marked.
  bool _Visit(DRUVCompareFunction filter, void* data, DRUVContainer* target);

  // Most names of a model are short: they stay in the variable, and the
  // lists are parts of it, so that a basic event costs one allocation.
  static constexpr int kShortName = 24;

  // Declared before name_, which may be made in it.
  char shortName_[kShortName];
  char* name_ = nullptr;                      // shortName_, or an owned raw string
  VORNBaseExpression* definition_ = nullptr;  // owned through SetDefinition
  // Mutable as the pointers to them were: const queries walk them.
  mutable DRUVList occurrences_;              // leaves, not owned
  int flag_ = 0;                              // visit mark, 0 between walks
  int definitionLine_ = 0;                    // 0: unknown
  mutable DRUVAttributeList attributes_;
};
