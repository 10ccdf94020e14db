#include "engine/model/VORNBaseVariable.h"

#include <vector>

#include "engine/model/VORNBaseExpression.h"
#include "support/core/DRUVAttributeList.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVListCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {
const char* const kClassName = "VORNBaseVariable";

// Pointer attributes carry no particular code.
constexpr int kPointerCode = 0;

// The flag value of a variable reached by the running walk.
constexpr int kMarked = 1;

// One pending step of a walk. Steps are popped in the order the recursive
// formulation would take them: a step pushed later runs, with everything it
// pushes, before the steps below it.
struct Step {
  enum Kind { kEnterVariable, kLeaveVariable, kEnterExpression } kind;
  void* object;
};
using Stack = std::vector<Step>;

// A walk's stack, borrowed from the thread's spares and given back when the
// walk ends. Walks are many and mostly short (one per distribution of every
// basic event, each time the parameters are collected), so they reuse the
// storage instead of allocating a stack each. Walks may nest (a filter may
// walk), hence a pile of spares; a stack grown past kKeptCapacity is freed
// rather than kept.
class BorrowedStack {
 public:
  BorrowedStack() {
    std::vector<Stack>& spares = Spares();
    if (!spares.empty()) {
      stack_ = std::move(spares.back());
      spares.pop_back();
    }
  }
  ~BorrowedStack() {
    if (stack_.capacity() > kKeptCapacity) return;
    stack_.clear();
    Spares().push_back(std::move(stack_));
  }
  BorrowedStack(const BorrowedStack&) = delete;
  BorrowedStack& operator=(const BorrowedStack&) = delete;
  Stack& operator*() { return stack_; }

 private:
  static constexpr std::size_t kKeptCapacity = 1 << 12;
  static std::vector<Stack>& Spares() {
    static thread_local std::vector<Stack> spares;
    return spares;
  }
  Stack stack_;
};

VORNBaseVariable* ReferencedVariable(VORNBaseExpression* expression) {
  return expression->GetAttributeAsVariable(VORNBaseExpression::REFERENCED_VARIABLE, nullptr);
}

VORNBaseVariable* DefinedVariable(VORNBaseExpression* expression) {
  return expression->GetAttributeAsVariable(VORNBaseExpression::DEFINED_VARIABLE, nullptr);
}

// Pushed last child first, so that the first child is handled first.
void PushChildren(VORNBaseExpression* expression, Stack& stack) {
  for (DRUVListCell* cell = expression->GetChildren()->GetLastCell(); cell != nullptr;
       cell = cell->GetPreviousCell()) {
    stack.push_back({Step::kEnterExpression, cell->GetItem()});
  }
}

void PushOccurrences(VORNBaseVariable* variable, Stack& stack) {
  for (DRUVListCell* cell = variable->GetOccurrences()->GetLastCell(); cell != nullptr;
       cell = cell->GetPreviousCell()) {
    stack.push_back({Step::kEnterExpression, cell->GetItem()});
  }
}

Step StartStep(VORNBaseVariable* variable, VORNBaseExpression* expression) {
  if (variable != nullptr) return {Step::kEnterVariable, variable};
  return {Step::kEnterExpression, expression};
}
}  // namespace

