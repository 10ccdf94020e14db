#include "engine/interpreter/VORNInterpreter.h"

#include <cstdio>

#include "engine/interpreter/VORNAnalyzer.h"
#include "engine/interpreter/VORNChecker.h"
#include "engine/interpreter/VORNOptionCenter.h"
#include "engine/mcs/VORNCutoff.h"
#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNSystemBuilder.h"
#include "engine/mcs/VORNWalker.h"
#include "engine/model/VORNBaseVariable.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNModel.h"
#include "engine/printer/VORNPrinter.h"
#include "engine/reader/VORNParser.h"
#include "engine/rewriter/VORNRewriter.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVFileStream.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"
#include "support/core/DRUVStream.h"
#include "support/statistics/DRUVCongruentialRandomizer.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"

FILE* VORNInterpreter::traceFile_ = nullptr;

namespace {

const char* const kClassName = "VORNInterpreter";
// Longest formatted error text; a longer one is cut.
constexpr int kMessageLength = 1023;

bool IsOneOf(DRUVXMLNode* node, const char* const* names) {
  for (; *names != nullptr; ++names) {
    if (node->IsNodeOfName(*names)) return true;
  }
  return false;
}

// Sub-commands recognised by their commands. Those that do not yet produce
// anything are accepted and do nothing, so that scripts written for the
// whole engine already run through.
const char* const kBuildCommands[] = {"system", "minimal-cutsets", nullptr};
const char* const kCheckCommands[] = {"model",        "events",     "gates",     "basic-events",
                                      "house-events", "parameters", "top-event", nullptr};
const char* const kComputeCommands[] = {"values-of-parameters",
                                        "probabilities-of-basic-events",
                                        "probability",
                                        "importance-factors",
                                        "orders",
                                        "sensitivity",
                                        "failure-intensity",
                                        nullptr};
const char* const kPrintCommands[] = {"model",
                                      "modules",
                                      "numbers-of-parents",
                                      "system",
                                      "occurrences-of-variables",
                                      "values-of-variables",
                                      "system-statistics",
                                      "minimal-cutsets",
                                      "orders",
                                      "numbers-of-occurrences",
                                      "walk-statistics",
                                      "cutset-justification",
                                      nullptr};
const char* const kFormats[] = {"open-psa", "excel", "varlo", nullptr};

}  // namespace

// ---- Life cycle --------------------------------------------------------------

VORNInterpreter::VORNInterpreter() {
  DRUVMemoryManager::TraceNew(this, kClassName);
  model_ = new VORNModel();
  printer_ = new VORNPrinter(this);
  parser_ = new VORNParser(this);
  checker_ = new VORNChecker(this);
  rewriter_ = new VORNRewriter(this);
  analyzer_ = new VORNAnalyzer(this);
  systemBuilder_ = new VORNSystemBuilder(this);
  mcsManager_ = new VORNMCSManager();
  walker_ = new VORNWalker(mcsManager_);
  randomizer_ = new DRUVCongruentialRandomizer(1);
  // The option center seeds the generator with the default seed, so the
  // generator must exist first.
  optionCenter_ = new VORNOptionCenter(this);
  // The printer and the reader were made before the option center.
  printer_->UpdateOptionCenter();
  parser_->UpdateOptionCenter();
}

VORNInterpreter::~VORNInterpreter() {
  DRUVMemoryManager::TraceDelete(this, kClassName);
  delete walker_;
  delete systemBuilder_;
  delete analyzer_;
  delete rewriter_;
  delete checker_;
  delete parser_;
  delete printer_;
  delete model_;
  delete mcsManager_;
  delete optionCenter_;
  delete randomizer_;
}

// ---- Script driver -----------------------------------------------------------

void VORNInterpreter::DownloadCommandScript(int& error, const char* path) {
  if (path == nullptr) {
    error = 1;
    RaiseError("No file name\n", nullptr);
    return;
  }
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    error = 1;
    RaiseError("Unable to open file %s\n", path, nullptr);
    return;
  }
  DownloadCommandScript(error, file);
  std::fclose(file);
}

void VORNInterpreter::DownloadCommandScript(int& error, FILE* file) {
  auto* document = new DRUVXMLDocument();
  // A syntax error is reported by the loader and leaves the document empty.
  document->Load(file);
  DownloadCommandScript(error, document);
  delete document;
}

