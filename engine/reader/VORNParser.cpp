/*
 * Reads a model document into a VORNModel: it picks the first recognized root element, has the
 * name resolver declare every container and definition, then walks the root's children and hands
 * each one to a reader for fault trees, components, model data, gates, basic events, house events,
 * parameters or CCF groups. Every reader takes the error flag by reference and sets it through
 * _RaiseError, and every child loop tests it, so the first error ends the load. Written names
 * become model names through the resolver, which the container readers keep in step with
 * EnterContainer and LeaveContainer. Formulas are built as VORNGate trees and distributions as
 * VORNStochasticExpression trees, both made through the model.
 */
#include "engine/reader/VORNParser.h"

#include <cstring>
#include <iterator>
#include <string>

#include "engine/model/VORNCCFGroup.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/model/VORNSettings.h"
#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticVariable.h"
#include "engine/reader/VORNNameResolver.h"
#include "engine/rewriter/VORNPTManager.h"
#include "engine/rewriter/VORNPTNode.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVAttributeList.h"
#include "support/core/DRUVFileStream.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/xml/DRUVXMLAttribute.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"

namespace {
// The name under which the constructor and destructor report this object to the memory manager's
// trace.
const char* const kClassName = "VORNParser";

// Root element names of model documents, in the order they are looked for.
const char* const kModelRoots[] = {"open-psa", "srf-psa", "opsa-mef", "riskspectrum:opsa-mef"};
// The one root that also gives the model its format.
const char* const kFormatRoot = "riskspectrum:opsa-mef";

// Names of the CCF models, in the order of VORNCCFGroup::Type.
const char* const kCCFModels[] = {"beta-factor", "MGL", "alpha-factor", "phi-factor"};

// Event references: element names and the event type each one says.
struct Reference {
  const char* name;
  int type;
};
// The "event" entry maps to UNKNOWN, so a plain reference leaves the event's kind open unless its
// "type" attribute names one of the other three entries.
const Reference kReferences[] = {
    {"event", VORNEvent::UNKNOWN},
    {"gate", VORNEvent::GATE},
    {"basic-event", VORNEvent::BASIC_EVENT},
    {"house-event", VORNEvent::HOUSE_EVENT},
};

// Formula elements besides the references.
const char* const kConnectives[] = {"and",         "or",  "nand",     "nor", "atleast", "atmost",
                                    "cardinality", "not", "constant", "xor", "iff",     "imply"};

// Where a container child is read: what each kind of container holds.
enum Container { ROOT, FAULT_TREE, COMPONENT, MODEL_DATA };

// String attributes the engine reads or sets on events, parameters and CCF
// groups with a meaning of its own: an element of "attributes" by one of
// these names is not kept, as it would stand for something else. Names
// that start with two underscores are the engine's too.
const char* const kOwnAttributes[] = {"label",
                                      "unit",
                                      "riskspectrum:model",
                                      "riskspectrum:type",
                                      VORNPTNode::PTLIST,
                                      VORNPTNode::PTINDEX,
                                      VORNPTManager::PTMIXED};

// ---- Messages ------------------------------------------------------------------------------
// Their wording (spelling slips included) is what scripts and users already
// match on: keep it.
const char* const kNoRoot = "No root element \"open-psa\".\n";
const char* const kNoFileName = "No file name\n";
const char* const kUnableToOpenFile = "Unable to open file %s\n";
const char* const kUnknownConstruct = "Unknown construct.\n";
const char* const kNoAttribute = "No attribute \"%s\"";
const char* const kNotAReal = "Not a real \"%s\"";
const char* const kNotAnInteger = "Not an integer \"%s\"";
const char* const kNotABoolean = "Not a Boolean value \"%s\"";
const char* const kMissingGateDefinition = "Missing gate definition";
const char* const kGateAlreadyDefined = "Gate %s is already defined.";
const char* const kGateUsedAsBasicEvent = "Event %s declared as a gate but used as a Basic Event.";
const char* const kGateUsedAsHouseEvent = "Event %s declared as a gate but used as a House Event.";
const char* const kBasicEventAlreadyDefined = "Basic Event %s is already defined.";
const char* const kBasicEventUsedAsGate = "Event %s declared as a Basic Event but used as a gate.";
const char* const kBasicEventUsedAsHouseEvent =
    "Event %s declared as a Basic Event but used as a House Event.";
const char* const kHouseEventUsedAsGate = "Event %s declared as a House Event but used as a gate.";
const char* const kHouseEventUsedAsBasicEvent =
    "Event %s declared as a House Event but used as a Basic Event.";
const char* const kUnknownModelKind = "Unknown RiskSpectum Model";
const char* const kWrongNumberOfParameters = "Wrong number of parameters";
const char* const kMultipleDefinitions = "Multiple definitions";
const char* const kUnknownStructure = "Unknown structure";
const char* const kIllFormedGate = "Ill formed gate";
const char* const kIllFormedEvent = "Ill formed event";
const char* const kUsedAsGate = "Event %s already used/declared as a gate";
const char* const kUsedAsBasicEvent = "Event %s already used/declared as a basic event";
const char* const kUsedAsHouseEvent = "Event %s already used/declared as a house event";
const char* const kUnknowConstruct = "Unknow construct";
const char* const kWrongNumberOfChildren = "Wrong number of children";
// The %s receives the connective's element name, for example "xor" when it holds three formulas.
const char* const kTwoChildren = "Wrong number of children: \"%s\" takes exactly two formulas";
const char* const kUnknownRole = "Unknown role \"%s\": \"public\" or \"private\" expected";
const char* const kNotAProbabilityDistribution = "Not a probability distribution";
const char* const kWrongNumberOfArguments = "Wrong number of arguments";
const char* const kMissingParameterDefinition = "Missing parameter definition";
const char* const kParameterAlreadyDefined = "Parameter %s is already defined.";
const char* const kIncorrectCCFGroupDefinition = "Incorrect CCF group definition";
const char* const kAlreadyDefinedGroup = "Already defined group %s";
const char* const kUnknownCCFModel = "Unknown CCF model";
const char* const kUnknownCCFGroupOption = "Unknown CCF group option";
const char* const kSyntaxError = "Syntax error";
const char* const kTooFewMembers = "Too few CCF group members";
const char* const kIllFormedMember = "Ill formed CCF group member";
const char* const kDistributionExpected = "A probability distribution was expected\n";
// The %s receives the level as decimal text, built with std::to_string when the group's levels are
// checked.
const char* const kFactorMissing = "Factor of level %s of CCF group is missing\n";

// A linear test against n names; callers pass std::size of the array, so n matches its length
// exactly.
bool IsNodeOfOneOf(DRUVXMLNode* node, const char* const* names, int n) {
  for (int i = 0; i < n; ++i) {
    if (node->IsNodeOfName(names[i])) return true;
  }
  return false;
}

// The member and factor elements of a CCF group definition: the elements
// inside its "members" and "factors", and its own "factor" elements.
int CountMemberAndFactorElements(DRUVXMLNode* group) {
  // For a group holding "members" with 3 children, "factors" with 2 children and one direct
  // "factor", the count is 3 + 2 + 1 = 6. This number becomes the highest factor level that is
  // kept.
  int count = 0;
  for (DRUVXMLNode* child = group->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (child->IsNodeOfName("members") || child->IsNodeOfName("factors")) {
      count += child->GetNumberOfChildNodes();
    } else if (child->IsNodeOfName("factor")) {
      ++count;
    }
  }
  return count;
}
}  // namespace

