#pragma once
// The model reader: turns Open-PSA documents into the content of a model.
//
// It is the XML reader of its interpreter as well: every error of the
// engine, whatever its origin, is reported through its alerts and so goes
// to its error stream (standard error unless another one is installed).
//
// What is read (element names compared exactly, attributes not listed
// ignored, comments skipped everywhere):
//
//   root          "open-psa", "srf-psa", "opsa-mef" or "riskspectrum:opsa-mef"
//                 (looked for in this order; the last one also sets the
//                 model's format to "riskspectrum:opsa-mef"), holding
//                 fault trees, model data and definitions in any order
//   fault tree    "define-fault-tree": gate, basic event, house event,
//                 parameter and CCF group definitions, straight into the
//                 model, and components
//   component     "define-component" name role, in a fault tree or a
//                 component: the same as a fault tree. Fault trees and
//                 components are containers: an element declared in one
//                 is private or public (its "role", else that of its
//                 innermost container; a fault tree is public), a private
//                 element is named in the model by its full path
//                 ("tree.component.name"), and references are resolved as
//                 VORNNameResolver says
//   model data    "model-data": the same as the root without fault trees,
//                 model data and gate definitions
//   definitions   "define-gate" (one formula), "define-basic-event" (exactly
//                 one distribution; "riskspectrum:model" may only be
//                 "probability"), "define-house-event" (at most one
//                 "constant"), "define-parameter" (one expression; "unit" and
//                 "riskspectrum:type" kept as string attributes),
//                 "define-CCF-group" (see below); each may hold "label"
//                 elements, whose text becomes the string attribute "label",
//                 and "attributes" elements, whose "attribute" name value
//                 elements become string attributes (except names the
//                 engine gives a meaning of its own)
//   labels        "label" and "attributes" of the root, of fault trees and
//                 of components are skipped
//   formulas      "and", "or", "nand", "nor" (any number of formulas), "not"
//                 (exactly one), "xor", "iff", "imply" (exactly two),
//                 "atleast" min, "atmost" max, "cardinality" min max,
//                 "constant" value, and the references "event" (whose
//                 "type", "gate", "basic-event" or "house-event", reads as
//                 that element), "gate", "basic-event", "house-event" name
//   expressions   "parameter" name (created undefined when unknown), "bool",
//                 "int", "float" value, "system-mission-time" (the mission
//                 time, written back under that name), and every other name
//                 of VORNStochasticExpression with its arguments as children
//   CCF groups    name, model ("beta-factor", "MGL", "alpha-factor",
//                 "phi-factor"); children in any order: "members" (events or
//                 basic events, at least two per element), "distribution",
//                 "factor" (attribute "level", default 0; a later factor of
//                 a level replaces the earlier; one of a level the group
//                 cannot use, negative or above the number of its member
//                 and factor elements, is dropped), "factors", "label". The
//                 levels the model uses must all hold a factor (a
//                 beta-factor without level stands for level N).
//
// Events take their kind from what first says it (a definition or a
// reference by "gate", "basic-event" or "house-event"; "event" says
// nothing): a reference that contradicts a known kind is always an error;
// a definition that contradicts it, or a second definition of a name, is an
// error while the option "check-event-redefinition" is on, and otherwise
// replaces the former definition. "check-parameter-redefinition" and
// "check-CCF-group-redefinition" do the same for parameters and groups (a
// second group of a name is then kept beside the first). Gate definitions
// that refer to each other in a cycle are read as written.
//
// Errors follow the flag convention (int& error first, set to 1, never
// cleared). Each is an alert naming the offending element, written back as
// XML. Reading stops at the first one, and whatever was built before it
// stays in the model; only the count of distributions of a basic event and
// the count of arguments of each enclosing expression are still judged,
// which can add their own alerts after the first. The exact messages are
// listed in the source.
//
// The reader reads the redefinition checks from its settings (VORNSettings,
// the interpreter's option center), which are created after it: the
// interpreter hands them over with UpdateOptionCenter once it is complete.
// The reader asks nothing else of the interpreter. Without settings every
// check is on.
// Counted as "VORNParser".

#include <cstdio>
#include <string>

