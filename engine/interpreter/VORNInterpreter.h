#pragma once
// Evaluates command scripts.
//
// An interpreter owns one of each engine component for its whole life: the
// model, the printer, the model reader (through which every error is
// reported), the checker, the rewriter, the parent analyser, the system
// builder, the minimal-cutset manager, the walker, the random generator and
// the option center. Everything a script does (models loaded, options set,
// results built, random draws) stays in these components until the
// interpreter is deleted, and is shared with the scripts it includes.
//
// A script is an XML document whose root is "vorn"; each child element of
// the root is a command, executed in order: build, check, compute, load,
// normalize, print, set, test. Comments are skipped; anything else is an
// error. A document with another root is read as a model.
//
// Errors follow the error-flag convention: every operation that can fail
// takes int& error first, sets it to 1 and reports one message when it
// fails, and never clears it. Commands stop at the first error, and so does
// every enclosing script.
//
// Commands read their options by name from an attribute of their element,
// else from the "value" of the first child <option name="..."/> of that
// name, else from the option center.
//
// Error messages go to standard error as an "ERROR" header (with the line
// of the element when there is one), the element written back as XML, an
// empty line and the message.
//
// The trace file is process-wide: it is shared by all interpreters and set
// only around a minimal-cutset build. Counted as "VORNInterpreter".

#include <cstdio>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/model/VORNModel.h"
#include "engine/quantification/VORNHandle.h"
#include "support/core/DRUVTrace.h"

class DRUVRandomizer;
class DRUVStream;
class DRUVXMLDocument;
class DRUVXMLNode;
class VORNAnalyzer;
class VORNChecker;
class VORNCutoff;
class VORNCutsetPipeline;
class VORNEvent;
class VORNMCSManager;
class VORNOptionCenter;
class VORNParser;
class VORNPrinter;
class VORNRewriter;
class VORNStochasticVariable;
class VORNSystemBuilder;
class VORNWalker;

class VORNInterpreter {
 public:
  // Written for "--help", "-h" and "--version", followed by a line feed.
  static constexpr const char* VERSION_TEXT = "VORN: an Open-PSA Fault Tree engine\nversion 1.1";

  VORNInterpreter();
  ~VORNInterpreter();
  VORNInterpreter(const VORNInterpreter&) = delete;
  VORNInterpreter& operator=(const VORNInterpreter&) = delete;

  // Reads the file at path and evaluates it. Fails with "No file name" for a
  // null path, "Unable to open file PATH" when it cannot be opened or is a
  // folder, and
  // "Script PATH includes itself" when the file is a script being evaluated
  // already (the top script or one of the scripts it loads, however named):
  // the inclusion would never end. The XML syntax errors of the file, and
  // the model reader's alerts when it is a model, name the path.
  void DownloadCommandScript(int& error, const char* path);
  // Reads an open file (left open) and evaluates it. A file with an XML
  // syntax error (reported by the XML reader) fails: a script (a file whose
  // first element is "vorn") with that error alone, any other file as a
  // model without root.
  void DownloadCommandScript(int& error, FILE* file);
  // Evaluates a document (not owned): the commands of its first top-level
  // node named "vorn", else the whole document as a model.
  void DownloadCommandScript(int& error, DRUVXMLDocument* document);

  // Report an error, tied to the node when one is given, and flush the
  // error stream.
  void RaiseError(const char* message, DRUVXMLNode* node);
  // The same after printing the argument into the format (one "%s"); the
  // text is cut at 1023 characters. Nothing is written when the format or
  // the argument is null.
  void RaiseError(const char* format, const char* argument, DRUVXMLNode* node);
  // The same about a place of a file whose element is gone (the line of a
  // definition read earlier): the header names the file and the line, as
  // far as they are known (null, 0 when not), and no element is written.
  void RaiseErrorAt(const char* format, const char* argument, const char* fileName, int line);
  DRUVStream* GetErrorStream();

  // Warnings: the same alert with the header "WARNING" instead of "ERROR"
  // (with "[line N]" and the element when a node is given); they never set
  // an error flag, so the evaluation goes on and the exit status stays 0.
  // A warning tells the user that a result may not be what the script
  // meant (a name completed, a value clamped, an attribute not read).
  void RaiseWarning(const char* message, DRUVXMLNode* node);
  void RaiseWarning(const char* format, const char* argument, DRUVXMLNode* node);
  // True the first time the key is given in this evaluation, false after:
  // the warnings that would repeat at every command (a name completed, a
  // value out of range) are written once per evaluated argument.
  bool IsFirstWarning(const std::string& key);

