#pragma once
// A common cause failure group: member basic events that can also fail
// together from a shared cause.
//
// The group holds its members in order (not owned; each member points back
// to the group while it is one), the group's distribution (the total failure
// probability of one member) and the factors of its parametric model by
// level, both owned stochastic expressions of the model.
//
// Models (VORNCCFGroup::Type) and the factor levels they use, N being the
// number of members:
//
//   0 BETA_FACTOR   level N (beta)
//   1 MGL           levels 2 to N (rho2 ... rhoN)
//   2 ALPHA_FACTOR  levels 1 to N (alpha1 ... alphaN)
//   3 PHI_FACTOR    levels 1 to N (phi1 ... phiN)
//
// Expand turns the group, once, into plain fault tree content, for a group
// named G: each member X is renamed G-X and becomes the "or" gate of its
// independent failure (a new basic event named X) and of every combination
// of simultaneous failures that includes it; the combination of k >= 2
// members is a basic event named G-b1...bN, where bj is "1" when the j-th
// member belongs to it and "0" otherwise (G-110: the first two of three).
// Under the beta-factor model the only combination is the one of all the
// members. Gates that referred to a member refer to its "or" afterwards.
// When the group has a distribution Q, each new event that has no
// distribution of its own receives, with F[L] the factor of level L and
// C = Binomial(k - 1, N - 1):
//
//   beta-factor   k = 1: (1 - F[N]) * Q          k = N: F[N] * Q
//   MGL           (1/C) * F[2] * ... * F[k] * (1 - F[k+1]) * Q, the last
//                 factor left out when k = N
//   alpha-factor  (1/C) * F[k] / (F[1] + ... + F[N]) * Q
//   phi-factor    F[k] * Q
//
// each written as a "mul" expression over fresh copies of Q and of the
// factors, so the group keeps its own. Expanding needs every level the model
// uses to hold a factor (the reader makes sure of it).
//
// A group read again under the name of an expanded one takes over what
// that one made (TakeOver), so that a model read over itself after an
// analysis keeps one set of events and the later values.
//
// Deleting the group deletes its factors, its distribution and its
// attributes, and unlinks the members from it. Counted as "VORNCCFGroup".

#include <unordered_set>
#include <vector>

#include "support/core/DRUVContainer.h"

class DRUVArray;
class DRUVAttributeList;
class VORNEvent;
class VORNModel;
class VORNStochasticExpression;

class VORNCCFGroup {
 public:
  enum Type : int {
    BETA_FACTOR = 0,
    MGL = 1,
    ALPHA_FACTOR = 2,
    PHI_FACTOR = 3,
  };

  // The model is not owned; the name is copied.
  VORNCCFGroup(VORNModel* model, int type, const char* name);
  ~VORNCCFGroup();
  VORNCCFGroup(const VORNCCFGroup&) = delete;
  VORNCCFGroup& operator=(const VORNCCFGroup&) = delete;
  // Deleter for containers (nothing for null).
  static void Delete(void* item);

  VORNModel* GetModel() const { return model_; }
  int GetType() const { return type_; }
  const char* GetName() const { return name_; }
  // Stores a copy.
  void SetName(const char* name);

  // ---- Members (0-based slots) -------------------------------------------------
  // The number of filled slots.
  int GetNumberOfMembers() const;
  // Null for an empty slot or one out of range.
  VORNEvent* GetMember(int i) const;
  // The event previously in slot i (if any) leaves the group; the new one
  // (null empties the slot) joins it. i >= 0.
  void SetMember(int i, VORNEvent* event);
  // Into the slot after the last member.
  void AddMember(VORNEvent* event);

  // ---- Factors (by level, owned) -------------------------------------------------
  // One past the highest level that holds a factor (0 when none).
  int GetNumberOfFactors() const;
  // Null when the level holds none.
  VORNStochasticExpression* GetFactor(int level) const;
  // Deletes the factor the level held and adopts the new one (null empties
  // the level). level >= 0.
  void SetFactor(int level, VORNStochasticExpression* expression);
  // At level GetNumberOfFactors().
  void AddFactor(VORNStochasticExpression* expression);
  // When level `from` holds a factor, it moves to level `to` (replacing the
  // factor there) and `from` becomes empty.
  void MoveFactor(int from, int to);

