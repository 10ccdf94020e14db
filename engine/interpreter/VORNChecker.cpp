#include "engine/interpreter/VORNChecker.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/interpreter/VORNInterpreter.h"
#include "engine/interpreter/VORNOptionCenter.h"
#include "engine/model/VORNBaseExpression.h"
#include "engine/model/VORNBaseVariable.h"
#include "engine/model/VORNCCFGroup.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticVariable.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVStream.h"

namespace {

const char* const kUndefinedGate = "Undefined gate %s\n";
const char* const kUndefinedBasicEvent = "Undefined basic event %s\n";
const char* const kUndefinedHouseEvent = "Undefined house event %s\n";
const char* const kUndefinedEvent = "Undefined event %s\n";
// The wording is the one scripts and users already know for parameters.
const char* const kUndefinedParameter = "Event with no specified type %s\n";
const char* const kNoTopEvent = "No top event\n";
// The names follow on lines of their own, so the message ends without one.
const char* const kMultipleTopEvents = "Multiple top events:";
const char* const kNotFlat = "The current version handles flat formulas only (%s)\n";
const char* const kGates = "gates";
const char* const kParameters = "parameters";
const char* const kNeverTrue = "can never be true";
const char* const kAlwaysTrue = "is always true";

// Colours of the cycle search, kept in the variables' flags: 0 while not
// reached, kDone once everything below has been walked, and in between,
// while the variable is on the current path, 1 + its depth on that path,
// so that an edge back to the path finds where the cycle starts in
// constant time.
constexpr int kDone = -1;

// Appends the variables named by the references of the formula, in their
// order (outside in, left to right). A reference is a node of the given
// type; a gate turned into a constant may keep the attribute of the event
// it named, which the type test leaves out.
void AppendReferences(VORNBaseExpression* root, int referenceType,
                      std::vector<VORNBaseExpression*>& nodes,
                      std::vector<VORNBaseVariable*>& references) {
  if (root == nullptr) return;
  nodes.clear();
  nodes.push_back(root);
  while (!nodes.empty()) {
    VORNBaseExpression* node = nodes.back();
    nodes.pop_back();
    if (node->GetType() == referenceType) {
      VORNBaseVariable* variable =
          node->GetAttributeAsVariable(VORNBaseExpression::REFERENCED_VARIABLE, nullptr);
      if (variable != nullptr) references.push_back(variable);
      continue;
    }
    for (DRUVListCell* cell = node->GetChildren()->GetLastCell(); cell != nullptr;
         cell = cell->GetPreviousCell()) {
      nodes.push_back(static_cast<VORNBaseExpression*>(cell->GetItem()));
    }
  }
}

// A member of a group with a distribution is defined by it: the expansion
// gives that distribution to the member's independent event, whatever the
// member holds of its own.
bool IsDefinedByItsGroup(const VORNEvent* event) {
  const VORNCCFGroup* group = event->GetCCFGroup();
  return group != nullptr && group->GetDistribution() != nullptr;
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Number(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

}  // namespace

VORNChecker::VORNChecker(VORNInterpreter* interpreter) : interpreter_(interpreter) {
  DRUVMemoryManager::TraceNew(this, "VORNChecker");
}

VORNChecker::~VORNChecker() { DRUVMemoryManager::TraceDelete(this, "VORNChecker"); }

void VORNChecker::_Report(int& error, const char* format, const char* name) {
  error = 1;
  interpreter_->RaiseError(format, name, nullptr);
}

// Names can be long and cycles longer: the text is passed whole.
void VORNChecker::_Report(int& error, const char* message) {
  error = 1;
  interpreter_->RaiseError(message, nullptr);
}

// ---- Definitions ---------------------------------------------------------------

void VORNChecker::CheckGateDefinitions(int& error, VORNModel* model) {
  model->ForEachEvent([&](VORNEvent* event) {
    if (event->GetType() == VORNEvent::GATE && event->GetDefinition() == nullptr) {
      _Report(error, kUndefinedGate, event->GetName());
    }
  });
}

// An event that formulas name without ever saying what it is will be taken
// for a basic event when the model is completed, so it is one here too.
void VORNChecker::CheckBasicEventDefinitions(int& error, VORNModel* model) {
  model->ForEachEvent([&](VORNEvent* event) {
    bool basic = event->GetType() == VORNEvent::BASIC_EVENT || event->GetType() == VORNEvent::UNKNOWN;
    if (basic && event->GetProbabilityDistribution() == nullptr && !IsDefinedByItsGroup(event)) {
      _Report(error, kUndefinedBasicEvent, event->GetName());
    }
  });
}

// The same probabilities as the model check reports, at the same date.
void VORNChecker::CheckBasicEvents(int& error, VORNModel* model) {
  CheckBasicEventDefinitions(error, model);
  double t = interpreter_->GetOptionCenter()->GetRealOption(VORNOptionCenter::MISSION_TIME);
  CheckProbabilities(error, model, t);
}

void VORNChecker::CheckHouseEventDefinitions(int& error, VORNModel* model) {
  model->ForEachEvent([&](VORNEvent* event) {
    if (event->GetType() == VORNEvent::HOUSE_EVENT && event->GetDefinition() == nullptr) {
      _Report(error, kUndefinedHouseEvent, event->GetName());
    }
  });
}

void VORNChecker::CheckParameterDefinitions(int& error, VORNModel* model) {
  DRUVAVLTreeCursor* cursor = model->NewCursorOnParameters();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    auto* parameter = static_cast<VORNStochasticVariable*>(cursor->GetItem());
    if (parameter->GetDefinition() == nullptr) {
      _Report(error, kUndefinedParameter, parameter->GetName());
    }
  }
  delete cursor;
}

// Unlike CheckBasicEventDefinitions, an event of unknown kind is reported as
// such, whatever it carries: nothing ever declared it.
void VORNChecker::CheckEventDefinitions(int& error, VORNModel* model) {
  model->ForEachEvent([&](VORNEvent* event) {
    switch (event->GetType()) {
      case VORNEvent::UNKNOWN:
        _Report(error, kUndefinedEvent, event->GetName());
        break;
      case VORNEvent::GATE:
        if (event->GetDefinition() == nullptr) {
          _Report(error, kUndefinedGate, event->GetName());
        }
        break;
      case VORNEvent::BASIC_EVENT:
        if (event->GetProbabilityDistribution() == nullptr && !IsDefinedByItsGroup(event)) {
          _Report(error, kUndefinedBasicEvent, event->GetName());
        }
        break;
      case VORNEvent::HOUSE_EVENT:
        if (event->GetDefinition() == nullptr) {
          _Report(error, kUndefinedHouseEvent, event->GetName());
        }
        break;
      default:
        break;
    }
  });
}

void VORNChecker::CheckDefinitions(int& error, VORNModel* model) {
  CheckGateDefinitions(error, model);
  CheckBasicEventDefinitions(error, model);
  CheckHouseEventDefinitions(error, model);
  CheckParameterDefinitions(error, model);
}

// The probabilities are checked at the mission time that the commands take
// when none is given to them.
void VORNChecker::CheckModel(int& error, VORNModel* model) {
  CheckDefinitions(error, model);
  CheckStructure(error, model);
  double t = interpreter_->GetOptionCenter()->GetRealOption(VORNOptionCenter::MISSION_TIME);
  CheckProbabilities(error, model, t);
}

// ---- Cycles ----------------------------------------------------------------------

// A depth-first search in three colours on an explicit stack (models hold
// chains of 10^5 definitions). Each variable is entered once and the
// references of its definition are listed once, on a stack of their own
// where the segment of each variable on the path lies above the segment of
// its parent; so the search is linear in the size of the definitions.
//
// An edge to a variable still on the path closes a cycle: the path from that
// variable to the current one. It is reported only when none of its
// variables lies on a cycle reported before. The depths of the reported
// variables still on the path are kept in increasing order; the cycle is
// disjoint from them exactly when the deepest is above the depth where it
// starts. Reported cycles are thus disjoint, and the messages together name
// each variable once at most.
bool VORNChecker::_SearchCycles(int& error, const std::vector<VORNBaseVariable*>& starts,
                                int referenceType, const char* kind,
                                std::vector<VORNBaseVariable*>* finished) {
  struct Frame {
    VORNBaseVariable* variable;
    size_t next;  // the next of its references to follow
  };
  std::vector<Frame> path;
  std::vector<size_t> begins;  // where each frame's references start
  std::vector<VORNBaseVariable*> references;
  std::vector<VORNBaseExpression*> nodes;
  std::vector<size_t> reported;  // depths on the path, increasing
  std::vector<VORNBaseVariable*> done;
  bool found = false;
  auto enter = [&](VORNBaseVariable* variable) {
    variable->SetFlag(static_cast<int>(path.size()) + 1);
    begins.push_back(references.size());
    AppendReferences(variable->GetDefinition(), referenceType, nodes, references);
    path.push_back({variable, begins.back()});
  };
  for (VORNBaseVariable* start : starts) {
    if (start->GetFlag() != 0) continue;
    enter(start);
    while (!path.empty()) {
      size_t depth = path.size() - 1;
      Frame& frame = path[depth];
      if (frame.next == references.size()) {
        frame.variable->SetFlag(kDone);
        done.push_back(frame.variable);
        if (!reported.empty() && reported.back() == depth) reported.pop_back();
        references.resize(begins.back());
        begins.pop_back();
        path.pop_back();
        continue;
      }
      VORNBaseVariable* next = references[frame.next++];
      int flag = next->GetFlag();
      if (flag == 0) {
        enter(next);
        continue;
      }
      if (flag == kDone) continue;
      found = true;
      size_t first = static_cast<size_t>(flag - 1);
      if (kind == nullptr || (!reported.empty() && reported.back() >= first)) continue;
      std::string message = "Cycle of ";
      message += kind;
      message += ": ";
      for (size_t d = first; d <= depth; ++d) {
        message += path[d].variable->GetName();
        message += " -> ";
        reported.push_back(d);
      }
      message += next->GetName();
      message += "\n";
      _Report(error, message.c_str());
    }
  }
  for (VORNBaseVariable* variable : done) variable->SetFlag(0);
  if (finished != nullptr) finished->insert(finished->end(), done.begin(), done.end());
  return found;
}

namespace {

std::vector<VORNBaseVariable*> EventsOf(VORNModel* model) {
  std::vector<VORNBaseVariable*> events;
  model->ForEachEvent([&](VORNEvent* event) { events.push_back(event); });
  return events;
}

std::vector<VORNBaseVariable*> ParametersOf(VORNModel* model) {
  std::vector<VORNBaseVariable*> parameters;
  DRUVAVLTreeCursor* cursor = model->NewCursorOnParameters();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    parameters.push_back(static_cast<VORNBaseVariable*>(cursor->GetItem()));
  }
  delete cursor;
  return parameters;
}

}  // namespace