// The resolver is created and owned here and deleted in the destructor; the interpreter is only
// stored.
VORNParser::VORNParser(VORNInterpreter* interpreter)
    : interpreter_(interpreter), resolver_(new VORNNameResolver()) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNParser::~VORNParser() {
  delete resolver_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

// With no settings every check option counts as on, so the redefinition checks apply by default.
bool VORNParser::_IsOptionOn(const char* name) const {
  return settings_ == nullptr || settings_->GetBooleanOption(name);
}

// The flag is set to 1 before the report, so each child loop that tests error == 0 stops at its
// next step.
void VORNParser::_RaiseError(int& error, const char* message, DRUVXMLNode* node) {
  error = 1;
  RaiseError(message, node);
}

void VORNParser::_RaiseError(int& error, const char* format, const char* argument,
                             DRUVXMLNode* node) {
  error = 1;
  RaiseError(format, argument, node);
}

// ---- Documents ---------------------------------------------------------------------------

void VORNParser::DownloadModel(int& error, const char* path, VORNModel* model) {
  if (path == nullptr) {
    _RaiseError(error, kNoFileName, nullptr);
    return;
  }
  // Once opened, the file is closed on the one path that follows, after parsing and before the
  // model is read.
  FILE* file = DRUVFileStream::OpenForReading(path);
  if (file == nullptr) {
    _RaiseError(error, kUnableToOpenFile, path, nullptr);
    return;
  }
  // The file's syntax errors and the reader's alerts name it: a script that
  // loads several models shows which one failed.
  auto* document = new DRUVXMLDocument();
  {
    // The XML reader lives only in this block, so it is gone before the file is closed. It writes
    // to the parser's own error stream, so its syntax errors appear among the parser's messages.
    DRUVXMLParser reader;
    reader.SetInputFileName(path);
    reader.SetErrorStream(GetErrorStream());
    reader.ParseFile(document, file);
  }
  std::fclose(file);
  // Passing the path as the file name makes the model's definition places and the messages name
  // this file.
  DownloadModel(error, document, path, model);
  delete document;
}

void VORNParser::DownloadModel(int& error, FILE* file, VORNModel* model) {
  // The caller keeps the FILE: it is read here but not closed.
  auto* document = new DRUVXMLDocument();
  document->Load(file);
  DownloadModel(error, document, model);
  delete document;
}

void VORNParser::DownloadModel(int& error, DRUVXMLDocument* document, VORNModel* model) {
  _DownloadModel(error, document, model);
}

void VORNParser::DownloadModel(int& error, DRUVXMLDocument* document, const char* fileName,
                               VORNModel* model) {
  // The former name is copied, and hadName records whether there was one, so that a null name is
  // put back as null rather than as an empty string.
  std::string previous = GetInputFileName() != nullptr ? GetInputFileName() : "";
  bool hadName = GetInputFileName() != nullptr;
  SetInputFileName(fileName);
  _DownloadModel(error, document, model);
  SetInputFileName(hadName ? previous.c_str() : nullptr);
}

void VORNParser::_DownloadModel(int& error, DRUVXMLDocument* document, VORNModel* model) {
  DRUVXMLNode* root = nullptr;
  // The root names form the outer loop, so their order wins over document order. In a document
  // whose roots are "opsa-mef" then "open-psa", "open-psa" is chosen because that name is tried
  // first; the inner loop stops at its first match.
  for (const char* name : kModelRoots) {
    for (DRUVXMLNode* node = document != nullptr ? document->GetFirstRoot() : nullptr;
         node != nullptr && root == nullptr; node = node->GetNextSibling()) {
      if (node->IsNodeOfName(name)) root = node;
    }
    if (root != nullptr) break;
  }
  if (root == nullptr) {
    _RaiseError(error, kNoRoot, nullptr);
    return;
  }
  // Only the riskspectrum root sets the format; the other roots leave the model's format as it
  // was.
  if (root->IsNodeOfName(kFormatRoot)) model->SetFormat(kFormatRoot);
  // The kept file name is what gate definitions record as their place.
  definitionFile_ = model->KeepFileName(GetInputFileName());
  // The names that the fault trees and components declare are listed first:
  // a reference may come before the definition it names.
  resolver_->Declare(root);
  // The loop stops at the first error; the resolver is cleared below on every path that reaches
  // the loop.
  for (DRUVXMLNode* child = root->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    _DownloadContainerChild(error, child, model, ROOT);
  }
  // The resolver holds views of the document's attributes, and the callers delete the document
  // right after this returns.
  resolver_->Clear();
}

// A fault tree is public; without a name, it adds nothing to the paths of
// what it holds.
void VORNParser::_DownloadFaultTree(int& error, DRUVXMLNode* node, VORNModel* model) {
  // FAULT_TREE lets the children include components, gates, labels and attributes as well as the
  // other definitions.
  _DownloadContainerChildren(error, node, model, FAULT_TREE);
}

// The children of a fault tree or a component, their names resolved inside
// it.
void VORNParser::_DownloadContainerChildren(int& error, DRUVXMLNode* node, VORNModel* model,
                                            int container) {
  // Entering comes before the children and leaving after them, even when an error stops the loop,
  // so the resolver's stack of open containers stays balanced. The resolver expects containers in
  // the order Declare listed them, and this walk visits them in the same document order.
  resolver_->EnterContainer(node);
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    _DownloadContainerChild(error, child, model, container);
  }
  resolver_->LeaveContainer();
}

