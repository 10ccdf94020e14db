/*
 * Implements the equation: an owned literal table read and written by position with range checks,
 * the two-way link to its fanout variable, and the recomputation of the search counters from the
 * literals' current values. ResetCandidateCounts and ResetCutsetCount rebuild from scratch the
 * counters that the walker then updates incrementally, while Reset only zeroes them and keeps the
 * definition.
 */
#include "engine/mcs/VORNEquation.h"

#include "engine/mcs/VORNVariable.h"
#include "support/core/DRUVAttributeList.h"
#include "support/core/DRUVMemoryManager.h"

VORNEquation::VORNEquation() { DRUVMemoryManager::TraceNew(this, "VORNEquation"); }

VORNEquation::~VORNEquation() {
  delete[] literals_;
  delete attributes_;
  DRUVMemoryManager::TraceDelete(this, "VORNEquation");
}

void VORNEquation::SetFanout(VORNVariable* variable) {
  // The old fanout loses its definition only if it still points to this equation, so a variable
  // already redefined by another equation keeps that one.
  if (fanout_ != nullptr && fanout_->GetDefinition() == this) fanout_->SetDefinition(nullptr);
  fanout_ = variable;
  if (variable != nullptr) variable->SetDefinition(this);
}

void VORNEquation::CreateFaninTable(int n) {
  // Nulling the pointer before reallocating keeps the destructor's delete[] valid when n is 0 or
  // negative, which leaves an empty table.
  delete[] literals_;
  literals_ = nullptr;
  size_ = n > 0 ? n : 0;
  if (size_ > 0) literals_ = new VORNLiteral[size_];
}

VORNVariable* VORNEquation::GetFaninVariable(int i) const {
  return i >= 0 && i < size_ ? literals_[i].GetVariable() : nullptr;
}

bool VORNEquation::GetFaninPolarity(int i) const {
  return i >= 0 && i < size_ ? literals_[i].GetPolarity() : true;
}

void VORNEquation::GetFanin(int i, VORNVariable*& variable, bool& polarity) const {
  variable = GetFaninVariable(i);
  polarity = GetFaninPolarity(i);
}

void VORNEquation::SetFanin(int i, VORNVariable* variable, bool polarity) {
  if (i >= 0 && i < size_) literals_[i].Set(variable, polarity);
}

void VORNEquation::SwapFanins(int i, int j) {
  if (i < 0 || i >= size_ || j < 0 || j >= size_) return;
  VORNVariable* variable = literals_[i].GetVariable();
  bool polarity = literals_[i].GetPolarity();
  literals_[i].Set(literals_[j].GetVariable(), literals_[j].GetPolarity());
  literals_[j].Set(variable, polarity);
}

void VORNEquation::ResetCandidateCounts() {
  counts_[0] = counts_[1] = counts_[2] = counts_[3] = 0;
  reassignable_ = 0;
  decidedPrefix_ = 0;
  for (int i = 0; i < size_; ++i) {
    const VORNVariable* variable = literals_[i].GetVariable();
    // A literal without variable is counted in no value and never makes the equation reassignable.
    if (variable == nullptr) continue;
    ++counts_[literals_[i].GetCandidateValue()];
    if (!VORNVariable::IsDecided(variable->GetCandidateValue()) && variable->GetAssignmentCount() > 0) {
      ++reassignable_;
    }
  }
  k_ = min_;
  // For 3 literals with min 2, kbar is 3 - 2 + 1 = 2: two false literals already leave too few to
  // reach k.
  kbar_ = size_ - k_ + 1;
}

void VORNEquation::ResetCutsetCount() {
  cutsetCount_ = min_;
  for (int i = 0; i < size_; ++i) {
    VORNVariable* variable = literals_[i].GetVariable();
    // A literal is true under the cutset valuation when the cutset value equals its polarity; with
    // min 1 and one such literal the count drops to 0, so the fanout is true.
    if (variable != nullptr && variable->GetCutsetValue() == literals_[i].GetPolarity()) {
      --cutsetCount_;
    }
  }
}

DRUVAttributeList* VORNEquation::GetAttributes() {
  if (attributes_ == nullptr) attributes_ = new DRUVAttributeList();
  return attributes_;
}

void VORNEquation::Reset() {
  counts_[0] = counts_[1] = counts_[2] = counts_[3] = 0;
  k_ = kbar_ = cutsetCount_ = 0;
  // pushedValue_ is left as is; only the generation goes back to its initial -1.
  pushedGeneration_ = -1;
  reassignable_ = 0;
  decidedPrefix_ = 0;
}