void VORNChecker::CheckGateCycles(int& error, VORNModel* model) {
  _SearchCycles(error, EventsOf(model), VORNGate::EVENT, kGates, nullptr);
}

// Every parameter is in the model's dictionary, those that distributions
// and other parameters name included: starting from all of them reaches
// every cycle.
void VORNChecker::CheckParameterCycles(int& error, VORNModel* model) {
  _SearchCycles(error, ParametersOf(model), VORNStochasticExpression::PARAMETER, kParameters,
                nullptr);
}

// ---- Constant gates ----------------------------------------------------------------

// The rewriting turns such connectives into constants; when the constant
// reaches the top event, the flat-form check could only say that the top
// event is not flat. The message here says which connective is at fault.
void VORNChecker::CheckConstantGates(int& error, VORNModel* model) {
  std::vector<VORNGate*> nodes;
  model->ForEachEvent([&](VORNEvent* event) {
    if (event->GetDefinition() == nullptr) return;
    nodes.clear();
    nodes.push_back(event->GetDefinition());
    while (!nodes.empty()) {
      VORNGate* node = nodes.back();
      nodes.pop_back();
      int n = node->GetNumberOfChildren();
      const char* verdict = nullptr;
      std::string threshold;  // none for the connectives without one
      switch (node->GetType()) {
        case VORNGate::AND:
        case VORNGate::NOR:
          if (n == 0) verdict = kAlwaysTrue;
          break;
        case VORNGate::OR:
        case VORNGate::NAND:
          if (n == 0) verdict = kNeverTrue;
          break;
        case VORNGate::ATLEAST:
          if (node->GetMin() > n) verdict = kNeverTrue;
          if (node->GetMin() <= 0) verdict = kAlwaysTrue;
          if (verdict != nullptr) threshold = Number(node->GetMin());
          break;
        case VORNGate::ATMOST:
          if (node->GetMax() < 0) verdict = kNeverTrue;
          if (verdict != nullptr) threshold = Number(node->GetMax());
          break;
        default:
          break;
      }
      if (verdict != nullptr) {
        std::string text = VORNGate::GetFunctor(node->GetType());
        if (threshold.empty()) {
          text += " without arguments";
        } else {
          text += " " + threshold + " of " + Number(n) + " arguments";
        }
        text += " in gate ";
        text += event->GetName();
        text += " ";
        text += verdict;
        text += "\n";
        _Report(error, text.c_str());
      }
      if (node->IsEvent()) continue;
      for (DRUVListCell* cell = node->GetChildren()->GetLastCell(); cell != nullptr;
           cell = cell->GetPreviousCell()) {
        nodes.push_back(static_cast<VORNGate*>(cell->GetItem()));
      }
    }
  });
}