VORNBaseVariable::VORNBaseVariable(const char* name)
    : name_(DRUVRawString::Keep(name, shortName_, kShortName)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNBaseVariable::~VORNBaseVariable() {
  DRUVRawString::Release(name_, shortName_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void VORNBaseVariable::Delete(void* item) {
  delete static_cast<VORNBaseVariable*>(item);
}

void VORNBaseVariable::SetName(const char* name) {
  name_ = DRUVRawString::Replace(name_, name, shortName_, kShortName);
}

void VORNBaseVariable::SetDefinition(VORNBaseExpression* definition) {
  if (definition == definition_) return;
  if (definition_ != nullptr) {
    definition_->ResetAttribute(VORNBaseExpression::DEFINED_VARIABLE);
    delete definition_;
  }
  definition_ = definition;
  if (definition_ != nullptr) definition_->SetAttribute(VORNBaseExpression::DEFINED_VARIABLE, this);
}

// ---- Occurrences -------------------------------------------------------------------------

int VORNBaseVariable::GetNumberOfOccurrences() const {
  return occurrences_.GetNumberOfItems();
}

void VORNBaseVariable::AddOccurrence(VORNBaseExpression* expression) {
  occurrences_.InsertItemLast(expression);
}

void VORNBaseVariable::RemoveOccurrence(VORNBaseExpression* expression) {
  occurrences_.RemoveItem(expression);
}

void VORNBaseVariable::RemoveOccurrences() {
  occurrences_.RemoveItems();
}

DRUVListCursor* VORNBaseVariable::NewCursorOnOccurrences() const {
  return occurrences_.NewCursor();
}

bool VORNBaseVariable::IsRootVariable() const {
  return occurrences_.GetNumberOfItems() == 0;
}

// ---- Names and filters ---------------------------------------------------------------------

int VORNBaseVariable::CompareNames(void* a, void* b) {
  return static_cast<VORNBaseVariable*>(a)->CompareNames(static_cast<VORNBaseVariable*>(b));
}

int VORNBaseVariable::CompareNames(const VORNBaseVariable* other) const {
  return DRUVRawString::Compare(name_, other->name_);
}

int VORNBaseVariable::CompareName(void* item, void* name) {
  return static_cast<VORNBaseVariable*>(item)->CompareName(static_cast<const char*>(name));
}

int VORNBaseVariable::CompareName(const char* name) const {
  return DRUVRawString::Compare(name_, name);
}

int VORNBaseVariable::CompareAsAnyVariable(void*, void*) {
  return 0;
}

int VORNBaseVariable::CompareAsRootVariable(void* item, void*) {
  return static_cast<VORNBaseVariable*>(item)->IsRootVariable() ? 0 : 1;
}

int VORNBaseVariable::CompareAsLeafVariable(void* item, void*) {
  return static_cast<VORNBaseVariable*>(item)->IsLeafVariable() ? 0 : 1;
}

int VORNBaseVariable::CompareAsInternalVariable(void* item, void*) {
  return static_cast<VORNBaseVariable*>(item)->IsInternalVariable() ? 0 : 1;
}

// ---- Attributes ------------------------------------------------------------------------------

void VORNBaseVariable::ResetAttribute(const char* name) {
  attributes_.ResetValueOfAttribute(name);
}

void VORNBaseVariable::SetAttribute(const char* name, void* pointer, DRUVDeleteFunction deleter) {
  attributes_.SetValueOfAttribute(name, pointer, deleter, kPointerCode);
}

void VORNBaseVariable::SetAttribute(const char* name, double value) {
  attributes_.SetValueOfAttribute(name, value);
}

void VORNBaseVariable::SetAttribute(const char* name, int value) {
  attributes_.SetValueOfAttribute(name, value);
}

void VORNBaseVariable::SetAttribute(const char* name, bool value) {
  attributes_.SetValueOfAttribute(name, value);
}

void VORNBaseVariable::SetAttribute(const char* name, const char* value) {
  attributes_.SetValueOfAttribute(name, value);
}

void* VORNBaseVariable::GetAttributeAsPointer(const char* name, void* defaultValue) const {
  return attributes_.GetValueOfAttributeAsPointer(name, defaultValue);
}

double VORNBaseVariable::GetAttributeAsDouble(const char* name, double defaultValue) const {
  return attributes_.GetValueOfAttributeAsDouble(name, defaultValue);
}

int VORNBaseVariable::GetAttributeAsInt(const char* name, int defaultValue) const {
  return attributes_.GetValueOfAttributeAsInt(name, defaultValue);
}

bool VORNBaseVariable::GetAttributeAsBool(const char* name, bool defaultValue) const {
  return attributes_.GetValueOfAttributeAsBool(name, defaultValue);
}

const char* VORNBaseVariable::GetAttributeAsString(const char* name,
                                                   const char* defaultValue) const {
  return attributes_.GetValueOfAttributeAsString(name, defaultValue);
}

// ---- Walk engines ------------------------------------------------------------------------------
//
// Each engine is the recursive walk written with an explicit stack of steps
// (see Step): models whose definitions chain to any depth are walked without
// touching the call stack's limits.

bool VORNBaseVariable::_Visit(DRUVCompareFunction filter, void* data, DRUVContainer* target) {
  if (flag_ == kMarked) return false;
  flag_ = kMarked;
  if (filter(this, data) == 0) target->InsertItem(this);
  return true;
}

// Marks every variable it reaches (not cleared here). A reference node leads
// to its variable, which is visited but not entered; any other node leads to
// its children.
void VORNBaseVariable::_WalkChildren(VORNBaseExpression* start, DRUVCompareFunction filter,
                                     void* data, DRUVContainer* target) {
  BorrowedStack borrowed;
  Stack& stack = *borrowed;
  stack.push_back({Step::kEnterExpression, start});
  while (!stack.empty()) {
    auto* expression = static_cast<VORNBaseExpression*>(stack.back().object);
    stack.pop_back();
    if (expression->GetType() == VORNBaseExpression::REFERENCE_TYPE) {
      VORNBaseVariable* variable = ReferencedVariable(expression);
      if (variable != nullptr) variable->_Visit(filter, data, target);
    } else {
      PushChildren(expression, stack);
    }
  }
}

// Marks every variable it reaches (not cleared here). A variable is entered
// once: its definition is walked, then it is inserted (post-order). A node
// leads to its children in order, then to the variable it refers to.
void VORNBaseVariable::_WalkDescendants(VORNBaseVariable* variable, VORNBaseExpression* expression,
                                        DRUVCompareFunction filter, void* data,
                                        DRUVContainer* target) {
  BorrowedStack borrowed;
  Stack& stack = *borrowed;
  stack.push_back(StartStep(variable, expression));
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    switch (step.kind) {
      case Step::kEnterVariable: {
        auto* v = static_cast<VORNBaseVariable*>(step.object);
        if (v->flag_ == kMarked) break;
        v->flag_ = kMarked;
        stack.push_back({Step::kLeaveVariable, v});
        if (v->definition_ != nullptr) stack.push_back({Step::kEnterExpression, v->definition_});
        break;
      }
      case Step::kLeaveVariable: {
        auto* v = static_cast<VORNBaseVariable*>(step.object);
        if (filter(v, data) == 0) target->InsertItem(v);
        break;
      }
      case Step::kEnterExpression: {
        auto* e = static_cast<VORNBaseExpression*>(step.object);
        VORNBaseVariable* referenced = ReferencedVariable(e);
        if (referenced != nullptr) stack.push_back({Step::kEnterVariable, referenced});
        PushChildren(e, stack);
        break;
      }
    }
  }
}

// Marks every variable it reaches (not cleared here). A variable is entered
// once: each of its occurrences is walked, then it is inserted, so the
// variables furthest up come first. A node leads to its parent, then to the
// variable it defines.
void VORNBaseVariable::_WalkAncestors(VORNBaseVariable* variable, VORNBaseExpression* expression,
                                      DRUVCompareFunction filter, void* data,
                                      DRUVContainer* target) {
  BorrowedStack borrowed;
  Stack& stack = *borrowed;
  stack.push_back(StartStep(variable, expression));
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    switch (step.kind) {
      case Step::kEnterVariable: {
        auto* v = static_cast<VORNBaseVariable*>(step.object);
        if (v->flag_ == kMarked) break;
        v->flag_ = kMarked;
        stack.push_back({Step::kLeaveVariable, v});
        PushOccurrences(v, stack);
        break;
      }
      case Step::kLeaveVariable: {
        auto* v = static_cast<VORNBaseVariable*>(step.object);
        if (filter(v, data) == 0) target->InsertItem(v);
        break;
      }
      case Step::kEnterExpression: {
        auto* e = static_cast<VORNBaseExpression*>(step.object);
        VORNBaseVariable* defined = DefinedVariable(e);
        if (defined != nullptr) stack.push_back({Step::kEnterVariable, defined});
        if (e->GetParent() != nullptr) stack.push_back({Step::kEnterExpression, e->GetParent()});
        break;
      }
    }
  }
}

// Follows the links of _WalkDescendants and stops at variables that already
// hold the flag: after a walk, setting 0 reaches exactly the marked variables.
void VORNBaseVariable::_SetFlagsDownwards(VORNBaseVariable* variable,
                                          VORNBaseExpression* expression, int flag) {
  BorrowedStack borrowed;
  Stack& stack = *borrowed;
  stack.push_back(StartStep(variable, expression));
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    if (step.kind == Step::kEnterVariable) {
      auto* v = static_cast<VORNBaseVariable*>(step.object);
      if (v->flag_ == flag) continue;
      v->flag_ = flag;
      if (v->definition_ != nullptr) stack.push_back({Step::kEnterExpression, v->definition_});
    } else {
      auto* e = static_cast<VORNBaseExpression*>(step.object);
      VORNBaseVariable* referenced = ReferencedVariable(e);
      if (referenced != nullptr) stack.push_back({Step::kEnterVariable, referenced});
      PushChildren(e, stack);
    }
  }
}

