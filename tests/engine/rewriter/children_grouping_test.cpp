// Children grouping on flat trees: which runs of events are grouped, the
// definitions they leave, and what is left alone.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/rewriter/VORNPTManager.h"
#include "engine/rewriter/VORNPTNode.h"
#include "rewriter_test_support.h"

namespace vornrewritertest {
namespace {

struct GroupingCase {
  const char* name;
  const char* tree;  // the top event is "top"
  std::map<std::string, std::string> expected;  // event -> definition
};

class ChildrenGroupingTest : public RewriterTest,
                             public ::testing::WithParamInterface<GroupingCase> {};

TEST_P(ChildrenGroupingTest, GivesTheExpectedDefinitions) {
  const GroupingCase& c = GetParam();
  Read(c.tree);
  int error = 0;
  rewriter->GroupChildren(error, model, Ev("top"));
  EXPECT_EQ(error, 0);
  for (const auto& [event, definition] : c.expected) {
    EXPECT_EQ(Def(event), definition) << "definition of " << event;
  }
  EXPECT_TRUE(NoTraceLeft());
  EXPECT_STREQ(rewriter->GetGeneratedGatePrefix(), "XB");
}

const GroupingCase kGroupingCases[] = {
    {"RunSharedByTwoParents",
     "top := or(G1, G2); G1 := and(a, b, x); G2 := and(a, b, y)",
     {{"GROUP1", "and(a, b)"}, {"G1", "and(x, GROUP1)"}, {"G2", "and(y, GROUP1)"}}},
    {"ParentHoldingOnlyTheRunIsReplaced",
     "top := or(G1, G2); G1 := and(a, b); G2 := and(a, b, y)",
     {{"GROUP1", "and(a, b)"}, {"top", "or(GROUP1, G2)"}, {"G2", "and(y, GROUP1)"}}},
    {"NegatedRun",
     "top := or(G1, G2); G1 := or(not(a), not(b), x); G2 := or(not(b), y, not(a))",
     {{"GROUP1", "or(not(a), not(b))"},
      {"G1", "or(x, GROUP1)"},
      {"G2", "or(y, GROUP1)"}}},
    {"DifferentConnectivesAreNotGroupable",
     "top := or(G1, G2); G1 := and(a, b); G2 := or(a, b)",
     {{"G1", "and(a, b)"}, {"G2", "or(a, b)"}, {"GROUP1", "no event GROUP1"}}},
    {"DifferentPolaritiesAreNotGrouped",
     "top := or(G1, G2); G1 := and(a, b); G2 := and(a, not(b), y)",
     {{"G1", "and(a, b)"}, {"G2", "and(a, not(b), y)"}, {"GROUP1", "no event GROUP1"}}},
    {"TwoRunsTwoGroups",
     "top := or(G1, G2, G3, G4); G1 := and(a, b, x); G2 := and(a, b, y); "
     "G3 := or(d, f, x); G4 := or(d, f, y)",
     {{"GROUP1", "and(a, b)"},
      {"GROUP2", "or(d, f)"},
      {"G1", "and(x, GROUP1)"},
      {"G2", "and(y, GROUP1)"},
      {"G3", "or(x, GROUP2)"},
      {"G4", "or(y, GROUP2)"}}},
    {"SingleParentIsNeverACandidate",
     "top := and(a, b, c)",
     {{"top", "and(a, b, c)"}, {"GROUP1", "no event GROUP1"}}},
    // a occurs in G1 with both polarities: grouping it with b would lose
    // "not(a)" (G1 is false, and(GROUP1) would not be).
    {"EventOccurringWithBothPolaritiesIsNotGrouped",
     "top := or(G1, G2); G1 := and(a, not(a), b); G2 := and(a, b, y)",
     {{"G1", "and(a, not(a), b)"}, {"G2", "and(a, b, y)"}, {"GROUP1", "no event GROUP1"}}},
    // Gathered by an "and": nand(x, and(a, b)) is nand(x, a, b); a parent
    // holding only the run is nand(GROUP1), not GROUP1.
    {"RunUnderNandsIsGatheredByAnAnd",
     "top := or(G1, G2); G1 := nand(a, b); G2 := nand(a, b, y)",
     {{"GROUP1", "and(a, b)"}, {"G1", "nand(GROUP1)"}, {"G2", "nand(y, GROUP1)"}}},
    {"NamesTakenAreSkipped",
     "top := or(G1, G2, GROUP1); G1 := and(a, b, x); G2 := and(a, b, y)",
     {{"GROUP2", "and(a, b)"}, {"G1", "and(x, GROUP2)"}}},
};

INSTANTIATE_TEST_SUITE_P(Grouping, ChildrenGroupingTest, ::testing::ValuesIn(kGroupingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewriterTest, GroupingStopsOnADefinitionThatIsNotFlat) {
  Read("top := or(G1, G2); G1 := and(a, b, or(x, y)); G2 := and(a, b, y)");
  int error = 0;
  rewriter->GroupChildren(error, model, Ev("top"));
  EXPECT_EQ(error, 1);
  EXPECT_EQ(Def("G2"), "and(a, b, y)");
  EXPECT_EQ(model->LookForEvent("GROUP1"), nullptr);
  EXPECT_TRUE(NoTraceLeft());
}

// The lists of a, b and c share their tails and are the same unique nodes.
TEST_F(RewriterTest, ParentListsAreUniqueAndShareTheirTails) {
  Read("top := or(G1, G2, G3); G1 := and(a, b, c); G2 := and(a, b); G3 := and(a, c)");
  VORNPTManager manager(rewriter, model, Ev("top"));
  int error = 0;
  manager.BuildParentLists(error);
  ASSERT_EQ(error, 0);
  VORNPTNode* a = VORNPTNode::GetPTList(Ev("a"));
  VORNPTNode* b = VORNPTNode::GetPTList(Ev("b"));
  VORNPTNode* c = VORNPTNode::GetPTList(Ev("c"));
  // Post-order: a b c G1 G2 G3 top.
  EXPECT_EQ(VORNPTNode::GetPTIndex(Ev("G3")), 6);
  ASSERT_EQ(a->GetLength(), 3);
  EXPECT_EQ(a->GetEvent(), Ev("G3"));
  EXPECT_EQ(b->GetLength(), 2);
  EXPECT_EQ(b->GetEvent(), Ev("G2"));
  EXPECT_EQ(b->GetNext(), a->GetNext()->GetNext());  // (G1)
  EXPECT_EQ(c->GetNext(), b->GetNext());
  EXPECT_NE(VORNPTNode::Compare(a, b), 0);
  EXPECT_EQ(manager.AddNode(Ev("G2"), VORNGate::AND, true, b), b);
  // a's list is held by the set and by a alone.
  EXPECT_EQ(a->GetReferenceCount(), 2);
  // (G1), (G2 G1), (G3 G2 G1), (G3 G1) and the top's (top).
  EXPECT_EQ(manager.GetNumberOfNodes(), 5);
  manager.Reset();
  EXPECT_EQ(manager.GetNumberOfNodes(), 0);
  EXPECT_TRUE(NoTraceLeft());
}

}  // namespace
}  // namespace vornrewritertest