// The resolver knows the component and its role from the declaration of
// the document; its role is checked here.
void VORNParser::_DownloadComponent(int& error, DRUVXMLNode* node, VORNModel* model) {
  const char* name = nullptr;
  _DownloadAttribute(error, node, "name", name);
  // Declare does not open a container for a component without a name either, so returning before
  // EnterContainer keeps the two walks in step; the missing attribute has already set the error.
  if (name == nullptr) return;
  bool isPrivate = false;
  // The role is read for its check: an unknown value sets the error and keeps the component's
  // children from being read.
  _DownloadRole(error, node, isPrivate);
  if (error != 0) return;
  _DownloadContainerChildren(error, node, model, COMPONENT);
}

// Model data is no container: nothing is entered, so the definitions here are read outside any
// container and get public names.
void VORNParser::_DownloadModelData(int& error, DRUVXMLNode* node, VORNModel* model) {
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    _DownloadContainerChild(error, child, model, MODEL_DATA);
  }
}

// Labels and attributes of the root, of fault trees and of components
// describe no object of the model: they are skipped.
void VORNParser::_DownloadContainerChild(int& error, DRUVXMLNode* child, VORNModel* model,
                                         int container) {
  if (child->IsComment()) return;
  // ROOT allows fault trees, model data and gates; only fault trees and components allow
  // components; model data allows neither gates, labels nor attributes. For example, a
  // "define-gate" in model data, or a "define-component" directly under the root, reaches
  // kUnknownConstruct.
  bool root = container == ROOT;
  bool gates = container != MODEL_DATA;
  bool components = container == FAULT_TREE || container == COMPONENT;
  if (root && child->IsNodeOfName("define-fault-tree")) {
    _DownloadFaultTree(error, child, model);
  } else if (root && child->IsNodeOfName("model-data")) {
    _DownloadModelData(error, child, model);
  } else if (components && child->IsNodeOfName("define-component")) {
    _DownloadComponent(error, child, model);
  } else if (gates && (child->IsNodeOfName("label") || child->IsNodeOfName("attributes"))) {
    return;
  } else if (gates && child->IsNodeOfName("define-gate")) {
    _DownloadGateDefinition(error, child, model);
  } else if (child->IsNodeOfName("define-basic-event")) {
    _DownloadBasicEventDefinition(error, child, model);
  } else if (child->IsNodeOfName("define-house-event")) {
    _DownloadHouseEventDefinition(error, child, model);
  } else if (child->IsNodeOfName("define-parameter")) {
    _DownloadParameterDefinition(error, child, model);
  } else if (child->IsNodeOfName("define-CCF-group")) {
    _DownloadCCFGroupDefinition(error, child, model);
  } else {
    _RaiseError(error, kUnknownConstruct, child);
  }
}

// ---- Event definitions -------------------------------------------------------------------

// The kind of a known name is checked before anything is read; with the
// check off, a gate definition also replaces what a basic or house event
// was (SetDefinition makes the event a gate, its distribution stays).
void VORNParser::_DownloadGateDefinition(int& error, DRUVXMLNode* node, VORNModel* model) {
  // The name is held in a std::string so that the c_str pointer stays valid for the whole
  // function.
  std::string definedName;
  if (!_DownloadDefinedName(error, node, definedName)) return;
  const char* name = definedName.c_str();
  // The check comes before the lookup, so a gate element without children adds nothing to the
  // model.
  if (!node->HasChild()) {
    _RaiseError(error, kMissingGateDefinition, node);
    return;
  }
  bool check = _IsOptionOn(VORNSettings::CHECK_EVENT_REDEFINITION);
  VORNEvent* event = model->LookForEvent(name);
  // A name not yet known becomes a new gate. An event known only from references (UNKNOWN) takes
  // the gate type. A known event is checked only when the option is on.
  if (event == nullptr) {
    event = model->AddEvent(name, VORNEvent::GATE);
  } else if (event->GetType() == VORNEvent::UNKNOWN) {
    event->SetType(VORNEvent::GATE);
  } else if (check) {
    // A gate that was only referenced before has no definition yet and passes; only a gate that
    // already has one is an error.
    if (event->GetType() == VORNEvent::GATE && event->GetDefinition() != nullptr) {
      _RaiseError(error, kGateAlreadyDefined, name, node);
    } else if (event->GetType() == VORNEvent::BASIC_EVENT) {
      _RaiseError(error, kGateUsedAsBasicEvent, name, node);
    } else if (event->GetType() == VORNEvent::HOUSE_EVENT) {
      _RaiseError(error, kGateUsedAsHouseEvent, name, node);
    }
    if (error != 0) return;
  }
  // A second formula child raises kMultipleDefinitions and stops the loop; labels and attributes
  // may come before or after the formula.
  bool defined = false;
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (_TestNodeAsCandidateGate(child)) {
      if (defined) {
        _RaiseError(error, kMultipleDefinitions, child);
        break;
      }
      defined = true;
      VORNGate* gate = nullptr;
      _DownloadGate(error, child, model, gate);
      if (gate != nullptr) {
        // The place recorded is the file kept at load time and the line of the define-gate
        // element, not the line of the formula.
        event->SetDefinition(gate);
        event->SetDefinitionPlace(definitionFile_, node->GetLineNumber());
      }
    } else if (child->IsNodeOfName("label")) {
      // Only the label's first child is used, and only when it is text.
      const char* label = _GetLabel(child);
      if (label != nullptr) event->SetAttribute("label", label);
    } else if (child->IsNodeOfName("attributes")) {
      _DownloadAttributes(error, child, event->GetAttributes());
    } else if (!child->IsComment()) {
      _RaiseError(error, kUnknownStructure, child);
    }
  }
}

