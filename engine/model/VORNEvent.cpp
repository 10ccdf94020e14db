/*
 * Implements the fault-tree event: the constructor and destructor report to the memory tracer, and
 * the destructor releases the definition, handles, distribution and measure. Handles live in an
 * AVL tree ordered by result name, and GetResult is the single lookup that AddResult, DeleteHandle
 * and the header's NewHandle and GetHandle rely on to keep names unique. The quantity methods read
 * other objects: the distribution gives the probability, the gate definition gives the
 * three-valued value, and VORNGate::_ResetLocalReferenceCounts does the reference counting under
 * visit flags set here.
 */
#include "engine/model/VORNEvent.h"

#include <cassert>

#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/model/VORNStochasticExpression.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/statistics/DRUVMeasure.h"

namespace {
const char* const kClassName = "VORNEvent";
}  // namespace

VORNEvent::VORNEvent(VORNModel* model, const char* name, int type)
    : VORNBaseVariable(name),
      model_(model),
      type_(type),
      handles_(VORNResult::CompareNames) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNEvent::~VORNEvent() {
  // The base setter is called directly, not this class's SetDefinition, so the type is not forced
  // to GATE while the event is being destroyed.
  VORNBaseVariable::SetDefinition(nullptr);
  handles_.DeleteItems(VORNResult::Delete);
  // Going through the setter deletes the distribution with the same model-or-own-model rule as any
  // replacement.
  SetProbabilityDistribution(nullptr);
  // Null when ResetMeasure was never called; deleting null does nothing.
  delete measure_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void VORNEvent::Delete(void* item) {
  delete static_cast<VORNEvent*>(item);
}

int VORNEvent::CompareType(void* item, void* key) {
  // The key must point to an int type code; 0 means the same type.
  return static_cast<VORNEvent*>(item)->CompareType(*static_cast<int*>(key));
}

VORNGate* VORNEvent::GetDefinition() const {
  return static_cast<VORNGate*>(VORNBaseVariable::GetDefinition());
}

void VORNEvent::SetDefinition(VORNGate* gate) {
  VORNBaseVariable::SetDefinition(gate);
  // Set whatever the previous type was, and also when the gate is null.
  type_ = GATE;
}

void VORNEvent::SetProbabilityDistribution(VORNStochasticExpression* expression) {
  // Without this check, passing the current expression would delete it and then store the dangling
  // pointer.
  if (expression == distribution_) return;
  if (distribution_ != nullptr) {
    if (model_ != nullptr) {
      model_->DeleteStochasticExpression(distribution_);
    } else {
      // An event without a model deletes the expression through the model the expression records.
      VORNStochasticExpression::Delete(distribution_->GetModel(), distribution_);
    }
  }
  distribution_ = expression;
}

// ---- Parent count ------------------------------------------------------------------------------

int VORNEvent::GetNumberOfParents() const { return GetAttributeAsInt(NUMBER_OF_PARENTS, 0); }

void VORNEvent::IncrementNumberOfParents() {
  // An absent attribute reads 0, so the first call stores 1.
  SetAttribute(NUMBER_OF_PARENTS, GetNumberOfParents() + 1);
}

void VORNEvent::ResetNumberOfParents() { ResetAttribute(NUMBER_OF_PARENTS); }

// ---- Handles ---------------------------------------------------------------------------------

void VORNEvent::AddResult(VORNResult* result) {
  // NewHandle calls DeleteHandle first, which keeps this precondition.
  assert(result != nullptr && GetResult(result->GetName()) == nullptr);
  handles_.InsertItem(result);
}

VORNResult* VORNEvent::GetResult(const char* name) const {
  // The tree takes a void* key; the name is only compared, never written.
  return static_cast<VORNResult*>(
      handles_.LookForItem(VORNResult::CompareName, const_cast<char*>(name)));
}

// Result names are unique in the tree (NewHandle replaces), so removal by
// the tree's name comparison takes out this very result.
void VORNEvent::DeleteHandle(const char* name) {
  VORNResult* result = GetResult(name);
  if (result == nullptr) return;
  handles_.RemoveItem(result);
  delete result;
}

void VORNEvent::DeleteHandles() {
  handles_.DeleteItems(VORNResult::Delete);
}

// ---- Quantities --------------------------------------------------------------------------------

void VORNEvent::ComputeProbabilityAndUnconditionalFailureIntensityOfBasicEvent(double t) {
  if (distribution_ == nullptr) {
    probability_ = 1;
    unconditionalFailureIntensity_ = 0;
    return;
  }
  // The call returns the intensity and leaves the probability as the expression's value, so the
  // read below must come after it.
  unconditionalFailureIntensity_ =
      distribution_->ComputeProbabilityAndUnconditionalFailureIntensity(t);
  probability_ = distribution_->GetValueAsDouble();
}

int VORNEvent::ComputeValue() {
  // An event without a definition, such as a basic event, keeps whatever SetValue stored.
  if (GetDefinition() != nullptr) value_ = GetDefinition()->ComputeValue();
  return value_;
}

// Marks: this event and every event reached get flag 1 during the walk; all
// are cleared by SetFlagsOfDescendants(0) from this event before returning.
void VORNEvent::ResetLocalReferenceCounts() {
  SetFlag(1);
  // This event counts itself once; the gate walk only adds to counts of events already flagged.
  localReferenceCount_ = 1;
  singleton_ = false;
  // This event is flagged first, so a reference to it from inside its own tree adds to its count
  // instead of walking its definition again.
  if (GetDefinition() != nullptr) GetDefinition()->_ResetLocalReferenceCounts();
  SetFlagsOfDescendants(0);
}

void VORNEvent::ResetMeasure(int numberOfQuantiles, int numberOfBins) {
  if (measure_ == nullptr) {
    // Created once, named after the event and referring back to it; later calls only reset it.
    measure_ = new DRUVMeasure(GetName());
    measure_->SetReference(this);
  }
  measure_->Reset(numberOfQuantiles, numberOfBins);
}
