/*
 * Keeps a parameter's definition and last computed value, and owns its sensitivity measure, which
 * ResetMeasure creates on demand and the destructor deletes.
 */
#include "engine/model/VORNStochasticVariable.h"

#include "engine/model/VORNStochasticExpression.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/statistics/DRUVMeasure.h"

namespace {
const char* const kClassName = "VORNStochasticVariable";
}  // namespace

VORNStochasticVariable::VORNStochasticVariable(VORNStochasticModel* model, const char* name)
    : VORNBaseVariable(name), model_(model) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNStochasticVariable::~VORNStochasticVariable() {
  delete measure_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void VORNStochasticVariable::Delete(void* item) {
  auto* variable = static_cast<VORNStochasticVariable*>(item);
  if (variable == nullptr) return;
  // Clearing the definition deletes it through the base class before the parameter itself goes.
  variable->SetDefinition(nullptr);
  delete variable;
}

VORNStochasticExpression* VORNStochasticVariable::GetDefinition() const {
  return static_cast<VORNStochasticExpression*>(VORNBaseVariable::GetDefinition());
}

void VORNStochasticVariable::SetDefinition(VORNStochasticExpression* expression) {
  VORNBaseVariable::SetDefinition(expression);
}

DRUVConstant* VORNStochasticVariable::ComputeValue(double t) {
  // Without a definition the value is the real 0.0 rather than nil, so readers always find a
  // number.
  if (GetDefinition() == nullptr) {
    value_.Set(0.0);
  } else {
    // The recompute flag is off: references inside the definition read the other parameters'
    // stored values.
    value_.Set(GetDefinition()->ComputeValue(t, false));
  }
  return &value_;
}

void VORNStochasticVariable::ResetMeasure(int numberOfQuantiles, int numberOfBins) {
  // The measure is made once, named after the parameter and pointing back to it; later calls only
  // reset it.
  if (measure_ == nullptr) {
    measure_ = new DRUVMeasure(GetName());
    measure_->SetReference(this);
  }
  measure_->Reset(numberOfQuantiles, numberOfBins);
}
