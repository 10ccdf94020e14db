// The flat-form check that guards the system builder, and the checks of
// cycles, constant connectives and probabilities that guard the rewriting
// and the evaluation. The definition and top-event checks are driven through
// scripts in the end-to-end tests.

#include <functional>
#include <string>

#include "engine/interpreter/VORNChecker.h"
#include "engine/interpreter/VORNOptionCenter.h"
#include "engine/interpreter/model_command_test_support.h"
#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticModel.h"
#include "engine/model/VORNStochasticVariable.h"

namespace {

// Exact text CheckNormalForm writes for the gate G when its definition has no file place: the
// header, the message with the gate's name in parentheses, and a blank line. Every rejected case
// of the table below names G.
const std::string kNotFlat = "ERROR :\nThe current version handles flat formulas only (G)\n\n";

// Fixture with builders for parameters, stochastic expressions and distributions on the fixture's
// model, plus a flag scan over parameters to go with the event scan AllFlagsClear.
class VORNCheckerTest : public ModelCommandTest {
 public:
  VORNChecker* Checker() { return interpreter->GetChecker(); }

  // ---- Parameters and distributions ------------------------------------------------
  VORNStochasticVariable* Parameter(const char* name) {
    // Returns the existing parameter of that name or adds one, so every P("a") in a case points at
    // the same variable; a cycle can only close when repeated names reach one object.
    VORNStochasticVariable* parameter = model->LookForParameter(name);
    return parameter != nullptr ? parameter : model->AddParameter(name);
  }
  VORNStochasticExpression* P(const char* name) {
    return model->NewStochasticExpression(Parameter(name));
  }
  VORNStochasticExpression* Real(double value) { return model->NewStochasticExpression(value); }
  VORNStochasticExpression* Apply(int type, VORNStochasticExpression* a) {
    return model->NewStochasticExpression(type, a);
  }
  VORNStochasticExpression* Apply(int type, VORNStochasticExpression* a,
                                  VORNStochasticExpression* b) {
    return model->NewStochasticExpression(type, a, b);
  }
  VORNStochasticExpression* MissionTime() {
    // The null pointer is cast so the call takes the container overload; the expression stands for
    // the mission time the check is given, 20 in the probability table and 4 in the whole-model
    // test.
    return model->NewStochasticExpression(VORNStochasticExpression::MISSION_TIME,
                                          static_cast<DRUVContainer*>(nullptr));
  }
  void DefineParameter(const char* name, VORNStochasticExpression* definition) {
    Parameter(name)->SetDefinition(definition);
  }
  void Distribute(const char* name, VORNStochasticExpression* distribution) {
    Event(name)->SetProbabilityDistribution(distribution);
  }

  // A fresh interpreter and model, for each case of a table.
  void Renew() {
    // Each table case is built on an empty model: the current interpreter and model are torn down
    // and new ones set up, so the events and parameters of one case are not seen by the next.
    TearDown();
    SetUp();
  }