  // The process-wide trace file (DRUVTrace); null (no trace) unless set.
  // Each Trace writes and flushes when a file is set, and does nothing
  // otherwise.
  static FILE* GetTraceFile() { return DRUVTrace::GetFile(); }
  static void SetTraceFile(FILE* file) { DRUVTrace::SetFile(file); }
  static void Trace(double value) { DRUVTrace::Write(value); }  // "%g"
  static void Trace(int value) { DRUVTrace::Write(value); }     // "%d"
  static void Trace(const char* text) { DRUVTrace::Write(text); }
  static void Trace(const char* format, double value) { DRUVTrace::Write(format, value); }
  static void Trace(const char* format, int value) { DRUVTrace::Write(format, value); }
  static void Trace(const char* format, const char* value) { DRUVTrace::Write(format, value); }

  VORNModel* GetModel() const { return model_; }
  VORNPrinter* GetPrinter() const { return printer_; }
  VORNParser* GetParser() const { return parser_; }
  VORNChecker* GetChecker() const { return checker_; }
  VORNRewriter* GetRewriter() const { return rewriter_; }
  VORNAnalyzer* GetAnalyzer() const { return analyzer_; }
  VORNSystemBuilder* GetSystemBuilder() const { return systemBuilder_; }
  VORNMCSManager* GetMCSManager() const { return mcsManager_; }
  VORNWalker* GetWalker() const { return walker_; }
  VORNCutsetPipeline* GetCutsetPipeline() const { return pipeline_; }
  VORNOptionCenter* GetOptionCenter() const { return optionCenter_; }

  DRUVRandomizer* GetRandomizer() const { return randomizer_; }
  // Deletes the current generator and owns the new one (null for none).
  void SetRandomizer(DRUVRandomizer* randomizer);
  // Seeds the current generator; nothing without one.
  void SetRandomizerSeed(long seed);
  // 0 without a generator.
  long GetRandomizerSeed() const;

  // Every command a script may hold, each followed by its sub-commands (the
  // names of the child elements it accepts), in the order the dispatch
  // tests them: "build", "build system", "build minimal-cutsets", "check",
  // "check model", ... Read from the tables the dispatch itself runs on.
  static std::vector<std::string> ListCommands();

 private:
  friend class VORNOptionReaderTest;

  // A command or sub-command element: its name and the operation that runs
  // it. The tables below end with a null name.
  using CommandOperation = void (VORNInterpreter::*)(int& error, DRUVXMLNode* element);
  struct Command {
    const char* name;
    CommandOperation run;
  };
  // The commands (children of the root), and the sub-commands of build,
  // compute, load, print and set. normalize and test have none; the checks
  // of the check command are checker operations, in a table of their own.
  static const Command kCommands[];
  static const Command kBuildCommands[];
  static const Command kComputeCommands[];
  static const Command kLoadCommands[];
  static const Command kPrintCommands[];
  static const Command kSetCommands[];
  // The entry of the table named like the element, or null.
  static const Command* _FindCommand(const Command* table, DRUVXMLNode* element);
  void _DownloadSubCommands(int& error, DRUVXMLNode* element, const Command* table,
                           const char* refusal, bool showChild);

