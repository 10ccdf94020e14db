#pragma once
// Checks of a loaded model, run by the check command, before the rewriting
// commands change the model and before the model is evaluated, and of the
// flat form of a top event's cone, run before systems are built. Counted as
// "VORNChecker".
//
// Every check walks the whole model (or cone) and reports each offender, by
// name and without an element, through the interpreter that owns the
// checker; it sets the flag (int& error, never cleared) when it finds one.
// No check stops at the first offender. Only the probability check changes
// the model, and only its computed values (see there).
//
// Events and parameters are visited in the model's order (by name):
//
//   gates         a gate-type event without formula:
//                   "Undefined gate NAME"
//   basic events  an event of unknown kind or a basic event without
//                 probability distribution:
//                   "Undefined basic event NAME"
//                 except a member of a CCF group that has a distribution,
//                 which the group defines (before its expansion as after);
//                 then, as in the model check, the probabilities at the
//                 option center's "mission-time" (CheckBasicEvents)
//   house events  a house event without constant:
//                   "Undefined house event NAME"
//   parameters    a parameter without definition:
//                   "Event with no specified type NAME"
//   events        the first three in one pass, except that an event of
//                 unknown kind (referenced, never declared) is always
//                   "Undefined event NAME"
//   definitions   gates, basic events, house events, parameters, in turn
//   structure     cycles of gates, cycles of parameters, constant gates, in
//                 turn (see below)
//   model         definitions, structure, then the probabilities of the
//                 basic events at the option center's "mission-time"
//   top event     exactly one event must be referenced by no formula:
//                   "No top event" when none is; when several are,
//                   "Multiple top events:" followed on the error stream by
//                   their names, one per line
//
// Each message ends with a line feed, except "Multiple top events:".

#include <string>
#include <vector>

class VORNBaseVariable;
class VORNEvent;
class VORNGate;
class VORNInterpreter;
class VORNModel;

class VORNChecker {
 public:
  explicit VORNChecker(VORNInterpreter* interpreter);
  ~VORNChecker();
  VORNChecker(const VORNChecker&) = delete;
  VORNChecker& operator=(const VORNChecker&) = delete;

  VORNInterpreter* GetInterpreter() const { return interpreter_; }

  void CheckGateDefinitions(int& error, VORNModel* model);
  void CheckBasicEventDefinitions(int& error, VORNModel* model);
  // CheckBasicEventDefinitions, then CheckProbabilities at the option
  // center's "mission-time": what the check command's "basic-events" runs.
  void CheckBasicEvents(int& error, VORNModel* model);
  void CheckHouseEventDefinitions(int& error, VORNModel* model);
  void CheckParameterDefinitions(int& error, VORNModel* model);
  void CheckEventDefinitions(int& error, VORNModel* model);
  // The four checks above CheckEventDefinitions, in turn. Run by the build
  // commands after the rewriting, which clamp probabilities rather than
  // refuse them.
  void CheckDefinitions(int& error, VORNModel* model);
  void CheckModel(int& error, VORNModel* model);
  void CheckTopEventUniqueness(int& error, VORNModel* model);

  // ---- Structure: what the rewriting and the evaluation rely on ----------------
  // A formula must not reach, through the events it refers to (under any
  // connective, "not" included), the event it defines; a parameter's
  // definition must not reach that parameter through the parameters it
  // refers to (this covers every parameter a distribution reaches). Each
  // cycle is reported with its elements in order, from the first one met
  // (walking from the events or parameters in the model's order, each
  // formula's references left to right) back to it:
  //   "Cycle of gates: G1 -> G2 -> G1"      ("G -> G" for a self-reference)
  //   "Cycle of parameters: P1 -> P2 -> P1"
  // A cycle that shares an element with one already reported is not
  // reported again, so every element is named in one message at most. The
  // cost is linear in the size of the model (and of the messages); the
  // marks of the variables are used and cleared.
  void CheckGateCycles(int& error, VORNModel* model);
  void CheckParameterCycles(int& error, VORNModel* model);
  // A connective, anywhere in a formula, whose value cannot depend on its
  // arguments, N being its number of arguments:
  //   "atleast K of N arguments in gate NAME can never be true"  (K > N)
  //   "atleast K of N arguments in gate NAME is always true"     (K <= 0)
  //   "atmost K of N arguments in gate NAME can never be true"   (K < 0)
  //   "and without arguments in gate NAME is always true"
  //   "or without arguments in gate NAME can never be true"
  //   "nand without arguments in gate NAME can never be true"
  //   "nor without arguments in gate NAME is always true"
  // NAME is the event whose formula holds the connective; formulas are
  // visited outside in, arguments left to right.
  void CheckConstantGates(int& error, VORNModel* model);
  // Cycles of gates, cycles of parameters, then constant gates.
  void CheckStructure(int& error, VORNModel* model);

  // Every event without formula that has a probability distribution must
  // have a probability in [0, 1] at the mission time t; otherwise
  //   "The probability of basic event NAME at mission time T is P, outside [0, 1]"
  //   "The probability of basic event NAME at mission time T is not a number"
  // (T and P written as "%g"; "not a number" also when the value is nil, as
  // an operation on bad operands leaves it). The probability is the one the
  // compute commands list: the parameters are computed first, each after
  // those it refers to, and all deviates are set to their central values.
  // Nothing is checked when the parameters form a cycle (CheckParameterCycles
  // reports it). The computed values of parameters and expressions stay, as
  // after "compute values-of-parameters"; the events' stored probabilities
  // are not touched.
  void CheckProbabilities(int& error, VORNModel* model, double t);

  // Every gate-type event of the top event's cone (the top included) must
  // have a formula the system builder takes: a literal (a reference, or the
  // negation of one), or an "and", "or" or "atleast" over literals. Each
  // other formula is reported, in post-order of the cone, as
  //   "The current version handles flat formulas only (NAME)"
  // under the header "ERROR [FILE, line N]:" of the gate's definition when
  // it was read from a file. A gate-type event without formula is not
  // reported here. Uses the visit marks of the events and clears them.
  void CheckNormalForm(int& error, VORNModel* model, VORNEvent* top);

  // Whether the system builder takes the formula (see CheckNormalForm).
  static bool IsBuildable(VORNGate* formula);

  // The message of a probability p of the basic event at date t that is
  // not a probability (number false when the value is no number at all),
  // ending with a line feed; empty when p is a number in [0, 1]. The model
  // check reports it as an error, the commands that use the value warn
  // with the same text.
  static std::string DescribeProbabilityOutOfRange(const char* event, double t, double p,
                                                   bool number);

 private:
  void _Report(int& error, const char* format, const char* name);
  void _Report(int& error, const char* message);
  // The cycle search shared by events and parameters (see the source). Each
  // cycle is reported as "Cycle of KIND: ..." when kind is not null; the
  // variables reached are appended to finished (when not null), each after
  // the variables its definition refers to. Returns whether a cycle exists.
  bool _SearchCycles(int& error, const std::vector<VORNBaseVariable*>& starts, int referenceType,
                     const char* kind, std::vector<VORNBaseVariable*>* finished);

  VORNInterpreter* interpreter_ = nullptr;  // not owned
};
