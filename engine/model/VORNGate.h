#pragma once
// A node of a gate's Boolean formula: a connective, a constant or a reference
// to an event.
//
// Types (VORNGate::Type), with the numbers of true children between which the
// node is true (GetMin, GetMax; n is the number of children):
//
//   0 CONSTANT     no children      min = max = 0 when true, 1 when false
//   1 EVENT        refers to event  1, 1
//   2 AND          any              n, n
//   3 OR           any              1, n
//   4 NAND         any              0, n - 1
//   5 NOR          any              0, 0
//   6 ATLEAST      any              attribute MIN, n
//   7 ATMOST       any              0, attribute MAX
//   8 CARDINALITY  any              attribute MIN, attribute MAX
//   9 NOT          one              0, 0
//  10 XOR          two              (not a count: true when exactly one is)
//  11 IFF          two              (not a count: true when both or none are)
//  12 IMPLY        two              (not a count: true unless the first is
//                                   true and the second false)
//
// XOR, IFF and IMPLY are read from models and written back as they were;
// the rewriting turns them into the connectives above before anything else
// looks at a formula (VORNRewriter::NormalizeConnectives).
//
// Every gate is created by the static factories (or the model's forwards),
// which set the FUNCTOR attribute to the type's name. A reference registers
// itself in the event's occurrences and leaves them when deleted. Gates are
// counted as "VORNGate".

#include "engine/model/VORNBaseExpression.h"

class VORNEvent;
class VORNModel;

class VORNGate : public VORNBaseExpression {
 public:
  enum Type : int {
    CONSTANT = 0,
    EVENT = 1,
    AND = 2,
    OR = 3,
    NAND = 4,
    NOR = 5,
    ATLEAST = 6,
    ATMOST = 7,
    CARDINALITY = 8,
    NOT = 9,
    XOR = 10,
    IFF = 11,
    IMPLY = 12,
  };
  static constexpr int NUMBER_OF_TYPES = 13;

  // Integer attributes of the threshold gates (absent reads as 0).
  static constexpr const char* MIN = "__min__";
  static constexpr const char* MAX = "__max__";

  // ---- Factories -------------------------------------------------------------------
  static VORNGate* NewConstant(VORNModel* model, bool value);
  static VORNGate* NewEvent(VORNModel* model, VORNEvent* event);
  // The items of the list (none when null) become the children, in order.
  static VORNGate* NewAnd(VORNModel* model, DRUVContainer* list);
  static VORNGate* NewOr(VORNModel* model, DRUVContainer* list);
  static VORNGate* NewNand(VORNModel* model, DRUVContainer* list);
  static VORNGate* NewNor(VORNModel* model, DRUVContainer* list);
  static VORNGate* NewAtLeast(VORNModel* model, int min, DRUVContainer* list);
  static VORNGate* NewAtMost(VORNModel* model, int max, DRUVContainer* list);
  static VORNGate* NewCardinality(VORNModel* model, int min, int max, DRUVContainer* list);
  // The child may be null.
  static VORNGate* NewNot(VORNModel* model, VORNGate* child);
  // Two children are expected: IMPLY reads "the first implies the second".
  static VORNGate* NewXor(VORNModel* model, DRUVContainer* list);
  static VORNGate* NewIff(VORNModel* model, DRUVContainer* list);
  static VORNGate* NewImply(VORNModel* model, DRUVContainer* list);
  // A deep copy: a constant of the same value, a new reference to the same
  // event, or the same connective with the same thresholds over copies of the
  // children. Other attributes are not copied.
  static VORNGate* Copy(VORNModel* model, VORNGate* gate);
  // Appends copies of the children of `from` to `to`.
  static void CopyChildren(VORNModel* model, VORNGate* from, VORNGate* to);
  // Delete the gate with its subtree.
  static void Delete(VORNModel* model, VORNGate* gate);
  static void Delete(void* item);
  static void DeleteChild(VORNModel* model, VORNGate* gate, VORNGate* child);
  // The member form: DeleteChild(child).
  using VORNBaseExpression::DeleteChild;

