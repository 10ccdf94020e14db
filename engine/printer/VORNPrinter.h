#pragma once
// Writes the results of the engine to output streams: result tables and
// XML exports, through the XML writer it derives from.
//
// The printer belongs to an interpreter. For "print options" it reads the
// settings (VORNSettings, the interpreter's option center), which are
// created after the printer: the interpreter hands them over with
// UpdateOptionCenter once it is complete. The printer asks nothing else of
// the interpreter. Counted as "VORNPrinter".
//
// Tables are plain text, one record per line, fields separated by one tab
// (no trailing tab); reals are written with six significant digits,
// integers in decimal; each line is flushed as soon as it is complete.
// Names pass through the stream's text output as they stand in the model.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/quantification/VORNCurveMeasures.h"
#include "support/xml/DRUVXMLPrinter.h"

class DRUVConstant;
class DRUVContainer;
class DRUVCurve;
class DRUVMeasure;
class DRUVStream;
class DRUVXMLDocument;
class DRUVXMLNode;
class VORNCCFGroup;
class VORNEquation;
class VORNEvent;
class VORNFailureIntensityCurve;
class VORNHandle;
class VORNImportanceAnalysis;
class VORNProbabilityAnalysis;
class VORNUncertaintyAnalysis;
class VORNMCSSet;
class VORNSystem;
class VORNVariable;
class VORNWalkObserver;
class VORNGate;
class VORNInterpreter;
class VORNModel;
class VORNSettings;
class VORNStochasticExpression;
class VORNStochasticVariable;

class VORNPrinter : public DRUVXMLPrinter {
 public:
  explicit VORNPrinter(VORNInterpreter* interpreter);
  ~VORNPrinter() override;

  VORNInterpreter* GetInterpreter() const { return interpreter_; }
  VORNSettings* GetSettings() const { return settings_; }
  // The settings to read from now on (not owned).
  void UpdateOptionCenter(VORNSettings* settings) { settings_ = settings; }

  // ---- Print flags ---------------------------------------------------------------
  // Each flag is named after the option that sets it. Commands set the flags
  // they use right before printing; a flag keeps its last value otherwise
  // (all off, and both counts 0, at construction).
  enum Flag : int {
    MINIMAL_CUTSET_RANK,
    MINIMAL_CUTSET_ORDER,
    MINIMAL_CUTSET_PROBABILITY,
    MINIMAL_CUTSET_CONTRIBUTION,
    NUMBER_OF_OCCURRENCES,
    PROBABILITY,
    CONDITIONAL_PROBABILITY_1,
    CONDITIONAL_PROBABILITY_0,
    MARGINAL_IMPORTANCE_FACTOR,
    CRITICAL_IMPORTANCE_FACTOR,
    DIAGNOSIS_IMPORTANCE_FACTOR,
    RISK_ACHIEVEMENT_WORTH,
    RISK_REDUCTION_WORTH,
    FUSSELL_VESELY_FACTOR,
    MEAN,
    STANDARD_DEVIATION,
    CONFIDENCE_RANGE,
    ERROR_FACTOR,
    PARAMETER_SENSITIVITY,
    BASIC_EVENT_SENSITIVITY,
    UNAVAILABILITY,
    AVERAGE_UNAVAILABILITY,
    CONDITIONAL_FAILURE_INTENSITY,
    AVERAGE_CONDITIONAL_FAILURE_INTENSITY,
    UNRELIABILITY,
    PROBABILITY_OF_FAILURE_PER_HOUR,
    SAFETY_INTEGRITY_LEVEL,
    NUMBER_OF_FLAGS,
  };
  bool GetFlag(Flag flag) const { return flags_[flag]; }
  void SetFlag(Flag flag, bool value) { flags_[flag] = value; }
  int GetNumberOfQuantiles() const { return numberOfQuantiles_; }
  void SetNumberOfQuantiles(int n) { numberOfQuantiles_ = n; }
  int GetNumberOfBins() const { return numberOfBins_; }
  void SetNumberOfBins(int n) { numberOfBins_ = n; }

