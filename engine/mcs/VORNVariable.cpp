/*
 * Implements a system variable's owned storage, its flag walks and its cutset-valuation setters.
 * The name, attribute list and occurrence tables are owned and freed here. Flags spread down
 * through the literals of each defining equation, or up through the occurrence tables to each
 * equation's fanout. A cutset change goes through the owning system, so that the equations above
 * stay consistent. The occurrence counts must be set before CreateOccurrenceTables, and the slots
 * filled after it.
 */
#include "engine/mcs/VORNVariable.h"

#include <vector>

#include "engine/mcs/VORNEquation.h"
#include "engine/mcs/VORNSystem.h"
#include "support/core/DRUVAttributeList.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

VORNVariable::VORNVariable() { DRUVMemoryManager::TraceNew(this, "VORNVariable"); }

VORNVariable::~VORNVariable() {
  delete[] positiveOccurrences_;
  delete[] negativeOccurrences_;
  DRUVRawString::Delete(name_);
  delete attributes_;
  DRUVMemoryManager::TraceDelete(this, "VORNVariable");
}

// Any number outside 1..3, POSSIBLY_FALSE's 0 included, falls to the default "<>F".
const char* VORNVariable::GetCandidateValueString(int value) {
  switch (value) {
    case POSSIBLY_TRUE:
      return "<>T";
    case DECIDED_FALSE:
      return "[]F";
    case DECIDED_TRUE:
      return "[]T";
    default:
      return "<>F";
  }
}

const char* VORNVariable::GetCutsetValueString(bool value) { return value ? "[]T" : "[]F"; }

void VORNVariable::SetName(const char* name) {
  DRUVRawString::Delete(name_);
  name_ = DRUVRawString::Copy(name);
}

bool VORNVariable::IsInputVariable(void* item) {
  return static_cast<VORNVariable*>(item)->IsInputVariable();
}

bool VORNVariable::IsInternalVariable(void* item) {
  return static_cast<VORNVariable*>(item)->IsInternalVariable();
}

bool VORNVariable::IsOutputVariable(void* item) {
  return static_cast<VORNVariable*>(item)->IsOutputVariable();
}

void VORNVariable::CreateOccurrenceTables() {
  delete[] positiveOccurrences_;
  delete[] negativeOccurrences_;
  // The () value-initialises the table, so every slot starts null. A count of 0 gives no table at
  // all, and the range-checked getters never read it.
  positiveOccurrences_ = positiveCount_ > 0 ? new VORNEquation*[positiveCount_]() : nullptr;
  negativeOccurrences_ = negativeCount_ > 0 ? new VORNEquation*[negativeCount_]() : nullptr;
}

void VORNVariable::SetPositiveOccurrence(int i, VORNEquation* equation) {
  if (i >= 0 && i < positiveCount_) positiveOccurrences_[i] = equation;
}

void VORNVariable::SetNegativeOccurrence(int i, VORNEquation* equation) {
  if (i >= 0 && i < negativeCount_) negativeOccurrences_[i] = equation;
}

// Both walks keep their pending variables on an explicit stack: systems made
// from tall trees are deeper than the call stack allows.
void VORNVariable::SetFlagsOfDescendants(int flag) {
  // A variable is marked before it is stacked, so each one enters the pending list at most once.
  // An existing mark on the start is taken as covering everything below it.
  if (flag_ == flag) return;
  flag_ = flag;
  std::vector<VORNVariable*> pending(1, this);
  while (!pending.empty()) {
    VORNVariable* variable = pending.back();
    pending.pop_back();
    VORNEquation* equation = variable->definition_;
    // Input variables have no equation, so the downward walk ends there.
    if (equation == nullptr) continue;
    for (int i = 0; i < equation->size_; ++i) {
      VORNVariable* child = equation->literals_[i].GetVariable();
      if (child == nullptr || child->flag_ == flag) continue;
      child->flag_ = flag;
      pending.push_back(child);
    }
  }
}

void VORNVariable::SetFlagsOfAncestors(int flag) {
  if (flag_ == flag) return;
  flag_ = flag;
  std::vector<VORNVariable*> pending(1, this);
  while (!pending.empty()) {
    VORNVariable* variable = pending.back();
    pending.pop_back();
    // Pass 0 reads the positive table and pass 1 the negative, so parents that use the variable
    // with either polarity are reached.
    for (int polarity = 0; polarity < 2; ++polarity) {
      int count = polarity == 0 ? variable->positiveCount_ : variable->negativeCount_;
      VORNEquation** table =
          polarity == 0 ? variable->positiveOccurrences_ : variable->negativeOccurrences_;
      for (int i = 0; i < count; ++i) {
        // A slot still null after CreateOccurrenceTables is skipped.
        VORNVariable* parent = table[i] != nullptr ? table[i]->fanout_ : nullptr;
        if (parent == nullptr || parent->flag_ == flag) continue;
        parent->flag_ = flag;
        pending.push_back(parent);
      }
    }
  }
}

void VORNVariable::SatisfyInCutset() {
  if (cutsetValue_) return;
  // Inside a system, the system makes the change so the cutset counts of the equations above
  // follow it. A variable with no system only stores the value.
  if (system_ != nullptr) {
    system_->_ChangeCutsetValue(this, true);
  } else {
    cutsetValue_ = true;
  }
}

void VORNVariable::FalsifyInCutset() {
  if (!cutsetValue_) return;
  if (system_ != nullptr) {
    system_->_ChangeCutsetValue(this, false);
  } else {
    cutsetValue_ = false;
  }
}

void VORNVariable::SetCutsetValue(bool value) {
  if (value) {
    SatisfyInCutset();
  } else {
    FalsifyInCutset();
  }
}

int VORNVariable::CompareNames(void* a, void* b) {
  return DRUVRawString::Compare(static_cast<VORNVariable*>(a)->name_,
                                static_cast<VORNVariable*>(b)->name_);
}

int VORNVariable::CompareName(void* item, void* name) {
  return DRUVRawString::Compare(static_cast<VORNVariable*>(item)->name_, name);
}

DRUVAttributeList* VORNVariable::GetAttributes() {
  if (attributes_ == nullptr) attributes_ = new DRUVAttributeList();
  return attributes_;
}

// The resolvant count is cleared as well. Name, event, definition, occurrences, probabilities and
// MCS index are kept.
void VORNVariable::Reset() {
  candidateValue_ = POSSIBLY_FALSE;
  unitValue_ = 0;
  cutsetValue_ = false;
  assignmentCount_ = 0;
  flag_ = 0;
  resolvantCount_ = 0;
}