  // ---- Distribution (owned) ------------------------------------------------------
  VORNStochasticExpression* GetDistribution() const { return distribution_; }
  // Deletes the previous one.
  void SetDistribution(VORNStochasticExpression* expression);

  // ---- Expansion -----------------------------------------------------------------
  bool IsExpanded() const { return expanded_; }
  // See the header comment; nothing the second time.
  void Expand();
  // This group replaces `former`, a group of the same name that the caller
  // takes out of the model and deletes afterwards. Nothing to take over
  // when `former` was never expanded nor took over an expanded group.
  // Otherwise this group adopts the events to which the former's expansion
  // gave a distribution (or those it took over): each loses the
  // former's value at once, and those that this group makes again (the
  // independent events of members that both groups share, and their
  // combinations) receive this group's value at once and again at its
  // expansion, even over one given in between (a default of the completion,
  // a definition read since). A member that is the independent event of one
  // of the former's members is not split again but stays under the former's
  // gate G-X, which takes the new "or" at the expansion. Adopted events that
  // this group does not make again are left without a distribution.
  void TakeOver(VORNCCFGroup* former);

  int GetFlag() const { return flag_; }
  void SetFlag(int flag) { flag_ = flag; }
  void ResetFlag() { flag_ = 0; }

  // ---- Attributes ----------------------------------------------------------------
  DRUVAttributeList* GetAttributes() const { return attributes_; }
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

  // ---- Names (raw-string order, a missing name first) ------------------------------
  // Orders the model's dictionary of groups.
  static int CompareNames(void* a, void* b);
  int CompareNames(const VORNCCFGroup* other) const;
  // Dictionary look-up: a group against a name.
  static int CompareName(void* item, void* name);
  int CompareName(const char* name) const;

 private:
  // Member i becomes the "or" of its independent failure and of the
  // combinations that include it (all of them, or only the one of every
  // member under the beta-factor model).
  void _ExpandMember(int i);
  // Calls visit(in, k) for each combination of k >= 2 members that includes
  // member i, in the order of the "or" (see _ExpandMember), `in` being the
  // combination's tail of '0' and '1'.
  template <typename Visit>
  void _ForEachCombination(int i, Visit visit);
  // The basic event of the combination marked in `in` (k members): looked
  // up by its name, added when absent, given its distribution when it has
  // none.
  VORNEvent* _LookForCombination(const char* in, int k);
  // The new independent event of member i, which takes X, the member's
  // name, while the member takes G-X.
  VORNEvent* _SplitMember(int i);
  // Gives the event the distribution of a combination of k members, unless
  // the group has no distribution or the event has one of its own (one
  // that an event taken over from a former group holds is not its own).
  void _GiveDistribution(VORNEvent* event, int k);
  // The probability of one combination of k members (see the header).
  VORNStochasticExpression* _NewDistribution(int k);
  // A fresh copy of the factor of that level.
  VORNStochasticExpression* _CopyFactor(int level);
  void _DeleteExpression(VORNStochasticExpression* expression);

  VORNModel* model_ = nullptr;  // not owned
  int type_ = BETA_FACTOR;
  char* name_ = nullptr;                              // owned raw string
  DRUVArray* members_ = nullptr;                      // owned array, events not owned
  DRUVArray* factors_ = nullptr;                      // owned, with its expressions
  VORNStochasticExpression* distribution_ = nullptr;  // owned
  DRUVAttributeList* attributes_ = nullptr;           // owned
  bool expanded_ = false;
  int flag_ = 0;
  // Slot i: the gate that member i became (G-X), once expanded or taken
  // over; null otherwise. Events are owned by the model.
  std::vector<VORNEvent*> gates_;
  // The events the expansion gave a distribution.
  std::vector<VORNEvent*> valued_;
  // The events taken over from a former group (see TakeOver).
  std::unordered_set<VORNEvent*> adopted_;
};
