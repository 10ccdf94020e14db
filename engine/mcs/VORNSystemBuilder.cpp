#include "engine/mcs/VORNSystemBuilder.h"

#include <cassert>
#include <utility>

#include "engine/mcs/VORNEquation.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/mcs/VORNVariable.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/rewriter/VORNModuleRecord.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"

VORNSystemBuilder::VORNSystemBuilder(VORNInterpreter* interpreter) : interpreter_(interpreter) {
  DRUVMemoryManager::TraceNew(this, "VORNSystemBuilder");
}

VORNSystemBuilder::~VORNSystemBuilder() { DRUVMemoryManager::TraceDelete(this, "VORNSystemBuilder"); }

bool VORNSystemBuilder::_IsAlias(const VORNEvent* event) {
  VORNGate* definition = event->GetDefinition();
  if (definition == nullptr || !definition->IsEvent()) return false;
  VORNEvent* referenced = definition->GetReferencedEvent();
  return referenced != nullptr && referenced->GetType() == VORNEvent::GATE;
}

VORNEvent* VORNSystemBuilder::_Dereference(VORNEvent* event) {
  while (_IsAlias(event)) event = event->GetDefinition()->GetReferencedEvent();
  return event;
}

// A module stands for its cutsets, which say when it is true: a module that
// the cone also uses negated would be taken as false whenever none of its
// cutsets is in the current one, which is not what its negation means. A
// module with a negation inside may be true with none of its inputs true
// (its cutsets then hold the empty one), and the search would take it as
// false with none of its inputs in the cutset. Such modules are developed
// in place, like any gate; coherent modules keep standing for their
// cutsets.
bool VORNSystemBuilder::_IsAtomicEvent(VORNEvent* event) const {
  if (event->GetDefinition() == nullptr) return true;
  return modules_ && event != top_ && event != target_ && VORNModuleRecord::IsModuleEvent(event) &&
         negated_.count(_Dereference(event)) == 0 && nonCoherent_.count(_Dereference(event)) == 0;
}

// One walk of the target's cone, events after the events they refer to (an
// explicit stack: cones can be chained deep). negated_ takes every event
// used under a "not", by the event it names; nonCoherent_ every event whose
// formula holds a negation or refers to a non-coherent event. Each formula
// is read twice: on the way down for its references and negated events, on
// the way up for its negations and its non-coherent references.
void VORNSystemBuilder::_CollectNegatedAndNonCoherentEvents(VORNEvent* target) {
  negated_.clear();
  nonCoherent_.clear();
  std::unordered_set<const VORNEvent*> entered;
  std::vector<std::pair<VORNEvent*, bool>> pending{{target, false}};
  std::vector<VORNGate*> nodes;
  while (!pending.empty()) {
    auto [event, childrenDone] = pending.back();
    pending.pop_back();
    if (!childrenDone) {
      if (!entered.insert(event).second) continue;
      pending.push_back({event, true});
    }
    bool negation = false;
    nodes.clear();
    if (event->GetDefinition() != nullptr) nodes.push_back(event->GetDefinition());
    while (!nodes.empty()) {
      VORNGate* node = nodes.back();
      nodes.pop_back();
      if (node->IsEvent()) {
        VORNEvent* referenced = node->GetReferencedEvent();
        if (referenced == nullptr) continue;
        if (!childrenDone) {
          if (entered.count(referenced) == 0) pending.push_back({referenced, false});
        } else if (nonCoherent_.count(referenced) != 0) {
          negation = true;
        }
        continue;
      }
      if (node->IsNegation()) {
        negation = true;
        VORNGate* child = node->GetChild(1);
        if (!childrenDone && child != nullptr && child->IsEvent() &&
            child->GetReferencedEvent() != nullptr) {
          negated_.insert(_Dereference(child->GetReferencedEvent()));
        }
      }
      if (node->GetChildren() == nullptr) continue;
      for (DRUVListCell* cell = node->GetChildren()->GetFirstCell(); cell != nullptr;
           cell = cell->GetNextCell()) {
        if (cell->GetItem() != nullptr) nodes.push_back(static_cast<VORNGate*>(cell->GetItem()));
      }
    }
    if (childrenDone && negation) nonCoherent_.insert(event);
  }
}

