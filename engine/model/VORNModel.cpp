/*
 * Owns a model's events, its common cause failure groups, its stochastic model of parameters and
 * expressions, its format name and the names of the files read. Events are kept twice: in a name
 * order and in an index for fast lookup, and lookups stop using the index once two events have
 * shared a name. Gates are built by VORNGate's factories given this model, while stochastic
 * expressions and parameters are handled by the stochastic model. Complete gives a default to
 * everything left undefined. The probability and random deviate methods handle parameters before
 * the distributions that use them, and ComputeValues evaluates gates in a post order built by an
 * explicit stack walk.
 */
#include "engine/model/VORNModel.h"

#include <cassert>
#include <vector>

#include "engine/model/VORNCCFGroup.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNEventIndex.h"
#include "engine/model/VORNEventOrder.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticModel.h"
#include "engine/model/VORNStochasticVariable.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVArray.h"
#include "support/core/DRUVAVLTreeNode.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {
const char* const kClassName = "VORNModel";

// Calls f on every item of the tree, in order.
template <typename F>
void ForEach(DRUVAVLTree* tree, F f) {
  // The walk follows the tree's node links, so items come in the tree's comparison order (for the
  // groups, by name).
  for (DRUVAVLTreeNode* node = tree->GetFirstNode(); node != nullptr; node = node->GetNextNode()) {
    f(node->GetItem());
  }
}

// Calls f on every item of the container, in cursor order.
template <typename F>
void ForEach(DRUVContainer* container, F f) {
  // A cursor is made for each call and deleted after the loop, so f must not delete the container.
  DRUVCursor* cursor = container->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    f(cursor->GetItem());
  delete cursor;
}
}  // namespace