  // ---- Options -----------------------------------------------------------------
  // One option as a set command holding one option element:
  //   <set >
  //     <option name="NAME" value="VALUE" />
  //   </set>
  // Booleans are written "on" or "off", numbers in the writer's forms,
  // strings as they are; a string option without value (nil) is written
  // without the value attribute, which reads back as nil.
  void PrintOption(const char* name, DRUVConstant* value, DRUVStream* stream);
  // Every option of the option center, in its order, in one set command.
  void PrintOptions(DRUVStream* stream);

  // ---- Tables of the model -----------------------------------------------------
  // "Pr", the name, t and the probability last computed for the event:
  //   Pr<TAB>NAME<TAB>T<TAB>P
  void PrintProbabilityOfBasicEvent(VORNEvent* event, double t, DRUVStream* stream);
  // One line per event of the container, in its order.
  void PrintProbabilitiesOfBasicEvents(DRUVContainer* events, double t, DRUVStream* stream);
  // One line per event of the model without formula (basic events and
  // undefined house events), in the model's order.
  void PrintProbabilitiesOfBasicEvents(VORNModel* model, double t, DRUVStream* stream);

  // "value", the name, t and the value last computed for the parameter, in
  // the form of its type (a Boolean as 0 or 1):
  //   value<TAB>NAME<TAB>T<TAB>V
  void PrintValuesOfParameter(VORNStochasticVariable* parameter, double t, DRUVStream* stream);
  // One line per parameter of the container, in its order.
  void PrintValuesOfParameters(DRUVContainer* parameters, double t, DRUVStream* stream);
  // One line per parameter of the model, in the model's order.
  void PrintValuesOfParameters(VORNModel* model, double t, DRUVStream* stream);

  // One line per event of the container, in its order: the name and the
  // count the parent analyser left on it.
  //   NAME<TAB>COUNT
  void PrintNumbersOfParents(DRUVContainer* events, DRUVStream* stream);

  // ---- Tables of the minimal cutsets ------------------------------------------------
  // The header and the analysis' top event's name, mission time and
  // probability:
  //   top-event<TAB>mission-time<TAB>probability
  //   TOP<TAB>T<TAB>P
  void PrintTopEventProbability(const VORNProbabilityAnalysis* analysis, DRUVStream* stream);
  // The two lines above from the importance analysis, a header
  // "basic-event" followed by the enabled columns (occurrences, Pr, Pr|1,
  // Pr|0, MIF, CIF, DIF, RAW, RRW, FV), and one row per basic event of the
  // analysis, in its order, with its figures in the enabled columns.
  void PrintImportanceFactorsOfBasicEvents(const VORNImportanceAnalysis* analysis,
                                           DRUVStream* stream);
  // One line per minimal cutset, by decreasing probability (equal ones in
  // the order of the tree walk, then-son first): the enabled fields among
  // rank, order, probability and contribution (probability over the sum of
  // all cutset probabilities, 0 when that sum is 0), then the cutset's
  // events sorted by name; no header. Nothing when the set has no cutset or
  // only the empty one. The tree itself is not changed.
  // The lines are written whole and flushed at the end, so that the time
  // goes to the output even for millions of cutsets.
  void PrintMinimalCutsets(VORNMCSSet* set, DRUVStream* stream);
  //   order<TAB>#MCS, one line per order 0..highest (count > 0), total<TAB>N
  void PrintOrdersOfMinimalCutsets(VORNMCSSet* set, DRUVStream* stream);
  //   event<TAB>#occurrences, one line per manager entry that has an event
  //   (entries 1..highest), total<TAB>SUM
  void PrintNumberOfOccurrencesOfVariablesInMinimalCutsets(VORNMCSSet* set, DRUVStream* stream);
  // The sections Model, Cutoff, Choices, Branches, Assignments (with one
  // line per variable of the observer's system) and Running Times.
  void PrintWalkObserver(VORNWalkObserver* observer, DRUVStream* stream);

