// Fuzz target: the model reader with the whole analysis behind it.
//
// The input is read as a model file into a fresh interpreter, as the engine
// does with a model named on its command line. When it loads, the
// interpreter runs the analysis a script would ask for, one command per
// step: the checks, the values of parameters and basic events, the model
// export, the system and the minimal cutsets (at most order 2, so that a
// small input cannot ask for millions of cutsets), every listing of the
// system and of the cutsets, the top-event probability, the importance
// factors, the orders, two short time curves and a short uncertainty
// analysis. Then the same model is read again over the analysed one, with
// the redefinition checks off, and built and quantified once more under
// other handle names.
//
// As in a script, the first step that fails ends the evaluation: what an
// interpreter does after an error is only to be deleted. The checks are the
// exception: they change nothing, so the model after a failed check is the
// model a script without it would see, and the analysis goes on.
//
// The top event is the one event no gate refers to; with several, the first
// in name order. Results go to /dev/null: the tables are still formatted and
// written, without filling the disk.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/interpreter/VORNInterpreter.h"
#include "engine/interpreter/VORNOptionCenter.h"
#include "engine/model/VORNBaseVariable.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNModel.h"
#include "engine/reader/VORNParser.h"
#include "fuzz/FuzzHarness.h"
#include "support/core/DRUVList.h"
#include "support/xml/DRUVXMLDocument.h"