// The group tree is ordered by name, and several groups of the same name can be held at once (see
// DeleteCCFGroup).
VORNModel::VORNModel()
    : stochasticModel_(new VORNStochasticModel()),
      events_(new VORNEventOrder()),
      index_(new VORNEventIndex()),
      ccfGroups_(new DRUVAVLTree(VORNCCFGroup::CompareNames)),
      format_(DRUVRawString::Copy(DEFAULT_FORMAT)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

// The occurrence lists are emptied first: every reference deleted below would
// otherwise search its event's (or parameter's) list for itself, which costs
// the square of the number of references to a much shared event.
VORNModel::~VORNModel() {
  ForEachEvent([](void* item) { static_cast<VORNEvent*>(item)->RemoveOccurrences(); });
  ForEach(stochasticModel_->GetVariables(),
          [](void* item) { static_cast<VORNStochasticVariable*>(item)->RemoveOccurrences(); });
  // The base class's SetDefinition is called by name, bypassing any VORNEvent override.
  // Definitions and distributions are dropped while every event still exists, because gate
  // references inside them can point to other events.
  ForEachEvent([](void* item) {
    auto* event = static_cast<VORNEvent*>(item);
    event->VORNBaseVariable::SetDefinition(nullptr);
    event->SetProbabilityDistribution(nullptr);
    event->DeleteHandles();
  });
  ccfGroups_->DeleteItems(VORNCCFGroup::Delete);
  delete ccfGroups_;
  // The index is deleted before the events whose pointers it holds.
  delete index_;
  for (VORNEvent* event : events_->Get()) VORNEvent::Delete(event);
  delete events_;
  delete stochasticModel_;
  DRUVRawString::Delete(format_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

// ---- Events ------------------------------------------------------------------------------

VORNEvent* VORNModel::AddEvent(const char* name, int type) {
  // The event is always added to the order. If the index rejects it because its name is already
  // there, repeatedNames_ is set and never cleared. For example, adding "a" twice makes every
  // later lookup use the order.
  auto* event = new VORNEvent(this, name, type);
  events_->Add(event);
  if (!index_->Insert(event)) repeatedNames_ = true;
  return event;
}

VORNEvent* VORNModel::LookForEvent(const char* name) const {
  // With repeated names the index may miss an event, so the name order is searched instead.
  if (!repeatedNames_) return index_->Find(name);
  return events_->Find(name);
}

int VORNModel::GetNumberOfEvents() const {
  return events_->GetNumberOfEvents();
}

const std::vector<VORNEvent*>& VORNModel::GetEventsInNameOrder() const { return events_->Get(); }

void VORNModel::CollectEvents(DRUVCompareFunction filter, void* data, DRUVContainer* target) const {
  // Events for which filter returns 0 are inserted into target; all others are left out.
  ForEachEvent([&](VORNEvent* event) {
    if (filter(event, data) == 0) target->InsertItem(event);
  });
}

void VORNModel::RenameEvent(VORNEvent* event, const char* name) {
  // The event is removed from both structures before its name changes, because both are keyed by
  // name. It is put back only if it was in the order, so an event missing from the order also
  // stays out of the index.
  bool found = events_->Remove(event);
  index_->Remove(event);
  event->SetName(name);
  if (found) {
    events_->Add(event);
    // Renaming never clears repeatedNames_, even when the clash goes away.
    if (!index_->Insert(event)) repeatedNames_ = true;
  }
}

// ---- Common cause failure groups ------------------------------------------------------------

void VORNModel::AddCCFGroup(VORNCCFGroup* group) {
  ccfGroups_->InsertItem(group);
}

VORNCCFGroup* VORNModel::LookForCCFGroup(const char* name) const {
  // The name is passed as the search key; const_cast only fits the lookup's parameter type.
  return static_cast<VORNCCFGroup*>(
      ccfGroups_->LookForItem(VORNCCFGroup::CompareName, const_cast<char*>(name)));
}

// Groups of one name may coexist: the cursor is moved over them to this very
// one before it is taken out.
void VORNModel::DeleteCCFGroup(VORNCCFGroup* group) {
  DRUVAVLTreeCursor* cursor = ccfGroups_->NewCursor();
  cursor->ResetOnItem(group);
  while (!cursor->IsAfterLastItem() && cursor->GetItem() != group &&
         VORNCCFGroup::CompareNames(cursor->GetItem(), group) == 0) {
    cursor->Increment();
  }
  // If the group was not found among those of its name, nothing is removed.
  if (cursor->GetItem() == group) cursor->RemoveItemAndIncrement();
  delete cursor;
}

void VORNModel::ReplaceCCFGroup(VORNCCFGroup* former, VORNCCFGroup* group) {
  // Precondition: two distinct groups with the same name. The replacement takes over from the
  // former group before that group leaves the tree and is destroyed, then the new group is
  // inserted in its place.
  assert(former != group && VORNCCFGroup::CompareNames(former, group) == 0);
  group->TakeOver(former);
  DeleteCCFGroup(former);
  delete former;
  AddCCFGroup(group);
}

DRUVAVLTreeCursor* VORNModel::NewCursorOnCCFGroups() const {
  return ccfGroups_->NewCursor();
}

// Expansion adds and renames events, never groups, so the walk over the
// groups' tree is not disturbed.
void VORNModel::ExpandCCFGroups() {
  ForEach(ccfGroups_, [](void* item) {
    auto* group = static_cast<VORNCCFGroup*>(item);
    // Groups already expanded are skipped, so calling this again only expands groups added since.
    if (!group->IsExpanded()) group->Expand();
  });
}

// ---- Format ------------------------------------------------------------------------------

void VORNModel::SetFormat(const char* name) {
  // The copy is made before the old string is freed, so passing the model's own format string
  // still works.
  char* copy = DRUVRawString::Copy(name);
  DRUVRawString::Delete(format_);
  format_ = copy;
}

// ---- Files read --------------------------------------------------------------------------

// A handful of files per model: a search along the list is enough.
const char* VORNModel::KeepFileName(const char* name) {
  // Null gives null. An equal name gives back the pointer to the copy already kept, so each
  // distinct name is stored only once.
  if (name == nullptr) return nullptr;
  for (const std::string& kept : fileNames_) {
    if (kept == name) return kept.c_str();
  }
  return fileNames_.emplace_back(name).c_str();
}

// ---- Gates -------------------------------------------------------------------------------

VORNGate* VORNModel::NewConstant(bool value) {
  // Each gate forward below passes this model to the matching VORNGate factory, which sets the
  // gate's model.
  return VORNGate::NewConstant(this, value);
}
VORNGate* VORNModel::NewEvent(VORNEvent* event) {
  return VORNGate::NewEvent(this, event);
}
VORNGate* VORNModel::NewAnd(DRUVContainer* list) {
  return VORNGate::NewAnd(this, list);
}
VORNGate* VORNModel::NewOr(DRUVContainer* list) {
  return VORNGate::NewOr(this, list);
}
VORNGate* VORNModel::NewNand(DRUVContainer* list) {
  return VORNGate::NewNand(this, list);
}
VORNGate* VORNModel::NewNor(DRUVContainer* list) {
  return VORNGate::NewNor(this, list);
}
VORNGate* VORNModel::NewAtLeast(int min, DRUVContainer* list) {
  return VORNGate::NewAtLeast(this, min, list);
}
VORNGate* VORNModel::NewAtMost(int max, DRUVContainer* list) {
  return VORNGate::NewAtMost(this, max, list);
}
VORNGate* VORNModel::NewCardinality(int min, int max, DRUVContainer* list) {
  return VORNGate::NewCardinality(this, min, max, list);
}
VORNGate* VORNModel::NewNot(VORNGate* gate) {
  return VORNGate::NewNot(this, gate);
}
VORNGate* VORNModel::NewXor(DRUVContainer* list) {
  return VORNGate::NewXor(this, list);
}
VORNGate* VORNModel::NewIff(DRUVContainer* list) {
  return VORNGate::NewIff(this, list);
}
VORNGate* VORNModel::NewImply(DRUVContainer* list) {
  return VORNGate::NewImply(this, list);
}
VORNGate* VORNModel::CopyGate(VORNGate* gate) {
  return VORNGate::Copy(this, gate);
}
void VORNModel::DeleteGate(VORNGate* gate) {
  VORNGate::Delete(this, gate);
}
void VORNModel::DeleteChildOfGate(VORNGate* gate, VORNGate* child) {
  VORNGate::DeleteChild(this, gate, child);
}

// ---- Stochastic expressions and parameters --------------------------------------------------

VORNStochasticExpression* VORNModel::NewStochasticExpression(int type, VORNStochasticExpression* a,
                                                             VORNStochasticExpression* b,
                                                             VORNStochasticExpression* c) {
  // The stochastic forwards below delegate unchanged to the owned stochastic model.
  return stochasticModel_->NewExpression(type, a, b, c);
}

VORNStochasticExpression* VORNModel::NewStochasticExpression(int type, VORNStochasticExpression* a,
                                                             VORNStochasticExpression* b) {
  return stochasticModel_->NewExpression(type, a, b);
}

VORNStochasticExpression* VORNModel::NewStochasticExpression(int type,
                                                             VORNStochasticExpression* a) {
  return stochasticModel_->NewExpression(type, a);
}

VORNStochasticExpression* VORNModel::NewStochasticExpression(int type, DRUVContainer* list) {
  return stochasticModel_->NewExpression(type, list);
}

VORNStochasticExpression* VORNModel::NewStochasticExpression(double value) {
  return stochasticModel_->NewExpression(value);
}

VORNStochasticExpression* VORNModel::NewStochasticExpression(int value) {
  return stochasticModel_->NewExpression(value);
}

VORNStochasticExpression* VORNModel::NewStochasticExpression(bool value) {
  return stochasticModel_->NewExpression(value);
}

VORNStochasticExpression* VORNModel::NewStochasticExpression(VORNStochasticVariable* parameter) {
  return stochasticModel_->NewExpression(parameter);
}

VORNStochasticExpression* VORNModel::CopyStochasticExpression(
    VORNStochasticExpression* expression) {
  return stochasticModel_->CopyExpression(expression);
}

void VORNModel::DeleteStochasticExpression(VORNStochasticExpression* expression) {
  stochasticModel_->DeleteExpression(expression);
}

void VORNModel::DeleteChildOfStochasticExpression(VORNStochasticExpression* expression,
                                                  VORNStochasticExpression* child) {
  stochasticModel_->DeleteChildOfExpression(expression, child);
}

VORNStochasticVariable* VORNModel::AddParameter(const char* name) {
  return stochasticModel_->AddVariable(name);
}

VORNStochasticVariable* VORNModel::LookForParameter(const char* name) const {
  return stochasticModel_->LookForVariable(name);
}

DRUVAVLTreeCursor* VORNModel::NewCursorOnParameters() const {
  return stochasticModel_->NewCursorOnVariables();
}

void VORNModel::CollectParameters(DRUVCompareFunction filter, void* data,
                                  DRUVContainer* target) const {
  stochasticModel_->CollectVariables(filter, data, target);
}

int VORNModel::GetNumberOfParameters() const {
  return stochasticModel_->GetNumberOfVariables();
}

void VORNModel::SetDefaultValueToParameters(double value) {
  stochasticModel_->SetDefaultValueToVariables(value);
}

void VORNModel::ComputeValuesOfParameters(double t) {
  stochasticModel_->ComputeValuesOfVariables(t);
}

void VORNModel::ComputeValuesOfParameters(double t, DRUVContainer* parameters) {
  stochasticModel_->ComputeValuesOfVariables(t, parameters);
}

void VORNModel::DrawRandomDeviatesOfParameters(DRUVRandomizer* randomizer,
                                               DRUVContainer* parameters) {
  stochasticModel_->DrawRandomDeviatesOfVariables(randomizer, parameters);
}

void VORNModel::ResetRandomDeviatesOfParameters(DRUVContainer* parameters) {
  stochasticModel_->ResetRandomDeviatesOfVariables(parameters);
}

double VORNModel::GetMissionTime() const {
  return stochasticModel_->GetMissionTime();
}

void VORNModel::SetMissionTime(double t) {
  stochasticModel_->SetMissionTime(t);
}

// ---- Defaults and completion --------------------------------------------------------------------

void VORNModel::TurnUnspecifiedEventsToBasicEvents() {
  ForEachEvent([](void* item) {
    auto* event = static_cast<VORNEvent*>(item);
    // Only UNKNOWN events change. Complete runs this before giving basic events defaults, so these
    // events also receive a probability.
    if (event->GetType() == VORNEvent::UNKNOWN) event->SetType(VORNEvent::BASIC_EVENT);
  });
}

void VORNModel::SetDefaultValueToGates(bool value) {
  ForEachEvent([this, value](void* item) {
    auto* event = static_cast<VORNEvent*>(item);
    // An existing definition is kept; only gates without one become a constant.
    if (event->GetType() == VORNEvent::GATE && event->GetDefinition() == nullptr) {
      event->SetDefinition(NewConstant(value));
    }
  });
}

void VORNModel::SetDefaultValueToBasicEvents(double probability) {
  ForEachEvent([this, probability](void* item) {
    auto* event = static_cast<VORNEvent*>(item);
    if (event->GetType() == VORNEvent::BASIC_EVENT &&
        event->GetProbabilityDistribution() == nullptr) {
      // Each basic event without a distribution gets its own constant expression.
      event->SetProbabilityDistribution(NewStochasticExpression(probability));
    }
  });
}

void VORNModel::SetDefaultValueToHouseEvents(bool value) {
  ForEachEvent([this, value](void* item) {
    auto* event = static_cast<VORNEvent*>(item);
    if (event->GetType() == VORNEvent::HOUSE_EVENT && event->GetDefinition() == nullptr) {
      event->SetDefinition(NewConstant(value));
    }
  });
}

void VORNModel::CollectUndefinedNames(std::vector<UndefinedName>& names) const {
  ForEachEvent([&names](VORNEvent* event) {
    switch (event->GetType()) {
      case VORNEvent::GATE:
        // Each undefined name is reported with its kind. For example, a gate with no definition
        // gives UNDEFINED_GATE with the gate's name.
        if (event->GetDefinition() == nullptr) names.push_back({UNDEFINED_GATE, event->GetName()});
        break;
      case VORNEvent::UNKNOWN:
      case VORNEvent::BASIC_EVENT:
        // Events of unknown type are reported as basic events. An event in a common cause failure
        // group is not reported, even without a distribution.
        if (event->GetProbabilityDistribution() == nullptr && event->GetCCFGroup() == nullptr) {
          names.push_back({UNDEFINED_BASIC_EVENT, event->GetName()});
        }
        break;
      case VORNEvent::HOUSE_EVENT:
        if (event->GetDefinition() == nullptr) {
          names.push_back({UNDEFINED_HOUSE_EVENT, event->GetName()});
        }
        break;
      default:
        break;
    }
  });
  ForEach(stochasticModel_->GetVariables(), [&names](void* item) {
    auto* parameter = static_cast<VORNStochasticVariable*>(item);
    if (parameter->GetDefinition() == nullptr) {
      names.push_back({UNDEFINED_PARAMETER, parameter->GetName()});
    }
  });
}

// The names are collected before the defaults change them: afterwards every
// one of them has a definition.
void VORNModel::Complete(std::vector<UndefinedName>* completed) {
  // With a null vector nothing is collected, but the defaults are applied all the same.
  if (completed != nullptr) CollectUndefinedNames(*completed);
  TurnUnspecifiedEventsToBasicEvents();
  SetDefaultValueToGates(false);
  SetDefaultValueToBasicEvents(0.0);
  SetDefaultValueToHouseEvents(false);
  SetDefaultValueToParameters(0.0);
  // Deviates are reset last, so the constant distributions just added are reset as well.
  ResetRandomDeviatesOfModel();
}

// ---- Quantities ---------------------------------------------------------------------------------

// Marks: each event's collection clears its own, so a parameter reached from
// several events is listed once per event.
// The walks from the distributions share their marks, so a parameter used
// by several events is collected (and later drawn or computed) once, after
// the parameters its own definition uses.
void VORNModel::_CollectParametersOfBasicEvents(DRUVContainer* events, DRUVList* parameters) {
  // A flat array sized once: a list would take a cell per basic event.
  DRUVArray distributions(events->GetNumberOfItems() + 1);
  // Events without a distribution add nothing. The array gets one slot more than the number of
  // events.
  ForEach(events, [&distributions](void* item) {
    VORNStochasticExpression* distribution =
        static_cast<VORNEvent*>(item)->GetProbabilityDistribution();
    if (distribution != nullptr) distributions.InsertItem(distribution);
  });
  // The descendants are collected across all the distributions together, with the filter
  // CompareAsAnyVariable, into parameters.
  VORNBaseExpression::CollectDescendants(&distributions, VORNBaseVariable::CompareAsAnyVariable,
                                         nullptr, parameters);
}

void VORNModel::ComputeProbabilitiesOfBasicEvents(double t) {
  // The mission time is set before the leaf events are collected and evaluated at t.
  SetMissionTime(t);
  DRUVArray events(GetNumberOfEvents() + 1);
  // CompareAsLeafVariable picks the events whose probabilities are computed.
  CollectEvents(VORNBaseVariable::CompareAsLeafVariable, nullptr, &events);
  ComputeProbabilitiesOfBasicEvents(t, &events);
}

void VORNModel::ComputeProbabilitiesOfBasicEvents(double t, DRUVContainer* events) {
  DRUVList parameters;
  _CollectParametersOfBasicEvents(events, &parameters);
  // The parameters are computed first, so each distribution below reads values that are already up
  // to date at t.
  ComputeValuesOfParameters(t, &parameters);
  ForEach(events, [t](void* item) {
    auto* event = static_cast<VORNEvent*>(item);
    VORNStochasticExpression* distribution = event->GetProbabilityDistribution();
    // An event with no distribution gets probability 1.0.
    event->SetProbability(distribution != nullptr ? distribution->ComputeValue(t, false)->ToDouble()
                                                  : 1.0);
  });
}

// ---- Random deviates ----------------------------------------------------------------------------

void VORNModel::DrawRandomDeviatesOfBasicEvents(DRUVRandomizer* randomizer, DRUVContainer* events) {
  DRUVList parameters;
  _CollectParametersOfBasicEvents(events, &parameters);
  // Parameters are drawn before each distribution draws its own deviates, so the two are drawn in
  // one order.
  stochasticModel_->DrawRandomDeviatesOfVariables(randomizer, &parameters);
  ForEach(events, [randomizer](void* item) {
    VORNStochasticExpression* distribution =
        static_cast<VORNEvent*>(item)->GetProbabilityDistribution();
    if (distribution != nullptr) distribution->DrawRandomDeviates(randomizer);
  });
}

void VORNModel::ResetRandomDeviatesOfBasicEvents(DRUVContainer* events) {
  DRUVList parameters;
  _CollectParametersOfBasicEvents(events, &parameters);
  // The same order as drawing: parameters first, then each event's distribution.
  stochasticModel_->ResetRandomDeviatesOfVariables(&parameters);
  ForEach(events, [](void* item) {
    VORNStochasticExpression* distribution =
        static_cast<VORNEvent*>(item)->GetProbabilityDistribution();
    if (distribution != nullptr) distribution->ResetRandomDeviates();
  });
}

void VORNModel::DrawRandomDeviatesOfModel(DRUVRandomizer* randomizer) {
  DRUVArray events(GetNumberOfEvents() + 1);
  // Every leaf event is collected; DrawRandomDeviatesOfBasicEvents skips those without a
  // distribution.
  CollectEvents(VORNBaseVariable::CompareAsLeafVariable, nullptr, &events);
  DrawRandomDeviatesOfBasicEvents(randomizer, &events);
}

void VORNModel::ResetRandomDeviatesOfModel() {
  DRUVArray events(GetNumberOfEvents() + 1);
  CollectEvents(VORNBaseVariable::CompareAsLeafVariable, nullptr, &events);
  ResetRandomDeviatesOfBasicEvents(&events);
}

// ---- Three-valued evaluation
// ----------------------------------------------------------------------

void VORNModel::ResetValues(int leafValue, int internalValue) {
  ForEachEvent([leafValue, internalValue](void* item) {
    auto* event = static_cast<VORNEvent*>(item);
    // An event with a definition gets internalValue, and any other event gets leafValue.
    event->SetValue(event->GetDefinition() != nullptr ? internalValue : leafValue);
  });
}

// Marks: an event gets flag 1 when first reached; at the end every event of
// the dictionary is set back to 0. The walk keeps its pending steps on an
// explicit stack (any depth of definitions) and visits each event and each
// gate once: linear in the size of the model.
void VORNModel::BuildPostOrderedListOfEvents(DRUVCompareFunction filter, void* data,
                                             DRUVList* list) {
  struct Step {
    enum Kind { kEnterEvent, kLeaveEvent, kEnterGate } kind;
    void* object;
  };
  std::vector<Step> stack;
  ForEachEvent([&](void* item) {
    auto* root = static_cast<VORNEvent*>(item);
    // Walks start only from root events; other events are reached through the definitions that use
    // them.
    if (!root->IsRootVariable()) return;
    stack.push_back({Step::kEnterEvent, root});
    while (!stack.empty()) {
      Step step = stack.back();
      stack.pop_back();
      switch (step.kind) {
        case Step::kEnterEvent: {
          auto* event = static_cast<VORNEvent*>(step.object);
          // Precondition: every flag is 0 on entry, because an event already flagged 1 is never
          // listed. A flag of 1 also means an event shared by several gates is listed only once.
          if (event->GetFlag() == 1) break;
          event->SetFlag(1);
          // The leave step is pushed below the definition's steps, so an event is listed after
          // every event its definition reaches. For example, root g defined as AND(a, b) is listed
          // as a, b, g.
          stack.push_back({Step::kLeaveEvent, event});
          if (event->GetDefinition() != nullptr)
            stack.push_back({Step::kEnterGate, event->GetDefinition()});
          break;
        }
        case Step::kLeaveEvent:
          // An event is listed only when filter returns 0, but the walk still passes through
          // events that are filtered out.
          if (filter(step.object, data) == 0) list->InsertItem(step.object);
          break;
        case Step::kEnterGate: {
          auto* gate = static_cast<VORNGate*>(step.object);
          // Constants reference nothing, and a reference with no event is skipped.
          if (gate->GetType() == VORNGate::CONSTANT) break;
          if (gate->GetType() == VORNGate::EVENT) {
            if (gate->GetReferencedEvent() != nullptr) {
              stack.push_back({Step::kEnterEvent, gate->GetReferencedEvent()});
            }
            break;
          }
          // Last child pushed first: the first child is walked first.
          for (DRUVListCell* cell = gate->GetChildren()->GetLastCell(); cell != nullptr;
               cell = cell->GetPreviousCell()) {
            stack.push_back({Step::kEnterGate, cell->GetItem()});
          }
          break;
        }
      }
    }
  });
  ForEachEvent([](void* item) { static_cast<VORNEvent*>(item)->SetFlag(0); });
}

void VORNModel::ComputeValues() {
  DRUVList events;
  // The post order puts each internal event after the events its definition refers to, so each
  // evaluation reads values already computed in this pass.
  BuildPostOrderedListOfEvents(VORNBaseVariable::CompareAsInternalVariable, nullptr, &events);
  ComputeValues(&events);
}

void VORNModel::ComputeValues(DRUVContainer* events) {
  // Events are evaluated in the container's order; a caller-supplied container must list
  // referenced events before the events that use them.
  ForEach(events, [](void* item) { static_cast<VORNEvent*>(item)->ComputeValue(); });
}