// Every distribution element is read, so that their number can be judged
// after the children; the count is judged also after an error stopped the
// children, so that each expression read ends up either on the event or
// deleted.
void VORNParser::_DownloadBasicEventDefinition(int& error, DRUVXMLNode* node, VORNModel* model) {
  std::string definedName;
  if (!_DownloadDefinedName(error, node, definedName)) return;
  const char* name = definedName.c_str();
  bool check = _IsOptionOn(VORNSettings::CHECK_EVENT_REDEFINITION);
  VORNEvent* event = model->LookForEvent(name);
  if (event == nullptr) {
    event = model->AddEvent(name, VORNEvent::BASIC_EVENT);
  } else if (event->GetType() == VORNEvent::UNKNOWN) {
    event->SetType(VORNEvent::BASIC_EVENT);
  } else if (check) {
    if (event->GetType() == VORNEvent::BASIC_EVENT && event->GetProbabilityDistribution() != nullptr) {
      _RaiseError(error, kBasicEventAlreadyDefined, name, node);
    } else if (event->GetType() == VORNEvent::GATE) {
      _RaiseError(error, kBasicEventUsedAsGate, name, node);
    } else if (event->GetType() == VORNEvent::HOUSE_EVENT) {
      _RaiseError(error, kBasicEventUsedAsHouseEvent, name, node);
    }
    if (error != 0) return;
  }
  // Any value other than "probability" sets the error, and then the child loop below reads no
  // child.
  const char* modelKind = node->GetAttributeValue("riskspectrum:model");
  if (modelKind != nullptr && std::strcmp(modelKind, "probability") != 0) {
    _RaiseError(error, kUnknownModelKind, node);
  }
  // The list holds every expression that was read, so that afterwards each one is either attached
  // to the event or deleted. count also counts reads that failed. For example, two distribution
  // children give a count of 2, which reaches the error below, and both read expressions are
  // deleted.
  DRUVList distributions;
  int count = 0;
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (_TestNodeAsCandidateProbabilityDistribution(child)) {
      VORNStochasticExpression* distribution = nullptr;
      _DownloadProbabilityDistribution(error, child, model, distribution);
      ++count;
      if (distribution != nullptr) distributions.InsertItem(distribution);
    } else if (child->IsNodeOfName("label")) {
      const char* label = _GetLabel(child);
      if (label != nullptr) event->SetAttribute("label", label);
    } else if (child->IsNodeOfName("attributes")) {
      _DownloadAttributes(error, child, event->GetAttributes());
    } else if (!child->IsComment()) {
      _RaiseError(error, kUnknownStructure, child);
    }
  }
  // With exactly one distribution element it is attached if it was read, and a riskspectrum:model
  // attribute that was given is stored as "probability".
  if (count == 1) {
    auto* distribution = static_cast<VORNStochasticExpression*>(distributions.GetFirstItem());
    if (distribution != nullptr) {
      event->SetProbabilityDistribution(distribution);
      event->SetDefinitionLine(node->GetLineNumber());
    }
    if (modelKind != nullptr) event->SetAttribute("riskspectrum:model", "probability");
    return;
  }
  // Reached for zero distributions, or for two or more.
  _RaiseError(error, kWrongNumberOfParameters, node);
  for (DRUVListCell* cell = distributions.GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
    model->DeleteStochasticExpression(static_cast<VORNStochasticExpression*>(cell->GetItem()));
  }
}

// A house event given its constant is a gate-type event from then on, so a
// second definition of it meets the "used as a gate" check.
void VORNParser::_DownloadHouseEventDefinition(int& error, DRUVXMLNode* node, VORNModel* model) {
  std::string definedName;
  if (!_DownloadDefinedName(error, node, definedName)) return;
  const char* name = definedName.c_str();
  bool check = _IsOptionOn(VORNSettings::CHECK_EVENT_REDEFINITION);
  VORNEvent* event = model->LookForEvent(name);
  if (event == nullptr) {
    event = model->AddEvent(name, VORNEvent::HOUSE_EVENT);
  } else if (event->GetType() == VORNEvent::UNKNOWN) {
    event->SetType(VORNEvent::HOUSE_EVENT);
  } else if (check) {
    if (event->GetType() == VORNEvent::GATE) {
      _RaiseError(error, kHouseEventUsedAsGate, name, node);
    } else if (event->GetType() == VORNEvent::BASIC_EVENT) {
      _RaiseError(error, kHouseEventUsedAsBasicEvent, name, node);
    }
    if (error != 0) return;
  }
  bool defined = false;
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    // Only a "constant" child counts as the definition.
    if (_TestNodeAsCandidateBooleanConstant(child)) {
      if (defined) {
        _RaiseError(error, kMultipleDefinitions, node);
        break;
      }
      defined = true;
      VORNGate* constant = nullptr;
      _DownloadGate(error, child, model, constant);
      if (constant != nullptr) event->SetDefinition(constant);
    } else if (child->IsNodeOfName("label")) {
      const char* label = _GetLabel(child);
      if (label != nullptr) event->SetAttribute("label", label);
    } else if (child->IsNodeOfName("attributes")) {
      _DownloadAttributes(error, child, event->GetAttributes());
    } else if (!child->IsComment()) {
      _RaiseError(error, kUnknownStructure, child);
    }
  }
}

// ---- Formulas ----------------------------------------------------------------------------

// A threshold is read before its gate is made: a bad one leaves no gate.
// Recursion follows the nesting of the document, which the XML reader
// bounds.
void VORNParser::_DownloadGate(int& error, DRUVXMLNode* node, VORNModel* model, VORNGate*& gate) {
  gate = nullptr;
  // References are tested first; they produce a gate node that wraps the event.
  if (_TestNodeAsCandidateEvent(node)) {
    _DownloadEvent(error, node, model, gate);
    return;
  }
  if (node->IsNodeOfName("constant")) {
    bool value = false;
    _DownloadBooleanAttribute(error, node, "value", value);
    if (error == 0) gate = model->NewConstant(value);
    return;
  }
  if (node->IsNodeOfName("and")) {
    // Each connective is made with no children; _DownloadGateChildren adds them afterwards.
    gate = model->NewAnd(nullptr);
  } else if (node->IsNodeOfName("or")) {
    gate = model->NewOr(nullptr);
  } else if (node->IsNodeOfName("nand")) {
    gate = model->NewNand(nullptr);
  } else if (node->IsNodeOfName("nor")) {
    gate = model->NewNor(nullptr);
  } else if (node->IsNodeOfName("not")) {
    gate = model->NewNot(nullptr);
  } else if (node->IsNodeOfName("xor")) {
    gate = model->NewXor(nullptr);
  } else if (node->IsNodeOfName("iff")) {
    gate = model->NewIff(nullptr);
  } else if (node->IsNodeOfName("imply")) {
    gate = model->NewImply(nullptr);
  } else if (node->IsNodeOfName("atleast")) {
    int min = 0;
    // The threshold is taken as it is read; nothing here compares it with the number of children.
    _DownloadIntegerAttribute(error, node, "min", min);
    if (error != 0) return;
    gate = model->NewAtLeast(min, nullptr);
  } else if (node->IsNodeOfName("atmost")) {
    int max = 0;
    _DownloadIntegerAttribute(error, node, "max", max);
    if (error != 0) return;
    gate = model->NewAtMost(max, nullptr);
  } else if (node->IsNodeOfName("cardinality")) {
    int min = 0;
    int max = 0;
    // min is read first, and when it fails, max is not read.
    _DownloadIntegerAttribute(error, node, "min", min);
    if (error != 0) return;
    _DownloadIntegerAttribute(error, node, "max", max);
    if (error != 0) return;
    gate = model->NewCardinality(min, max, nullptr);
  } else {
    // Reached for any element that is neither a reference, a constant nor one of the connectives
    // above.
    _RaiseError(error, kIllFormedGate, node);
    return;
  }
  // The gate already exists at this point, so the children read before a failure stay attached to
  // it, and the caller still receives the gate.
  _DownloadGateChildren(error, node, model, gate);
}

