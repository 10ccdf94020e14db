#include "engine/interpreter/VORNInterpreter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/interpreter/VORNAnalyzer.h"
#include "engine/interpreter/VORNChecker.h"
#include "engine/interpreter/VORNOptionCenter.h"
#include "engine/interpreter/VORNOptionDefinition.h"
#include "engine/mcs/VORNCutoff.h"
#include "engine/mcs/VORNCutsetPipeline.h"
#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSNode.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/mcs/VORNSystemBuilder.h"
#include "engine/mcs/VORNVariable.h"
#include "engine/mcs/VORNWalkObserver.h"
#include "engine/mcs/VORNWalker.h"
#include "engine/model/VORNBaseVariable.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNModel.h"
#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticModel.h"
#include "engine/model/VORNStochasticVariable.h"
#include "engine/printer/VORNPrinter.h"
#include "engine/reader/VORNParser.h"
#include "engine/rewriter/VORNJustificationTree.h"
#include "engine/rewriter/VORNRewriter.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVAttribute.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVCursor.h"
#include "support/core/DRUVFileStream.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"
#include "support/core/DRUVStream.h"
#include "support/core/DRUVTimer.h"
#include "support/statistics/DRUVCongruentialRandomizer.h"
#include "support/statistics/DRUVCurve.h"
#include "engine/quantification/VORNCurveAnalysis.h"
#include "engine/quantification/VORNExactEvaluator.h"
#include "engine/quantification/VORNFailureIntensityCurve.h"
#include "engine/quantification/VORNUncertaintyAnalysis.h"
#include "support/xml/DRUVXMLAttribute.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"
#include "support/xml/DRUVXMLParser.h"

namespace {

const char* const kClassName = "VORNInterpreter";

// Whether the name is an option of the table, of that type.
[[maybe_unused]] bool IsOptionOfType(const char* name, VORNOptionDefinition::Type type) {
  const VORNOptionDefinition* option = VORNOptionDefinition::Find(name);
  return option != nullptr && option->type == type;
}

// Longest formatted error text; a longer one is cut.
constexpr int kMessageLength = 1023;

// The format (one "%s") with the argument printed into it, cut at the
// longest message.
std::string Formatted(const char* format, const char* argument) {
  char text[kMessageLength + 1];
  std::snprintf(text, sizeof text, format, argument);
  return text;
}

// A real as the messages write it.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The check of each child of a check command.
struct CheckCommand {
  const char* name;
  void (VORNChecker::*check)(int& error, VORNModel* model);
};
const CheckCommand kCheckCommands[] = {
    {"model", &VORNChecker::CheckModel},
    {"events", &VORNChecker::CheckEventDefinitions},
    {"gates", &VORNChecker::CheckGateDefinitions},
    {"basic-events", &VORNChecker::CheckBasicEvents},
    {"house-events", &VORNChecker::CheckHouseEventDefinitions},
    {"parameters", &VORNChecker::CheckParameterDefinitions},
    {"top-event", &VORNChecker::CheckTopEventUniqueness},
    {nullptr, nullptr},
};

// The moment columns of the sensitivity tables, in the order their options
// are read.
const char* const kMomentFlagOptions[] = {
    VORNOptionCenter::PRINT_MEAN,
    VORNOptionCenter::PRINT_STANDARD_DEVIATION,
    VORNOptionCenter::PRINT_CONFIDENCE_RANGE,
    VORNOptionCenter::PRINT_ERROR_FACTOR,
};
const int kMomentFlags[] = {
    VORNPrinter::MEAN,
    VORNPrinter::STANDARD_DEVIATION,
    VORNPrinter::CONFIDENCE_RANGE,
    VORNPrinter::ERROR_FACTOR,
};
// The tables of the time curves, in the order their options are read.
const char* const kUnavailabilityFlagOptions[] = {
    VORNOptionCenter::PRINT_UNAVAILABILITY,
    VORNOptionCenter::PRINT_AVERAGE_UNAVAILABILITY,
    VORNOptionCenter::PRINT_SAFETY_INTEGRITY_LEVEL,
};
const int kUnavailabilityFlags[] = {
    VORNPrinter::UNAVAILABILITY,
    VORNPrinter::AVERAGE_UNAVAILABILITY,
    VORNPrinter::SAFETY_INTEGRITY_LEVEL,
};
const char* const kFailureIntensityFlagOptions[] = {
    VORNOptionCenter::PRINT_CONDITIONAL_FAILURE_INTENSITY,
    VORNOptionCenter::PRINT_AVERAGE_CONDITIONAL_FAILURE_INTENSITY,
    VORNOptionCenter::PRINT_UNRELIABILITY,
    VORNOptionCenter::PRINT_PROBABILITY_OF_FAILURE_PER_HOUR,
    VORNOptionCenter::PRINT_SAFETY_INTEGRITY_LEVEL,
};
const int kFailureIntensityFlags[] = {
    VORNPrinter::CONDITIONAL_FAILURE_INTENSITY,
    VORNPrinter::AVERAGE_CONDITIONAL_FAILURE_INTENSITY,
    VORNPrinter::UNRELIABILITY,
    VORNPrinter::PROBABILITY_OF_FAILURE_PER_HOUR,
    VORNPrinter::SAFETY_INTEGRITY_LEVEL,
};
const char* const kSensitivityFlagOptions[] = {
    VORNOptionCenter::PRINT_PARAMETER_SENSITIVITY,
    VORNOptionCenter::PRINT_BASIC_EVENT_SENSITIVITY,
};
const int kSensitivityFlags[] = {
    VORNPrinter::PARAMETER_SENSITIVITY,
    VORNPrinter::BASIC_EVENT_SENSITIVITY,
};

// The flags of the minimal-cutset listing and of the importance table, in
// the order their options are read.
const char* const kMinimalCutsetFlagOptions[] = {
    VORNOptionCenter::PRINT_MINIMAL_CUTSET_RANK,
    VORNOptionCenter::PRINT_MINIMAL_CUTSET_ORDER,
    VORNOptionCenter::PRINT_MINIMAL_CUTSET_PROBABILITY,
    VORNOptionCenter::PRINT_MINIMAL_CUTSET_CONTRIBUTION,
};
const int kMinimalCutsetFlags[] = {
    VORNPrinter::MINIMAL_CUTSET_RANK,
    VORNPrinter::MINIMAL_CUTSET_ORDER,
    VORNPrinter::MINIMAL_CUTSET_PROBABILITY,
    VORNPrinter::MINIMAL_CUTSET_CONTRIBUTION,
};
const char* const kImportanceFlagOptions[] = {
    VORNOptionCenter::PRINT_NUMBER_OF_OCCURRENCES_IN_MINIMAL_CUTSETS,
    VORNOptionCenter::PRINT_PROBABILITY,
    VORNOptionCenter::PRINT_CONDITIONAL_PROBABILITY_1,
    VORNOptionCenter::PRINT_CONDITIONAL_PROBABILITY_0,
    VORNOptionCenter::PRINT_MARGINAL_IMPORTANCE_FACTOR,
    VORNOptionCenter::PRINT_CRITICAL_IMPORTANCE_FACTOR,
    VORNOptionCenter::PRINT_DIAGNOSIS_IMPORTANCE_FACTOR,
    VORNOptionCenter::PRINT_RISK_ACHIEVEMENT_WORTH,
    VORNOptionCenter::PRINT_RISK_REDUCTION_WORTH,
    VORNOptionCenter::PRINT_FUSSEL_VESELY_IMPORTANCE_FACTOR,
};
const int kImportanceFlags[] = {
    VORNPrinter::NUMBER_OF_OCCURRENCES,
    VORNPrinter::PROBABILITY,
    VORNPrinter::CONDITIONAL_PROBABILITY_1,
    VORNPrinter::CONDITIONAL_PROBABILITY_0,
    VORNPrinter::MARGINAL_IMPORTANCE_FACTOR,
    VORNPrinter::CRITICAL_IMPORTANCE_FACTOR,
    VORNPrinter::DIAGNOSIS_IMPORTANCE_FACTOR,
    VORNPrinter::RISK_ACHIEVEMENT_WORTH,
    VORNPrinter::RISK_REDUCTION_WORTH,
    VORNPrinter::FUSSELL_VESELY_FACTOR,
};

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
  systemBuilder_->SetSystemKeeper(VORNHandle::KeepSystem);
  mcsManager_ = new VORNMCSManager();
  walker_ = new VORNWalker(mcsManager_);
  pipeline_ = new VORNCutsetPipeline(mcsManager_, walker_, systemBuilder_);
  pipeline_->SetCutsetKeeper(VORNHandle::KeepMCSSet);
  // The build's messages, at the moment the pipeline meets their cause.
  VORNCutsetPipeline::Listener listener;
  listener.probabilityOutOfRange = [this](VORNEvent* event, double p) {
    _WarnProbabilityOutOfRange(event, model_->GetMissionTime(), p);
  };
  listener.moduleFailed = [this](const char* message, VORNEvent* module) {
    RaiseError(message, module->GetName(), nullptr);
  };
  pipeline_->SetListener(std::move(listener));
  randomizer_ = new DRUVCongruentialRandomizer(1);
  // The option center seeds the generator with the default seed, so the
  // generator must exist first.
  optionCenter_ = new VORNOptionCenter(this);
  // The printer and the reader were made before the option center.
  printer_->UpdateOptionCenter(optionCenter_);
  parser_->UpdateOptionCenter(optionCenter_);
}