  // Walks every variable of the stochastic model and fails on the first nonzero flag; the
  // parameter cycle and probability checks must leave each parameter unmarked when they return.
  bool AllParameterFlagsClear() const {
    for (DRUVAVLTreeNode* node = model->GetStochasticModel()->GetVariables()->GetFirstNode();
         node != nullptr; node = node->GetNextNode()) {
      if (static_cast<VORNStochasticVariable*>(node->GetItem())->GetFlag() != 0) return false;
    }
    return true;
  }
};

// The error text of a message reported without an element.
std::string Error(const std::string& message) { return "ERROR :\n" + message + "\n\n"; }

// One row of a table: a name for SCOPED_TRACE, a builder called inside the loop so each case gets
// new gates of the current model, and whether the check should accept it.
struct FormulaCase {
  const char* name;
  std::function<VORNGate*(VORNCheckerTest&)> formula;
  bool buildable;
};

// The flat form is a literal (a reference, possibly negated), or one and, or or atleast whose
// arguments are all literals; nand, nor, atmost, cardinality, constants, double negations and any
// connective under another are rejected.
TEST_F(VORNCheckerTest, OnlyLiteralsAndFlatAndOrAtLeastAreBuildable) {
  const FormulaCase cases[] = {
      {"reference", [](VORNCheckerTest& t) { return t.Ref("a"); }, true},
      {"negated reference", [](VORNCheckerTest& t) { return t.Not(t.Ref("a")); }, true},
      {"and of literals",
       [](VORNCheckerTest& t) { return t.And({t.Ref("a"), t.Not(t.Ref("b"))}); }, true},
      {"or of literals", [](VORNCheckerTest& t) { return t.Or({t.Ref("a"), t.Ref("b")}); }, true},
      {"atleast of literals",
       [](VORNCheckerTest& t) { return t.AtLeast(2, {t.Ref("a"), t.Ref("b"), t.Not(t.Ref("c"))}); },
       true},
      {"nested connective",
       [](VORNCheckerTest& t) { return t.And({t.Ref("a"), t.Or({t.Ref("b"), t.Ref("c")})}); },
       false},
      {"double negation", [](VORNCheckerTest& t) { return t.Not(t.Not(t.Ref("a"))); }, false},
      {"negated connective",
       [](VORNCheckerTest& t) { return t.Or({t.Ref("a"), t.Not(t.And({t.Ref("b")}))}); }, false},
      {"nand", [](VORNCheckerTest& t) { return t.Nand({t.Ref("a"), t.Ref("b")}); }, false},
      {"nor", [](VORNCheckerTest& t) { return t.Nor({t.Ref("a"), t.Ref("b")}); }, false},
      {"atmost", [](VORNCheckerTest& t) { return t.AtMost(1, {t.Ref("a"), t.Ref("b")}); }, false},
      {"cardinality",
       [](VORNCheckerTest& t) { return t.Cardinality(1, 1, {t.Ref("a"), t.Ref("b")}); }, false},
      {"constant", [](VORNCheckerTest& t) { return t.model->NewConstant(true); }, false},
  };
  // top is defined once and only refers to G, so redefining G each round changes the one gate the
  // check can reject.
  Define("top", Ref("G"));
  for (const FormulaCase& c : cases) {
    SCOPED_TRACE(c.name);
    Define("G", c.formula(*this));
    // Reset because a rejected case leaves error at 1 and the next accepted case expects 0.
    error = 0;
    Checker()->CheckNormalForm(error, model, model->LookForEvent("top"));
    EXPECT_EQ(error, c.buildable ? 0 : 1);
    // A rejected formula gives one message naming G, even when several of its subformulas break
    // the form, as in the negated connective.
    EXPECT_EQ(Errors(), c.buildable ? "" : kNotFlat);
  }
  EXPECT_TRUE(AllFlagsClear());
}

// Cone of top in post-order: G2, e, h, G4, G3, G1, top. Of these G2 (a constant), h (given a
// constant definition) and G1 (a nor) are not flat, hence the order G2, h, G1; outside is a nand
// but lies above top and is never visited.
TEST_F(VORNCheckerTest, ReportsEveryGateOfTheConeInPostOrderAndNothingElse) {
  Define("top", And({Ref("G2"), Ref("G1"), Ref("e")}));
  Define("G1", Nor({Ref("e"), Ref("G3")}));
  Define("G2", model->NewConstant(false));
  Define("G3", Or({Ref("e"), Ref("G4")}));
  Define("G4", Or({Ref("h")}));
  // A house event that was given its constant is a gate like any other.
  Event("h", VORNEvent::HOUSE_EVENT)->SetDefinition(model->NewConstant(true));
  Define("outside", Nand({Ref("top"), Ref("e")}));
  // A gate read from a file is shown where it was defined.
  Event("G1")->SetDefinitionPlace(model->KeepFileName("m.xml"), 12);
  Checker()->CheckNormalForm(error, model, model->LookForEvent("top"));
  EXPECT_EQ(error, 1);
  // Only G1 carries a definition place, so only its header shows the file name and line.
  EXPECT_EQ(Errors(),
            "ERROR :\nThe current version handles flat formulas only (G2)\n\n"
            "ERROR :\nThe current version handles flat formulas only (h)\n\n"
            "ERROR [m.xml, line 12]:\nThe current version handles flat formulas only (G1)\n\n");
  EXPECT_TRUE(AllFlagsClear());
}

// G is declared as a gate but given no formula; the check skips it without a message and leaves
// error at 0.
TEST_F(VORNCheckerTest, GatesWithoutFormulaAreLeftToTheDefinitionChecks) {
  Define("top", Or({Ref("G"), Ref("e")}));
  Event("G", VORNEvent::GATE);
  Checker()->CheckNormalForm(error, model, model->LookForEvent("top"));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Errors(), "");
}