void VORNParser::_DownloadGateChildren(int& error, DRUVXMLNode* node, VORNModel* model,
                                       VORNGate* gate) {
  // count includes children whose reading failed, because it is incremented before the result is
  // checked.
  int count = 0;
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (_TestNodeAsCandidateGate(child)) {
      ++count;
      VORNGate* argument = nullptr;
      _DownloadGate(error, child, model, argument);
      if (argument != nullptr) gate->AddChild(argument);
    } else if (!child->IsComment()) {
      _RaiseError(error, kUnknowConstruct, child);
    }
  }
  // Arity is judged only when every child was read. "not" takes one formula and "xor", "iff" and
  // "imply" take two; the other connectives are not limited here. For example, an "iff" with three
  // formulas raises kTwoChildren naming "iff".
  if (error != 0) return;
  int type = gate->GetType();
  if (type == VORNGate::NOT && count != 1) {
    _RaiseError(error, kWrongNumberOfChildren, node);
  } else if ((type == VORNGate::XOR || type == VORNGate::IFF || type == VORNGate::IMPLY) &&
             count != 2) {
    _RaiseError(error, kTwoChildren, node->GetName(), node);
  }
}

// A reference says what the event is when nothing did before ("event" says
// nothing, unless its "type" attribute names one of the other three
// elements); it may never contradict a known kind, whatever the options.
void VORNParser::_DownloadEvent(int& error, DRUVXMLNode* node, VORNModel* model, VORNGate*& gate) {
  gate = nullptr;
  // -1 marks an element that is not a reference.
  int type = -1;
  for (const Reference& reference : kReferences) {
    if (node->IsNodeOfName(reference.name)) type = reference.type;
  }
  if (type < 0) {
    _RaiseError(error, kIllFormedEvent, node);
    return;
  }
  const char* written = nullptr;
  _DownloadAttribute(error, node, "name", written);
  if (written == nullptr) return;
  // A "type" of "gate", "basic-event" or "house-event" gives the reference that kind. A "type" of
  // "event", an unrecognized value or no "type" at all leaves it UNKNOWN.
  if (type == VORNEvent::UNKNOWN) {
    const char* kind = node->GetAttributeValue("type");
    for (const Reference& reference : kReferences) {
      if (kind != nullptr && std::strcmp(kind, reference.name) == 0) type = reference.type;
    }
  }
  std::string resolved;
  // The name is resolved before the lookup; when the reference is refused as hidden, nothing is
  // added to the model.
  if (!_ResolveReference(error, node, model, VORNNameResolver::EVENT, written, resolved)) return;
  const char* name = resolved.c_str();
  VORNEvent* event = model->LookForEvent(name);
  // The new event may be UNKNOWN; a later definition or typed reference fills in its kind.
  if (event == nullptr) {
    event = model->AddEvent(name, type);
  } else if (event->GetType() == VORNEvent::UNKNOWN) {
    event->SetType(type);
  } else if (type != VORNEvent::UNKNOWN && type != event->GetType()) {
    // The message follows the event's known kind: a "gate" reference to a known basic event raises
    // kUsedAsBasicEvent, and the default branch covers house events.
    switch (event->GetType()) {
      case VORNEvent::GATE: _RaiseError(error, kUsedAsGate, name, node); break;
      case VORNEvent::BASIC_EVENT: _RaiseError(error, kUsedAsBasicEvent, name, node); break;
      default: _RaiseError(error, kUsedAsHouseEvent, name, node); break;
    }
    return;
  }
  gate = model->NewEvent(event);
}

// ---- Parameters and expressions --------------------------------------------------------

void VORNParser::_DownloadParameterDefinition(int& error, DRUVXMLNode* node, VORNModel* model) {
  std::string definedName;
  if (!_DownloadDefinedName(error, node, definedName)) return;
  const char* name = definedName.c_str();
  // The check comes before the lookup, so an empty definition adds no parameter.
  if (!node->HasChild()) {
    _RaiseError(error, kMissingParameterDefinition, node);
    return;
  }
  // A parameter that so far was only referenced has no definition and is defined here. With the
  // check off, a second definition goes ahead and replaces the first.
  VORNStochasticVariable* parameter = model->LookForParameter(name);
  if (parameter == nullptr) {
    parameter = model->AddParameter(name);
  } else if (parameter->GetDefinition() != nullptr &&
             _IsOptionOn(VORNSettings::CHECK_PARAMETER_REDEFINITION)) {
    _RaiseError(error, kParameterAlreadyDefined, name, node);
    return;
  }
  // These two come from the element's own attributes. Both names are also in kOwnAttributes, so an
  // "attributes" child cannot set them.
  for (const char* attribute : {"riskspectrum:type", "unit"}) {
    const char* value = node->GetAttributeValue(attribute);
    if (value != nullptr) parameter->SetAttribute(attribute, value);
  }
  bool defined = false;
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (_TestNodeAsCandidateProbabilityDistribution(child)) {
      if (defined) {
        _RaiseError(error, kMultipleDefinitions, child);
        break;
      }
      defined = true;
      VORNStochasticExpression* definition = nullptr;
      _DownloadProbabilityDistribution(error, child, model, definition);
      // The definition line is that of the define-parameter element.
      if (definition != nullptr) {
        parameter->SetDefinition(definition);
        parameter->SetDefinitionLine(node->GetLineNumber());
      }
    } else if (child->IsNodeOfName("label")) {
      const char* label = _GetLabel(child);
      if (label != nullptr) parameter->SetAttribute("label", label);
    } else if (child->IsNodeOfName("attributes")) {
      _DownloadAttributes(error, child, parameter->GetAttributes());
    } else if (!child->IsComment()) {
      _RaiseError(error, kUnknownStructure, child);
    }
  }
}