VORNInterpreter::~VORNInterpreter() {
  DRUVMemoryManager::TraceDelete(this, kClassName);
  delete pipeline_;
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
  FILE* file = DRUVFileStream::OpenForReading(path);
  if (file == nullptr) {
    error = 1;
    RaiseError("Unable to open file %s\n", path, nullptr);
    return;
  }
  // A script that loads itself, directly or through other scripts, would be
  // read and run again at every level, each holding its file open, until
  // the process runs out of files.
  struct stat status {};
  bool identified = fstat(fileno(file), &status) == 0;
  std::pair<unsigned long long, unsigned long long> identity(status.st_dev, status.st_ino);
  if (identified &&
      std::find(openScripts_.begin(), openScripts_.end(), identity) != openScripts_.end()) {
    std::fclose(file);
    error = 1;
    RaiseError("Script %s includes itself\n", path, nullptr);
    return;
  }
  if (identified) openScripts_.push_back(identity);
  // The folder of the script, for the inputs it names ("" for the working
  // directory, "/" for the root).
  const char* slash = std::strrchr(path, '/');
  scriptFolders_.emplace_back(path, slash == nullptr ? 0 : slash == path ? 1 : slash - path);
  _DownloadCommandScriptFile(error, file, path);
  scriptFolders_.pop_back();
  if (identified) openScripts_.pop_back();
  std::fclose(file);
}

void VORNInterpreter::DownloadCommandScript(int& error, FILE* file) {
  _DownloadCommandScriptFile(error, file, nullptr);
}