// Follows the links of _WalkAncestors; stops like _SetFlagsDownwards.
void VORNBaseVariable::_SetFlagsUpwards(VORNBaseVariable* variable, VORNBaseExpression* expression,
                                        int flag) {
  BorrowedStack borrowed;
  Stack& stack = *borrowed;
  stack.push_back(StartStep(variable, expression));
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    if (step.kind == Step::kEnterVariable) {
      auto* v = static_cast<VORNBaseVariable*>(step.object);
      if (v->flag_ == flag) continue;
      v->flag_ = flag;
      PushOccurrences(v, stack);
    } else {
      auto* e = static_cast<VORNBaseExpression*>(step.object);
      VORNBaseVariable* defined = DefinedVariable(e);
      if (defined != nullptr) stack.push_back({Step::kEnterVariable, defined});
      if (e->GetParent() != nullptr) stack.push_back({Step::kEnterExpression, e->GetParent()});
    }
  }
}

// ---- Walks -------------------------------------------------------------------------------------

// Marks this variable (not cleared here).
void VORNBaseVariable::_CollectChildren(DRUVCompareFunction filter, void* data,
                                        DRUVContainer* target) {
  _Visit(filter, data, target);
}

// Marks the variables named in the definition, then clears them from the
// definition (which reaches exactly those: their own definitions lead only to
// unmarked variables, where the clearing stops).
void VORNBaseVariable::CollectChildren(DRUVCompareFunction filter, void* data,
                                       DRUVContainer* target) {
  if (definition_ == nullptr) return;
  _WalkChildren(definition_, filter, data, target);
  _SetFlagsDownwards(nullptr, definition_, 0);
}