// An expression with arguments is made before they are read, so that what
// was read stays attached to it when an argument fails.
void VORNParser::_DownloadProbabilityDistribution(int& error, DRUVXMLNode* node, VORNModel* model,
                                                  VORNStochasticExpression*& expression) {
  expression = nullptr;
  // -1 covers both non-element nodes and names that GetType does not know.
  int type = node->IsNode() ? VORNStochasticExpression::GetType(node->GetName()) : -1;
  switch (type) {
    case -1:
      _RaiseError(error, kNotAProbabilityDistribution, node);
      return;
    case VORNStochasticExpression::PARAMETER: {
      const char* written = nullptr;
      _DownloadAttribute(error, node, "name", written);
      if (written == nullptr) return;
      std::string name;
      if (!_ResolveReference(error, node, model, VORNNameResolver::PARAMETER, written, name)) return;
      // A referenced parameter that is not yet in the model is created without a definition, so a
      // reference may come before the definition.
      VORNStochasticVariable* parameter = model->LookForParameter(name.c_str());
      if (parameter == nullptr) parameter = model->AddParameter(name.c_str());
      expression = model->NewStochasticExpression(parameter);
      return;
    }
    case VORNStochasticExpression::BOOL: {
      bool value = false;
      _DownloadBooleanAttribute(error, node, "value", value);
      if (error == 0) expression = model->NewStochasticExpression(value);
      return;
    }
    case VORNStochasticExpression::INT: {
      int value = 0;
      _DownloadIntegerAttribute(error, node, "value", value);
      if (error == 0) expression = model->NewStochasticExpression(value);
      return;
    }
    case VORNStochasticExpression::FLOAT: {
      double value = 0;
      _DownloadRealAttribute(error, node, "value", value);
      if (error == 0) expression = model->NewStochasticExpression(value);
      return;
    }
    default:
      // The expression starts without arguments; they are appended as its children are read.
      expression = model->NewStochasticExpression(type, static_cast<DRUVContainer*>(nullptr));
      // Read under another name of its type, it keeps that name.
      if (std::strcmp(node->GetName(), VORNStochasticExpression::GetFunctor(type)) != 0) {
        expression->SetAttribute(VORNStochasticExpression::FUNCTOR, node->GetName());
      }
      // The expression is returned even when an argument fails, so the caller decides whether to
      // keep or delete the partial tree.
      _DownloadProbabilityDistributionChildren(error, node, model, expression);
      return;
  }
}

// An argument counts also when reading it failed, and the count is judged
// also after an error stopped the arguments.
void VORNParser::_DownloadProbabilityDistributionChildren(int& error, DRUVXMLNode* node,
                                                          VORNModel* model,
                                                          VORNStochasticExpression* expression) {
  int count = 0;
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (_TestNodeAsCandidateProbabilityDistribution(child)) {
      VORNStochasticExpression* argument = nullptr;
      _DownloadProbabilityDistribution(error, child, model, argument);
      ++count;
      if (argument != nullptr) expression->AddChild(argument);
    } else if (!child->IsComment()) {
      _RaiseError(error, kUnknowConstruct, child);
    }
  }
  if (!VORNStochasticExpression::CheckNumberOfChildren(expression->GetType(), count)) {
    _RaiseError(error, kWrongNumberOfArguments, node);
  }
}

// Each event gets a tree of its own, read again from the element.
void VORNParser::DownloadDefaultProbabilityDistributionOfBasicEvents(int& error,
                                                                     DRUVXMLNode* element,
                                                                     VORNModel* model) {
  model->ForEachEvent([&](VORNEvent* event) {
    // Once an error is set, the remaining events are passed over.
    if (error != 0) return;
    if (event->GetType() != VORNEvent::BASIC_EVENT && event->GetType() != VORNEvent::UNKNOWN) return;
    // Events that already have a distribution keep it; only those without one are given the
    // default.
    if (event->GetProbabilityDistribution() != nullptr) return;
    VORNStochasticExpression* distribution = nullptr;
    _DownloadProbabilityDistribution(error, element, model, distribution);
    if (distribution != nullptr) event->SetProbabilityDistribution(distribution);
    // An UNKNOWN event becomes a basic event here, even when the read failed and left it without a
    // distribution.
    event->SetType(VORNEvent::BASIC_EVENT);
  });
}

// ---- CCF groups --------------------------------------------------------------------------

// The group joins the model only once it is complete; on an error it is
// deleted (its members leave it), while the events and parameters it made
// stay in the model. A group of the same name read before (the redefinition
// check being off) is replaced, what its expansion made included.
void VORNParser::_DownloadCCFGroupDefinition(int& error, DRUVXMLNode* node, VORNModel* model) {
  // This reader is also reachable only through the dispatch on "define-CCF-group", so the test
  // matters only to other callers.
  if (!node->IsNodeOfName("define-CCF-group")) {
    _RaiseError(error, kIncorrectCCFGroupDefinition, node);
    return;
  }
  const char* name = nullptr;
  _DownloadAttribute(error, node, "name", name);
  if (name == nullptr) return;
  // With the check off, reading goes on, and the former group is replaced at the end.
  if (model->LookForCCFGroup(name) != nullptr &&
      _IsOptionOn(VORNSettings::CHECK_CCF_GROUP_REDEFINITION)) {
    _RaiseError(error, kAlreadyDefinedGroup, name, node);
    return;
  }
  const char* modelName = nullptr;
  _DownloadAttribute(error, node, "model", modelName);
  if (modelName == nullptr) return;
  int type = -1;
  // The index into kCCFModels is the group type: "MGL" gives 1, for example. A name outside the
  // four gives -1.
  for (int i = 0; i < 4; ++i) {
    if (std::strcmp(modelName, kCCFModels[i]) == 0) type = i;
  }
  if (type < 0) {
    _RaiseError(error, kUnknownCCFModel, node);
    return;
  }
  // This must be set before the children are read, because every factor read checks its level
  // against it.
  maximumFactorLevel_ = CountMemberAndFactorElements(node);
  // The group stays outside the model until the checks below pass.
  auto* group = new VORNCCFGroup(model, type, name);
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (child->IsNodeOfName("label")) {
      const char* label = _GetLabel(child);
      if (label != nullptr) group->SetAttribute("label", label);
    } else if (child->IsNodeOfName("attributes")) {
      _DownloadAttributes(error, child, group->GetAttributes());
    } else if (child->IsNodeOfName("members")) {
      _DownloadCCFGroupMembers(error, child, model, group);
    } else if (child->IsNodeOfName("factor")) {
      _DownloadCCFGroupFactorInto(error, child, model, group);
    } else if (child->IsNodeOfName("factors")) {
      _DownloadCCFGroupFactors(error, child, model, group);
    } else if (child->IsNodeOfName("distribution")) {
      _DownloadCCFGroupDistribution(error, child, model, group);
    } else if (!child->IsComment()) {
      // The error is located at the group element, not at the unknown child.
      _RaiseError(error, kUnknownCCFGroupOption, node);
    }
  }
  if (error == 0) {
    int n = group->GetNumberOfMembers();
    int first = 1;
    // A beta-factor group needs only level n; a factor given at level 0 moves to n when n has
    // none. For 3 members with a level-0 factor, the factor moves to 3 and only level 3 is
    // checked. MGL checks levels 2 to n and the other models 1 to n: an MGL group of 4 members
    // lacking level 3 raises kFactorMissing with "3".
    if (type == VORNCCFGroup::BETA_FACTOR) {
      if (group->GetFactor(n) == nullptr) group->MoveFactor(0, n);
      first = n;
    } else if (type == VORNCCFGroup::MGL) {
      first = 2;
    }
    for (int level = first; level <= n; ++level) {
      if (group->GetFactor(level) == nullptr) {
        _RaiseError(error, kFactorMissing, std::to_string(level).c_str(), node);
        break;
      }
    }
  }
  // On error the group is deleted. Otherwise a former group of the same name is replaced, and a
  // new name is added.
  if (error != 0) {
    delete group;
  } else if (VORNCCFGroup* former = model->LookForCCFGroup(name)) {
    model->ReplaceCCFGroup(former, group);
  } else {
    model->AddCCFGroup(group);
  }
}