void VORNInterpreter::DownloadCommandScript(int& error, DRUVXMLDocument* document) {
  DRUVXMLNode* root = document->FindRoot("vorn");
  if (root != nullptr) {
    _DownloadCommandScript(error, root);
  } else {
    parser_->DownloadModel(error, document, model_);
  }
}

void VORNInterpreter::_DownloadCommandScript(int& error, DRUVXMLNode* root) {
  for (DRUVXMLNode* child = root->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    _DownloadCommand(error, child);
  }
}

void VORNInterpreter::_DownloadCommand(int& error, DRUVXMLNode* element) {
  if (element->IsNodeOfName("build")) {
    _DownloadCommandBuild(error, element);
  } else if (element->IsNodeOfName("check")) {
    _DownloadCommandCheck(error, element);
  } else if (element->IsNodeOfName("compute")) {
    _DownloadCommandCompute(error, element);
  } else if (element->IsNodeOfName("load")) {
    _DownloadCommandLoad(error, element);
  } else if (element->IsNodeOfName("normalize")) {
    _DownloadCommandNormalize(error, element);
  } else if (element->IsNodeOfName("print")) {
    _DownloadCommandPrint(error, element);
  } else if (element->IsNodeOfName("set")) {
    _DownloadCommandSet(error, element);
  } else if (element->IsNodeOfName("test")) {
    _DownloadCommandTest(error, element);
  } else if (!element->IsComment()) {
    error = 1;
    RaiseError("Not a valid command", element);
  }
}

// ---- Commands ----------------------------------------------------------------

void VORNInterpreter::_DownloadCommandBuild(int& error, DRUVXMLNode* element) {
  for (DRUVXMLNode* child = element->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (child->IsComment() || IsOneOf(child, kBuildCommands)) continue;
    error = 1;
    RaiseError("Not a build command option\n", child);
  }
}

void VORNInterpreter::_DownloadCommandCheck(int& error, DRUVXMLNode* element) {
  // Every check runs, even after one has failed, so that one command shows
  // every problem of the model; only an unknown check ends the command.
  for (DRUVXMLNode* child = element->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (child->IsComment() || IsOneOf(child, kCheckCommands)) continue;
    error = 1;
    RaiseError("Not a check command option\n", child);
    return;
  }
}

void VORNInterpreter::_DownloadCommandCompute(int& error, DRUVXMLNode* element) {
  for (DRUVXMLNode* child = element->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (child->IsComment() || IsOneOf(child, kComputeCommands)) continue;
    error = 1;
    RaiseError("Not a compute command option", child);
  }
}

void VORNInterpreter::_DownloadCommandLoad(int& error, DRUVXMLNode* element) {
  for (DRUVXMLNode* child = element->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (child->IsNodeOfName("model")) {
      const char* path = nullptr;
      _DownloadStringOption(error, child, VORNOptionCenter::INPUT_FILE, path);
      parser_->DownloadModel(error, path, model_);
    } else if (child->IsNodeOfName("script")) {
      const char* path = nullptr;
      _DownloadStringOption(error, child, VORNOptionCenter::INPUT_FILE, path);
      DownloadCommandScript(error, path);
    } else if (!child->IsComment()) {
      error = 1;
      RaiseError("Not a load command option\n", nullptr);
      return;
    }
  }
}

void VORNInterpreter::_DownloadCommandNormalize(int& error, DRUVXMLNode* element) {
  VORNEvent* top = nullptr;
  _DownloadOptionTopEvent(error, element, top);
  if (top == nullptr) return;
  // The cone of the top event is rewritten by the rewriter.
}

void VORNInterpreter::_DownloadCommandPrint(int& error, DRUVXMLNode* element) {
  for (DRUVXMLNode* child = element->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (child->IsNodeOfName("option")) {
      _DownloadCommandPrintOption(error, child);
    } else if (child->IsNodeOfName("options")) {
      _DownloadCommandPrintOptions(error, child);
    } else if (!child->IsComment() && !IsOneOf(child, kPrintCommands)) {
      error = 1;
      RaiseError("Not a print command option", child);
    }
  }
}

void VORNInterpreter::_DownloadCommandSet(int& error, DRUVXMLNode* element) {
  for (DRUVXMLNode* child = element->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (child->IsNodeOfName("option")) {
      _DownloadCommandSetOption(error, child);
    } else if (child->IsNodeOfName("default-probability-distribution")) {
      _DownloadCommandSetDefaultProbabilityDistributionOfBasicEvents(error, child);
    } else if (!child->IsComment()) {
      error = 1;
      RaiseError("Not a set command option", child);
    }
  }
}