  // ---- Script driver -----------------------------------------------------
  // Reads the open file, named path (null when unknown), and evaluates it.
  void _DownloadCommandScriptFile(int& error, FILE* file, const char* path);
  void _DownloadCommandScript(int& error, DRUVXMLNode* root);
  // The file that an input option names: the name as given (from the
  // working directory) when such a file opens, else, for a relative name,
  // the same name in the folder of the script being evaluated when that
  // one opens there; the name as given otherwise. located holds the text.
  const char* _LocateInputFile(const char* path, std::string& located);
  // Runs a command or sub-command element, then, when it ran without error,
  // warns about the options that the element carries and it never read
  // (its option children too when optionChildren is set: they are options
  // only for the elements without sub-commands), and forgets what it read.
  void _RunCommand(int& error, CommandOperation run, DRUVXMLNode* element,
                   bool optionChildren);
  // Warns about every attribute of the element and, with optionChildren,
  // every <option name=...> child, that no option reader asked for while
  // the element ran, naming the option meant when one is close.
  void _WarnAboutUnreadOptions(DRUVXMLNode* element, bool optionChildren);
  // The option nearest to the name among those the element read, else
  // among all options: null when none is close enough to be meant.
  const char* _FindOptionMeant(DRUVXMLNode* element, const char* name);
  // An attribute that a command reads for itself, not as an option (the
  // name of set option and print option, the mission time of the model
  // tables), recorded as read: an option child of that name is not.
  const char* _ReadAttribute(DRUVXMLNode* element, const char* name);
  void _DownloadCommand(int& error, DRUVXMLNode* element);
  void _DownloadCommandBuild(int& error, DRUVXMLNode* element);
  void _DownloadCommandCheck(int& error, DRUVXMLNode* element);
  void _DownloadCommandCompute(int& error, DRUVXMLNode* element);
  void _DownloadCommandLoad(int& error, DRUVXMLNode* element);
  void _DownloadCommandNormalize(int& error, DRUVXMLNode* element);
  void _DownloadCommandPrint(int& error, DRUVXMLNode* element);
  void _DownloadCommandSet(int& error, DRUVXMLNode* element);
  void _DownloadCommandTest(int& error, DRUVXMLNode* element);
  // load model and load script: the file named by the option "input".
  void _DownloadCommandLoadModel(int& error, DRUVXMLNode* element);
  void _DownloadCommandLoadScript(int& error, DRUVXMLNode* element);

  // ---- Commands on options -----------------------------------------------
  void _DownloadCommandSetOption(int& error, DRUVXMLNode* element);
  void _DownloadCommandSetDefaultProbabilityDistributionOfBasicEvents(int& error,
                                                                      DRUVXMLNode* element);
  void _DownloadCommandPrintOption(int& error, DRUVXMLNode* element);
  void _DownloadCommandPrintOptions(int& error, DRUVXMLNode* element);

  // ---- Commands on the model -----------------------------------------------
  // compute values-of-parameters: every parameter of the model, in its
  // order, at the mission time given as an attribute of the element.
  void _DownloadCommandComputeValuesOfParameters(int& error, DRUVXMLNode* element);
  // compute probabilities-of-basic-events: every event without formula, in
  // the model's order, at the mission time given as an attribute.
  void _DownloadCommandComputeProbabilitiesOfBasicEvents(int& error, DRUVXMLNode* element);
  // print model: the model as a document the model reader reads back.
  void _DownloadCommandPrintModel(int& error, DRUVXMLNode* element);
  // print numbers-of-parents: the top event's cone by decreasing count.
  void _DownloadCommandPrintNumbersOfParents(int& error, DRUVXMLNode* element);
  // The element's own "mission-time" attribute read as a number without
  // test (neither option children nor the option center count); 0 without.
  double _DownloadMissionTimeAttribute(DRUVXMLNode* element);
  // Every parameter at time t, each after the parameters it refers to, with
  // its deviates at their central values.
  void _ComputeValuesOfParameters(double t);

  // ---- Rewriting commands --------------------------------------------------
  // build system and build minimal-cutsets: the rewriting of the top event's
  // cone and the checks of the rewritten model.
  void _DownloadCommandBuildSystem(int& error, DRUVXMLNode* element);
  void _DownloadCommandBuildMinimalCutsets(int& error, DRUVXMLNode* element);
  // The minimal cutsets of the top event under the cutoff, into its handle
  // mcsHandle, at the mission time: the basic events' probabilities there,
  // then the cutset pipeline (VORNCutsetPipeline::Build: the modules'
  // cutsets first, then the top's, then the modules expanded), whose
  // progress report goes to the standard output; then the top system's
  // figures, the cutoff and the running time into the walker's observer.
  void _BuildMinimalCutsets(int& error, VORNEvent* top, const char* systemHandle,
                            const char* mcsHandle, double missionTime, VORNCutoff* cutoff);