  // ---- Sensitivity tables ------------------------------------------------------------
  // The statistics of the measures that an uncertainty analysis filled. A
  // table starts with a header made of a word and the enabled moment
  // columns; the confidence range takes two columns (low, high), so its
  // header is followed by an empty column name:
  //   WORD[<TAB>mean][<TAB>standard-deviation][<TAB>confidence-range<TAB>][<TAB>error-factor]
  // then one moments row per measure. The error factor is exp(1.96 sigma)
  // of the samples, the confidence range the mean plus or minus 1.96 sigma
  // over the square root of the number of samples.
  //
  // "top-event" table of the top event's measure, then its quantiles and
  // its bins (each only when the measure has them); the header alone
  // before any sampling.
  void PrintSensitivityOfTopEvent(const VORNUncertaintyAnalysis* analysis, DRUVStream* stream);
  // "parameter" table, one row per parameter measure of the analysis, in
  // its order.
  void PrintSensitivitiesOfParameters(const VORNUncertaintyAnalysis* analysis,
                                      DRUVStream* stream);
  // "basic-event" table, one row per basic-event measure of the analysis,
  // in its order.
  void PrintSensitivitiesOfBasicEvents(const VORNUncertaintyAnalysis* analysis,
                                       DRUVStream* stream);
  //   NAME[<TAB>MEAN][<TAB>SIGMA][<TAB>LOW<TAB>HIGH][<TAB>EF]
  void PrintMoments(DRUVMeasure* measure, DRUVStream* stream);
  // Nothing without a quantilizer. Otherwise "quantile<TAB>value" and, when
  // the measure holds values, one line "I<TAB>Q" for I from 1 to the
  // printer's number of quantiles: the value below which a fraction I/N of
  // the samples lies (the last line gives the largest sample). Flushed.
  void PrintQuantiles(DRUVMeasure* measure, DRUVStream* stream);
  // Nothing without a bin table. Otherwise the table is shrunk to the
  // printer's number of bins of equal weight, then "bin<TAB>value" and,
  // when the measure holds values, one line "I<TAB>V" per bin in increasing
  // order, V the mean of the samples in bin I. Flushed.
  void PrintBins(DRUVMeasure* measure, DRUVStream* stream);

  // ---- Curve and safety-integrity tables ------------------------------------------------
  // The measures of the curves are computed by VORNCurveMeasures, which
  // states them; these tables write them. Each table costs time in
  // proportion to its number of points: a table over time takes one walk
  // over the points in date order; a safety-integrity table takes one walk
  // per band and one for its average.
  //
  // Unavailability, written only for a curve of at least two points:
  //   date[<TAB>Pr/PFD][<TAB>PFDavg]
  // then one row per point:
  //   DATE[<TAB>Q][<TAB>AVERAGE]
  // the columns as the flags UNAVAILABILITY and AVERAGE_UNAVAILABILITY
  // enable them (VORNCurveMeasures::UnavailabilityRow).
  void PrintUnavailability(DRUVCurve* curve, DRUVStream* stream);
  // Failure intensity, written only for a curve of at least two points:
  //   date[<TAB>CFI][<TAB>CFIavg][<TAB>F][<TAB>PFH]
  // then one row per point:
  //   DATE[<TAB>C][<TAB>AVERAGE][<TAB>UNRELIABILITY][<TAB>UFI]
  // the columns as the flags CONDITIONAL_FAILURE_INTENSITY,
  // AVERAGE_CONDITIONAL_FAILURE_INTENSITY, UNRELIABILITY and
  // PROBABILITY_OF_FAILURE_PER_HOUR enable them
  // (VORNCurveMeasures::FailureIntensityRow).
  void PrintFailureIntensity(VORNFailureIntensityCurve* curve, DRUVStream* stream);
  // Safety integrity levels: the time a quantity of the curve spends in
  // each of five bands (VORNCurveMeasures::SafetyIntegrityLevels), written
  // whatever the number of points:
  //   SIL<TAB>lower-bound<TAB>upper-bound<TAB>sojourn-time<TAB>ratio
  //   I<TAB>LOW<TAB>HIGH<TAB>SOJOURN<TAB>RATIO       for I = 0 to 4
  //   average<TAB>AVERAGE
  //
  // Low demand: the quantity is Q, U = 0.1, bands [0.01, 1], [0.001, 0.01],
  // [0.0001, 0.001], [1e-05, 0.0001], [1e-06, 1e-05].
  void PrintSafetyIntegrityLevelLowDemandMode(DRUVCurve* curve, DRUVStream* stream);
  // High demand: the quantity is the UFI, U = 1e-05, bands [1e-06, 1],
  // [1e-07, 1e-06], [1e-08, 1e-07], [1e-09, 1e-08], [1e-10, 1e-09].
  void PrintSafetyIntegrityLevelHighDemandMode(VORNFailureIntensityCurve* curve,
                                               DRUVStream* stream);

