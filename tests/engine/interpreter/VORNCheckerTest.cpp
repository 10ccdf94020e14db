// The flat-form check that guards the system builder. The definition and
// top-event checks are driven through scripts in the end-to-end tests.

#include <functional>
#include <string>

#include "engine/interpreter/VORNChecker.h"
#include "engine/interpreter/model_command_test_support.h"

namespace {

const std::string kNotFlat = "ERROR :\nThe current version handles flat formulas only (G)\n\n";

class VORNCheckerTest : public ModelCommandTest {
 protected:
  VORNChecker* Checker() { return interpreter->GetChecker(); }
};

struct FormulaCase {
  const char* name;
  std::function<VORNGate*(VORNCheckerTest&)> formula;
  bool buildable;
};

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
  Define("top", Ref("G"));
  for (const FormulaCase& c : cases) {
    SCOPED_TRACE(c.name);
    Define("G", c.formula(*this));
    error = 0;
    Checker()->CheckNormalForm(error, model, model->LookForEvent("top"));
    EXPECT_EQ(error, c.buildable ? 0 : 1);
    EXPECT_EQ(Errors(), c.buildable ? "" : kNotFlat);
  }
  EXPECT_TRUE(AllFlagsClear());
}

TEST_F(VORNCheckerTest, ReportsEveryGateOfTheConeInPostOrderAndNothingElse) {
  Define("top", And({Ref("G2"), Ref("G1"), Ref("e")}));
  Define("G1", Nor({Ref("e"), Ref("G3")}));
  Define("G2", model->NewConstant(false));
  Define("G3", Or({Ref("e"), Ref("G4")}));
  Define("G4", Or({Ref("h")}));
  // A house event that was given its constant is a gate like any other.
  Event("h", VORNEvent::HOUSE_EVENT)->SetDefinition(model->NewConstant(true));
  Define("outside", Nand({Ref("top"), Ref("e")}));
  Checker()->CheckNormalForm(error, model, model->LookForEvent("top"));
  EXPECT_EQ(error, 1);
  EXPECT_EQ(Errors(),
            "ERROR :\nThe current version handles flat formulas only (G2)\n\n"
            "ERROR :\nThe current version handles flat formulas only (h)\n\n"
            "ERROR :\nThe current version handles flat formulas only (G1)\n\n");
  EXPECT_TRUE(AllFlagsClear());
}

TEST_F(VORNCheckerTest, GatesWithoutFormulaAreLeftToTheDefinitionChecks) {
  Define("top", Or({Ref("G"), Ref("e")}));
  Event("G", VORNEvent::GATE);
  Checker()->CheckNormalForm(error, model, model->LookForEvent("top"));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Errors(), "");
}

TEST_F(VORNCheckerTest, ChainOfAHundredThousandGates) {
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    std::string name = Numbered("g", i);
    std::string next = Numbered("g", i + 1);
    Define(name.c_str(), i + 1 < n ? Or({Ref(next.c_str()), Ref("e")}) : Ref("e"));
  }
  Define("g77777", Nor({Ref("g77778")}));
  Checker()->CheckNormalForm(error, model, model->LookForEvent("g0"));
  EXPECT_EQ(Errors(), "ERROR :\nThe current version handles flat formulas only (g77777)\n\n");
  EXPECT_TRUE(AllFlagsClear());
}

}  // namespace
