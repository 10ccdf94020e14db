/*
 * Holds a model's parameters in a name-ordered tree that it owns, records the mission time of the
 * last computation, and builds and deletes stochastic expressions by forwarding to
 * VORNStochasticExpression's factories with itself as the model. Computing, drawing and resetting
 * all take one cursor walk over a container of parameters, either a caller's list or the whole
 * tree, and act on each parameter's definition in that container's order. Complete gives every
 * parameter without a definition the real constant 0, then puts every deviate at its central
 * value. Destruction empties the occurrence lists and clears every definition before any parameter
 * is deleted.
 */
#include "engine/model/VORNStochasticModel.h"

#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticVariable.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeNode.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
// The class name under which the memory manager counts the construction and deletion of models.
const char* const kClassName = "VORNStochasticModel";

// Calls f on every parameter of the container, in cursor order.
template <typename F>
void ForEachVariable(DRUVContainer* container, F f) {
  // A fresh cursor per call, deleted at the end, so each walk starts from the container's first
  // item.
  DRUVCursor* cursor = container->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    f(static_cast<VORNStochasticVariable*>(cursor->GetItem()));
  }
  delete cursor;
}
}  // namespace

// The tree orders parameters with VORNBaseVariable::CompareNames, which is what "name order" means
// throughout; the model deletes it together with its parameters.
VORNStochasticModel::VORNStochasticModel()
    : variables_(new DRUVAVLTree(VORNBaseVariable::CompareNames)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

// Every definition goes first (its references leave the occurrences of the
// parameters they name, which must still exist), then the parameters. The
// occurrence lists are emptied beforehand, so that a much shared parameter
// does not make each of its references search a long list for itself.
VORNStochasticModel::~VORNStochasticModel() {
  ForEachVariable(variables_,
                  [](VORNStochasticVariable* variable) { variable->RemoveOccurrences(); });
  ForEachVariable(variables_,
                  [](VORNStochasticVariable* variable) { variable->SetDefinition(nullptr); });
  // Each parameter's deleter clears its definition, already null by now, then deletes the
  // parameter with its measure.
  variables_->DeleteItems(VORNStochasticVariable::Delete);
  delete variables_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

// ---- Parameters ------------------------------------------------------------------------------

VORNStochasticVariable* VORNStochasticModel::AddVariable(const char* name) {
  // The new parameter has no definition and a nil value; a second call with the same name adds a
  // second parameter rather than returning the first.
  auto* variable = new VORNStochasticVariable(this, name);
  variables_->InsertItem(variable);
  return variable;
}

VORNStochasticVariable* VORNStochasticModel::LookForVariable(const char* name) const {
  // LookForItem takes a mutable key, hence the const_cast; the name is handed to CompareName for
  // the search.
  return static_cast<VORNStochasticVariable*>(
      variables_->LookForItem(VORNBaseVariable::CompareName, const_cast<char*>(name)));
}

// The tree removes by name and names may repeat: the cursor is moved over the
// parameters of that name to this very one.
void VORNStochasticModel::DeleteVariable(VORNStochasticVariable* variable) {
  DRUVAVLTreeCursor* cursor = variables_->NewCursor();
  // ResetOnItem lands on a parameter comparing equal by name, which may be another one of the same
  // name; the loop then steps forward while the names still match, until it reaches this very
  // object.
  cursor->ResetOnItem(variable);
  while (!cursor->IsAfterLastItem() && cursor->GetItem() != variable &&
         VORNBaseVariable::CompareNames(cursor->GetItem(), variable) == 0) {
    cursor->Increment();
  }
  // Only the exact object leaves the tree; other parameters sharing its name stay.
  if (cursor->GetItem() == variable) cursor->RemoveItemAndIncrement();
  delete cursor;
  // Deleted once it has left the tree; the deleter clears its definition first.
  VORNStochasticVariable::Delete(variable);
}

int VORNStochasticModel::GetNumberOfVariables() const {
  return variables_->GetNumberOfItems();
}

DRUVAVLTreeCursor* VORNStochasticModel::NewCursorOnVariables() const {
  return variables_->NewCursor();
}

void VORNStochasticModel::CollectVariables(DRUVCompareFunction filter, void* data,
                                           DRUVContainer* target) const {
  variables_->CollectItems(filter, data, target);
}

// ---- Values and deviates --------------------------------------------------------------------

void VORNStochasticModel::ComputeValuesOfVariables(double t, DRUVContainer* parameters) {
  // The time is stored before any parameter is computed, even for an empty container, so
  // GetMissionTime reports the date of the last request.
  missionTime_ = t;
  ForEachVariable(parameters, [t](VORNStochasticVariable* variable) { variable->ComputeValue(t); });
}

void VORNStochasticModel::ComputeValuesOfVariables(double t) {
  ComputeValuesOfVariables(t, variables_);
}

void VORNStochasticModel::DrawRandomDeviatesOfVariables(DRUVRandomizer* randomizer,
                                                        DRUVContainer* parameters) {
  ForEachVariable(parameters, [randomizer](VORNStochasticVariable* variable) {
    // A parameter without a definition has nothing to draw; inside a definition the draw goes
    // depth first, as DrawRandomDeviates describes.
    if (variable->GetDefinition() != nullptr)
      variable->GetDefinition()->DrawRandomDeviates(randomizer);
  });
}

void VORNStochasticModel::DrawRandomDeviatesOfModel(DRUVRandomizer* randomizer) {
  DrawRandomDeviatesOfVariables(randomizer, variables_);
}

void VORNStochasticModel::ResetRandomDeviatesOfVariables(DRUVContainer* parameters) {
  ForEachVariable(parameters, [](VORNStochasticVariable* variable) {
    if (variable->GetDefinition() != nullptr) variable->GetDefinition()->ResetRandomDeviates();
  });
}

void VORNStochasticModel::ResetRandomDeviatesOfModel() {
  ResetRandomDeviatesOfVariables(variables_);
}

void VORNStochasticModel::SetDefaultValueToVariables(double value) {
  ForEachVariable(variables_, [this, value](VORNStochasticVariable* variable) {
    // Parameters that already have a definition are left alone; the new real constant is built
    // through this model and adopted by the parameter like any definition that was read.
    if (variable->GetDefinition() == nullptr) variable->SetDefinition(NewExpression(value));
  });
}

void VORNStochasticModel::Complete() {
  // Defaults come first, so the reset that follows walks every parameter with a definition; the
  // constants added here hold no deviates.
  SetDefaultValueToVariables(0);
  ResetRandomDeviatesOfModel();
}

// ---- Expressions ------------------------------------------------------------------------------

VORNStochasticExpression* VORNStochasticModel::NewExpression(int type, VORNStochasticExpression* a,
                                                             VORNStochasticExpression* b,
                                                             VORNStochasticExpression* c) {
  // Each NewExpression and CopyExpression form passes this model to the matching factory, so the
  // expression reports this model through GetModel.
  return VORNStochasticExpression::New(this, type, a, b, c);
}

VORNStochasticExpression* VORNStochasticModel::NewExpression(int type, VORNStochasticExpression* a,
                                                             VORNStochasticExpression* b) {
  return VORNStochasticExpression::New(this, type, a, b);
}

VORNStochasticExpression* VORNStochasticModel::NewExpression(int type,
                                                             VORNStochasticExpression* a) {
  return VORNStochasticExpression::New(this, type, a);
}

VORNStochasticExpression* VORNStochasticModel::NewExpression(int type, DRUVContainer* list) {
  return VORNStochasticExpression::New(this, type, list);
}

VORNStochasticExpression* VORNStochasticModel::NewExpression(double value) {
  return VORNStochasticExpression::New(this, value);
}

VORNStochasticExpression* VORNStochasticModel::NewExpression(int value) {
  return VORNStochasticExpression::New(this, value);
}

VORNStochasticExpression* VORNStochasticModel::NewExpression(bool value) {
  return VORNStochasticExpression::New(this, value);
}

VORNStochasticExpression* VORNStochasticModel::NewExpression(VORNStochasticVariable* parameter) {
  return VORNStochasticExpression::New(this, parameter);
}

VORNStochasticExpression* VORNStochasticModel::CopyExpression(
    VORNStochasticExpression* expression) {
  return VORNStochasticExpression::Copy(this, expression);
}

void VORNStochasticModel::DeleteExpression(VORNStochasticExpression* expression) {
  // Deleting through the model lets each parameter reference in the tree leave its parameter's
  // occurrences.
  VORNStochasticExpression::Delete(this, expression);
}

void VORNStochasticModel::DeleteChildOfExpression(VORNStochasticExpression* expression,
                                                  VORNStochasticExpression* child) {
  // Detaches one argument of the expression and deletes it, through the expression's static form.
  VORNStochasticExpression::DeleteChild(this, expression, child);
}
