// The rewriting steps, each case run from model completion up to one step
// (or through all of them) and compared with the expected definitions.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/interpreter/VORNInterpreter.h"
#include "rewriter_test_support.h"

namespace vornrewritertest {
namespace {

// How far a case runs, in the order of the steps.
enum Through {
  // kConnectives starts at 1 and the later enumerators count up from it in step order, so Run's
  // ">=" tests read as "this step and every one before it"; reordering them would change which
  // steps a case runs.
  kConnectives = 1,
  kConstants,
  kDereferencing,
  kSingletons,
  kCoalescing,
  kAll,
};

struct StepCase {
  // Also the gtest name of the case, through the name generators of both suites below, so it must
  // be unique and made of letters and digits only.
  const char* name;
  const char* tree;  // the top event is "top"
  Through through;
  // Only the events listed here are checked; std::map iterates by name, so mismatches are reported
  // in alphabetical order, not in the order written.
  std::map<std::string, std::string> expected;  // event -> definition
};

class RewritingStepsTest : public RewriterTest, public ::testing::WithParamInterface<StepCase> {
 protected:
  // Completion, CCF expansion and connective normalization run for every case, so even
  // kConnectives cases see a completed model; each later step runs only when through reaches it.
  // All steps share one error flag, and steps do nothing once it is set (see
  // StepsDoNothingOnceTheErrorIsSet), so a failure early leaves the rest idle and the final check
  // reports it.
  void Run(Through through) {
    int error = 0;
    VORNEvent* top = Ev("top");
    model->Complete();
    model->ExpandCCFGroups();
    rewriter->NormalizeConnectives(error, model, top);
    if (through >= kConstants) rewriter->PropagateConstants(error, model, top);
    if (through >= kDereferencing) rewriter->DereferenceVariables(error, model, top);
    if (through >= kSingletons) rewriter->ModularizeSingletons(error, model, top);
    if (through >= kCoalescing) rewriter->CoalesceGates(error, model, top);
    if (through >= kAll) rewriter->RemoveDuplicatedChildren(error, model, top);
    EXPECT_EQ(error, 0);
  }
};

// Reads the case's text, runs it up to its step, compares each listed definition as text through
// Def, then checks NoTraceLeft.
TEST_P(RewritingStepsTest, GivesTheExpectedDefinitions) {
  const StepCase& c = GetParam();
  Read(c.tree);
  Run(c.through);
  for (const auto& [event, definition] : c.expected) {
    EXPECT_EQ(Def(event), definition) << "definition of " << event;
  }
  EXPECT_TRUE(NoTraceLeft());
}

// A worked example of the first case: cardinality[2,3] over four children becomes "at least 2
// true" and "at most 3 true", the latter written as at least 4 - 3 = 1 of the negations. Likewise
// atmost[1] over three children becomes atleast[3 - 1 = 2] of their negations. Generated gates
// take the XB prefix and skip names already in the model.
const StepCase kStepCases[] = {
    // ---- Connectives ----
    {"CardinalitySplitsIntoTwoAtLeastGates",
     "top := cardinality[2,3](x1, x2, x3, x4)",
     kConnectives,
     {{"top", "and(XB1, XB2)"},
      {"XB1", "atleast[2](x1, x2, x3, x4)"},
      {"XB2", "atleast[1](not(x1), not(x2), not(x3), not(x4))"}}},
    {"CardinalityLeavesDoubleNegations",
     "top := cardinality[1,1](not(a), b)",
     kConnectives,
     {{"top", "and(XB1, XB2)"},
      {"XB1", "atleast[1](not(a), b)"},
      {"XB2", "atleast[1](not(not(a)), not(b))"}}},
    {"GeneratedNamesSkipNamesTaken",
     "top := and(XB1, cardinality[1,2](a, b, c)); XB1 := or(p, q)",
     kConnectives,
     {{"top", "and(XB1, and(XB2, XB3))"},
      {"XB1", "or(p, q)"},
      {"XB2", "atleast[1](a, b, c)"},
      {"XB3", "atleast[1](not(a), not(b), not(c))"}}},
    {"AtMostBecomesAtLeastOfNegations",
     "top := atmost[1](x1, x2, x3)",
     kConnectives,
     {{"top", "atleast[2](not(x1), not(x2), not(x3))"}}},
    {"NandBecomesOrOfNegations",
     "top := nand(a, not(b), false)",
     kConnectives,
     {{"top", "or(not(a), b, true)"}}},
    {"NorBecomesAndOfNegations", "top := nor(a, not(b))", kConnectives, {{"top", "and(not(a), b)"}}},
    {"NestedConnectivesAreNormalizedToo",
     "top := and(x, nor(a, nand(b, c)))",
     kConnectives,
     {{"top", "and(x, and(not(a), not(or(not(b), not(c)))))"}}},
    {"XorBecomesTheOrOfItsTwoTerms",
     "top := xor(a, not(b))",
     kConnectives,
     {{"top", "or(XB1, XB2)"}, {"XB1", "and(a, b)"}, {"XB2", "and(not(a), not(b))"}}},
    {"IffBecomesTheOrOfBothAndNeither",
     "top := iff(a, b)",
     kConnectives,
     {{"top", "or(XB1, XB2)"}, {"XB1", "and(a, b)"}, {"XB2", "and(not(a), not(b))"}}},
    {"ImplyBecomesAnOrWithItsPremiseNegated",
     "top := and(imply(not(a), b), imply(false, c))",
     kConnectives,
     {{"top", "and(or(a, b), or(true, c))"}}},
    {"AFormulaArgumentIsSharedThroughAGate",
     "top := xor(and(a, b), c)",
     kConnectives,
     {{"top", "or(XB2, XB3)"},
      {"XB1", "and(a, b)"},
      {"XB2", "and(XB1, not(c))"},
      {"XB3", "and(not(XB1), c)"}}},
    {"NestedXorIsNormalizedFirstThenShared",
     "top := iff(xor(a, b), c)",
     kConnectives,
     {{"top", "or(XB4, XB5)"},
      {"XB1", "and(a, not(b))"},
      {"XB2", "and(not(a), b)"},
      {"XB3", "or(XB1, XB2)"},
      {"XB4", "and(XB3, c)"},
      {"XB5", "and(not(XB3), not(c))"}}},
    {"XorWithATrueArgumentIsTheNegationOfTheOther",
     "top := xor(a, true)",
     kAll,
     {{"top", "not(a)"}}},
    // ---- Constants ----
    {"NandOverATrueConstantIsTrue", "top := nand(a, not(b), false)", kConstants, {{"top", "true"}}},
    {"DefaultHouseEventFalsifiesItsAndAndTheGateAbove",
     "top := or(G, c); G := and(a, h); house h",
     kConstants,
     {{"G", "false"}, {"top", "c"}}},
    {"OrWithOneLiveChildHandsItToTheEndOfItsParent",
     "top := and(x, or(false, b, false), y)",
     kConstants,
     {{"top", "and(x, y, b)"}}},
    {"OrWithOneLiveChildBecomesTheDefinition", "top := or(false, b)", kConstants, {{"top", "b"}}},
    {"AtLeastLowersItsThresholdAndKeepsItsChildren",
     "top := atleast[2](a, b, true)",
     kConstants,
     {{"top", "atleast[1](a, b)"}}},
    {"AtLeastWithOneChildLeftGivesWayToIt",
     "top := and(x, atleast[2](a, true), y)",
     kConstants,
     {{"top", "and(x, y, a)"}}},
    {"AtLeastOutOfReachIsFalse",
     "top := or(x, atleast[3](a, b, false))",
     kConstants,
     {{"top", "x"}}},
    {"NegationsOfConstantsAndOfConstantGates",
     "top := or(and(x, not(h1)), and(y, not(h2)), not(G)); G := and(true); house h1; "
     "house h2 = true",
     kConstants,
     {{"G", "true"}, {"top", "x"}}},
    // ---- Dereferencing ----
    {"ReferenceFollowsANegatedAlias",
     "top := and(G, x); G := not(H); H := e",
     kDereferencing,
     {{"top", "and(not(e), x)"}, {"G", "not(H)"}, {"H", "e"}}},
    {"AliasDefinitionFollowsTheChain",
     "top := G; G := not(H); H := not(e)",
     kDereferencing,
     {{"top", "e"}}},
    {"ReferenceToAPositiveAliasIsRepointed",
     "top := and(G, x); G := H; H := or(a, b)",
     kDereferencing,
     {{"top", "and(H, x)"}}},
    {"NegationOfAFormulaStopsTheChain",
     "top := or(G, x); G := not(and(b, c))",
     kDereferencing,
     {{"top", "or(G, x)"}}},
    // ---- Singletons, coalescing, duplicates ----
    {"SingletonLiteralsAreGatheredUnderAModule",
     "top := and(O, s); O := or(a, b, c, d, s)",
     kAll,
     {{"O", "or(s, MODULE1)"}, {"MODULE1", "or(a, b, c, d)"}, {"top", "and(O, s)"}}},
    {"SharedGateIsCoalescedIntoItsParents",
     "top := or(G, K); G := and(a, H); K := and(H, x); H := and(b, d)",
     kCoalescing,
     {{"G", "and(a, b, d)"}, {"K", "and(b, d, x)"}, {"H", "and(b, d)"}, {"top", "or(G, K)"}}},
    {"SingletonGateIsNotCoalesced",
     "top := or(G, a); G := and(a, H); H := and(b, d)",
     kCoalescing,
     {{"G", "and(a, H)"}, {"top", "or(G, a)"}}},
    // x is shared, so neither G nor H is a singleton: both merge into the
    // top, which alone refers to G; G keeps its definition.
    {"AGateOnlyMergedLeavesTheConeUntouched",
     "top := or(G, x); G := or(H, y, x); H := or(a, x)",
     kCoalescing,
     {{"top", "or(a, x, y, x, x)"}, {"G", "or(H, y, x)"}, {"H", "or(a, x)"}}},
    // H merges twice into the top: its references stay once, its negation
    // twice.
    {"AGateMergedTwiceAddsItsReferencesOnce",
     "top := or(G, K, z); G := or(H, p); K := or(H, q); H := or(a, b)",
     kAll,
     {{"top", "or(a, b, p, q, z)"}}},
    {"AGateMergedTwiceAddsItsNegationsTwice",
     "top := or(G, K, z); G := or(H, p); K := or(H, q); H := or(a, not(b))",
     kAll,
     {{"top", "or(a, not(b), p, not(b), q, z)"}}},
    {"RepeatedReferencesAreRemoved", "top := or(a, a, b)", kAll, {{"top", "or(a, b)"}}},
    {"AReferenceAndItsNegationStay", "top := or(a, not(a))", kAll, {{"top", "or(a, not(a))"}}},
};

// The lambda turns each case's name into its test name, giving readable failures such as
// Steps/RewritingStepsTest.RepeatedReferencesAreRemoved.
INSTANTIATE_TEST_SUITE_P(Steps, RewritingStepsTest, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Coalescing and the removal of duplicates in one pass, as the normalize
// command runs them, give what the two steps give: the cases run through
// every step, checked again.
class OnePassCoalescingTest : public RewritingStepsTest {};

// Normalize runs every step in one call (false turns its trace off, as the trace test shows); the
// expectations written for the step-by-step run must still hold.
TEST_P(OnePassCoalescingTest, GivesTheDefinitionsOfBothSteps) {
  const StepCase& c = GetParam();
  Read(c.tree);
  int error = 0;
  VORNEvent* top = Ev("top");
  rewriter->Normalize(error, model, top, false);
  EXPECT_EQ(error, 0);
  for (const auto& [event, definition] : c.expected) {
    EXPECT_EQ(Def(event), definition) << "definition of " << event;
  }
  EXPECT_TRUE(NoTraceLeft());
}

// Only kAll cases can be reused, since one Normalize call goes through every step and would
// overshoot the intermediate definitions that earlier-stopping cases expect. Each case is copied
// with its map.
std::vector<StepCase> CasesThroughEveryStep() {
  std::vector<StepCase> cases;
  for (const StepCase& c : kStepCases) {
    if (c.through == kAll) cases.push_back(c);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, OnePassCoalescingTest, ::testing::ValuesIn(CasesThroughEveryStep()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Singleton flags, names, trace ---------------------------------------------------------

TEST_F(RewriterTest, SingletonFlagsFollowTheLocalReferenceCounts) {
  // s occurs both under top and under O, while a, b, c and d occur only under O; Normalize gathers
  // the latter under MODULE1, as in the SingletonLiteralsAreGatheredUnderAModule case.
  Read("top := and(O, s); O := or(a, b, c, d, s)");
  int error = 0;
  rewriter->Normalize(error, model, Ev("top"), false);
  for (const char* name : {"a", "b", "c", "d", "MODULE1"}) {
    EXPECT_TRUE(Ev(name)->IsSingleton()) << name;
  }
  // The top event's cone holds s twice.
  for (const char* name : {"s", "O", "top"}) EXPECT_FALSE(Ev(name)->IsSingleton()) << name;
  // Two, one for each occurrence of s in the cone.
  EXPECT_EQ(Ev("s")->GetLocalReferenceCount(), 2);
  // The modules' prefix was put back: the next gate is an ordinary one.
  EXPECT_STREQ(rewriter->GetGeneratedGatePrefix(), "XB");
  // XB1 because this model holds no XB names and the numbering restarted when the prefix was put
  // back.
  EXPECT_STREQ(rewriter->GenerateGate(model)->GetName(), "XB1");
}

// GROUP2 and XB1 exist before any gate is generated, which is what the skipping is checked
// against.
TEST_F(RewriterTest, EveryPrefixChangeRestartsTheNumberAndTakenNamesAreSkipped) {
  Read("top := and(GROUP2, XB1)");
  // XB1 is taken, so the first call gives XB2; the counter then holds 3, the last number used.
  EXPECT_STREQ(rewriter->GenerateGate(model)->GetName(), "XB2");
  EXPECT_STREQ(rewriter->GenerateGate(model)->GetName(), "XB3");
  EXPECT_EQ(rewriter->GetGeneratedGateNumber(), 3);
  // Changing the prefix resets the counter to 0, so the next GROUP gate tries 1, and the second
  // call, finding GROUP2 taken, gives GROUP3.
  rewriter->SetGeneratedGatePrefix(VORNRewriter::GROUP_PREFIX);
  EXPECT_EQ(rewriter->GetGeneratedGateNumber(), 0);
  EXPECT_STREQ(rewriter->GenerateGate(model)->GetName(), "GROUP1");
  EXPECT_STREQ(rewriter->GenerateGate(model)->GetName(), "GROUP3");
  // A generated gate is a GATE event that GenerateGate leaves without a definition.
  EXPECT_EQ(Ev("GROUP3")->GetType(), VORNEvent::GATE);
  EXPECT_EQ(Ev("GROUP3")->GetDefinition(), nullptr);
}

// With error already 1, neither the whole command nor a single step touches the nand, and error is
// not reset to 0.
TEST_F(RewriterTest, StepsDoNothingOnceTheErrorIsSet) {
  Read("top := nand(a, b)");
  int error = 1;
  rewriter->Normalize(error, model, Ev("top"), false);
  rewriter->NormalizeConnectives(error, model, Ev("top"));
  EXPECT_EQ(Def("top"), "nand(a, b)");
  EXPECT_EQ(error, 1);
}

TEST_F(RewriterTest, NormalizeTracesEachStepOnlyWhenAsked) {
  Read("top := nand(a, b)");
  // The temporary file is read back below; the trace is detached before reading so nothing else
  // writes to it.
  FILE* trace = std::tmpfile();
  VORNInterpreter::SetTraceFile(trace);
  int error = 0;
  // The call with false must write nothing, since the expected text holds one run's lines only.
  rewriter->Normalize(error, model, Ev("top"), false);
  rewriter->Normalize(error, model, Ev("top"), true);
  VORNInterpreter::SetTraceFile(nullptr);
  std::string text;
  // Writing left the position at the end of the file, so it must be rewound before reading.
  std::rewind(trace);
  for (int c = std::fgetc(trace); c != EOF; c = std::fgetc(trace)) text += static_cast<char>(c);
  std::fclose(trace);
  EXPECT_EQ(text,
            "Model completed\nCCF groups expanded\nConnective normalized\nConstants propagated\n"
            "Variable dereferenced\nSingletons modularized\nGates coalesced\n"
            "Duplicated children removed\n");
  // The nand from the first call stays normalized through the second.
  EXPECT_EQ(Def("top"), "or(not(a), not(b))");
}

// G occurs three times: twice under top and once in K's negation; R occurs nowhere at first.
// Substitute moves all three to R and leaves G with none.
TEST_F(RewriterTest, SubstituteMovesEveryReference) {
  Read("top := or(G, and(G, x)); K := not(G); G := and(a, b); R := or(c, d)");
  rewriter->Substitute(model, Ev("G"), Ev("R"));
  EXPECT_EQ(Def("top"), "or(R, and(R, x))");
  EXPECT_EQ(Def("K"), "not(R)");
  EXPECT_EQ(Ev("G")->GetNumberOfOccurrences(), 0);
  EXPECT_EQ(Ev("R")->GetNumberOfOccurrences(), 3);
}

// A chain of gates as tall as the benchmark's (each an "or" of the next gate
// and a basic event of its own): every step walks it without recursion.
TEST_F(RewriterTest, ATallChainIsRewrittenWithoutRecursion) {
  // Definition i reads "Gi := or(Gi+1, bi);", with top for i = 0 and no next gate for the last, so
  // the cone is one path 100000 gates long; a step recursing once per level would go that many
  // calls deep.
  const int n = 100000;
  std::string tree;
  for (int i = 0; i < n; ++i) {
    if (i == 0) {
      tree.append("top");
    } else {
      tree.append("G").append(std::to_string(i));
    }
    tree.append(" := or(");
    if (i + 1 < n) tree.append("G").append(std::to_string(i + 1)).append(", ");
    tree.append("b").append(std::to_string(i)).append(");");
  }
  Read(tree);
  int error = 0;
  rewriter->Normalize(error, model, Ev("top"), false);
  rewriter->GroupChildren(error, model, Ev("top"));
  rewriter->DetectModules(error, model, Ev("top"));
  EXPECT_EQ(error, 0);
  // The last "or" gives way to its one child, which its parent then refers
  // to directly; every gate is a singleton, so nothing else changes.
  EXPECT_EQ(Def("G99999"), "b99999");
  // G99999 becomes an alias of b99999, so the reference to it is replaced in place, keeping the
  // first position.
  EXPECT_EQ(Def("G99998"), "or(b99999, b99998)");
  EXPECT_EQ(Def("top"), "or(G1, b0)");
  EXPECT_TRUE(NoTraceLeft());
}

// (((x0 xor x1) xor x2) ... xor xn-1), 20,000 levels deep: each level is
// normalized once, its inner level shared through one gate rather than
// copied, so the rewriting makes 3 gates a level (2 for the innermost)
// where copies would double the formula at each level.
TEST_F(RewriterTest, DeeplyNestedXorsAreRewrittenInLinearSize) {
  // Each pass wraps the formula built so far as the first child of a new xor with a fresh basic
  // event, building the left-deep nesting bottom-up in the model without going through Read.
  const int n = 20000;
  VORNGate* formula = model->NewEvent(model->AddEvent("x0", VORNEvent::BASIC_EVENT));
  for (int i = 1; i < n; ++i) {
    DRUVList children;
    children.InsertItem(formula);
    children.InsertItem(model->NewEvent(model->AddEvent(("x" + std::to_string(i)).c_str(),
                                                         VORNEvent::BASIC_EVENT)));
    formula = model->NewXor(&children);
  }
  VORNEvent* top = model->AddEvent("top", VORNEvent::GATE);
  top->SetDefinition(formula);
  int error = 0;
  rewriter->NormalizeConnectives(error, model, top);
  EXPECT_EQ(error, 0);
  // n + 1 events for x0 to x(n-1) and top, plus 3 generated gates for each of the n - 2 inner
  // levels and the outermost level's 2 terms, which top then joins with no gate of its own: for n
  // = 20000 that is 20001 + 59994 + 2 = 79997.
  EXPECT_EQ(model->GetNumberOfEvents(), n + 1 + 2 + 3 * (n - 2));
  // The innermost level's two terms, the outer levels' three gates each.
  EXPECT_EQ(Def("XB1"), "and(x0, not(x1))");
  EXPECT_EQ(Def("XB2"), "and(not(x0), x1)");
  EXPECT_EQ(Def("XB3"), "or(XB1, XB2)");
  // The first term of the second level, with XB3 standing for the inner xor.
  EXPECT_EQ(Def("XB4"), "and(XB3, not(x2))");
  // The outermost level's two terms are the last gates generated: XB59995 and XB59996 for n =
  // 20000.
  EXPECT_EQ(Def("top"), "or(XB" + std::to_string(3 * (n - 2) + 1) + ", XB" +
                            std::to_string(3 * (n - 2) + 2) + ")");
  EXPECT_TRUE(NoTraceLeft());
}

}  // namespace
}  // namespace vornrewritertest
