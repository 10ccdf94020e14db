#include "engine/interpreter/VORNChecker.h"

#include "engine/interpreter/VORNInterpreter.h"
#include "engine/model/VORNBaseVariable.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/model/VORNStochasticVariable.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVList.h"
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

// Calls f on every event of the model, in its order.
template <typename F>
void ForEachEvent(VORNModel* model, F f) {
  DRUVAVLTreeCursor* cursor = model->NewCursorOnEvents();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    f(static_cast<VORNEvent*>(cursor->GetItem()));
  }
  delete cursor;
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

// ---- Definitions ---------------------------------------------------------------

void VORNChecker::CheckGateDefinitions(int& error, VORNModel* model) {
  ForEachEvent(model, [&](VORNEvent* event) {
    if (event->GetType() == VORNEvent::GATE && event->GetDefinition() == nullptr) {
      _Report(error, kUndefinedGate, event->GetName());
    }
  });
}

// An event that formulas name without ever saying what it is will be taken
// for a basic event when the model is completed, so it is one here too.
void VORNChecker::CheckBasicEventDefinitions(int& error, VORNModel* model) {
  ForEachEvent(model, [&](VORNEvent* event) {
    bool basic = event->GetType() == VORNEvent::BASIC_EVENT || event->GetType() == VORNEvent::UNKNOWN;
    if (basic && event->GetProbabilityDistribution() == nullptr) {
      _Report(error, kUndefinedBasicEvent, event->GetName());
    }
  });
}

void VORNChecker::CheckHouseEventDefinitions(int& error, VORNModel* model) {
  ForEachEvent(model, [&](VORNEvent* event) {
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
  ForEachEvent(model, [&](VORNEvent* event) {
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
        if (event->GetProbabilityDistribution() == nullptr) {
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

void VORNChecker::CheckModel(int& error, VORNModel* model) {
  CheckGateDefinitions(error, model);
  CheckBasicEventDefinitions(error, model);
  CheckHouseEventDefinitions(error, model);
  CheckParameterDefinitions(error, model);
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
      _Report(error, kNotFlat, event->GetName());
    }
  }
  delete cursor;
}