  // ---- Quantification and result commands --------------------------------------------
  // compute probability, importance-factors, orders.
  void _DownloadCommandComputeProbability(int& error, DRUVXMLNode* element);
  void _DownloadCommandComputeImportanceFactors(int& error, DRUVXMLNode* element);
  void _DownloadCommandComputeOrders(int& error, DRUVXMLNode* element);
  // compute sensitivity: Monte Carlo sampling of the top-event probability
  // of a minimal-cutset handle, read in the order top-event, handle,
  // mission-time, number-of-tries, output, then the moment columns, the
  // numbers of quantiles and bins, and the parameter and basic-event
  // tables.
  void _DownloadCommandComputeSensitivity(int& error, DRUVXMLNode* element);
  // compute probability with a "last-date" on the element: the curve of the
  // top-event probability from first-date to last-date, read in the order
  // last-date, first-date, step, add-singular-points, smooth-curve,
  // smoothing-ratio, output, then the unavailability, average and
  // safety-integrity flags.
  void _DownloadCommandComputeProbabilityCurve(int& error, DRUVXMLNode* element,
                                               VORNHandle* handle);
  // compute failure-intensity: the curve of the top event's probability and
  // failure intensity from date 0 to last-date (not below 0), read in the
  // order top-event, handle, last-date, step, add-singular-points,
  // smooth-curve, smoothing-ratio, output, then the five table flags.
  void _DownloadCommandComputeFailureIntensity(int& error, DRUVXMLNode* element);
  struct CurveOptions {
    double step = 0;
    bool singular = false;
    bool smooth = false;
    double ratio = 0;
  };
  void _DownloadCurveOptions(int& error, DRUVXMLNode* element, CurveOptions& curve);
  // The message of a curve computation that stopped at the limit of points.
  void _RaiseCurveTooLarge(DRUVXMLNode* element);
  // print minimal-cutsets, orders, numbers-of-occurrences, walk-statistics,
  // system-statistics, occurrences-of-variables, values-of-variables.
  void _DownloadCommandPrintMinimalCutsets(int& error, DRUVXMLNode* element);
  void _DownloadCommandPrintOrders(int& error, DRUVXMLNode* element);
  void _DownloadCommandPrintNumbersOfOccurrences(int& error, DRUVXMLNode* element);
  void _DownloadCommandPrintWalkStatistics(int& error, DRUVXMLNode* element);
  void _DownloadCommandPrintSystemStatistics(int& error, DRUVXMLNode* element);
  void _DownloadCommandPrintDataOfVariables(int& error, DRUVXMLNode* element, bool values);
  void _DownloadCommandPrintOccurrencesOfVariables(int& error, DRUVXMLNode* element);
  void _DownloadCommandPrintValuesOfVariables(int& error, DRUVXMLNode* element);
  // print system: the handle's system in the "format" option's form
  // ("open-psa" document, "excel" listing, "varlo" equations), read in the
  // order top-event, handle, format, output.
  void _DownloadCommandPrintSystem(int& error, DRUVXMLNode* element);
  // The handle of that kind named by the element's options, then (when
  // missionTime is given) the option "mission-time", then the output
  // stream. False, with the stream null, after the first that fails.
  bool _OpenHandleOutput(int& error, DRUVXMLNode* element, VORNHandle::Type kind,
                         double* missionTime, VORNHandle*& handle, DRUVStream*& stream);
  // Sets the random deviates of the handle's parameters, then of its basic
  // events, to their central values.
  void _ResetRandomDeviatesOfHandle(VORNHandle* handle);
  // Reads the Boolean options into the printer's flags, in order; stops at
  // the first that fails.
  void _DownloadPrintFlags(int& error, DRUVXMLNode* element, const char* const* names,
                           const int* flags, int count);

  // print modules: the modules report of the top event's cone.
  void _DownloadCommandPrintModules(int& error, DRUVXMLNode* element);
  // print cutset-justification: the justification tree of the top event
  // when the basic events named by the element's children are true and all
  // others false.
  void _DownloadCommandPrintCutsetJustification(int& error, DRUVXMLNode* element);