// Chain g0 -> g1 -> ... -> g99999 -> e, each gate an or of the next gate and e, so the walk from
// g0 goes 100000 gates deep.
TEST_F(VORNCheckerTest, ChainOfAHundredThousandGates) {
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    std::string name = Numbered("g", i);
    std::string next = Numbered("g", i + 1);
    Define(name.c_str(), i + 1 < n ? Or({Ref(next.c_str()), Ref("e")}) : Ref("e"));
  }
  // Replacing g77777 with a nor keeps the chain connected through g77778 but makes exactly one
  // gate non-flat, and only that gate is reported.
  Define("g77777", Nor({Ref("g77778")}));
  Checker()->CheckNormalForm(error, model, model->LookForEvent("g0"));
  EXPECT_EQ(Errors(), "ERROR :\nThe current version handles flat formulas only (g77777)\n\n");
  EXPECT_TRUE(AllFlagsClear());
}

// ---- Cycles ------------------------------------------------------------------------------

struct ModelCase {
  // build defines everything on the fresh model of the case; errors is the full expected text, and
  // an empty text also means error must stay 0.
  const char* name;
  std::function<void(VORNCheckerTest&)> build;
  std::string errors;
};

// The search starts from the events in name order and writes each cycle from where the path
// re-enters it. In the deep case g sorts before top, so the text begins at g; with two separate
// cycles a is met before c. In the shared-gate case g3 is reached from top, g1 and g2 without a
// report: being reached twice is not being on the path twice.
TEST_F(VORNCheckerTest, CyclesOfGatesAreReportedInOrderThroughAnyConnective) {
  const ModelCase cases[] = {
      {"a gate among its own arguments",
       [](VORNCheckerTest& t) { t.Define("g", t.Or({t.Ref("g"), t.Ref("x")})); },
       Error("Cycle of gates: g -> g")},
      {"a gate defined as itself", [](VORNCheckerTest& t) { t.Define("g", t.Ref("g")); },
       Error("Cycle of gates: g -> g")},
      {"two gates through a negation",
       [](VORNCheckerTest& t) {
         t.Define("g1", t.Ref("g2"));
         t.Define("g2", t.Not(t.Ref("g1")));
       },
       Error("Cycle of gates: g1 -> g2 -> g1")},
      {"deep inside a formula, from the first event by name",
       [](VORNCheckerTest& t) {
         t.Define("top", t.And({t.Ref("a"), t.AtLeast(1, {t.Ref("b"), t.Not(t.Ref("g"))})}));
         t.Define("g", t.Nor({t.Ref("c"), t.Ref("top")}));
       },
       Error("Cycle of gates: g -> top -> g")},
      {"two separate cycles",
       [](VORNCheckerTest& t) {
         t.Define("top", t.Or({t.Ref("a"), t.Ref("c")}));
         t.Define("a", t.Ref("b"));
         t.Define("b", t.Ref("a"));
         t.Define("c", t.And({t.Ref("x"), t.Ref("c")}));
       },
       Error("Cycle of gates: a -> b -> a") + Error("Cycle of gates: c -> c")},
      // b -> c -> b shares b with the first cycle: it is not reported again.
      {"cycles through one gate",
       [](VORNCheckerTest& t) {
         t.Define("a", t.Ref("b"));
         t.Define("b", t.Or({t.Ref("a"), t.Ref("c")}));
         t.Define("c", t.Ref("b"));
       },
       Error("Cycle of gates: a -> b -> a")},
      {"a gate shared by two paths is no cycle",
       [](VORNCheckerTest& t) {
         t.Define("top", t.And({t.Ref("g1"), t.Ref("g2"), t.Ref("g3")}));
         t.Define("g1", t.Or({t.Ref("x"), t.Ref("g3")}));
         t.Define("g2", t.Or({t.Ref("g3"), t.Not(t.Ref("g1"))}));
         t.Define("g3", t.And({t.Ref("x"), t.Ref("y")}));
       },
       ""},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Renew();
    c.build(*this);
    error = 0;
    // The check covers every gate of the model rather than one cone, so no top event is passed.
    Checker()->CheckGateCycles(error, model);
    EXPECT_EQ(Errors(), c.errors);
    EXPECT_EQ(error, c.errors.empty() ? 0 : 1);
    // Checked per case, since the gate search marks events while it walks.
    EXPECT_TRUE(AllFlagsClear());
  }
}