// A syntax error is reported by the reader and leaves the document empty.
// The element the file opened with tells what it was meant to be: a script
// stops at its syntax error, while any other file goes on to the model
// reader, which says that it finds no model root in it.
void VORNInterpreter::_DownloadCommandScriptFile(int& error, FILE* file, const char* path) {
  auto* document = new DRUVXMLDocument();
  bool failed = false;
  bool script = false;
  {
    DRUVXMLParser reader;
    reader.SetInputFileName(path);
    reader.SetErrorStream(GetErrorStream());
    failed = reader.ParseFile(document, file) != 0;
    script = DRUVRawString::IsEqual(reader.GetRootName(), "vorn");
  }
  if (failed && script) {
    error = 1;
  } else if (DRUVXMLNode* root = document->FindRoot("vorn")) {
    _DownloadCommandScript(error, root);
  } else {
    parser_->DownloadModel(error, document, path, model_);
  }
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

const char* VORNInterpreter::_LocateInputFile(const char* path, std::string& located) {
  if (path == nullptr || path[0] == '/' || scriptFolders_.empty() ||
      scriptFolders_.back().empty()) {
    return path;
  }
  if (FILE* file = DRUVFileStream::OpenForReading(path)) {
    std::fclose(file);
    return path;
  }
  located = scriptFolders_.back() + "/" + path;
  if (FILE* file = DRUVFileStream::OpenForReading(located.c_str())) {
    std::fclose(file);
    return located.c_str();
  }
  return path;
}

void VORNInterpreter::_DownloadCommand(int& error, DRUVXMLNode* element) {
  if (const Command* command = _FindCommand(kCommands, element)) {
    // The option children of the commands that hold sub-commands are
    // sub-commands themselves (set option, print option) or refused.
    bool leaf = command->run == &VORNInterpreter::_DownloadCommandNormalize ||
                command->run == &VORNInterpreter::_DownloadCommandTest;
    _RunCommand(error, command->run, element, leaf);
  } else if (!element->IsComment()) {
    error = 1;
    RaiseError("Not a valid command", element);
  }
}

// ---- Command tables ----------------------------------------------------------

// Each table is tested in its order; the first name that matches wins.
const VORNInterpreter::Command VORNInterpreter::kCommands[] = {
    {"build", &VORNInterpreter::_DownloadCommandBuild},
    {"check", &VORNInterpreter::_DownloadCommandCheck},
    {"compute", &VORNInterpreter::_DownloadCommandCompute},
    {"load", &VORNInterpreter::_DownloadCommandLoad},
    {"normalize", &VORNInterpreter::_DownloadCommandNormalize},
    {"print", &VORNInterpreter::_DownloadCommandPrint},
    {"set", &VORNInterpreter::_DownloadCommandSet},
    {"test", &VORNInterpreter::_DownloadCommandTest},
    {nullptr, nullptr},
};

const VORNInterpreter::Command VORNInterpreter::kBuildCommands[] = {
    {"system", &VORNInterpreter::_DownloadCommandBuildSystem},
    {"minimal-cutsets", &VORNInterpreter::_DownloadCommandBuildMinimalCutsets},
    {nullptr, nullptr},
};

const VORNInterpreter::Command VORNInterpreter::kComputeCommands[] = {
    {"values-of-parameters", &VORNInterpreter::_DownloadCommandComputeValuesOfParameters},
    {"probabilities-of-basic-events",
     &VORNInterpreter::_DownloadCommandComputeProbabilitiesOfBasicEvents},
    {"probability", &VORNInterpreter::_DownloadCommandComputeProbability},
    {"importance-factors", &VORNInterpreter::_DownloadCommandComputeImportanceFactors},
    {"orders", &VORNInterpreter::_DownloadCommandComputeOrders},
    {"sensitivity", &VORNInterpreter::_DownloadCommandComputeSensitivity},
    {"failure-intensity", &VORNInterpreter::_DownloadCommandComputeFailureIntensity},
    {nullptr, nullptr},
};

const VORNInterpreter::Command VORNInterpreter::kLoadCommands[] = {
    {"model", &VORNInterpreter::_DownloadCommandLoadModel},
    {"script", &VORNInterpreter::_DownloadCommandLoadScript},
    {nullptr, nullptr},
};

const VORNInterpreter::Command VORNInterpreter::kPrintCommands[] = {
    {"model", &VORNInterpreter::_DownloadCommandPrintModel},
    {"numbers-of-parents", &VORNInterpreter::_DownloadCommandPrintNumbersOfParents},
    {"modules", &VORNInterpreter::_DownloadCommandPrintModules},
    {"system", &VORNInterpreter::_DownloadCommandPrintSystem},
    {"occurrences-of-variables", &VORNInterpreter::_DownloadCommandPrintOccurrencesOfVariables},
    {"values-of-variables", &VORNInterpreter::_DownloadCommandPrintValuesOfVariables},
    {"system-statistics", &VORNInterpreter::_DownloadCommandPrintSystemStatistics},
    {"minimal-cutsets", &VORNInterpreter::_DownloadCommandPrintMinimalCutsets},
    {"orders", &VORNInterpreter::_DownloadCommandPrintOrders},
    {"numbers-of-occurrences", &VORNInterpreter::_DownloadCommandPrintNumbersOfOccurrences},
    {"walk-statistics", &VORNInterpreter::_DownloadCommandPrintWalkStatistics},
    {"cutset-justification", &VORNInterpreter::_DownloadCommandPrintCutsetJustification},
    {"option", &VORNInterpreter::_DownloadCommandPrintOption},
    {"options", &VORNInterpreter::_DownloadCommandPrintOptions},
    {nullptr, nullptr},
};

const VORNInterpreter::Command VORNInterpreter::kSetCommands[] = {
    {"option", &VORNInterpreter::_DownloadCommandSetOption},
    {"default-probability-distribution",
     &VORNInterpreter::_DownloadCommandSetDefaultProbabilityDistributionOfBasicEvents},
    {nullptr, nullptr},
};

const VORNInterpreter::Command* VORNInterpreter::_FindCommand(const Command* table,
                                                              DRUVXMLNode* element) {
  for (const Command* command = table; command->name != nullptr; ++command) {
    if (element->IsNodeOfName(command->name)) return command;
  }
  return nullptr;
}

// Runs the children of a command element in order, each by the entry of
// the table named like it; comments are skipped. Any other child stops the
// command with the refusal, reported at the child when showChild is set.
void VORNInterpreter::_DownloadSubCommands(int& error, DRUVXMLNode* element, const Command* table,
                                           const char* refusal, bool showChild) {
  for (DRUVXMLNode* child = element->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (const Command* command = _FindCommand(table, child)) {
      _RunCommand(error, command->run, child, true);
    } else if (!child->IsComment()) {
      error = 1;
      RaiseError(refusal, showChild ? child : nullptr);
    }
  }
}

std::vector<std::string> VORNInterpreter::ListCommands() {
  const std::pair<CommandOperation, const Command*> subCommands[] = {
      {&VORNInterpreter::_DownloadCommandBuild, kBuildCommands},
      {&VORNInterpreter::_DownloadCommandCompute, kComputeCommands},
      {&VORNInterpreter::_DownloadCommandLoad, kLoadCommands},
      {&VORNInterpreter::_DownloadCommandPrint, kPrintCommands},
      {&VORNInterpreter::_DownloadCommandSet, kSetCommands},
  };
  std::vector<std::string> names;
  for (const Command* command = kCommands; command->name != nullptr; ++command) {
    std::string prefix = std::string(command->name) + " ";
    names.push_back(command->name);
    if (command->run == &VORNInterpreter::_DownloadCommandCheck) {
      for (const CheckCommand* check = kCheckCommands; check->name != nullptr; ++check) {
        names.push_back(prefix + check->name);
      }
    }
    for (const auto& [run, table] : subCommands) {
      if (run != command->run) continue;
      for (const Command* sub = table; sub->name != nullptr; ++sub) names.push_back(prefix + sub->name);
    }
  }
  return names;
}

// ---- Commands ----------------------------------------------------------------

void VORNInterpreter::_DownloadCommandBuild(int& error, DRUVXMLNode* element) {
  _DownloadSubCommands(error, element, kBuildCommands, "Not a build command option\n", true);
}

// The trace output shows the steps only while it is set, which this command
// never does itself. A cycle would keep the rewriting going forever, and a
// constant connective would only show as a top event that is not flat: the
// model is checked for both before anything is rewritten.
void VORNInterpreter::_DownloadCommandBuildSystem(int& error, DRUVXMLNode* element) {
  checker_->CheckStructure(error, model_);
  if (error != 0) return;
  VORNEvent* top = nullptr;
  _DownloadOptionTopEvent(error, element, top);
  if (top == nullptr) return;
  const char* systemHandle = nullptr;
  _DownloadStringOption(error, element, VORNOptionCenter::SYSTEM_HANDLE, systemHandle);
  if (systemHandle == nullptr) return;
  std::vector<VORNModel::UndefinedName> completed;
  rewriter_->Normalize(error, model_, top, true, &completed);
  _WarnUndefinedNames(completed, true);
  rewriter_->DetectModules(error, model_, top);
  Trace("Modules detected\n");
  rewriter_->GroupChildren(error, model_, top);
  Trace("Children grouped\n");
  // Grouping refuses a cone that is not flat without a message: the
  // normal-form check names the gates. The probabilities are not checked:
  // the build clamps them.
  checker_->CheckDefinitions(error, model_);
  checker_->CheckNormalForm(error, model_, top);
  if (error != 0) return;
  systemBuilder_->BuildSystem(model_, top, systemHandle, true);
}

// Children are grouped before modules are detected, so that the gates made
// by grouping have module records too. The model is checked first as for
// build system; the parameters too, whose values the search needs.
void VORNInterpreter::_DownloadCommandBuildMinimalCutsets(int& error, DRUVXMLNode* element) {
  checker_->CheckStructure(error, model_);
  if (error != 0) return;
  VORNEvent* top = nullptr;
  _DownloadOptionTopEvent(error, element, top);
  if (top == nullptr) return;
  double missionTime = 0;
  _DownloadRealOption(error, element, VORNOptionCenter::MISSION_TIME, missionTime);
  VORNCutoff* cutoff = nullptr;
  _DownloadOptionCutoff(error, element, cutoff);
  if (cutoff == nullptr) return;
  if (error == 0) {
    std::vector<VORNModel::UndefinedName> completed;
    rewriter_->Normalize(error, model_, top, false, &completed);
    _WarnUndefinedNames(completed, true);
    rewriter_->GroupChildren(error, model_, top);
    rewriter_->DetectModules(error, model_, top);
    checker_->CheckDefinitions(error, model_);
    checker_->CheckNormalForm(error, model_, top);
  }
  if (error == 0) {
    const char* systemHandle = nullptr;
    _DownloadStringOption(error, element, VORNOptionCenter::SYSTEM_HANDLE, systemHandle);
    VORNHandle* existing = nullptr;
    if (systemHandle != nullptr) {
      existing = top->GetHandle(systemHandle);
      if (existing == nullptr) {
        systemBuilder_->BuildSystem(model_, top, systemHandle, true);
      } else if (existing->GetType() != VORNHandle::SYSTEM) {
        error = 1;
        RaiseError(VORNCutsetPipeline::SOURCE_NOT_A_SYSTEM, top->GetName(), nullptr);
      }
    }
    const char* mcsHandle = nullptr;
    if (error == 0) _DownloadStringOption(error, element, VORNOptionCenter::HANDLE, mcsHandle);
    // A handle option set to nothing names no handle to build into.
    if (error == 0 && systemHandle != nullptr && mcsHandle != nullptr) {
      if (DRUVRawString::IsEqual(mcsHandle, systemHandle)) {
        error = 1;
        RaiseError("System and MCS handles cannot be the same.\n", nullptr);
      } else {
        _BuildMinimalCutsets(error, top, systemHandle, mcsHandle, missionTime, cutoff);
        if (error == 0) _WarnTruncatedBuild(top, mcsHandle, missionTime, cutoff, element);
      }
    }
  }
  delete cutoff;
}

// A top event that is false has no cutset whatever the cutoff: only a search
// that the cutoff cut short, or a module expansion that dropped every
// cutset, says that the cutoff removed them.
void VORNInterpreter::_WarnTruncatedBuild(VORNEvent* top, const char* mcsHandle,
                                          double missionTime, VORNCutoff* cutoff,
                                          DRUVXMLNode* element) {
  const VORNCutsetPipeline::Record& build = pipeline_->GetRecord();
  std::string key = top->GetName();
  key += "\n";
  key += mcsHandle;
  double minimum = cutoff->GetMinimumProbability();
  if (build.basicEvents > 0 && build.allZero && minimum > 0) {
    zeroDateBuilds_[key] = {missionTime, minimum};
  } else {
    zeroDateBuilds_.erase(key);
  }
  VORNHandle* handle = top->GetHandle(mcsHandle);
  VORNMCSNode* root = handle != nullptr ? handle->GetMCSSet()->GetRootNode() : nullptr;
  bool empty = root == nullptr || (!root->IsInternal() && !root->IsMinimalCutsetLeaf());
  if (!empty || (build.truncations == 0 && !build.expansionEmptied)) return;
  // The limits in force only: an unlimited order is not worth a word.
  std::string limits;
  if (minimum > 0) limits = "minimum probability " + Number(minimum);
  if (cutoff->GetMaximumOrder() != VORNCutoff::UNLIMITED_ORDER) {
    if (!limits.empty()) limits += ", ";
    limits += "maximum order " + std::to_string(cutoff->GetMaximumOrder());
  }
  std::string text = "The cutoff (" + limits + ") removed every minimal cutset of ";
  text += top->GetName();
  text += " at mission time " + Number(missionTime) + ": its probability reads 0\n";
  RaiseWarning(text.c_str(), element);
}

// The walker's observer, which describes the top's search, gets what the
// walker does not know: the top system's figures, the cutoff and the
// running time, which covers the probabilities computed for the search too.
void VORNInterpreter::_BuildMinimalCutsets(int& error, VORNEvent* top, const char* systemHandle,
                                           const char* mcsHandle, double missionTime,
                                           VORNCutoff* cutoff) {
  SetTraceFile(stdout);
  auto* timer = new DRUVTimer();
  timer->Start();
  model_->GetStochasticModel()->ClearArithmeticNotes();
  _ComputeValuesOfParameters(missionTime);
  model_->ResetRandomDeviatesOfModel();
  model_->ComputeProbabilitiesOfBasicEvents(missionTime);
  _WarnArithmeticOfModel(missionTime, true);
  pipeline_->Build(error, model_, top, systemHandle, mcsHandle, cutoff);
  if (error == 0) {
    timer->Stop();
    VORNSystem* system = top->GetHandle(systemHandle)->GetSystem();
    VORNWalkObserver* observer = walker_->GetObserver();
    observer->SetTopEventName(top->GetName());
    observer->SetNumberOfGates(system->GetNumberOfEquations());
    observer->SetNumberOfBasicEvents(system->GetNumberOfAtomicVariables());
    observer->SetNumberOfModules(system->GetNumberOfModules());
    observer->SetMaximumOrder(cutoff->GetMaximumOrder());
    observer->SetMinimumProbability(cutoff->GetMinimumProbability());
    char* seconds = timer->ToStringOfTimeInSeconds();
    observer->SetRunningTime(seconds);
    DRUVRawString::Delete(seconds);
  }
  delete timer;
  SetTraceFile(nullptr);
}

void VORNInterpreter::_DownloadCommandCheck(int& error, DRUVXMLNode* element) {
  // Every check runs, even after one has failed, so that one command shows
  // every problem of the model; only an unknown check ends the command.
  for (DRUVXMLNode* child = element->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (child->IsComment()) continue;
    const CheckCommand* command = kCheckCommands;
    while (command->name != nullptr && !child->IsNodeOfName(command->name)) ++command;
    if (command->name == nullptr) {
      error = 1;
      RaiseError("Not a check command option\n", child);
      return;
    }
    (checker_->*command->check)(error, model_);
    // A check reads no option: whatever its element carries is unread.
    if (error == 0) _WarnAboutUnreadOptions(child, true);
  }
}

void VORNInterpreter::_DownloadCommandCompute(int& error, DRUVXMLNode* element) {
  _DownloadSubCommands(error, element, kComputeCommands, "Not a compute command option", true);
}

void VORNInterpreter::_DownloadCommandLoad(int& error, DRUVXMLNode* element) {
  _DownloadSubCommands(error, element, kLoadCommands, "Not a load command option\n", false);
}

void VORNInterpreter::_DownloadCommandLoadModel(int& error, DRUVXMLNode* element) {
  const char* path = nullptr;
  _DownloadStringOption(error, element, VORNOptionCenter::INPUT_FILE, path);
  std::string located;
  parser_->DownloadModel(error, _LocateInputFile(path, located), model_);
}

void VORNInterpreter::_DownloadCommandLoadScript(int& error, DRUVXMLNode* element) {
  const char* path = nullptr;
  _DownloadStringOption(error, element, VORNOptionCenter::INPUT_FILE, path);
  std::string located;
  DownloadCommandScript(error, _LocateInputFile(path, located));
}

// Checked as for the build commands: a cycle would keep the rewriting going
// forever.
void VORNInterpreter::_DownloadCommandNormalize(int& error, DRUVXMLNode* element) {
  checker_->CheckStructure(error, model_);
  if (error != 0) return;
  VORNEvent* top = nullptr;
  _DownloadOptionTopEvent(error, element, top);
  if (top == nullptr) return;
  std::vector<VORNModel::UndefinedName> completed;
  rewriter_->Normalize(error, model_, top, false, &completed);
  _WarnUndefinedNames(completed, true);
}

void VORNInterpreter::_DownloadCommandPrint(int& error, DRUVXMLNode* element) {
  _DownloadSubCommands(error, element, kPrintCommands, "Not a print command option", true);
}

void VORNInterpreter::_DownloadCommandSet(int& error, DRUVXMLNode* element) {
  _DownloadSubCommands(error, element, kSetCommands, "Not a set command option", true);
}

void VORNInterpreter::_DownloadCommandTest(int& error, DRUVXMLNode* element) {
  VORNHandle* handle = nullptr;
  _DownloadOptionSourceHandle(error, element, VORNHandle::SYSTEM, handle);
  if (handle == nullptr) return;
  double missionTime = 0;
  _DownloadRealOption(error, element, VORNOptionCenter::MISSION_TIME, missionTime);
  if (error != 0) return;
  model_->ComputeProbabilitiesOfBasicEvents(missionTime);
  systemBuilder_->LoadProbabilities(model_, handle->GetSystem(), missionTime);
  // The output file is made (or kept, in append mode) but left empty.
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandSetOption(int& error, DRUVXMLNode* element) {
  const char* name = _ReadAttribute(element, "name");
  if (name == nullptr) {
    error = 1;
    RaiseError("No option name", element);
    return;
  }
  const VORNOptionDefinition* option = VORNOptionDefinition::Find(name);
  if (option == nullptr) {
    error = 1;
    RaiseError("%s is not a valid option", name, element);
    return;
  }
  // The new value is the option "value" of this element: its attribute, or
  // a nested option named "value". The option center has no option of that
  // name, so without either a Boolean reads off and a number 0. The value
  // is converted to the option's type but not held to its range: a command
  // that reads the option refuses a value outside it, on that command's
  // element.
  switch (option->type) {
    case VORNOptionDefinition::BOOLEAN: {
      bool value = false;
      _DownloadBooleanOption(error, element, "value", value);
      if (error == 0) optionCenter_->SetBooleanOption(name, value);
      break;
    }
    case VORNOptionDefinition::INTEGER: {
      int value = 0;
      _DownloadIntegerOption(error, element, "value", value);
      if (error == 0 && DRUVRawString::IsEqual(name, VORNOptionCenter::RANDOMIZER_SEED) &&
          randomizer_ != nullptr && !randomizer_->IsUsableSeed(value)) {
        error = 1;
        RaiseError("Unusable randomizer seed %s: the generator would repeat one value\n",
                   _FindOptionText(error, element, "value"), element);
      }
      if (error == 0) optionCenter_->SetIntegerOption(name, value);  // reseeds if needed
      break;
    }
    case VORNOptionDefinition::REAL: {
      double value = 0;
      _DownloadRealOption(error, element, "value", value);
      if (error == 0) optionCenter_->SetRealOption(name, value);
      break;
    }
    case VORNOptionDefinition::STRING: {
      // Without a value the option becomes nil, which for "top-event"
      // selects the one root event of the model.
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
  const char* name = _ReadAttribute(element, "name");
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

// ---- Model commands ----------------------------------------------------------------

double VORNInterpreter::_DownloadMissionTimeAttribute(DRUVXMLNode* element) {
  const char* text = _ReadAttribute(element, VORNOptionCenter::MISSION_TIME);
  return text != nullptr ? DRUVRawString::ToDouble(text) : 0;
}

// A parameter reads the stored values of the parameters its definition
// refers to, and a deviate's central value depends on its arguments: so
// each parameter has its deviates reset and is computed after all those it
// reaches, whatever their names. A listing then never shows a value computed
// from a stale one, nor a deviate that no analysis has set yet.
void VORNInterpreter::_ComputeValuesOfParameters(double t) {
  DRUVList ordered;
  DRUVAVLTreeCursor* cursor = model_->NewCursorOnParameters();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    static_cast<VORNStochasticVariable*>(cursor->GetItem())
        ->_CollectDescendants(VORNBaseVariable::CompareAsAnyVariable, nullptr, &ordered);
  }
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    static_cast<VORNStochasticVariable*>(cursor->GetItem())->SetFlagsOfDescendants(0);
  }
  delete cursor;
  model_->SetMissionTime(t);
  for (DRUVListCell* cell = ordered.GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
    auto* parameter = static_cast<VORNStochasticVariable*>(cell->GetItem());
    if (parameter->GetDefinition() != nullptr) parameter->GetDefinition()->ResetRandomDeviates();
    parameter->ComputeValue(t);
  }
}

// A cycle of parameters has no order to compute them in: it is refused
// before the output is opened.
void VORNInterpreter::_DownloadCommandComputeValuesOfParameters(int& error,
                                                                DRUVXMLNode* element) {
  checker_->CheckParameterCycles(error, model_);
  if (error != 0) return;
  double t = _DownloadMissionTimeAttribute(element);
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  std::vector<VORNModel::UndefinedName> undefined;
  model_->CollectUndefinedNames(undefined);
  undefined.erase(std::remove_if(undefined.begin(), undefined.end(),
                                 [](const VORNModel::UndefinedName& name) {
                                   return name.kind != VORNModel::UNDEFINED_PARAMETER;
                                 }),
                  undefined.end());
  _WarnUndefinedNames(undefined, false);
  model_->GetStochasticModel()->ClearArithmeticNotes();
  _ComputeValuesOfParameters(t);
  _WarnArithmeticOfModel(t, false);
  printer_->PrintValuesOfParameters(model_, t, stream);
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandComputeProbabilitiesOfBasicEvents(int& error,
                                                                        DRUVXMLNode* element) {
  checker_->CheckParameterCycles(error, model_);  // as for values-of-parameters
  if (error != 0) return;
  double t = _DownloadMissionTimeAttribute(element);
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  // The distributions take their deviates at central values too, and their
  // parameters are computed again on the way, each after those it uses.
  std::vector<VORNModel::UndefinedName> undefined;
  model_->CollectUndefinedNames(undefined);
  _WarnUndefinedNames(undefined, false);
  model_->GetStochasticModel()->ClearArithmeticNotes();
  _ComputeValuesOfParameters(t);
  model_->ResetRandomDeviatesOfModel();
  model_->ComputeProbabilitiesOfBasicEvents(t);
  _WarnArithmeticOfModel(t, true);
  printer_->PrintProbabilitiesOfBasicEvents(model_, t, stream);
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandPrintModel(int& error, DRUVXMLNode* element) {
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  DRUVXMLDocument* document = nullptr;
  printer_->UploadModel(error, model_, document);
  printer_->SetDepth(0);
  printer_->PrintDocument(document, stream);
  delete document;
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandPrintNumbersOfParents(int& error, DRUVXMLNode* element) {
  VORNEvent* top = nullptr;
  _DownloadOptionTopEvent(error, element, top);
  if (top == nullptr) return;
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  DRUVAVLTree* sorted = nullptr;
  analyzer_->SortDescendantsByDecreasingNumbersOfParents(top, sorted);
  printer_->PrintNumbersOfParents(sorted, stream);
  delete sorted;
  _CloseOutputStream(error, stream);
}

// ---- Rewriting commands ------------------------------------------------------------

void VORNInterpreter::_DownloadCommandPrintModules(int& error, DRUVXMLNode* element) {
  VORNEvent* top = nullptr;
  _DownloadOptionTopEvent(error, element, top);
  if (top == nullptr) return;
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  VORNRewriter::PrintModules(top, stream);
  _CloseOutputStream(error, stream);
}

// The children name the true basic events, so the options of this command
// can only be attributes: an option child is refused like any other.
void VORNInterpreter::_DownloadCommandPrintCutsetJustification(int& error,
                                                               DRUVXMLNode* element) {
  VORNEvent* top = nullptr;
  _DownloadOptionTopEvent(error, element, top);
  if (top == nullptr) return;
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  model_->ResetValues(VORNEvent::VALUE_FALSE, VORNEvent::VALUE_UNDETERMINED);
  for (DRUVXMLNode* child = element->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (!child->IsNodeOfName("basic-event")) {
      error = 1;
      RaiseError("Syntax error", child);
      break;
    }
    const char* name = child->GetAttributeValue("name");
    VORNEvent* event = name != nullptr ? model_->LookForEvent(name) : nullptr;
    if (name == nullptr) {
      error = 1;
      RaiseError("Missing name of Basic-Event", child);
    } else if (event == nullptr) {
      error = 1;
      RaiseError("No such basic-event", child);
    } else if (event->GetType() != VORNEvent::BASIC_EVENT) {
      error = 1;
      RaiseError("Not a basic-event", child);
    } else {
      event->SetValue(VORNEvent::VALUE_TRUE);
    }
  }
  if (error == 0) {
    VORNJustificationTree* tree = rewriter_->BuildJustificationTree(error, model_, top);
    tree->Print(stream);
    delete tree;
  }
  _CloseOutputStream(error, stream);
}

// ---- Quantification and result commands ----------------------------------------------

bool VORNInterpreter::_OpenHandleOutput(int& error, DRUVXMLNode* element, VORNHandle::Type kind,
                                        double* missionTime, VORNHandle*& handle,
                                        DRUVStream*& stream) {
  stream = nullptr;
  _DownloadOptionSourceHandle(error, element, kind, handle);
  if (handle == nullptr) return false;
  if (missionTime != nullptr) {
    _DownloadRealOption(error, element, VORNOptionCenter::MISSION_TIME, *missionTime);
    if (error != 0) return false;
  }
  _OpenOutputStream(error, element, stream);
  return stream != nullptr;
}

void VORNInterpreter::_ResetRandomDeviatesOfHandle(VORNHandle* handle) {
  handle->ResetRandomDeviatesOfBasicEvents();
}

void VORNInterpreter::_DownloadPrintFlags(int& error, DRUVXMLNode* element,
                                          const char* const* names, const int* flags,
                                          int count) {
  for (int i = 0; i < count && error == 0; ++i) {
    bool value = false;
    _DownloadBooleanOption(error, element, names[i], value);
    if (error == 0) printer_->SetFlag(static_cast<VORNPrinter::Flag>(flags[i]), value);
  }
}

// A "last-date" given on the element itself (not one of the option
// center) asks for the curve of the probability over time instead of one
// point.
void VORNInterpreter::_DownloadCommandComputeProbability(int& error, DRUVXMLNode* element) {
  VORNHandle* handle = nullptr;
  _DownloadQuantifiedHandle(error, element, handle);
  if (handle == nullptr || error != 0) return;
  if (_FindOptionText(error, element, VORNOptionCenter::LAST_DATE) != nullptr) {
    // The dates of the curve stand for the mission time, which a script
    // computing both forms may give too: it is taken as read, unused.
    _FindOptionText(error, element, VORNOptionCenter::MISSION_TIME);
    _DownloadCommandComputeProbabilityCurve(error, element, handle);
    return;
  }
  double t = 0;
  _DownloadRealOption(error, element, VORNOptionCenter::MISSION_TIME, t);
  if (error != 0) return;
  _PrepareProbabilityMethod(error, element, handle);
  if (error != 0) return;
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  _CheckValuesOfHandle(handle, t);
  _ResetRandomDeviatesOfHandle(handle);
  handle->ComputeTopEventProbability(t);
  printer_->PrintTopEventProbability(handle->GetProbabilityAnalysis(), stream);
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandComputeImportanceFactors(int& error,
                                                               DRUVXMLNode* element) {
  VORNHandle* handle = nullptr;
  _DownloadQuantifiedHandle(error, element, handle);
  if (handle == nullptr || error != 0) return;
  double t = 0;
  _DownloadRealOption(error, element, VORNOptionCenter::MISSION_TIME, t);
  if (error != 0) return;
  _PrepareProbabilityMethod(error, element, handle);
  if (error != 0) return;
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  _CheckValuesOfHandle(handle, t);
  _ResetRandomDeviatesOfHandle(handle);
  handle->ComputeImportanceFactorsOfBasicEvents(t);
  _DownloadPrintFlags(error, element, kImportanceFlagOptions, kImportanceFlags,
                      static_cast<int>(std::size(kImportanceFlags)));
  if (error == 0) {
    printer_->PrintImportanceFactorsOfBasicEvents(handle->GetImportanceAnalysis(), stream);
  }
  _CloseOutputStream(error, stream);
}

// The number of tries is read before the output is opened, so that a wrong
// value leaves no file; the sizes of the quantile and bin tables are checked
// before any sampling, so that a wrong value costs neither time nor memory.
void VORNInterpreter::_DownloadCommandComputeSensitivity(int& error, DRUVXMLNode* element) {
  VORNHandle* handle = nullptr;
  _DownloadQuantifiedHandle(error, element, handle);
  if (handle == nullptr || error != 0) return;
  double t = 0;
  _DownloadRealOption(error, element, VORNOptionCenter::MISSION_TIME, t);
  if (error != 0) return;
  int tries = 0;
  _DownloadIntegerOption(error, element, VORNOptionCenter::NUMBER_OF_TRIES, tries);
  if (error != 0) return;
  _PrepareProbabilityMethod(error, element, handle);
  if (error != 0) return;
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  _DownloadPrintFlags(error, element, kMomentFlagOptions, kMomentFlags,
                      static_cast<int>(std::size(kMomentFlags)));
  int quantiles = 0;
  int bins = 0;
  if (error == 0) {
    _DownloadOptionInRange(error, element, VORNOptionCenter::NUMBER_OF_QUANTILES, quantiles);
  }
  if (error == 0) _DownloadOptionInRange(error, element, VORNOptionCenter::NUMBER_OF_BINS, bins);
  _DownloadPrintFlags(error, element, kSensitivityFlagOptions, kSensitivityFlags,
                      static_cast<int>(std::size(kSensitivityFlags)));
  if (error == 0) {
    printer_->SetNumberOfQuantiles(quantiles);
    printer_->SetNumberOfBins(bins);
    bool withParameters = printer_->GetFlag(VORNPrinter::PARAMETER_SENSITIVITY);
    bool withBasicEvents = printer_->GetFlag(VORNPrinter::BASIC_EVENT_SENSITIVITY);
    _CheckValuesOfHandle(handle, t);
    handle->PerformSensitivityAnalysisOnTopEventProbability(t, tries, randomizer_, quantiles, bins,
                                                            withParameters, withBasicEvents);
    VORNUncertaintyAnalysis* analysis = handle->GetUncertaintyAnalysis();
    if (withParameters) printer_->PrintSensitivitiesOfParameters(analysis, stream);
    if (withBasicEvents) printer_->PrintSensitivitiesOfBasicEvents(analysis, stream);
    printer_->PrintSensitivityOfTopEvent(analysis, stream);
  }
  _CloseOutputStream(error, stream);
}

// The options that shape a curve, after its dates: the step, whether the
// singular points are added, whether the curve is smoothed, and the ratio.
void VORNInterpreter::_DownloadCurveOptions(int& error, DRUVXMLNode* element, CurveOptions& curve) {
  if (error == 0) _DownloadOptionInRange(error, element, VORNOptionCenter::STEP, curve.step);
  if (error == 0) {
    _DownloadBooleanOption(error, element, VORNOptionCenter::ADD_SINGULAR_POINTS, curve.singular);
  }
  if (error == 0) _DownloadBooleanOption(error, element, VORNOptionCenter::SMOOTH_CURVE, curve.smooth);
  if (error == 0) _DownloadRealOption(error, element, VORNOptionCenter::SMOOTHING_RATIO, curve.ratio);
}

void VORNInterpreter::_RaiseCurveTooLarge(DRUVXMLNode* element) {
  char limit[32];
  std::snprintf(limit, sizeof limit, "%d", VORNHandle::MAXIMUM_NUMBER_OF_CURVE_POINTS);
  RaiseError("The curve would hold more than %s points: take a larger step or a shorter range\n",
             limit, element);
}

void VORNInterpreter::_DownloadCommandComputeProbabilityCurve(int& error, DRUVXMLNode* element,
                                                             VORNHandle* handle) {
  double last = 0;
  double first = 0;
  CurveOptions curve;
  _DownloadOptionInRange(error, element, VORNOptionCenter::LAST_DATE, last);
  if (error == 0) _DownloadOptionInRange(error, element, VORNOptionCenter::FIRST_DATE, first);
  _DownloadCurveOptions(error, element, curve);
  if (error != 0) return;
  _PrepareProbabilityMethod(error, element, handle);
  if (error != 0) return;
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  _WarnCurveOfZeroDate(handle, element);
  _CheckValuesOfHandle(handle, first);
  _CheckValuesOfHandle(handle, last);
  VORNCurveAnalysis* curves = handle->GetCurveAnalysis();
  _ResetRandomDeviatesOfHandle(handle);
  curves->ComputeProbabilityCurve(error, first, last, curve.step, curve.singular, curve.smooth,
                                  curve.ratio);
  DRUVCurve* points = curves->GetProbabilityCurve();
  if (error != 0) _RaiseCurveTooLarge(element);
  _DownloadPrintFlags(error, element, kUnavailabilityFlagOptions, kUnavailabilityFlags,
                      static_cast<int>(std::size(kUnavailabilityFlags)));
  if (error == 0) {
    if (printer_->GetFlag(VORNPrinter::UNAVAILABILITY) ||
        printer_->GetFlag(VORNPrinter::AVERAGE_UNAVAILABILITY)) {
      printer_->PrintUnavailability(points, stream);
    }
    if (printer_->GetFlag(VORNPrinter::SAFETY_INTEGRITY_LEVEL)) {
      printer_->PrintSafetyIntegrityLevelLowDemandMode(points, stream);
    }
  }
  curves->DeleteCurves();
  _CloseOutputStream(error, stream);
}

// The curve always starts at date 0: "first-date" is not read.
void VORNInterpreter::_DownloadCommandComputeFailureIntensity(int& error, DRUVXMLNode* element) {
  VORNHandle* handle = nullptr;
  _DownloadQuantifiedHandle(error, element, handle);
  if (handle == nullptr || error != 0) return;
  double last = 0;
  CurveOptions curve;
  _DownloadOptionInRange(error, element, VORNOptionCenter::LAST_DATE, last);
  // Below the first date of this curve, which is not an option: a rule of
  // this command, besides the range of the option.
  if (error == 0 && last < 0) {
    error = 1;
    // The date as written on the element, or the set option's value.
    const char* text = _FindOptionText(error, element, VORNOptionCenter::LAST_DATE);
    char value[32];
    if (text == nullptr) {
      std::snprintf(value, sizeof value, "%g", last);
      text = value;
    }
    RaiseError("The failure-intensity curve starts at date 0: a last date below 0 was given: %s\n",
               text, element);
  }
  _DownloadCurveOptions(error, element, curve);
  if (error != 0) return;
  _PrepareProbabilityMethod(error, element, handle);
  if (error != 0) return;
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  _WarnCurveOfZeroDate(handle, element);
  _CheckValuesOfHandle(handle, 0);
  _CheckValuesOfHandle(handle, last);
  VORNCurveAnalysis* curves = handle->GetCurveAnalysis();
  _ResetRandomDeviatesOfHandle(handle);
  curves->ComputeFailureIntensityCurve(error, last, curve.step, curve.singular, curve.smooth,
                                       curve.ratio);
  VORNFailureIntensityCurve* points = curves->GetFailureIntensityCurve();
  if (error != 0) _RaiseCurveTooLarge(element);
  _DownloadPrintFlags(error, element, kFailureIntensityFlagOptions, kFailureIntensityFlags,
                      static_cast<int>(std::size(kFailureIntensityFlags)));
  if (error == 0) {
    if (printer_->GetFlag(VORNPrinter::CONDITIONAL_FAILURE_INTENSITY) ||
        printer_->GetFlag(VORNPrinter::AVERAGE_CONDITIONAL_FAILURE_INTENSITY) ||
        printer_->GetFlag(VORNPrinter::UNRELIABILITY) ||
        printer_->GetFlag(VORNPrinter::PROBABILITY_OF_FAILURE_PER_HOUR)) {
      printer_->PrintFailureIntensity(points, stream);
    }
    if (printer_->GetFlag(VORNPrinter::SAFETY_INTEGRITY_LEVEL)) {
      printer_->PrintSafetyIntegrityLevelHighDemandMode(points, stream);
    }
  }
  curves->DeleteCurves();
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandComputeOrders(int& error, DRUVXMLNode* element) {
  _DownloadCommandPrintOrders(error, element);
}

void VORNInterpreter::_DownloadCommandPrintMinimalCutsets(int& error, DRUVXMLNode* element) {
  VORNHandle* handle = nullptr;
  DRUVStream* stream = nullptr;
  double t = 0;
  if (!_OpenHandleOutput(error, element, VORNHandle::MINIMAL_CUTSETS, &t, handle, stream)) return;
  _CheckValuesOfHandle(handle, t);
  _ResetRandomDeviatesOfHandle(handle);
  handle->ComputeProbabilitiesOfBasicEvents(t);
  _DownloadPrintFlags(error, element, kMinimalCutsetFlagOptions, kMinimalCutsetFlags,
                      static_cast<int>(std::size(kMinimalCutsetFlags)));
  if (error == 0) printer_->PrintMinimalCutsets(handle->GetMCSSet(), stream);
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandPrintOrders(int& error, DRUVXMLNode* element) {
  VORNHandle* handle = nullptr;
  DRUVStream* stream = nullptr;
  if (!_OpenHandleOutput(error, element, VORNHandle::MINIMAL_CUTSETS, nullptr, handle, stream)) return;
  printer_->PrintOrdersOfMinimalCutsets(handle->GetMCSSet(), stream);
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandPrintNumbersOfOccurrences(int& error,
                                                                DRUVXMLNode* element) {
  VORNHandle* handle = nullptr;
  DRUVStream* stream = nullptr;
  if (!_OpenHandleOutput(error, element, VORNHandle::MINIMAL_CUTSETS, nullptr, handle, stream)) return;
  printer_->PrintNumberOfOccurrencesOfVariablesInMinimalCutsets(handle->GetMCSSet(), stream);
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandPrintWalkStatistics(int& error, DRUVXMLNode* element) {
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  printer_->PrintWalkObserver(walker_->GetObserver(), stream);
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandPrintSystemStatistics(int& error, DRUVXMLNode* element) {
  VORNHandle* handle = nullptr;
  DRUVStream* stream = nullptr;
  if (!_OpenHandleOutput(error, element, VORNHandle::SYSTEM, nullptr, handle, stream)) return;
  printer_->PrintSystemStatistics(handle->GetSystem(), stream);
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandPrintDataOfVariables(int& error, DRUVXMLNode* element,
                                                           bool values) {
  VORNHandle* handle = nullptr;
  DRUVStream* stream = nullptr;
  if (!_OpenHandleOutput(error, element, VORNHandle::SYSTEM, nullptr, handle, stream)) return;
  if (values) {
    printer_->PrintDataOfVariables(handle->GetSystem(), stream, &VORNPrinter::PrintValueOfVariable,
                                   "values-of-variables\n", nullptr);
  } else {
    printer_->PrintDataOfVariables(handle->GetSystem(), stream,
                                   &VORNPrinter::PrintOccurrencesOfVariable, "occurrences\n",
                                   nullptr);
  }
  _CloseOutputStream(error, stream);
}

void VORNInterpreter::_DownloadCommandPrintOccurrencesOfVariables(int& error,
                                                                 DRUVXMLNode* element) {
  _DownloadCommandPrintDataOfVariables(error, element, false);
}

void VORNInterpreter::_DownloadCommandPrintValuesOfVariables(int& error, DRUVXMLNode* element) {
  _DownloadCommandPrintDataOfVariables(error, element, true);
}

// The format is read before the output, so that a wrong format leaves any
// existing output file as it was.
void VORNInterpreter::_DownloadCommandPrintSystem(int& error, DRUVXMLNode* element) {
  VORNHandle* handle = nullptr;
  _DownloadOptionSourceHandle(error, element, VORNHandle::SYSTEM, handle);
  if (handle == nullptr) return;
  const char* format = nullptr;
  _DownloadOptionFormat(error, element, format);
  if (format == nullptr) return;
  DRUVStream* stream = nullptr;
  _OpenOutputStream(error, element, stream);
  if (stream == nullptr) return;
  VORNSystem* system = handle->GetSystem();
  if (DRUVRawString::IsEqual(format, "excel")) {
    printer_->PrintSystemAtExcelFormat(system, stream);
  } else if (DRUVRawString::IsEqual(format, "varlo")) {
    printer_->PrintSystemAtVarloFormat(system, stream);
  } else {
    DRUVXMLDocument* document = nullptr;
    printer_->UploadSystem(error, system, document);
    printer_->SetDepth(0);
    printer_->PrintDocument(document, stream);
    delete document;
  }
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

// The text of an option given on the element: its attribute, else the
// "value" of its first option child of that name; null when neither.
const char* VORNInterpreter::_FindOptionText(int& error, DRUVXMLNode* element, const char* name) {
  optionsRead_.push_back({element, name, false});
  const char* text = element->GetAttributeValue(name);
  if (text == nullptr) _DownloadOptionInChildren(error, element, name, text);
  return text;
}

bool VORNInterpreter::_DownloadStringOption(int& error, DRUVXMLNode* element, const char* name,
                                            const char*& value) {
  const char* text = _FindOptionText(error, element, name);
  if (text == nullptr) {
    value = optionCenter_->GetStringOption(name);
    return false;
  }
  value = text;
  return true;
}

bool VORNInterpreter::_DownloadRealOption(int& error, DRUVXMLNode* element, const char* name,
                                          double& value) {
  const char* text = _FindOptionText(error, element, name);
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
  const char* text = _FindOptionText(error, element, name);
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
  const char* text = _FindOptionText(error, element, name);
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

bool VORNInterpreter::_DownloadOptionInRange(int& error, DRUVXMLNode* element, const char* name,
                                             int& value) {
  assert(IsOptionOfType(name, VORNOptionDefinition::INTEGER));
  bool given = _DownloadIntegerOption(error, element, name, value);
  _CheckOptionRange(error, element, name, given, value, nullptr);
  return given;
}

bool VORNInterpreter::_DownloadOptionInRange(int& error, DRUVXMLNode* element, const char* name,
                                             double& value) {
  assert(IsOptionOfType(name, VORNOptionDefinition::REAL));
  bool given = _DownloadRealOption(error, element, name, value);
  _CheckOptionRange(error, element, name, given, value, nullptr);
  return given;
}

bool VORNInterpreter::_DownloadOptionInRange(int& error, DRUVXMLNode* element, const char* name,
                                             const char*& value) {
  assert(IsOptionOfType(name, VORNOptionDefinition::STRING));
  bool given = _DownloadStringOption(error, element, name, value);
  _CheckOptionRange(error, element, name, given, 0, value);
  return given;
}

// The option's row says what its message shows: the option's text when the
// script wrote one, which is what the user looks for, else its value or its
// name.
void VORNInterpreter::_CheckOptionRange(int& error, DRUVXMLNode* element, const char* name,
                                        bool given, double number, const char* word) {
  if (error != 0) return;
  const VORNOptionDefinition* option = VORNOptionDefinition::Find(name);
  if (option == nullptr || !option->HasRange()) return;
  if (option->type == VORNOptionDefinition::STRING) {
    if (option->Admits(word)) return;
    error = 1;
    // A word option that set left without value has no word for the
    // refusal to show; the command must still say why it stops.
    if (word == nullptr) {
      RaiseError("Option %s has no value\n", name, element);
    } else {
      RaiseError(option->refusal, word, element);
    }
    return;
  }
  if (option->Admits(number)) return;
  error = 1;
  const char* text = given ? _FindOptionText(error, element, name) : nullptr;
  RaiseError(option->refusal, option->RefusalArgument(text, number).c_str(), element);
}

void VORNInterpreter::_DownloadOptionFormat(int& error, DRUVXMLNode* element,
                                            const char*& format) {
  const char* value = nullptr;
  _DownloadOptionInRange(error, element, VORNOptionCenter::OUTPUT_FORMAT, value);
  format = error == 0 ? value : nullptr;
}

// The method stays the handle's until a command names another: every
// command that quantifies names one, the default when none is given.
void VORNInterpreter::_DownloadOptionProbabilityMethod(int& error, DRUVXMLNode* element,
                                                       VORNHandle* handle) {
  const char* name = nullptr;
  _DownloadOptionInRange(error, element, VORNOptionCenter::PROBABILITY_METHOD, name);
  if (error != 0) return;
  int method = VORNHandle::FindProbabilityMethod(name);
  assert(method >= 0);  // the option's words are the methods' names
  handle->UseProbabilityMethod(static_cast<VORNHandle::ProbabilityMethod>(method));
}

// The method is read first so that the exact one, which reads the systems
// of a "build system", finds the system handle, and the others the
// minimal-cutset handle exactly as they always did (the handle first, so
// that a missing handle is reported before a wrong method).
void VORNInterpreter::_DownloadQuantifiedHandle(int& error, DRUVXMLNode* element,
                                                VORNHandle*& handle) {
  handle = nullptr;
  if (error != 0) return;
  const char* method = nullptr;
  _DownloadStringOption(error, element, VORNOptionCenter::PROBABILITY_METHOD, method);
  if (!DRUVRawString::IsEqual(method, VORNHandle::PROBABILITY_METHOD_NAMES[VORNHandle::EXACT])) {
    _DownloadOptionSourceHandle(error, element, VORNHandle::MINIMAL_CUTSETS, handle);
    if (handle != nullptr) _DownloadOptionProbabilityMethod(error, element, handle);
    return;
  }
  const char* name = nullptr;
  VORNHandle* found = nullptr;
  if (!_FindNamedHandle(error, element, VORNOptionCenter::SYSTEM_HANDLE, found, name)) return;
  if (found == nullptr) {
    error = 1;
    RaiseError("No system handle %s: the exact method needs a build system first\n",
               name != nullptr ? name : "", element);
    return;
  }
  _RequireHandleKind(error, element, VORNHandle::SYSTEM, found);
  if (found == nullptr) return;
  _DownloadOptionProbabilityMethod(error, element, found);
  if (error == 0) handle = found;
}

// The diagrams are built here, before the output is opened, so that a
// budget too small leaves no file half-written.
void VORNInterpreter::_PrepareProbabilityMethod(int& error, DRUVXMLNode* element,
                                                VORNHandle* handle) {
  if (error != 0) return;
  VORNExactEvaluator* exact = handle->GetExactEvaluator();
  if (exact == nullptr || handle->GetEvaluator() != exact) return;
  int budget = 0;
  _DownloadOptionInRange(error, element, VORNOptionCenter::BDD_NODE_BUDGET, budget);
  if (error != 0) return;
  std::uint32_t nodes =
      budget > 0 ? static_cast<std::uint32_t>(budget) : VORNExactEvaluator::GetDefaultNodeBudget();
  exact->Prepare(error, nodes);
  if (error == 0) return;
  VORNEvent* module = exact->GetFailedModule();
  std::string name = module != nullptr && module->GetName() != nullptr ? module->GetName() : "?";
  std::string text;
  if (exact->GetFailedNodes() == 0) {
    text = "No system handle " + std::string(handle->GetName()) + " on the module " + name +
           ": the exact method needs a build system first\n";
  } else {
    text = "The decision diagram of " + name + " passes the node budget of " +
           std::to_string(nodes) + " nodes (" + std::to_string(exact->GetFailedNodes()) +
           " reached): raise bdd-node-budget or choose another probability-method\n";
  }
  RaiseError("%s", text.c_str(), element);
}

void VORNInterpreter::_DownloadOptionCutoff(int& error, DRUVXMLNode* element,
                                            VORNCutoff*& cutoff) {
  double minimumProbability = 0;
  double minimumContribution = 0;
  int maximumOrder = 0;
  _DownloadRealOption(error, element, VORNOptionCenter::MINIMUM_PROBABILITY, minimumProbability);
  _DownloadRealOption(error, element, VORNOptionCenter::MINIMUM_CONTRIBUTION,
                      minimumContribution);
  _DownloadOptionInRange(error, element, VORNOptionCenter::MAXIMUM_ORDER, maximumOrder);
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

bool VORNInterpreter::_FindNamedHandle(int& error, DRUVXMLNode* element, const char* option,
                                       VORNHandle*& handle, const char*& name) {
  handle = nullptr;
  name = nullptr;
  if (error != 0) return false;
  VORNEvent* top = nullptr;
  _DownloadOptionTopEvent(error, element, top);
  if (top == nullptr) return false;
  _DownloadStringOption(error, element, option, name);
  handle = name != nullptr ? top->GetHandle(name) : nullptr;
  return true;
}

void VORNInterpreter::_RequireHandleKind(int& error, DRUVXMLNode* element,
                                         VORNHandle::Type kind, VORNHandle*& handle) {
  if (handle == nullptr || handle->GetType() == kind) return;
  error = 1;
  RaiseError("Unsuitable handle %s\n", handle->GetName(), element);
  handle = nullptr;
}

void VORNInterpreter::_DownloadOptionSourceHandle(int& error, DRUVXMLNode* element,
                                                  VORNHandle*& handle) {
  const char* name = nullptr;
  if (!_FindNamedHandle(error, element, VORNOptionCenter::HANDLE, handle, name)) return;
  if (handle != nullptr) return;
  error = 1;
  RaiseError("No handle %s\n", name, element);
}

void VORNInterpreter::_DownloadOptionSourceHandle(int& error, DRUVXMLNode* element,
                                                  VORNHandle::Type kind, VORNHandle*& handle) {
  _DownloadOptionSourceHandle(error, element, handle);
  _RequireHandleKind(error, element, kind, handle);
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

// ---- Options not read --------------------------------------------------------------

const char* VORNInterpreter::_ReadAttribute(DRUVXMLNode* element, const char* name) {
  optionsRead_.push_back({element, name, true});
  return element->GetAttributeValue(name);
}

void VORNInterpreter::_RunCommand(int& error, CommandOperation run, DRUVXMLNode* element,
                                  bool optionChildren) {
  (this->*run)(error, element);
  // A command stopped by an error has not read all it would have: only a
  // complete run tells what the element carries in vain.
  if (error == 0) _WarnAboutUnreadOptions(element, optionChildren);
  optionsRead_.erase(std::remove_if(optionsRead_.begin(), optionsRead_.end(),
                                    [element](const OptionRead& read) { return read.element == element; }),
                     optionsRead_.end());
}

// A misspelt option is not an error for the reader: the option takes its
// default and the result looks right. The element's options are the names
// that the readers asked of it while it ran; anything else it carries was
// meant for something and missed it.
void VORNInterpreter::_WarnAboutUnreadOptions(DRUVXMLNode* element, bool optionChildren) {
  if (!element->IsNode()) return;
  // 0 when the element did not read the name, 1 when it read it as an
  // attribute only, 2 when it read it as an option (attribute or child).
  auto howRead = [this, element](const char* name) {
    int how = 0;
    for (const OptionRead& read : optionsRead_) {
      if (read.element == element && DRUVRawString::IsEqual(read.name, name)) {
        how = std::max(how, read.attributeOnly ? 1 : 2);
      }
    }
    return how;
  };
  std::string tag = std::string("<") + element->GetName() + ">";
  auto warn = [&](const char* kind, const char* name, DRUVXMLNode* node, bool asAttribute) {
    std::string text = std::string(kind) + " " + name + " of " + tag + " is not read";
    if (asAttribute) {
      text += std::string(" (only the attribute ") + name + " is)";
    } else if (const char* meant = _FindOptionMeant(element, name)) {
      text += std::string(" (did you mean ") + meant + "?)";
    }
    RaiseWarning((text + "\n").c_str(), node);
  };
  for (DRUVXMLAttribute* attribute = element->GetFirstAttribute(); attribute != nullptr;
       attribute = attribute->GetNextAttribute()) {
    if (howRead(attribute->GetName()) == 0) {
      warn("Attribute", attribute->GetName(), element, false);
    }
  }
  for (DRUVXMLNode* child = optionChildren ? element->GetFirstChild() : nullptr; child != nullptr;
       child = child->GetNextSibling()) {
    if (!child->IsNodeOfName("option")) continue;
    const char* name = child->GetAttributeValue("name");
    int how = name != nullptr ? howRead(name) : 2;
    if (how < 2) warn("Option", name, child, how == 1);
  }
}

// Close enough: at most two edits, and at most one for every three
// characters of the name, so that short names do not all look alike.
const char* VORNInterpreter::_FindOptionMeant(DRUVXMLNode* element, const char* name) {
  int limit = std::min(2, DRUVRawString::GetLength(name) / 3);
  const char* best = nullptr;
  int bestDistance = limit + 1;
  auto consider = [&](const char* candidate) {
    int distance = DRUVRawString::GetEditDistance(name, candidate);
    if (distance > 0 && distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  };
  for (const OptionRead& read : optionsRead_) {
    if (read.element == element) consider(read.name);
  }
  if (best != nullptr) return best;
  DRUVCursor* cursor = optionCenter_->NewCursorOnOptions();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    consider(static_cast<DRUVAttribute*>(cursor->GetItem())->GetName());
  }
  delete cursor;
  return best;
}

// ---- Errors and trace ------------------------------------------------------------

// ---- Warnings on the values the commands use -----------------------------------------

namespace {

// "basic event NAME (line N)", the line when the model file gave one.
std::string Described(const char* kind, const VORNBaseVariable* variable) {
  std::string text = kind;
  text += " ";
  text += variable->GetName();
  if (variable->GetDefinitionLine() > 0) {
    text += " (line " + std::to_string(variable->GetDefinitionLine()) + ")";
  }
  return text;
}

// Items of a list of the model's objects, for the warnings' walks.
template <typename T>
std::vector<T*> ItemsOf(DRUVList* list) {
  std::vector<T*> items;
  for (DRUVListCell* cell = list->GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
    items.push_back(static_cast<T*>(cell->GetItem()));
  }
  return items;
}

}  // namespace

// The key of a name is its line: a name read as probability 1 before the
// completion and given 0 by it is named twice, once with each value.
void VORNInterpreter::_WarnUndefinedNames(const std::vector<VORNModel::UndefinedName>& names,
                                          bool completed) {
  std::string text;
  int listed = 0;
  int more = 0;
  for (const VORNModel::UndefinedName& name : names) {
    std::string line;
    switch (name.kind) {
      case VORNModel::UNDEFINED_GATE:
        line = "Undefined gate " + name.name;
        line += completed ? ": taken as false" : ": its probability is taken as 1";
        break;
      case VORNModel::UNDEFINED_BASIC_EVENT:
        line = "Undefined basic event " + name.name;
        line += completed ? ": its probability is taken as 0" : ": its probability is taken as 1";
        break;
      case VORNModel::UNDEFINED_HOUSE_EVENT:
        line = "Undefined house event " + name.name;
        line += completed ? ": taken as false" : ": its probability is taken as 1";
        break;
      case VORNModel::UNDEFINED_PARAMETER:
        line = "Undefined parameter " + name.name + ": its value is taken as 0";
        break;
    }
    if (!IsFirstWarning(line)) continue;
    if (listed == MAXIMUM_LISTED_NAMES) {
      ++more;
      continue;
    }
    text += line + "\n";
    ++listed;
  }
  if (more > 0) text += "... and " + std::to_string(more) + " more undefined names\n";
  if (!text.empty()) RaiseWarning(text.c_str(), nullptr);
}

// The definitions are evaluated again only when something was noted: the
// computations themselves pay one test per operation, no more. Evaluating
// again gives the same values, as the parameters read stored values.
void VORNInterpreter::_WarnArithmetic(double t,
                                      const std::vector<VORNStochasticVariable*>& parameters,
                                      const std::vector<VORNEvent*>* events) {
  VORNStochasticModel* stochastic = model_->GetStochasticModel();
  if (stochastic->GetArithmeticNotes() == 0) return;
  auto inspect = [&](VORNStochasticExpression* expression, const std::string& what) {
    stochastic->ClearArithmeticNotes();
    expression->ComputeValue(t, false);
    int notes = stochastic->GetArithmeticNotes();
    if ((notes & VORNStochasticModel::TRUNCATING_DIVISION) != 0) {
      std::string text = what + " comes from a division of two integers that drops the "
                                "remainder (div(1, 1000) is 0): write one of them as a real\n";
      if (IsFirstWarning(text)) RaiseWarning(text.c_str(), nullptr);
    }
    if ((notes & VORNStochasticModel::BOOLEAN_AS_NUMBER) != 0) {
      std::string text = what + " uses a Boolean as a number: the operation gives no number "
                                "and reads as 0\n";
      if (IsFirstWarning(text)) RaiseWarning(text.c_str(), nullptr);
    }
  };
  for (VORNStochasticVariable* parameter : parameters) {
    auto* definition = static_cast<VORNStochasticExpression*>(parameter->GetDefinition());
    if (definition != nullptr) {
      inspect(definition, "The value of " + Described("parameter", parameter));
    }
  }
  if (events != nullptr) {
    for (VORNEvent* event : *events) {
      VORNStochasticExpression* distribution = event->GetProbabilityDistribution();
      if (distribution != nullptr && event->GetDefinition() == nullptr) {
        inspect(distribution, "The probability of " + Described("basic event", event));
      }
    }
  }
  stochastic->ClearArithmeticNotes();
}

void VORNInterpreter::_WarnArithmeticOfModel(double t, bool withEvents) {
  if (model_->GetStochasticModel()->GetArithmeticNotes() == 0) return;
  std::vector<VORNStochasticVariable*> parameters;
  DRUVAVLTreeCursor* cursor = model_->NewCursorOnParameters();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    parameters.push_back(static_cast<VORNStochasticVariable*>(cursor->GetItem()));
  }
  delete cursor;
  std::vector<VORNEvent*> events;
  if (withEvents) model_->ForEachEvent([&events](VORNEvent* event) { events.push_back(event); });
  _WarnArithmetic(t, parameters, withEvents ? &events : nullptr);
}

// The text of the model check, so that the warning and the check read alike.
void VORNInterpreter::_WarnProbabilityOutOfRange(VORNEvent* event, double t, double p) {
  if (!IsFirstWarning(std::string("probability out of range\n") + event->GetName())) return;
  std::string text =
      VORNChecker::DescribeProbabilityOutOfRange(event->GetName(), t, p, !std::isnan(p));
  RaiseWarning(text.c_str(), nullptr);
}

// The deviates are set to their central values first, as every computation
// at one date does; a sampling draws them all again afterwards.
void VORNInterpreter::_CheckValuesOfHandle(VORNHandle* handle, double t) {
  VORNStochasticModel* stochastic = model_->GetStochasticModel();
  _ResetRandomDeviatesOfHandle(handle);
  stochastic->ClearArithmeticNotes();
  handle->ComputeValuesOfParameters(t);
  for (DRUVListCell* cell = handle->GetBasicEvents()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    auto* event = static_cast<VORNEvent*>(cell->GetItem());
    VORNStochasticExpression* distribution = event->GetProbabilityDistribution();
    if (distribution == nullptr) continue;
    double p = distribution->ComputeValue(t, false)->ToDouble();
    if (!(p >= 0 && p <= 1)) _WarnProbabilityOutOfRange(event, t, p);
  }
  if (stochastic->GetArithmeticNotes() == 0) return;
  std::vector<VORNEvent*> events = ItemsOf<VORNEvent>(handle->GetBasicEvents());
  _WarnArithmetic(t, ItemsOf<VORNStochasticVariable>(handle->GetParameters()), &events);
}

void VORNInterpreter::_WarnCurveOfZeroDate(VORNHandle* handle, DRUVXMLNode* element) {
  std::string key = handle->GetTopEvent()->GetName();
  key += "\n";
  key += handle->GetName();
  auto found = zeroDateBuilds_.find(key);
  if (found == zeroDateBuilds_.end()) return;
  std::string text = "The minimal cutsets of ";
  text += handle->GetTopEvent()->GetName();
  text += " were built at mission time " + Number(found->second.first) +
          ", where every basic event has probability 0, under the minimum probability " +
          Number(found->second.second) +
          ": the cutoff removed them all and the curve reads 0; build them at the mission time "
          "of interest, or without a minimum probability\n";
  RaiseWarning(text.c_str(), element);
}

void VORNInterpreter::RaiseError(const char* message, DRUVXMLNode* node) {
  parser_->RaiseError(message, node);
  DRUVStream* stream = GetErrorStream();
  if (stream != nullptr) stream->Flush();
}

void VORNInterpreter::RaiseError(const char* format, const char* argument, DRUVXMLNode* node) {
  if (format == nullptr || argument == nullptr) return;
  RaiseError(Formatted(format, argument).c_str(), node);
}

void VORNInterpreter::RaiseErrorAt(const char* format, const char* argument,
                                   const char* fileName, int line) {
  if (format == nullptr || argument == nullptr) return;
  parser_->RaiseErrorAt(Formatted(format, argument).c_str(), fileName, line);
  DRUVStream* stream = GetErrorStream();
  if (stream != nullptr) stream->Flush();
}

void VORNInterpreter::RaiseWarning(const char* message, DRUVXMLNode* node) {
  parser_->RaiseWarning(message, node);
  DRUVStream* stream = GetErrorStream();
  if (stream != nullptr) stream->Flush();
}

void VORNInterpreter::RaiseWarning(const char* format, const char* argument,
                                   DRUVXMLNode* node) {
  if (format == nullptr || argument == nullptr) return;
  RaiseWarning(Formatted(format, argument).c_str(), node);
}

bool VORNInterpreter::IsFirstWarning(const std::string& key) {
  return warned_.insert(key).second;
}

DRUVStream* VORNInterpreter::GetErrorStream() { return parser_->GetErrorStream(); }

// ---- Random generator ------------------------------------------------------------

void VORNInterpreter::SetRandomizer(DRUVRandomizer* randomizer) {
  delete randomizer_;
  randomizer_ = randomizer;
}

// A new seed starts a new stream: a normal deviate kept from the former
// stream would otherwise come out first, and two analyses run after the
// same seed would not draw the same samples.
void VORNInterpreter::SetRandomizerSeed(long seed) {
  if (randomizer_ == nullptr) return;
  randomizer_->SetSeed(seed);
  randomizer_->ResetNormalDrawValue();
}

long VORNInterpreter::GetRandomizerSeed() const {
  return randomizer_ != nullptr ? randomizer_->GetSeed() : 0;
}