// The count judged is that of this element: a group needs two members in
// each "members" it holds.
void VORNParser::_DownloadCCFGroupMembers(int& error, DRUVXMLNode* node, VORNModel* model,
                                          VORNCCFGroup* group) {
  // Only members that were resolved are counted, so a failed member does not help reach two.
  int count = 0;
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (child->IsNode()) {
      VORNEvent* member = nullptr;
      _DownloadCCFGroupMember(error, child, model, member);
      if (member == nullptr) continue;
      group->AddMember(member);
      ++count;
    } else if (!child->IsComment()) {
      // Nodes that are neither elements nor comments raise a syntax error located at the "members"
      // element.
      _RaiseError(error, kSyntaxError, node);
    }
  }
  // For example, one member in a "members" element raises kTooFewMembers, even if another
  // "members" element holds more.
  if (error == 0 && count < 2) _RaiseError(error, kTooFewMembers, node);
}

void VORNParser::_DownloadCCFGroupMember(int& error, DRUVXMLNode* node, VORNModel* model,
                                         VORNEvent*& event) {
  event = nullptr;
  // Only "event" and "basic-event" references may be members.
  if (!node->IsNodeOfName("event") && !node->IsNodeOfName("basic-event")) {
    _RaiseError(error, kIllFormedMember, node);
    return;
  }
  const char* written = nullptr;
  _DownloadAttribute(error, node, "name", written);
  if (written == nullptr) return;
  std::string resolved;
  if (!_ResolveReference(error, node, model, VORNNameResolver::EVENT, written, resolved)) return;
  const char* name = resolved.c_str();
  VORNEvent* member = model->LookForEvent(name);
  // An unknown or UNKNOWN name becomes a basic event. A gate or house event is refused whatever
  // the options say.
  if (member == nullptr) {
    member = model->AddEvent(name, VORNEvent::BASIC_EVENT);
  } else if (member->GetType() == VORNEvent::UNKNOWN) {
    member->SetType(VORNEvent::BASIC_EVENT);
  } else if (member->GetType() == VORNEvent::GATE) {
    _RaiseError(error, kUsedAsGate, name, node);
    return;
  } else if (member->GetType() == VORNEvent::HOUSE_EVENT) {
    _RaiseError(error, kUsedAsHouseEvent, name, node);
    return;
  }
  event = member;
}

void VORNParser::_DownloadCCFGroupDistribution(int& error, DRUVXMLNode* node, VORNModel* model,
                                               VORNCCFGroup* group) {
  // Every element child is read, and each one that was read is passed to SetDistribution in turn.
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (child->IsNode()) {
      VORNStochasticExpression* distribution = nullptr;
      _DownloadProbabilityDistribution(error, child, model, distribution);
      if (distribution != nullptr) group->SetDistribution(distribution);
    } else if (!child->IsComment()) {
      _RaiseError(error, kSyntaxError, node);
    }
  }
}

void VORNParser::_DownloadCCFGroupFactor(int& error, DRUVXMLNode* node, VORNModel* model,
                                         VORNStochasticExpression*& expression, int& level) {
  expression = nullptr;
  // 0 is the fallback passed for the level.
  level = node->GetAttributeValueAsInt("level", 0);
  DRUVXMLNode* content = node->GetFirstChild();
  while (content != nullptr && content->IsComment()) content = content->GetNextSibling();
  if (content == nullptr) {
    _RaiseError(error, kDistributionExpected, node);
    return;
  }
  _DownloadProbabilityDistribution(error, content, model, expression);
}

void VORNParser::_DownloadCCFGroupFactors(int& error, DRUVXMLNode* node, VORNModel* model,
                                          VORNCCFGroup* group) {
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (child->IsNodeOfName("factor")) {
      _DownloadCCFGroupFactorInto(error, child, model, group);
    } else if (!child->IsComment()) {
      _RaiseError(error, kSyntaxError, node);
    }
  }
}

// A level the group cannot use (negative, or beyond the number of member
// and factor elements it holds) would only be stored to be ignored; it is
// dropped so that a huge level costs nothing.
void VORNParser::_DownloadCCFGroupFactorInto(int& error, DRUVXMLNode* node, VORNModel* model,
                                             VORNCCFGroup* group) {
  VORNStochasticExpression* factor = nullptr;
  int level = 0;
  _DownloadCCFGroupFactor(error, node, model, factor, level);
  if (factor == nullptr) return;
  // Kept levels lie in [0, maximumFactorLevel_]. Level 0 is kept because beta-factor groups can
  // move it to n; a factor that is dropped is deleted, not leaked.
  if (level < 0 || level > maximumFactorLevel_) {
    model->DeleteStochasticExpression(factor);
    return;
  }
  group->SetFactor(level, factor);
}

// ---- Attributes --------------------------------------------------------------------------

void VORNParser::_DownloadAttribute(int& error, DRUVXMLNode* node, const char* name,
                                    const char*& value) {
  value = node->GetAttributeValue(name);
  // The error names the missing attribute, and value is left null for the caller to test.
  if (value == nullptr) _RaiseError(error, kNoAttribute, name, node);
}