#include "support/xml/DRUVXMLParser.h"

class DRUVAttributeList;
class DRUVXMLDocument;
class DRUVXMLNode;
class VORNCCFGroup;
class VORNEvent;
class VORNGate;
class VORNInterpreter;
class VORNModel;
class VORNNameResolver;
class VORNSettings;
class VORNStochasticExpression;

class VORNParser : public DRUVXMLParser {
 public:
  // The interpreter (not owned) may be null.
  explicit VORNParser(VORNInterpreter* interpreter);
  ~VORNParser() override;

  VORNInterpreter* GetInterpreter() const { return interpreter_; }
  VORNSettings* GetSettings() const { return settings_; }
  // The settings to read from now on (not owned; null turns every check on).
  void UpdateOptionCenter(VORNSettings* settings) { settings_ = settings; }

  // Reads the model file at path into the model (the file is closed
  // afterwards). Fails with "No file name" for a null path and with
  // "Unable to open file PATH" when it cannot be opened or is a folder.
  // Its syntax errors and the alerts of its reading name the file.
  void DownloadModel(int& error, const char* path, VORNModel* model);
  // Reads an open file (left open). A file with an XML syntax error reads as
  // an empty document, which fails for want of a root.
  void DownloadModel(int& error, FILE* file, VORNModel* model);
  // Reads a document already in memory (not owned).
  void DownloadModel(int& error, DRUVXMLDocument* document, VORNModel* model);
  // The same for a document read from the named file: the alerts of the
  // reading name the file in their header ("ERROR [FILE, line N]:"), and the
  // gates remember it with the line of their definition.
  void DownloadModel(int& error, DRUVXMLDocument* document, const char* fileName,
                     VORNModel* model);

  // Gives every basic event (or event of unknown kind, which becomes a basic
  // event) without distribution its own copy of the distribution element,
  // in name order.
  void DownloadDefaultProbabilityDistributionOfBasicEvents(int& error, DRUVXMLNode* element,
                                                           VORNModel* model);

 private:
  // ---- Documents and fault trees -------------------------------------------------
  void _DownloadModel(int& error, DRUVXMLDocument* document, VORNModel* model);
  void _DownloadFaultTree(int& error, DRUVXMLNode* node, VORNModel* model);
  void _DownloadModelData(int& error, DRUVXMLNode* node, VORNModel* model);
  void _DownloadComponent(int& error, DRUVXMLNode* node, VORNModel* model);
  // One child of the root, a fault tree, a component or model data (the
  // container, a value of the Container enumeration of the source); the
  // ones not allowed there are "Unknown construct".
  void _DownloadContainerChild(int& error, DRUVXMLNode* child, VORNModel* model, int container);
  // Every child of a fault tree or a component, inside its naming scope.
  void _DownloadContainerChildren(int& error, DRUVXMLNode* node, VORNModel* model, int container);

  // ---- Events and gates ----------------------------------------------------------
  void _DownloadGateDefinition(int& error, DRUVXMLNode* node, VORNModel* model);
  void _DownloadBasicEventDefinition(int& error, DRUVXMLNode* node, VORNModel* model);
  void _DownloadHouseEventDefinition(int& error, DRUVXMLNode* node, VORNModel* model);
  // A formula; gate is null until a gate is created, and holds it (with the
  // children read so far) also when reading its children fails.
  void _DownloadGate(int& error, DRUVXMLNode* node, VORNModel* model, VORNGate*& gate);
  void _DownloadGateChildren(int& error, DRUVXMLNode* node, VORNModel* model, VORNGate* gate);
  // A reference to a named event (added when unknown); null after an error.
  void _DownloadEvent(int& error, DRUVXMLNode* node, VORNModel* model, VORNGate*& gate);