void VORNChecker::CheckStructure(int& error, VORNModel* model) {
  CheckGateCycles(error, model);
  CheckParameterCycles(error, model);
  CheckConstantGates(error, model);
}

// ---- Probabilities -------------------------------------------------------------------

// The values are computed as the compute commands compute them, so that the
// check and the listing agree; the build commands clamp them into [0, 1],
// which would hide a wrong value in the results.
void VORNChecker::CheckProbabilities(int& error, VORNModel* model, double t) {
  std::vector<VORNBaseVariable*> ordered;
  int ignored = 0;
  if (_SearchCycles(ignored, ParametersOf(model), VORNStochasticExpression::PARAMETER, nullptr,
                    &ordered)) {
    return;
  }
  for (VORNBaseVariable* variable : ordered) {
    auto* parameter = static_cast<VORNStochasticVariable*>(variable);
    if (parameter->GetDefinition() != nullptr) parameter->GetDefinition()->ResetRandomDeviates();
    parameter->ComputeValue(t);
  }
  model->ForEachEvent([&](VORNEvent* event) {
    VORNStochasticExpression* distribution = event->GetProbabilityDistribution();
    if (event->GetDefinition() != nullptr || distribution == nullptr) return;
    distribution->ResetRandomDeviates();
    DRUVConstant* value = distribution->ComputeValue(t, false);
    double p = value->ToDouble();
    // Nil is what an operation on bad operands gives (a division by 0, the
    // logarithm of a negative number); it would read as 0.
    bool number = !value->IsNil() && !std::isnan(p);
    std::string text = DescribeProbabilityOutOfRange(event->GetName(), t, p, number);
    if (!text.empty()) _Report(error, text.c_str());
  });
}