void VORNSystemBuilder::BuildSystem(VORNModel* model, VORNEvent* top, const char* name,
                                    bool modules) {
  VORNEvent* savedTop = top_;
  VORNEvent* savedTarget = target_;
  bool savedModules = modules_;
  top_ = top;
  target_ = _Dereference(top);
  modules_ = modules;
  // A module builds its own system from here, with the sets of its cone;
  // this build's sets come back afterwards.
  std::unordered_set<const VORNEvent*> savedNegated;
  std::unordered_set<const VORNEvent*> savedNonCoherent;
  savedNegated.swap(negated_);
  savedNonCoherent.swap(nonCoherent_);
  if (modules) _CollectNegatedAndNonCoherentEvents(target_);

  std::vector<VORNEvent*> events;
  _CollectEvents(target_, events);

  // Modules first: each builds its own system (with its nested modules
  // expanded inside), which changes the builder's top and target.
  int equations = 0;
  for (VORNEvent* event : events) {
    if (!_IsAtomicEvent(event)) {
      ++equations;
    } else if (event->GetDefinition() != nullptr && event != target_) {
      BuildSystem(model, event, name, false);
      top_ = top;
      target_ = _Dereference(top);
      modules_ = modules;
    }
  }

  auto* system = new VORNSystem(static_cast<int>(events.size()), equations);
  system->SetName(name);
  for (int i = 0; i < static_cast<int>(events.size()); ++i) {
    VORNEvent* event = events[i];
    VORNVariable* variable = system->GetVariable(i);
    if (event == target_) {
      system->SetVariable(i, top_->GetName());
      variable->SetEvent(top_);
      top_->SetVariable(variable);
    } else {
      system->SetVariable(i, event->GetName());
      variable->SetEvent(event);
    }
    event->SetVariable(variable);
  }
  int number = 0;
  for (VORNEvent* event : events) {
    if (!_IsAtomicEvent(event)) _BuildEquation(system->GetEquation(number++), event);
  }
  for (VORNEvent* event : events) event->SetVariable(nullptr);
  top_->SetVariable(nullptr);

  system->BuildListsOfOccurrences();
  system->ResetWalkValuations();
  // Without a keeper the system has no owner: it is not kept.
  assert(keeper_ != nullptr);
  if (keeper_ != nullptr) {
    keeper_(top_, name, system);
  } else {
    delete system;
  }

  top_ = savedTop;
  target_ = savedTarget;
  modules_ = savedModules;
  negated_.swap(savedNegated);
  nonCoherent_.swap(savedNonCoherent);
}

// Depth first with an explicit stack: a frame per event whose definition is
// being walked, holding the range of its referenced events in a shared
// array. Flag 1 marks entered events (aliases included); all are cleared
// before returning.
void VORNSystemBuilder::_CollectEvents(VORNEvent* target, std::vector<VORNEvent*>& events) {
  struct Frame {
    VORNEvent* event;
    size_t begin;  // its references start here in `references`
    size_t next;   // the next one to enter
  };
  std::vector<VORNEvent*> references;
  std::vector<VORNEvent*> entered;
  std::vector<Frame> frames;

  auto enter = [&](VORNEvent* event) {
    event->SetFlag(1);
    entered.push_back(event);
    if (_IsAtomicEvent(event)) {
      events.push_back(event);
      return;
    }
    size_t begin = references.size();
    _CollectReferences(event->GetDefinition(), references);
    frames.push_back(Frame{event, begin, begin});
  };

  enter(target);
  while (!frames.empty()) {
    Frame& frame = frames.back();
    if (frame.next < references.size()) {
      VORNEvent* child = references[frame.next++];
      if (child->GetFlag() == 0) enter(child);
      continue;
    }
    VORNEvent* event = frame.event;
    references.resize(frame.begin);
    frames.pop_back();
    if (!_IsAlias(event)) events.push_back(event);
  }
  for (VORNEvent* event : entered) event->SetFlag(0);
}