namespace {

const char* const kTarget = "model_analysis";

// The checks, run whatever their outcome.
const char* const kChecks =
    "<?xml version=\"1.0\"?><vorn><check><model/><events/><gates/><basic-events/>"
    "<house-events/><parameters/><top-event/></check></vorn>";

// The first analysis, one command per step. The curves leave out the
// singular dates of periodic tests, whose number a model can make as large
// as ten million with a short enough test interval; refining a curve over
// 100 time units adds at most a thousand points.
const char* const kAnalysis[] = {
    "<?xml version=\"1.0\"?><vorn><set><option name=\"mission-time\" value=\"1000\"/>"
    "<option name=\"maximum-order\" value=\"2\"/><option name=\"output\" value=\"/dev/null\"/>"
    "<option name=\"add-singular-points\" value=\"off\"/></set></vorn>",
    "<?xml version=\"1.0\"?><vorn><compute><values-of-parameters mission-time=\"1000\"/>"
    "</compute></vorn>",
    "<?xml version=\"1.0\"?><vorn><compute><probabilities-of-basic-events mission-time=\"10\"/>"
    "</compute></vorn>",
    "<?xml version=\"1.0\"?><vorn><print><numbers-of-parents/></print></vorn>",
    "<?xml version=\"1.0\"?><vorn><print><model/></print></vorn>",
    "<?xml version=\"1.0\"?><vorn><build><system/><minimal-cutsets/></build></vorn>",
    "<?xml version=\"1.0\"?><vorn><print><modules/></print></vorn>",
    "<?xml version=\"1.0\"?><vorn><print><system handle=\"system\" format=\"open-psa\"/>"
    "</print></vorn>",
    "<?xml version=\"1.0\"?><vorn><print><system handle=\"system\" format=\"excel\"/>"
    "</print></vorn>",
    "<?xml version=\"1.0\"?><vorn><print><system handle=\"system\" format=\"varlo\"/>"
    "</print></vorn>",
    "<?xml version=\"1.0\"?><vorn><print><occurrences-of-variables handle=\"system\"/>"
    "<values-of-variables handle=\"system\"/><system-statistics handle=\"system\"/></print></vorn>",
    "<?xml version=\"1.0\"?><vorn><test handle=\"system\"/></vorn>",
    "<?xml version=\"1.0\"?><vorn><print><minimal-cutsets print-minimal-cutset-order=\"on\"/>"
    "<orders/><numbers-of-occurrences/><walk-statistics/></print></vorn>",
    "<?xml version=\"1.0\"?><vorn><compute><probability/><orders/></compute></vorn>",
    "<?xml version=\"1.0\"?><vorn><compute><importance-factors"
    " print-conditional-probability-1=\"on\" print-conditional-probability-0=\"on\""
    " print-marginal-importance-factor=\"on\" print-critical-importance-factor=\"on\""
    " print-diagnosis-importance-factor=\"on\" print-risk-achievement-worth=\"on\""
    " print-risk-reduction-worth=\"on\" print-Fussel-Vesely-importance-factor=\"on\"/>"
    "</compute></vorn>",
    "<?xml version=\"1.0\"?><vorn><compute><probability last-date=\"100\" step=\"25\""
    " print-average-unavailability=\"on\" print-safety-integrity-level=\"on\"/></compute></vorn>",
    "<?xml version=\"1.0\"?><vorn><compute><failure-intensity last-date=\"100\" step=\"25\""
    " print-average-conditional-failure-intensity=\"on\" print-unreliability=\"on\""
    " print-probability-of-failure-per-hour=\"on\" print-safety-integrity-level=\"on\"/>"
    "</compute></vorn>",
    "<?xml version=\"1.0\"?><vorn><compute><sensitivity number-of-tries=\"10\""
    " number-of-quantiles=\"4\" number-of-bins=\"4\" print-parameter-sensitivity=\"on\""
    " print-basic-event-sensitivity=\"on\"/></compute></vorn>",
};

// Before the model is read again over itself.
const char* const kBeforeReload =
    "<?xml version=\"1.0\"?><vorn><set><option name=\"check-event-redefinition\" value=\"off\"/>"
    "<option name=\"check-parameter-redefinition\" value=\"off\"/>"
    "<option name=\"check-CCF-group-redefinition\" value=\"off\"/></set></vorn>";

// After it.
const char* const kAfterReload[] = {
    "<?xml version=\"1.0\"?><vorn><normalize/></vorn>",
    "<?xml version=\"1.0\"?><vorn><build><minimal-cutsets system-handle=\"system2\""
    " handle=\"MCS2\"/></build></vorn>",
    "<?xml version=\"1.0\"?><vorn><compute><probability handle=\"MCS2\"/></compute>"
    "<print><minimal-cutsets handle=\"MCS2\"/></print></vorn>",
};

// Evaluates one command script given as text.
void RunStep(int& error, VORNInterpreter* interpreter, const char* script) {
  FILE* file = FuzzHarness::OpenInput(script);
  interpreter->DownloadCommandScript(error, file);
  std::fclose(file);
}

// Makes the first root event of the model (in name order) the top event.
void ChooseTopEvent(VORNInterpreter* interpreter) {
  auto* roots = new DRUVList();
  interpreter->GetModel()->CollectEvents(VORNBaseVariable::CompareAsRootVariable, nullptr, roots);
  if (roots->GetNumberOfItems() > 0) {
    auto* top = static_cast<VORNEvent*>(roots->GetFirstItem());
    interpreter->GetOptionCenter()->SetStringOption(VORNOptionCenter::TOP_EVENT, top->GetName());
  }
  delete roots;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzHarness::EnterScratchFolder();
  FuzzHarness::StartAccounting();

  auto* interpreter = new VORNInterpreter();
  FILE* input = FuzzHarness::OpenInput(data, size);
  auto* model = new DRUVXMLDocument();
  model->Load(input);
  std::fclose(input);

  int error = 0;
  interpreter->GetParser()->DownloadModel(error, model, interpreter->GetModel());
  if (error == 0) {
    ChooseTopEvent(interpreter);
    int checks = 0;
    RunStep(checks, interpreter, kChecks);
    for (const char* step : kAnalysis) {
      if (error == 0) RunStep(error, interpreter, step);
    }
    if (error == 0) RunStep(error, interpreter, kBeforeReload);
    if (error == 0) interpreter->GetParser()->DownloadModel(error, model, interpreter->GetModel());
    for (const char* step : kAfterReload) {
      if (error == 0) RunStep(error, interpreter, step);
    }
  }
  delete model;
  delete interpreter;

  FuzzHarness::CheckAccounting(kTarget);
  return 0;
}