// Marks every descendant (not cleared here).
void VORNBaseVariable::_CollectDescendants(DRUVCompareFunction filter, void* data,
                                           DRUVContainer* target) {
  _WalkDescendants(this, nullptr, filter, data, target);
}

// Marks every descendant, then clears them from this variable.
void VORNBaseVariable::CollectDescendants(DRUVCompareFunction filter, void* data,
                                          DRUVContainer* target) {
  _CollectDescendants(filter, data, target);
  SetFlagsOfDescendants(0);
}

// Marks every ancestor (not cleared here).
void VORNBaseVariable::_CollectAncestors(DRUVCompareFunction filter, void* data,
                                         DRUVContainer* target) {
  _WalkAncestors(this, nullptr, filter, data, target);
}

// Marks every ancestor, then clears them from this variable.
void VORNBaseVariable::CollectAncestors(DRUVCompareFunction filter, void* data,
                                        DRUVContainer* target) {
  _CollectAncestors(filter, data, target);
  SetFlagsOfAncestors(0);
}

void VORNBaseVariable::SetFlagsOfDescendants(int flag) {
  _SetFlagsDownwards(this, nullptr, flag);
}

void VORNBaseVariable::SetFlagsOfAncestors(int flag) {
  _SetFlagsUpwards(this, nullptr, flag);
}

// Marks: those of CollectDescendants, cleared before the attributes change.
void VORNBaseVariable::ResetAttributeOfDescendants(const char* name) {
  DRUVList descendants;
  CollectDescendants(CompareAsAnyVariable, nullptr, &descendants);
  for (DRUVListCell* cell = descendants.GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    static_cast<VORNBaseVariable*>(cell->GetItem())->ResetAttribute(name);
  }
}

// Marks: those of CollectAncestors, cleared before the attributes change.
void VORNBaseVariable::ResetAttributeOfAncestors(const char* name) {
  DRUVList ancestors;
  CollectAncestors(CompareAsAnyVariable, nullptr, &ancestors);
  for (DRUVListCell* cell = ancestors.GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
    static_cast<VORNBaseVariable*>(cell->GetItem())->ResetAttribute(name);
  }
}