  // ---- Parameters, expressions and CCF groups --------------------------------------
  void _DownloadParameterDefinition(int& error, DRUVXMLNode* node, VORNModel* model);
  // An expression; null until one is created, and it holds it (with the
  // arguments read so far) also when reading its arguments fails.
  void _DownloadProbabilityDistribution(int& error, DRUVXMLNode* node, VORNModel* model,
                                        VORNStochasticExpression*& expression);
  void _DownloadProbabilityDistributionChildren(int& error, DRUVXMLNode* node, VORNModel* model,
                                                VORNStochasticExpression* expression);
  void _DownloadCCFGroupDefinition(int& error, DRUVXMLNode* node, VORNModel* model);
  void _DownloadCCFGroupMembers(int& error, DRUVXMLNode* node, VORNModel* model,
                                VORNCCFGroup* group);
  void _DownloadCCFGroupMember(int& error, DRUVXMLNode* node, VORNModel* model,
                               VORNEvent*& event);
  void _DownloadCCFGroupDistribution(int& error, DRUVXMLNode* node, VORNModel* model,
                                     VORNCCFGroup* group);
  void _DownloadCCFGroupFactor(int& error, DRUVXMLNode* node, VORNModel* model,
                               VORNStochasticExpression*& expression, int& level);
  void _DownloadCCFGroupFactors(int& error, DRUVXMLNode* node, VORNModel* model,
                                VORNCCFGroup* group);
  // Reads one "factor" element into the group.
  void _DownloadCCFGroupFactorInto(int& error, DRUVXMLNode* node, VORNModel* model,
                                   VORNCCFGroup* group);

  // ---- Attributes (required: "No attribute" when missing) ----------------------------
  void _DownloadAttribute(int& error, DRUVXMLNode* node, const char* name, const char*& value);
  void _DownloadRealAttribute(int& error, DRUVXMLNode* node, const char* name, double& value);
  void _DownloadIntegerAttribute(int& error, DRUVXMLNode* node, const char* name, int& value);
  void _DownloadBooleanAttribute(int& error, DRUVXMLNode* node, const char* name, bool& value);
  // The text of a "label" element (its first child, when that is a text),
  // or null.
  static const char* _GetLabel(DRUVXMLNode* node);
  // The name in the model of the element a definition defines: its "name"
  // (required), or its full path when it is private. False after an error.
  bool _DownloadDefinedName(int& error, DRUVXMLNode* node, std::string& name);
  // Whether the element is private: its "role", or the default of the
  // container it is in; a role outside "public" and "private" is an error.
  void _DownloadRole(int& error, DRUVXMLNode* node, bool& isPrivate);
  // The name in the model of the event or parameter (VORNNameResolver::Kind)
  // that a reference written as `written` means where it stands. False
  // after an error: a private element named from outside its container.
  bool _ResolveReference(int& error, DRUVXMLNode* node, VORNModel* model, int kind,
                         const char* written, std::string& name);
  // The "attribute" elements of an "attributes" element, as string
  // attributes of the list.
  void _DownloadAttributes(int& error, DRUVXMLNode* node, DRUVAttributeList* attributes);

  // ---- Element kinds ----------------------------------------------------------------
  static bool _TestNodeAsCandidateEvent(DRUVXMLNode* node);
  static bool _TestNodeAsCandidateGate(DRUVXMLNode* node);
  static bool _TestNodeAsCandidateBooleanConstant(DRUVXMLNode* node);
  static bool _TestNodeAsCandidateProbabilityDistribution(DRUVXMLNode* node);

  // Set the flag and report the message (formatted with the argument).
  void _RaiseError(int& error, const char* message, DRUVXMLNode* node);
  void _RaiseError(int& error, const char* format, const char* argument, DRUVXMLNode* node);

  // The Boolean option, on when there are no settings.
  bool _IsOptionOn(const char* name) const;

  VORNInterpreter* interpreter_ = nullptr;  // not owned
  VORNSettings* settings_ = nullptr;        // not owned; set by UpdateOptionCenter
  // The names of the document being read (owned); empty between documents.
  VORNNameResolver* resolver_ = nullptr;
  // While a CCF group is read: the number of member elements it holds, an
  // upper bound of the levels it can use. A factor of a higher (or
  // negative) level is never used and is dropped rather than stored, which
  // would size the group's table of factors by the value in the file.
  int maximumFactorLevel_ = 0;
  // The file of the document being read, as the model keeps it (null when
  // the document came from no named file): where its gates are defined.
  const char* definitionFile_ = nullptr;
};