  // ---- Warnings on the values the commands use ----------------------------------
  // One warning naming, one a line, the undefined names not yet named in
  // this evaluation: the first MAXIMUM_LISTED_NAMES of them, then how many
  // more there are. completed: the completion gave them their defaults
  // (false, probability 0, value 0); otherwise they were read as they
  // stand (an event without distribution as probability 1, a parameter as
  // 0).
  static constexpr int MAXIMUM_LISTED_NAMES = 30;
  void _WarnUndefinedNames(const std::vector<VORNModel::UndefinedName>& names, bool completed);
  // When the stochastic model noted a truncating integer division or a
  // Boolean used as a number since its notes were last cleared: evaluates
  // each definition of the parameters, then each distribution of the
  // events (when given), at t with the stored values, to name those that
  // do either themselves (once per name and kind in this evaluation). The
  // notes are cleared afterwards.
  void _WarnArithmetic(double t, const std::vector<VORNStochasticVariable*>& parameters,
                       const std::vector<VORNEvent*>* events);
  // The same over every parameter and every event without formula of the
  // model (the events only when withEvents).
  void _WarnArithmeticOfModel(double t, bool withEvents);
  // A probability outside [0, 1] (or not a number), once per event in this
  // evaluation.
  void _WarnProbabilityOutOfRange(VORNEvent* event, double t, double p);
  // Before a computation of the handle at t: the parameters and the
  // distributions of its basic events are evaluated once as they stand, so
  // that an out-of-range probability and a doubtful operation are named
  // before the computation clamps them or reads them as 0.
  void _CheckValuesOfHandle(VORNHandle* handle, double t);
  // Before a curve of the handle: the cutsets were built at a date where
  // every basic event had probability 0, under a minimum probability, so
  // the cutoff removed them all.
  void _WarnCurveOfZeroDate(VORNHandle* handle, DRUVXMLNode* element);
  // After build minimal-cutsets: remembers whether the handle was built at a
  // date where every probability was 0 under a minimum probability (for
  // _WarnCurveOfZeroDate), and warns when the cutoff left the top event no
  // cutset.
  void _WarnTruncatedBuild(VORNEvent* top, const char* mcsHandle, double missionTime,
                           VORNCutoff* cutoff, DRUVXMLNode* element);

  // ---- Option readers ------------------------------------------------------
  // The "value" of the first child <option> whose "name" is the name (null
  // when that child has no value; later children are not looked at).
  // Returns whether a value was found.
  bool _DownloadOptionInChildren(int& error, DRUVXMLNode* element, const char* name,
                                 const char*& value);
  // The option's text on the element (attribute, then option child), or null.
  const char* _FindOptionText(int& error, DRUVXMLNode* element, const char* name);
  // Each reads the option from the element (attribute, then option child)
  // or else takes the option center's value, and returns whether the value
  // came from the element. A text from the element that does not convert
  // sets the error ("A real was expected: %s", "An integer was expected: %s",
  // "On/off value was expected: %s") and leaves value unchanged. They test
  // no range (the set command reads its "value" with them): an option
  // whose row has a range is read with _DownloadOptionInRange.
  bool _DownloadStringOption(int& error, DRUVXMLNode* element, const char* name,
                             const char*& value);
  bool _DownloadRealOption(int& error, DRUVXMLNode* element, const char* name, double& value);
  bool _DownloadIntegerOption(int& error, DRUVXMLNode* element, const char* name, int& value);
  bool _DownloadBooleanOption(int& error, DRUVXMLNode* element, const char* name, bool& value);
  // The same for an option of the table (VORNOptionDefinition) of the
  // value's type, and then, when no error is set, a value (from the element
  // or from the option center) outside the option's range sets the error
  // with the option's own message: every command that reads an option this
  // way holds it to the one range of its row.
  bool _DownloadOptionInRange(int& error, DRUVXMLNode* element, const char* name, int& value);
  bool _DownloadOptionInRange(int& error, DRUVXMLNode* element, const char* name, double& value);
  bool _DownloadOptionInRange(int& error, DRUVXMLNode* element, const char* name,
                              const char*& value);
  // When error is not set: a value of the option outside its range sets it
  // and reports the option's message, tied to the element. given: the
  // value came from the element; number is the value of an integer or real
  // option, word that of a string option. Options without a range pass.
  void _CheckOptionRange(int& error, DRUVXMLNode* element, const char* name, bool given,
                         double number, const char* word);
  // "open-psa", "excel" or "varlo"; null after "Unknown format %s", and when
  // error is set already.
  void _DownloadOptionFormat(int& error, DRUVXMLNode* element, const char*& format);
  // The method named by "probability-method" becomes the handle's
  // (VORNHandle::UseProbabilityMethod); a word that names none is refused
  // with the option's message, the handle left as it was.
  void _DownloadOptionProbabilityMethod(int& error, DRUVXMLNode* element, VORNHandle* handle);
  // The handle a quantifying command reads, with the method of
  // "probability-method" made its: for "exact", the top event's system
  // handle named by "system-handle" ("No system handle %s: ..." without
  // one, "Unsuitable handle %s" for another kind); for the others, the
  // minimal-cutset handle named by "handle". Null after an error.
  void _DownloadQuantifiedHandle(int& error, DRUVXMLNode* element, VORNHandle*& handle);
  // For the exact method: its diagrams, built under "bdd-node-budget" (0:
  // from the machine's memory) unless built already; a diagram that passes
  // the budget, or a module without system, is an error naming the module.
  // Nothing for the other methods.
  void _PrepareProbabilityMethod(int& error, DRUVXMLNode* element, VORNHandle* handle);
  // A new cutoff owned by the caller, also after a reading error.
  void _DownloadOptionCutoff(int& error, DRUVXMLNode* element, VORNCutoff*& cutoff);
  // The event named by "top-event"; without a name, the one event that no
  // gate refers to. Null after an error, and at once when error is set.
  void _DownloadOptionTopEvent(int& error, DRUVXMLNode* element, VORNEvent*& event);
  // The handle named by "handle" on the top event (of the given kind).
  // Null after an error, and at once when error is set.
  void _DownloadOptionSourceHandle(int& error, DRUVXMLNode* element, VORNHandle*& handle);
  void _DownloadOptionSourceHandle(int& error, DRUVXMLNode* element, VORNHandle::Type kind,
                                   VORNHandle*& handle);
  // The handle that the option names on the top event, null when the top
  // event has none of that name; name is the option's value. False when
  // no top event was found (the error is then set), or at once when error
  // is set: nothing was looked for.
  bool _FindNamedHandle(int& error, DRUVXMLNode* element, const char* option,
                        VORNHandle*& handle, const char*& name);
  // Null, with "Unsuitable handle", when the handle is not of the kind.
  void _RequireHandleKind(int& error, DRUVXMLNode* element, VORNHandle::Type kind,
                          VORNHandle*& handle);
  // A new stream on the file named by "output", appending when "mode" is
  // "append" and truncating otherwise; null after "Unable to open file".
  void _OpenOutputStream(int& error, DRUVXMLNode* element, DRUVStream*& stream);
  // Flushes, deletes the stream (null afterwards) and closes its file,
  // except the standard output and error.
  void _CloseOutputStream(int& error, DRUVStream*& stream);