std::string VORNChecker::DescribeProbabilityOutOfRange(const char* event, double t, double p,
                                                       bool number) {
  if (number && p >= 0 && p <= 1) return {};
  std::string text = "The probability of basic event ";
  text += event;
  text += " at mission time " + Number(t) + " is ";
  text += number ? Number(p) + ", outside [0, 1]" : "not a number";
  text += "\n";
  return text;
}

// ---- Top event -------------------------------------------------------------------

void VORNChecker::CheckTopEventUniqueness(int& error, VORNModel* model) {
  DRUVList roots;
  model->CollectEvents(VORNBaseVariable::CompareAsRootVariable, nullptr, &roots);
  if (roots.GetNumberOfItems() == 0) {
    error = 1;
    interpreter_->RaiseError(kNoTopEvent, nullptr);
    return;
  }
  if (roots.GetNumberOfItems() == 1) return;
  error = 1;
  interpreter_->RaiseError(kMultipleTopEvents, nullptr);
  DRUVStream* stream = interpreter_->GetErrorStream();
  DRUVListCursor* cursor = roots.NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    stream->Putln(static_cast<VORNEvent*>(cursor->GetItem())->GetName());
  }
  delete cursor;
}

// ---- Normal form -------------------------------------------------------------------

bool VORNChecker::IsBuildable(VORNGate* formula) {
  return formula != nullptr && (formula->IsLiteral() || formula->IsNormalized());
}

void VORNChecker::CheckNormalForm(int& error, VORNModel* model, VORNEvent* top) {
  // The cone's events with a formula; the collection clears its marks.
  DRUVList defined;
  top->CollectDescendants(VORNBaseVariable::CompareAsInternalVariable, nullptr, &defined);
  DRUVListCursor* cursor = defined.NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    auto* event = static_cast<VORNEvent*>(cursor->GetItem());
    if (event->GetType() == VORNEvent::GATE && !IsBuildable(event->GetDefinition())) {
      // The header shows where the gate was defined, when it was read from
      // a file: the formula to change is there.
      error = 1;
      interpreter_->RaiseErrorAt(kNotFlat, event->GetName(), event->GetDefinitionFile(),
                                 event->GetDefinitionLine());
    }
  }
  delete cursor;
}