  // ---- Systems ----------------------------------------------------------------------
  //   #gates<TAB>EQUATIONS
  //   #basic-events<TAB>VARIABLES - EQUATIONS
  void PrintSystemStatistics(VORNSystem* system, DRUVStream* stream);
  // A row operation writes one line for one variable.
  using VariableRow = void (VORNPrinter::*)(VORNVariable* variable, DRUVStream* stream);
  // The header (when not null), one row per variable in index order, the
  // footer (when not null), then a flush.
  void PrintDataOfVariables(VORNSystem* system, DRUVStream* stream, VariableRow row,
                            const char* header, const char* footer);
  //   NAME<TAB>0|1 (the variable's value in the cutset valuation)
  void PrintValueOfVariable(VORNVariable* variable, DRUVStream* stream);
  //   NAME<TAB>COUNT, then <TAB>FANOUT per positive occurrence and
  //   <TAB>-FANOUT per negative one
  void PrintOccurrencesOfVariable(VORNVariable* variable, DRUVStream* stream);

  // ---- Model export ---------------------------------------------------------------
  // A new document (owned by the caller) that the model reader reads back
  // into the same model. Its document type and root element are the model's
  // format; the root holds, in this order, the gate, basic-event and
  // house-event definitions (each in the model's event order), the
  // parameter definitions (in the model's parameter order) and the common
  // cause failure groups (in the model's group order).
  //
  // The reader refuses definitions without content, and a reference in a
  // formula (or a group's member list) already declares what it names, so
  // definitions that would say nothing more are left out: a gate without
  // formula or label, a basic event without distribution, a parameter
  // without definition or label, and every event of unknown kind. A group
  // that has been expanded is left out too: the gates and basic events it
  // became are written instead.
  //
  // Reals are written with as many digits as reading them back exactly
  // takes (six when that is enough), and labels without trailing blanks:
  // the writer ends every text with a line feed, which the reader keeps as
  // one blank. No writer fails; the flag is passed along untouched.
  void UploadModel(int& error, VORNModel* model, DRUVXMLDocument*& document);
  // Each appends its definitions to the parent element.
  void UploadGateDefinitions(int& error, VORNModel* model, DRUVXMLNode* parent);
  void UploadBasicEventDefinitions(int& error, VORNModel* model, DRUVXMLNode* parent);
  void UploadHouseEventDefinitions(int& error, VORNModel* model, DRUVXMLNode* parent);
  void UploadParameterDefinitions(int& error, VORNModel* model, DRUVXMLNode* parent);
  void UploadCCFGroups(int& error, VORNModel* model, DRUVXMLNode* parent);
  // Each makes one new element (owned by the caller), or null where the
  // model document leaves the object out (see UploadModel).
  //   define-basic-event name [riskspectrum:model]: [label] distribution
  //   define-gate name: [label] [formula]
  //   define-house-event name: [label] [constant]
  void UploadEventDefinition(int& error, VORNEvent* event, DRUVXMLNode*& node);
  //   constant value | basic-event, house-event, gate, event name (by the
  //   kind of the event) | and, or, nand, nor, not | atleast min |
  //   atmost max | cardinality min max; connectives hold their children.
  void UploadGate(int& error, VORNGate* gate, DRUVXMLNode*& node);
  //   parameter name | bool, int, float value | the type's name holding
  //   its arguments.
  void UploadProbabilityDistribution(int& error, VORNStochasticExpression* expression,
                                     DRUVXMLNode*& node);
  //   define-parameter name [riskspectrum:type] [unit]: [label] [definition]
  void UploadParameterDefinition(int& error, VORNStochasticVariable* parameter,
                                 DRUVXMLNode*& node);
  //   define-CCF-group name model: [label], members (basic-event name...),
  //   then for MGL, alpha-factor and phi-factor a "factors" element with a
  //   "factor level=L" per level 0..N that holds one, for beta-factor a
  //   single "factor" holding the factor of level N; last, when the group
  //   has one, "distribution" holding the group's distribution. Null for an
  //   expanded group.
  void UploadCCFGroup(int& error, VORNCCFGroup* group, DRUVXMLNode*& node);