  VORNModel* model_ = nullptr;                  // owned
  VORNPrinter* printer_ = nullptr;              // owned
  VORNParser* parser_ = nullptr;                // owned
  VORNChecker* checker_ = nullptr;              // owned
  VORNRewriter* rewriter_ = nullptr;            // owned
  VORNAnalyzer* analyzer_ = nullptr;            // owned
  VORNSystemBuilder* systemBuilder_ = nullptr;  // owned
  VORNMCSManager* mcsManager_ = nullptr;        // owned
  VORNWalker* walker_ = nullptr;                // owned
  // owned: the minimal cutsets of build minimal-cutsets, with what their
  // searches saw (for _WarnTruncatedBuild)
  VORNCutsetPipeline* pipeline_ = nullptr;
  DRUVRandomizer* randomizer_ = nullptr;        // owned
  VORNOptionCenter* optionCenter_ = nullptr;    // owned
  // The files of the scripts being evaluated, from the outermost to the
  // innermost, as (device, file number): a file is the same whatever path
  // names it.
  std::vector<std::pair<unsigned long long, unsigned long long>> openScripts_;
  // The folders of the scripts being evaluated, innermost last ("" for the
  // working directory): input files are looked for beside their script.
  std::vector<std::string> scriptFolders_;
  // The names that the option readers asked of each element, while the
  // command of the element runs (_WarnAboutUnreadOptions); attributeOnly
  // for a name read as an attribute and never as an option child.
  struct OptionRead {
    const DRUVXMLNode* element;
    const char* name;
    bool attributeOnly;
  };
  std::vector<OptionRead> optionsRead_;
  // The keys of the warnings already written (IsFirstWarning).
  std::unordered_set<std::string> warned_;
  // The minimal-cutset handles (top event name, a line feed, handle name)
  // last built at a date where every basic event had probability 0, under a
  // minimum probability: that date and that minimum.
  std::map<std::string, std::pair<double, double>> zeroDateBuilds_;

};