void VORNSystemBuilder::_CollectReferences(VORNGate* node, std::vector<VORNEvent*>& references) {
  if (node == nullptr) return;
  if (node->IsEvent()) {
    if (node->GetReferencedEvent() != nullptr) references.push_back(node->GetReferencedEvent());
    return;
  }
  if (node->GetChildren() == nullptr) return;
  for (DRUVListCell* cell = node->GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    _CollectReferences(static_cast<VORNGate*>(cell->GetItem()), references);
  }
}

// An alias stands for the event it names, unless it is itself an input of
// this system (a module under its own name): then it has the variable.
VORNVariable* VORNSystemBuilder::_VariableOf(VORNEvent* event) const {
  while (_IsAlias(event) && !_IsAtomicEvent(event)) event = event->GetDefinition()->GetReferencedEvent();
  return event->GetVariable();
}

void VORNSystemBuilder::_SetLiteral(VORNEquation* equation, int i, VORNGate* child) const {
  if (child == nullptr) return;
  if (child->IsEvent()) {
    equation->SetFanin(i, _VariableOf(child->GetReferencedEvent()), true);
  } else if (child->IsNegation() && child->GetChild(1) != nullptr && child->GetChild(1)->IsEvent()) {
    VORNEvent* referenced = child->GetChild(1)->GetReferencedEvent();
    equation->SetFanin(i, _VariableOf(referenced), false);
  }
}

void VORNSystemBuilder::_BuildEquation(VORNEquation* equation, VORNEvent* event) {
  equation->SetFanout(event->GetVariable());
  VORNGate* definition = event->GetDefinition();
  int children = definition->GetNumberOfChildren();
  switch (definition->GetType()) {
    case VORNGate::EVENT:
      equation->CreateFaninTable(1);
      _SetLiteral(equation, 0, definition);
      equation->SetMin(1);
      return;
    case VORNGate::NOT:
      if (definition->GetChild(1) != nullptr && definition->GetChild(1)->IsEvent()) {
        equation->CreateFaninTable(1);
        _SetLiteral(equation, 0, definition);
        equation->SetMin(1);
        return;
      }
      break;
    case VORNGate::AND:
    case VORNGate::OR:
    case VORNGate::ATLEAST:
      equation->CreateFaninTable(children);
      if (definition->GetChildren() != nullptr) {
        int i = 0;
        for (DRUVListCell* cell = definition->GetChildren()->GetFirstCell();
             cell != nullptr && i < children; cell = cell->GetNextCell()) {
          _SetLiteral(equation, i++, static_cast<VORNGate*>(cell->GetItem()));
        }
      }
      if (definition->GetType() == VORNGate::AND) {
        equation->SetMin(children);
      } else if (definition->GetType() == VORNGate::OR) {
        equation->SetMin(1);
      } else {
        equation->SetMin(definition->GetMin());
      }
      return;
    default:
      break;
  }
  equation->CreateFaninTable(0);
  equation->SetMin(0);
}

void VORNSystemBuilder::LoadProbabilities(VORNModel* model, VORNSystem* system,
                                          double missionTime) {
  for (int i = 0; i < system->GetNumberOfVariables(); ++i) {
    VORNVariable* variable = system->GetVariable(i);
    if (!variable->IsInputVariable()) continue;
    VORNEvent* event = variable->GetEvent();
    if (event == nullptr) {
      variable->SetProbability(1.0);
      variable->SetHighestCutsetProbability(1.0);
    } else if (event->GetType() == VORNEvent::BASIC_EVENT) {
      variable->SetProbability(event->GetProbability());
      variable->SetHighestCutsetProbability(event->GetProbability());
    }
  }
}