  // ---- System export ----------------------------------------------------------------
  // Each variable is written by its name, or by its number when it has none;
  // a literal is its variable's name, negated by "-" in the text formats and
  // by a "not" element in the document.
  //
  // A new document (owned by the caller) that the model reader reads as a
  // fault tree of threshold gates. Document type and root "open-psa", the
  // root carrying the counts of equations, input variables and modules:
  //   <open-psa gates="G" basic-events="B" modules="M">
  // then, per equation with a left member, in index order:
  //   <define-gate name="FANOUT"><atleast min="K"> fanins </atleast></define-gate>
  // each fanin a "basic-event" (input variable) or a "gate" element with its
  // name, inside a "not" when negative. Module variables are inputs, hence
  // basic events: their own systems are separate documents.
  void UploadSystem(int& error, VORNSystem* system, DRUVXMLDocument*& document);
  // The tab-separated listing: four lines
  //   system<TAB>TOP, gates<TAB>G, basic-events<TAB>B, modules<TAB>M
  // then one line per equation, in index order, and a flush. The text
  // formats write every equation, one without left member with an empty
  // name.
  void PrintSystemAtExcelFormat(VORNSystem* system, DRUVStream* stream);
  //   FANOUT<TAB>K<TAB>N<TAB>LITERAL... (N literals), flushed
  void PrintEquationAtExcelFormat(VORNEquation* equation, DRUVStream* stream);
  // The threshold equations in index order, a flush, then for each module
  // variable of the dictionary (in name order) whose event holds a system
  // handle named like this system, the line "/* Module NAME */" followed by
  // that system in the same form, its own modules included. A module system
  // already being written further up is not entered again.
  void PrintSystemAtVarloFormat(VORNSystem* system, DRUVStream* stream);
  //   FANOUT := @(K,[LITERAL,LITERAL,...]);
  // not flushed: the system writer flushes once its equations are out.
  void PrintEquationAtVarloFormat(VORNEquation* equation, DRUVStream* stream);

 private:
  void _PrintOptionElement(const char* name, DRUVConstant* value, DRUVStream* stream);
  // The header of a sensitivity table, led by the word.
  void _PrintSensitivityHeader(const char* word, DRUVStream* stream);
  //   top-event<TAB>mission-time<TAB>probability, then TOP<TAB>T<TAB>P
  void _PrintTopEventProbability(VORNEvent* top, double t, double probability,
                                 DRUVStream* stream);
  // A safety-integrity table.
  void _PrintSafetyIntegrityLevels(const VORNCurveMeasures::SafetyIntegrityLevels& levels,
                                   DRUVStream* stream);

  // The listing of PrintMinimalCutsets with the events' ranks held as T.
  template <typename T>
  void _PrintMinimalCutsets(VORNMCSSet* set, const std::vector<std::uint32_t>& rankOfEntry,
                            const std::vector<std::string>& names, DRUVStream* stream);
  // Writes the name of a system variable, or its number when it has none.
  void _PutVariableName(VORNVariable* variable, DRUVStream* stream);

  VORNInterpreter* interpreter_ = nullptr;  // not owned
  VORNSettings* settings_ = nullptr;        // not owned; set by UpdateOptionCenter
  bool flags_[NUMBER_OF_FLAGS] = {};        // print flags, by Flag
  int numberOfQuantiles_ = 0;               // "number-of-quantiles"
  int numberOfBins_ = 0;                    // "number-of-bins"
};
