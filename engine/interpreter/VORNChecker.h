#pragma once
// Checks of a loaded model, run by the check command, and of the flat form
// of a top event's cone, run before systems are built. Counted as
// "VORNChecker".
//
// Every check walks the whole model (or cone) and reports each offender, by
// name and without an element, through the interpreter that owns the
// checker; it sets the flag (int& error, never cleared) when it finds one.
// No check stops at the first offender, and none changes the model.
//
// Events and parameters are visited in the model's order (by name):
//
//   gates         a gate-type event without formula:
//                   "Undefined gate NAME"
//   basic events  an event of unknown kind or a basic event without
//                 probability distribution:
//                   "Undefined basic event NAME"
//   house events  a house event without constant:
//                   "Undefined house event NAME"
//   parameters    a parameter without definition:
//                   "Event with no specified type NAME"
//   events        the first three in one pass, except that an event of
//                 unknown kind (referenced, never declared) is always
//                   "Undefined event NAME"
//   model         gates, basic events, house events, parameters, in turn
//   top event     exactly one event must be referenced by no formula:
//                   "No top event" when none is; when several are,
//                   "Multiple top events:" followed on the error stream by
//                   their names, one per line
//
// Each message above ends with a line feed, except "Multiple top events:".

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
  void CheckHouseEventDefinitions(int& error, VORNModel* model);
  void CheckParameterDefinitions(int& error, VORNModel* model);
  void CheckEventDefinitions(int& error, VORNModel* model);
  void CheckModel(int& error, VORNModel* model);
  void CheckTopEventUniqueness(int& error, VORNModel* model);

  // Every gate-type event of the top event's cone (the top included) must
  // have a formula the system builder takes: a literal (a reference, or the
  // negation of one), or an "and", "or" or "atleast" over literals. Each
  // other formula is reported, in post-order of the cone, as
  //   "The current version handles flat formulas only (NAME)"
  // A gate-type event without formula is not reported here. Uses the visit
  // marks of the events and clears them.
  void CheckNormalForm(int& error, VORNModel* model, VORNEvent* top);

  // Whether the system builder takes the formula (see CheckNormalForm).
  static bool IsBuildable(VORNGate* formula);

 private:
  void _Report(int& error, const char* format, const char* name);

  VORNInterpreter* interpreter_ = nullptr;  // not owned
};