void VORNInterpreter::_DownloadCommandTest(int& error, DRUVXMLNode* element) {
  VORNHandle* handle = nullptr;
  _DownloadOptionSourceHandle(error, element, VORNHandle::SYSTEM, handle);
  if (handle == nullptr) return;
  double missionTime = 0;
  _DownloadRealOption(error, element, VORNOptionCenter::MISSION_TIME, missionTime);
  if (error != 0) return;
  model_->ComputeProbabilitiesOfBasicEvents(missionTime);
  // The output file is made (or kept, in append mode) but left empty.
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandSetOption(int& error, DRUVXMLNode* element) {
  const char* name = element->GetAttributeValue("name");
  if (name == nullptr) {
    error = 1;
    RaiseError("No option name", element);
    return;
  }
  DRUVConstant* option = optionCenter_->GetOption(name);
  if (option == nullptr) {
    error = 1;
    RaiseError("%s is not a valid option", name, element);
    return;
  }
  // The new value is the option "value" of this element: its attribute, or
  // a nested option named "value". The option center has no option of that
  // name, so without either a Boolean reads off and a number 0.
  switch (option->GetType()) {
    case DRUVConstant::TYPE_BOOL: {
      bool value = false;
      _DownloadBooleanOption(error, element, "value", value);
      if (error == 0) optionCenter_->SetBooleanOption(name, value);
      break;
    }
    case DRUVConstant::TYPE_INT: {
      int value = 0;
      _DownloadIntegerOption(error, element, "value", value);
      if (error == 0) optionCenter_->SetIntegerOption(name, value);  // reseeds if needed
      break;
    }
    case DRUVConstant::TYPE_DOUBLE: {
      double value = 0;
      _DownloadRealOption(error, element, "value", value);
      if (error == 0) optionCenter_->SetRealOption(name, value);
      break;
    }
    default: {
      // A string option; without a value it becomes nil, which for
      // "top-event" selects the one root event of the model.
      const char* value = nullptr;
      _DownloadStringOption(error, element, "value", value);
      optionCenter_->SetStringOption(name, value);
      break;
    }
  }
}

void VORNInterpreter::_DownloadCommandSetDefaultProbabilityDistributionOfBasicEvents(
    int& error, DRUVXMLNode* element) {
  DRUVXMLNode* distribution = element->GetFirstChild();
  if (distribution == nullptr || !distribution->IsNode()) {
    error = 1;
    RaiseError("A probability distribution was expected\n", element);
    return;
  }
  parser_->DownloadDefaultProbabilityDistributionOfBasicEvents(error, distribution, model_);
}

void VORNInterpreter::_DownloadCommandPrintOption(int& error, DRUVXMLNode* element) {
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  const char* name = element->GetAttributeValue("name");
  if (name == nullptr) {
    error = 1;
    RaiseError("No option name\n", element);
  } else if (!optionCenter_->IsOption(name)) {
    error = 1;
    RaiseError("Unknown option %s\n", name, element);
  } else {
    printer_->PrintOption(name, optionCenter_->GetOption(name), stream);
  }
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandPrintOptions(int& error, DRUVXMLNode* element) {
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  printer_->PrintOptions(stream);
  _CloseOutputStream(error, stream);
}

// ---- Option readers ------------------------------------------------------------

bool VORNInterpreter::_DownloadOptionInChildren(int& error, DRUVXMLNode* element,
                                                const char* name, const char*& value) {
  for (DRUVXMLNode* child = element->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (!child->IsNodeOfName("option")) continue;
    if (!DRUVRawString::IsEqual(child->GetAttributeValue("name"), name)) continue;
    value = child->GetAttributeValue("value");
    return value != nullptr;
  }
  return false;
}

bool VORNInterpreter::_DownloadStringOption(int& error, DRUVXMLNode* element, const char* name,
                                            const char*& value) {
  const char* text = element->GetAttributeValue(name);
  if (text == nullptr) _DownloadOptionInChildren(error, element, name, text);
  if (text == nullptr) {
    value = optionCenter_->GetStringOption(name);
    return false;
  }
  value = text;
  return true;
}

bool VORNInterpreter::_DownloadRealOption(int& error, DRUVXMLNode* element, const char* name,
                                          double& value) {
  const char* text = element->GetAttributeValue(name);
  if (text == nullptr) _DownloadOptionInChildren(error, element, name, text);
  if (text == nullptr) {
    value = optionCenter_->GetRealOption(name);
    return false;
  }
  if (DRUVRawString::IsDouble(text)) {
    value = DRUVRawString::ToDouble(text);
  } else {
    error = 1;
    RaiseError("A real was expected: %s\n", text, element);
  }
  return true;
}

bool VORNInterpreter::_DownloadIntegerOption(int& error, DRUVXMLNode* element, const char* name,
                                             int& value) {
  const char* text = element->GetAttributeValue(name);
  if (text == nullptr) _DownloadOptionInChildren(error, element, name, text);
  if (text == nullptr) {
    value = optionCenter_->GetIntegerOption(name);
    return false;
  }
  if (DRUVRawString::IsInt(text)) {
    value = DRUVRawString::ToInt(text);
  } else {
    error = 1;
    RaiseError("An integer was expected: %s\n", text, element);
  }
  return true;
}

bool VORNInterpreter::_DownloadBooleanOption(int& error, DRUVXMLNode* element, const char* name,
                                             bool& value) {
  const char* text = element->GetAttributeValue(name);
  if (text == nullptr) _DownloadOptionInChildren(error, element, name, text);
  if (text == nullptr) {
    value = optionCenter_->GetBooleanOption(name);
    return false;
  }
  if (DRUVRawString::IsEqual(text, "on")) {
    value = true;
  } else if (DRUVRawString::IsEqual(text, "off")) {
    value = false;
  } else {
    error = 1;
    RaiseError("On/off value was expected: %s\n", text, element);
  }
  return true;
}

void VORNInterpreter::_DownloadOptionFormat(int& error, DRUVXMLNode* element,
                                            const char*& format) {
  const char* value = nullptr;
  _DownloadStringOption(error, element, VORNOptionCenter::OUTPUT_FORMAT, value);
  for (const char* const* known = kFormats; *known != nullptr; ++known) {
    if (DRUVRawString::IsEqual(value, *known)) {
      format = value;
      return;
    }
  }
  error = 1;
  RaiseError("Unknown format %s\n", value, element);
  format = nullptr;
}

void VORNInterpreter::_DownloadOptionCutoff(int& error, DRUVXMLNode* element,
                                            VORNCutoff*& cutoff) {
  double minimumProbability = 0;
  double minimumContribution = 0;
  int maximumOrder = 0;
  _DownloadRealOption(error, element, VORNOptionCenter::MINIMUM_PROBABILITY, minimumProbability);
  _DownloadRealOption(error, element, VORNOptionCenter::MINIMUM_CONTRIBUTION,
                      minimumContribution);
  _DownloadIntegerOption(error, element, VORNOptionCenter::MAXIMUM_ORDER, maximumOrder);
  cutoff = new VORNCutoff();
  cutoff->SetMaximumOrder(maximumOrder);
  cutoff->SetMinimumProbability(minimumProbability);
  cutoff->SetMinimumContribution(minimumContribution);
}

void VORNInterpreter::_DownloadOptionTopEvent(int& error, DRUVXMLNode* element,
                                              VORNEvent*& event) {
  event = nullptr;
  if (error != 0) return;
  const char* name = nullptr;
  _DownloadStringOption(error, element, VORNOptionCenter::TOP_EVENT, name);
  if (name != nullptr) {
    event = model_->LookForEvent(name);
    if (event == nullptr) {
      error = 1;
      RaiseError("No event %s\n", name, element);
    }
    return;
  }
  // No name at all: the top event is the one event that no gate refers to.
  auto* roots = new DRUVList();
  model_->CollectEvents(VORNBaseVariable::CompareAsRootVariable, nullptr, roots);
  if (roots->GetNumberOfItems() == 1) {
    event = static_cast<VORNEvent*>(roots->GetFirstItem());
  } else {
    error = 1;
    RaiseError("Undefined top event.\n", element);
  }
  delete roots;
}

void VORNInterpreter::_DownloadOptionSourceHandle(int& error, DRUVXMLNode* element,
                                                  VORNHandle*& handle) {
  handle = nullptr;
  if (error != 0) return;
  VORNEvent* top = nullptr;
  _DownloadOptionTopEvent(error, element, top);
  if (top == nullptr) return;
  const char* name = nullptr;
  _DownloadStringOption(error, element, VORNOptionCenter::HANDLE, name);
  handle = name != nullptr ? top->GetHandle(name) : nullptr;
  if (handle == nullptr) {
    error = 1;
    RaiseError("No handle %s\n", name, element);
  }
}

void VORNInterpreter::_DownloadOptionSourceHandle(int& error, DRUVXMLNode* element,
                                                  VORNHandle::Type kind, VORNHandle*& handle) {
  _DownloadOptionSourceHandle(error, element, handle);
  if (handle == nullptr || handle->GetType() == kind) return;
  error = 1;
  RaiseError("Unsuitable handle %s\n", handle->GetName(), element);
  handle = nullptr;
}

void VORNInterpreter::_OpenOutputStream(int& error, DRUVXMLNode* element, DRUVStream*& stream) {
  stream = nullptr;
  const char* name = nullptr;
  const char* mode = nullptr;
  _DownloadStringOption(error, element, VORNOptionCenter::OUTPUT_FILE, name);
  _DownloadStringOption(error, element, VORNOptionCenter::OUTPUT_MODE, mode);
  // An output option without value (set to nothing) names no file: it fails
  // like a file that cannot be opened, and the message shows an empty name.
  if (name == nullptr) name = "";
  FILE* file = std::fopen(name, DRUVRawString::IsEqual(mode, "append") ? "a" : "w");
  if (file == nullptr) {
    error = 1;
    RaiseError("Unable to open file '%s'\n", name, nullptr);
    return;
  }
  stream = new DRUVFileStream(false, file);
}

void VORNInterpreter::_CloseOutputStream(int& error, DRUVStream*& stream) {
  if (stream == nullptr) return;
  stream->Flush();
  FILE* file = stream->GetFile();
  delete stream;
  stream = nullptr;
  if (file != nullptr && file != stdout && file != stderr) std::fclose(file);
}

// ---- Errors and trace ------------------------------------------------------------

void VORNInterpreter::RaiseError(const char* message, DRUVXMLNode* node) {
  parser_->RaiseError(message, node);
  DRUVStream* stream = GetErrorStream();
  if (stream != nullptr) stream->Flush();
}

void VORNInterpreter::RaiseError(const char* format, const char* argument, DRUVXMLNode* node) {
  if (format == nullptr || argument == nullptr) return;
  char text[kMessageLength + 1];
  std::snprintf(text, sizeof text, format, argument);
  RaiseError(text, node);
}

DRUVStream* VORNInterpreter::GetErrorStream() { return parser_->GetErrorStream(); }

void VORNInterpreter::Trace(double value) {
  if (traceFile_ == nullptr) return;
  std::fprintf(traceFile_, "%g", value);
  std::fflush(traceFile_);
}

void VORNInterpreter::Trace(int value) {
  if (traceFile_ == nullptr) return;
  std::fprintf(traceFile_, "%d", value);
  std::fflush(traceFile_);
}

void VORNInterpreter::Trace(const char* text) {
  if (traceFile_ == nullptr || text == nullptr) return;
  std::fputs(text, traceFile_);
  std::fflush(traceFile_);
}

void VORNInterpreter::Trace(const char* format, double value) {
  if (traceFile_ == nullptr || format == nullptr) return;
  std::fprintf(traceFile_, format, value);
  std::fflush(traceFile_);
}

void VORNInterpreter::Trace(const char* format, int value) {
  if (traceFile_ == nullptr || format == nullptr) return;
  std::fprintf(traceFile_, format, value);
  std::fflush(traceFile_);
}

void VORNInterpreter::Trace(const char* format, const char* value) {
  if (traceFile_ == nullptr || format == nullptr) return;
  std::fprintf(traceFile_, format, value);
  std::fflush(traceFile_);
}

// ---- Random generator ------------------------------------------------------------

void VORNInterpreter::SetRandomizer(DRUVRandomizer* randomizer) {
  delete randomizer_;
  randomizer_ = randomizer;
}

void VORNInterpreter::SetRandomizerSeed(long seed) {
  if (randomizer_ != nullptr) randomizer_->SetSeed(seed);
}

long VORNInterpreter::GetRandomizerSeed() const {
  return randomizer_ != nullptr ? randomizer_->GetSeed() : 0;
}