// The start follows parameter names, not the distribution that uses them: e's distribution reaches
// rate first, yet the cycle is written from base. In the last case c is reached through a and
// through b without a report.
TEST_F(VORNCheckerTest, CyclesOfParametersAreReportedFromEveryParameter) {
  const ModelCase cases[] = {
      {"a parameter defined as itself", [](VORNCheckerTest& t) { t.DefineParameter("a", t.P("a")); },
       Error("Cycle of parameters: a -> a")},
      {"two parameters inside formulas",
       [](VORNCheckerTest& t) {
         // Both references sit inside operators, exp and mul, so the search must look through
         // expression arguments, not only at bare parameters.
         t.DefineParameter("a", t.Apply(VORNStochasticExpression::EXP, t.P("b")));
         t.DefineParameter("b", t.Apply(VORNStochasticExpression::MUL, t.Real(2), t.P("a")));
       },
       Error("Cycle of parameters: a -> b -> a")},
      {"a cycle reached from a distribution",
       [](VORNCheckerTest& t) {
         t.Distribute("e", t.Apply(VORNStochasticExpression::EXPONENTIAL, t.P("rate"), t.MissionTime()));
         t.DefineParameter("rate", t.Apply(VORNStochasticExpression::MUL, t.P("base"), t.Real(2)));
         t.DefineParameter("base", t.P("rate"));
       },
       Error("Cycle of parameters: base -> rate -> base")},
      {"a parameter used twice is no cycle",
       [](VORNCheckerTest& t) {
         t.DefineParameter("a", t.Apply(VORNStochasticExpression::ADD, t.P("b"), t.P("c")));
         t.DefineParameter("b", t.P("c"));
         t.DefineParameter("c", t.Real(0.1));
         t.Distribute("e", t.P("a"));
       },
       ""},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Renew();
    c.build(*this);
    error = 0;
    Checker()->CheckParameterCycles(error, model);
    EXPECT_EQ(Errors(), c.errors);
    EXPECT_EQ(error, c.errors.empty() ? 0 : 1);
    // The parameter search marks variables, so their flags, not the events', must be back to zero.
    EXPECT_TRUE(AllParameterFlagsClear());
  }
}

// g0 -> g1 -> ... -> g99999 -> g0, each gate also referring back to g0: the
// search keeps no recursion, and the edges back into the cycle already
// reported add nothing (reporting each would write 10^10 names).
TEST_F(VORNCheckerTest, CycleOfAHundredThousandGatesIsReportedOnce) {
  // Gate i is an or of gate (i + 1) mod n, g0 and e; the modulo makes g99999 refer back to g0.
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    std::string next = Numbered("g", (i + 1) % n);
    Define(Numbered("g", i).c_str(), Or({Ref(next.c_str()), Ref("g0"), Ref("e")}));
  }
  Checker()->CheckGateCycles(error, model);
  std::string errors = Errors();
  EXPECT_EQ(error, 1);
  // rfind at position 0 tests only for a prefix: the report must start at g0 and follow the chain.
  EXPECT_EQ(errors.rfind("ERROR :\nCycle of gates: g0 -> g1 -> g2 -> g3 -> ", 0), 0u);
  EXPECT_NE(errors.find(" -> g99998 -> g99999 -> g0\n\n"), std::string::npos);
  size_t arrows = 0;
  for (size_t at = errors.find(" -> "); at != std::string::npos; at = errors.find(" -> ", at + 1)) {
    ++arrows;
  }
  // g0 -> ... -> g99999 -> g0 writes n + 1 names and so exactly n arrows; a second report or a
  // repeated stretch would raise the count.
  EXPECT_EQ(arrows, static_cast<size_t>(n));
  EXPECT_TRUE(AllFlagsClear());
}

TEST_F(VORNCheckerTest, ChainOfAHundredThousandParametersClosedAtItsEnd) {
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    // p_i refers to p_(i+1), and the last, p99999, back to p50000, so p50000..p99999 form the
    // cycle while p0..p49999 only lead into it.
    std::string next = Numbered("p", i + 1 < n ? i + 1 : 50000);
    DefineParameter(Numbered("p", i).c_str(),
                    Apply(VORNStochasticExpression::ADD, P(next.c_str()), Real(1)));
  }
  Checker()->CheckParameterCycles(error, model);
  std::string errors = Errors();
  // The report starts at p50000, where the path re-enters the cycle, not at p0 where the walk
  // began; the lead-in is left out.
  EXPECT_EQ(errors.rfind("ERROR :\nCycle of parameters: p50000 -> p50001 -> ", 0), 0u);
  EXPECT_NE(errors.find(" -> p99999 -> p50000\n\n"), std::string::npos);
  EXPECT_TRUE(AllParameterFlagsClear());
}

// ---- Constant connectives ---------------------------------------------------------------

