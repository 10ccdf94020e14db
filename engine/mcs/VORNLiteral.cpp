/*
 * Gives a literal the candidate value of its variable, seen through its polarity.
 */
#include "engine/mcs/VORNLiteral.h"

#include "engine/mcs/VORNVariable.h"
#include "support/core/DRUVMemoryManager.h"

VORNLiteral::VORNLiteral() { DRUVMemoryManager::TraceNew(this, "VORNLiteral"); }

VORNLiteral::~VORNLiteral() { DRUVMemoryManager::TraceDelete(this, "VORNLiteral"); }

int VORNLiteral::GetCandidateValue() const {
  // A variable must have been set, since a new literal has none.
  int value = variable_->GetCandidateValue();
  return polarity_ ? value : VORNVariable::GetOppositeValue(value);
}