void VORNParser::_DownloadRealAttribute(int& error, DRUVXMLNode* node, const char* name,
                                        double& value) {
  // On any error the value is left as the caller set it; callers start from 0 or false.
  DRUVXMLAttribute* attribute = node->FindAttribute(name);
  if (attribute == nullptr) {
    _RaiseError(error, kNoAttribute, name, node);
  } else if (!attribute->IsDouble()) {
    _RaiseError(error, kNotAReal, attribute->GetValue(), node);
  } else {
    value = attribute->GetValueAsDouble();
  }
}

void VORNParser::_DownloadIntegerAttribute(int& error, DRUVXMLNode* node, const char* name,
                                           int& value) {
  DRUVXMLAttribute* attribute = node->FindAttribute(name);
  if (attribute == nullptr) {
    _RaiseError(error, kNoAttribute, name, node);
  } else if (!attribute->IsInt()) {
    _RaiseError(error, kNotAnInteger, attribute->GetValue(), node);
  } else {
    value = attribute->GetValueAsInt();
  }
}

void VORNParser::_DownloadBooleanAttribute(int& error, DRUVXMLNode* node, const char* name,
                                           bool& value) {
  DRUVXMLAttribute* attribute = node->FindAttribute(name);
  if (attribute == nullptr) {
    _RaiseError(error, kNoAttribute, name, node);
  } else if (!attribute->IsBool()) {
    _RaiseError(error, kNotABoolean, attribute->GetValue(), node);
  } else {
    value = attribute->GetValueAsBool();
  }
}

// ---- Names, roles and attributes -----------------------------------------------------------

// Inside a fault tree or a component, the role says whether the element is
// private; elsewhere it is not read and every element is public.
bool VORNParser::_DownloadDefinedName(int& error, DRUVXMLNode* node, std::string& name) {
  const char* written = nullptr;
  _DownloadAttribute(error, node, "name", written);
  if (written == nullptr) return false;
  bool isPrivate = false;
  // Outside a container the role is not read, so an unknown role there raises no error.
  if (resolver_->IsInsideContainer()) {
    _DownloadRole(error, node, isPrivate);
    if (error != 0) return false;
  }
  // A private name gets the innermost open container's path as its prefix: "pump" declared private
  // in "plant.train-a" becomes "plant.train-a.pump".
  name = resolver_->GetDefinedName(written, isPrivate);
  return true;
}

// An unknown role sets the error and leaves isPrivate as the caller set it. No role at all takes
// the open container's default.
void VORNParser::_DownloadRole(int& error, DRUVXMLNode* node, bool& isPrivate) {
  switch (VORNNameResolver::GetRole(node)) {
    case VORNNameResolver::PUBLIC:
      isPrivate = false;
      break;
    case VORNNameResolver::PRIVATE:
      isPrivate = true;
      break;
    case VORNNameResolver::UNKNOWN_ROLE:
      _RaiseError(error, kUnknownRole, node->GetAttributeValue("role"), node);
      break;
    default:
      isPrivate = resolver_->IsPrivateByDefault();
      break;
  }
}

// A reference by name to a private element of a container it is not in
// would silently name another, undefined, element; a public element of
// that name that an earlier document gave the model is what it names.
bool VORNParser::_ResolveReference(int& error, DRUVXMLNode* node, VORNModel* model, int kind,
                                   const char* written, std::string& name) {
  name = resolver_->Resolve(kind, written);
  std::string paths;
  std::string containers;
  // A resolved name that differs from the written one means a declared element was found.
  // Otherwise, with "pump" private to "plant.train-a", the message reads "Event pump is private to
  // plant.train-a: refer to it here by its path plant.train-a.pump".
  if (name != written || !resolver_->IsHidden(kind, written, paths, containers)) return true;
  // The model is searched under the plain written name, for an element that an earlier document
  // defined.
  bool known = kind == VORNNameResolver::EVENT ? model->LookForEvent(written) != nullptr
                                               : model->LookForParameter(written) != nullptr;
  if (known) return true;
  std::string text = kind == VORNNameResolver::EVENT ? "Event " : "Parameter ";
  text.append(written).append(" is private to ").append(containers);
  text.append(": refer to it here by its path ").append(paths);
  _RaiseError(error, text.c_str(), node);
  return false;
}

// Each "attribute" child (attributes "name" and "value" required, "type"
// ignored) becomes a string attribute of the object, except those named
// like the engine's own.
void VORNParser::_DownloadAttributes(int& error, DRUVXMLNode* node, DRUVAttributeList* attributes) {
  for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && error == 0;
       child = child->GetNextSibling()) {
    if (child->IsComment()) continue;
    // Any child other than a comment or "attribute" stops the loop with an error.
    if (!child->IsNodeOfName("attribute")) {
      _RaiseError(error, kUnknownStructure, child);
      break;
    }
    const char* name = nullptr;
    const char* value = nullptr;
    _DownloadAttribute(error, child, "name", name);
    // The value is read only when the name was found, so only one missing attribute is reported.
    if (error == 0) _DownloadAttribute(error, child, "value", value);
    if (error != 0) break;
    // Names beginning with two underscores are dropped; for example "__x" is not kept.
    bool own = std::strncmp(name, "__", 2) == 0;
    for (const char* reserved : kOwnAttributes) own = own || std::strcmp(name, reserved) == 0;
    // A reserved name is dropped without raising any error.
    if (!own) attributes->SetValueOfAttribute(name, value);
  }
}

const char* VORNParser::_GetLabel(DRUVXMLNode* node) {
  DRUVXMLNode* text = node->GetFirstChild();
  // A label with no child, or whose first child is not text, gives null, and no label is set.
  return text != nullptr && text->IsText() ? text->GetText() : nullptr;
}

// ---- Element kinds -----------------------------------------------------------------------

bool VORNParser::_TestNodeAsCandidateEvent(DRUVXMLNode* node) {
  for (const Reference& reference : kReferences) {
    if (node->IsNodeOfName(reference.name)) return true;
  }
  return false;
}

bool VORNParser::_TestNodeAsCandidateGate(DRUVXMLNode* node) {
  // The gate candidates are the four references and every connective, "constant" included.
  return _TestNodeAsCandidateEvent(node) ||
         IsNodeOfOneOf(node, kConnectives, static_cast<int>(std::size(kConnectives)));
}

bool VORNParser::_TestNodeAsCandidateBooleanConstant(DRUVXMLNode* node) {
  return node->IsNodeOfName("constant");
}

bool VORNParser::_TestNodeAsCandidateProbabilityDistribution(DRUVXMLNode* node) {
  // Any element whose name GetType recognizes counts as a distribution, including parameter
  // references and plain values.
  return node->IsNode() && VORNStochasticExpression::GetType(node->GetName()) >= 0;
}