TEST_F(VORNCheckerTest, ConnectivesWhoseValueCannotDependOnTheirArgumentsAreNamed) {
  struct ConstantCase {
    const char* name;
    std::function<VORNGate*(VORNCheckerTest&)> formula;
    std::string errors;
  };
  // For atleast k of n arguments, k > n can never hold (5 of 3) and k <= 0 always holds (0 of 2,
  // -2 of 1), while k = n (2 of 2) is accepted; atmost fails for every k < 0, but atmost 0 is
  // accepted. Empty connectives take fixed values: and and nor are true, or and nand are false.
  const ConstantCase cases[] = {
      {"atleast above its arguments",
       [](VORNCheckerTest& t) { return t.AtLeast(5, {t.Ref("a"), t.Ref("b"), t.Ref("c")}); },
       Error("atleast 5 of 3 arguments in gate G can never be true")},
      {"atleast 0", [](VORNCheckerTest& t) { return t.AtLeast(0, {t.Ref("a"), t.Ref("b")}); },
       Error("atleast 0 of 2 arguments in gate G is always true")},
      {"atleast below 0", [](VORNCheckerTest& t) { return t.AtLeast(-2, {t.Ref("a")}); },
       Error("atleast -2 of 1 arguments in gate G is always true")},
      {"atmost below 0", [](VORNCheckerTest& t) { return t.AtMost(-1, {t.Ref("a"), t.Ref("b")}); },
       Error("atmost -1 of 2 arguments in gate G can never be true")},
      {"empty and", [](VORNCheckerTest& t) { return t.And({}); },
       Error("and without arguments in gate G is always true")},
      {"empty or", [](VORNCheckerTest& t) { return t.Or({}); },
       Error("or without arguments in gate G can never be true")},
      {"empty nand", [](VORNCheckerTest& t) { return t.Nand({}); },
       Error("nand without arguments in gate G can never be true")},
      {"empty nor", [](VORNCheckerTest& t) { return t.Nor({}); },
       Error("nor without arguments in gate G is always true")},
      {"nested, outside in",
       [](VORNCheckerTest& t) {
         // Reported outside in: the atleast is named before the empty and it holds, which counts
         // as one of its 2 arguments, and the empty or at the end comes last; the outer or of
         // three arguments is fine.
         return t.Or({t.Ref("a"), t.Not(t.AtLeast(3, {t.Ref("a"), t.And({})})), t.Or({})});
       },
       Error("atleast 3 of 2 arguments in gate G can never be true") +
           Error("and without arguments in gate G is always true") +
           Error("or without arguments in gate G can never be true")},
      {"atleast of all its arguments",
       [](VORNCheckerTest& t) { return t.AtLeast(2, {t.Ref("a"), t.Ref("b")}); }, ""},
      {"atmost 0", [](VORNCheckerTest& t) { return t.AtMost(0, {t.Ref("a"), t.Ref("b")}); }, ""},
      {"and of one argument", [](VORNCheckerTest& t) { return t.And({t.Ref("a")}); }, ""},
      {"constant", [](VORNCheckerTest& t) { return t.model->NewConstant(true); }, ""},
  };
  Define("top", Ref("G"));
  for (const ConstantCase& c : cases) {
    SCOPED_TRACE(c.name);
    Define("G", c.formula(*this));
    error = 0;
    // The check scans the gates of the whole model; top only refers to G and is never reported.
    Checker()->CheckConstantGates(error, model);
    EXPECT_EQ(Errors(), c.errors);
    EXPECT_EQ(error, c.errors.empty() ? 0 : 1);
  }
}

// ---- Probabilities ----------------------------------------------------------------------