  ~VORNGate() override;

  // ---- Accessors -------------------------------------------------------------------
  VORNModel* GetModel() const { return model_; }
  int GetType() const { return VORNBaseExpression::GetType(); }
  // The code of a functor name; "gate", "basic-event" and "house-event" also
  // give EVENT; -1 for any other name.
  static int GetType(const char* name);
  // The name of a type code; null outside the table.
  static const char* GetFunctor(int type);
  // The last three-valued result of ComputeValue (VORNEvent::Value).
  int GetValue() const { return value_; }
  VORNGate* GetChild(int n) const {
    return static_cast<VORNGate*>(VORNBaseExpression::GetChild(n));
  }
  VORNGate* GetParent() const { return static_cast<VORNGate*>(VORNBaseExpression::GetParent()); }

  // The event a reference names / the event this root defines (null when
  // none). The setters change the attribute only.
  VORNEvent* GetReferencedEvent() const;
  void SetReferencedEvent(VORNEvent* event);
  VORNEvent* GetDefinedEvent() const;
  void SetDefinedEvent(VORNEvent* event);

  // The value of a constant (false when unset); false for other types.
  bool GetConstantValue() const;
  // The bounds of the table above; 0 and 0 for XOR, IFF and IMPLY.
  int GetMin() const;
  int GetMax() const;
  // Only on ATLEAST and CARDINALITY (MIN), ATMOST and CARDINALITY (MAX);
  // nothing on other types.
  void SetMin(int min);
  void SetMax(int max);

  // ---- Tests -------------------------------------------------------------------------
  bool IsConstant() const { return GetType() == CONSTANT; }
  bool IsConstantTrue() const { return IsConstant() && GetConstantValue(); }
  bool IsConstantFalse() const { return IsConstant() && !GetConstantValue(); }
  bool IsEvent() const { return GetType() == EVENT; }
  // A reference to an event of that type.
  bool IsGate() const;
  bool IsBasicEvent() const;
  bool IsHouseEvent() const;
  bool IsNegation() const { return GetType() == NOT; }
  // A reference, or the negation of one.
  bool IsLiteral() const;
  // AND, OR, NAND or NOR.
  bool IsAssociative() const { return GetType() >= AND && GetType() <= NOR; }
  // AND, OR or ATLEAST whose children are all literals.
  bool IsNormalized() const;

  // ---- Evaluation --------------------------------------------------------------------
  // Three-valued evaluation of the formula (VORNEvent::Value): a constant
  // gives its value, a reference the value of its event, a connective counts
  // its children that are true (T) and not false (P): true when T >= min and
  // P <= max, false when T > max or P < min, undetermined otherwise. XOR and
  // IFF are undetermined as soon as a child is; otherwise XOR is true when
  // an odd number of its children are true, IFF when an even number are
  // false (with two children: exactly one true; both or none true). IMPLY
  // is true when its first child is false or its second true, false when
  // the first is true and the second false, undetermined otherwise. Every
  // node of the formula stores its result; returns this gate's.
  int ComputeValue();

  // Turns this gate, in place, into a constant: a reference leaves the
  // event's occurrences (its attribute stays), thresholds are dropped and the
  // children are deleted.
  void MuteToConstant(bool value);

  // The walk of VORNEvent::ResetLocalReferenceCounts from this gate: every
  // event it reaches is counted (see there). Marks the events reached for the
  // first time and leaves them marked.
  void _ResetLocalReferenceCounts();

 private:
  VORNGate(VORNModel* model, int type);
  // Creates a gate of the type with the items of the list as children.
  static VORNGate* _New(VORNModel* model, int type, DRUVContainer* list);
  // The value from the children's (or the event's) stored values.
  int _ComputeLocalValue();

  VORNModel* model_ = nullptr;  // not owned
  int value_ = 0;               // last three-valued result
};