TEST_F(VORNCheckerTest, ProbabilitiesOutsideTheUnitIntervalOrNotNumbersAreNamed) {
  const ModelCase cases[] = {
      {"above 1", [](VORNCheckerTest& t) { t.Distribute("e", t.Real(2)); },
       Error("The probability of basic event e at mission time 20 is 2, outside [0, 1]")},
      {"below 0", [](VORNCheckerTest& t) { t.Distribute("e", t.Real(-0.5)); },
       Error("The probability of basic event e at mission time 20 is -0.5, outside [0, 1]")},
      {"the bounds", [](VORNCheckerTest& t) {
         t.Distribute("e", t.Real(0));
         t.Distribute("f", t.Real(1));
       }, ""},
      {"at the mission time",
       [](VORNCheckerTest& t) {
         // 20 * 0.1 = 2 at the mission time passed below, so it is reported.
         t.Distribute("e", t.Apply(VORNStochasticExpression::MUL, t.MissionTime(), t.Real(0.1)));
       },
       Error("The probability of basic event e at mission time 20 is 2, outside [0, 1]")},
      // Computed in name order, a would read b before b is computed.
      {"parameters computed after those they use",
       [](VORNCheckerTest& t) {
         // c = 3, b = 0.5 * 3 = 1.5 and a = b = 1.5, so e's probability of 1.5 comes out only when
         // c, b and a are computed in that order.
         t.DefineParameter("a", t.P("b"));
         t.DefineParameter("b", t.Apply(VORNStochasticExpression::MUL, t.Real(0.5), t.P("c")));
         t.DefineParameter("c", t.Real(3));
         t.Distribute("e", t.P("a"));
       },
       Error("The probability of basic event e at mission time 20 is 1.5, outside [0, 1]")},
      {"a division by 0",
       [](VORNCheckerTest& t) {
         // 1 / 0 is infinite rather than NaN, yet gets the same not-a-number message as acos(2)
         // below.
         t.Distribute("e", t.Apply(VORNStochasticExpression::DIV, t.Real(1), t.Real(0)));
       },
       Error("The probability of basic event e at mission time 20 is not a number")},
      {"NaN",
       [](VORNCheckerTest& t) { t.Distribute("e", t.Apply(VORNStochasticExpression::ACOS, t.Real(2))); },
       Error("The probability of basic event e at mission time 20 is not a number")},
      // A new deviate has no value until it is set to its central value.
      {"a deviate at its central value",
       [](VORNCheckerTest& t) {
         t.Distribute("e", t.Apply(VORNStochasticExpression::UNIFORM_DEVIATE, t.Real(0.2),
                                   t.Real(0.4)));
       },
       ""},
      // A basic event expanded into a gate by its common cause group.
      {"an event with a formula is no basic event",
       [](VORNCheckerTest& t) {
         t.Distribute("e", t.Real(0.1));
         t.Define("g", t.Ref("e"));
         // Only e is checked; g has a formula, so its distribution of 3 gets no message.
         t.Distribute("g", t.Real(3));
       },
       ""},
      {"nothing under a cycle of parameters",
       [](VORNCheckerTest& t) {
         // With a = a + 5 no probability is reported at all: not e, which uses a, and not f
         // either, whose 7 needs no parameter.
         t.DefineParameter("a", t.Apply(VORNStochasticExpression::ADD, t.P("a"), t.Real(5)));
         t.Distribute("e", t.P("a"));
         t.Distribute("f", t.Real(7));
       },
       ""},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Renew();
    c.build(*this);
    // Set after build so that the check starts from a known stored value, which its evaluations
    // must leave as it is even where e's distribution gives 2 or NaN.
    Event("e")->SetProbability(0.25);
    error = 0;
    Checker()->CheckProbabilities(error, model, 20);
    EXPECT_EQ(Errors(), c.errors);
    EXPECT_EQ(error, c.errors.empty() ? 0 : 1);
    EXPECT_EQ(Event("e")->GetProbability(), 0.25) << "the stored probability is the build's";
    EXPECT_TRUE(AllParameterFlagsClear());
  }
}

// The model check ends with the probabilities at the option center's
// mission time, after the definitions and the structure.
TEST_F(VORNCheckerTest, ModelCheckRunsEveryCheckInTurn) {
  // G refers to itself and also holds an empty and; u is declared with unknown type and no
  // definition.
  Define("top", Or({Ref("G"), Ref("e"), Ref("u")}));
  Define("G", Or({Ref("G"), And({})}));
  Distribute("e", Apply(VORNStochasticExpression::MUL, MissionTime(), Real(0.5)));
  Event("u", VORNEvent::UNKNOWN);
  // Mission time 4 makes e's probability 4 * 0.5 = 2.
  interpreter->GetOptionCenter()->SetRealOption(VORNOptionCenter::MISSION_TIME, 4);
  Checker()->CheckModel(error, model);
  EXPECT_EQ(error, 1);
  // Messages come in check order: the undefined event, the gate cycle, the constant connective,
  // then the probability; the cycle through G does not keep the constant check from reaching G.
  EXPECT_EQ(Errors(), Error("Undefined basic event u") + Error("Cycle of gates: G -> G") +
                          Error("and without arguments in gate G is always true") +
                          Error("The probability of basic event e at mission time 4 is 2, "
                                "outside [0, 1]"));
}

}  // namespace
