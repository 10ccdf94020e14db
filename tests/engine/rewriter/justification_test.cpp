// Justification trees: which events justify a value, shared nodes, and the
// text of the tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rewriter/VORNJustificationNode.h"
#include "engine/rewriter/VORNJustificationTree.h"
#include "rewriter_test_support.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"

namespace vornrewritertest {
namespace {

struct JustificationCase {
  const char* name;
  const char* tree;  // the top event is "top"
  std::vector<const char*> trueEvents;
  std::vector<const char*> undeterminedEvents;
  const char* text;  // the printed tree
};

class JustificationTest : public RewriterTest,
                          public ::testing::WithParamInterface<JustificationCase> {
 protected:
  // The valuation of the print command: events without definition false,
  // the others to be computed, then the given events true.
  VORNJustificationTree* Build(const JustificationCase& c) {
    Read(c.tree);
    model->ResetValues(VORNEvent::VALUE_FALSE, VORNEvent::VALUE_UNDETERMINED);
    for (const char* name : c.trueEvents) Ev(name)->SetValue(VORNEvent::VALUE_TRUE);
    for (const char* name : c.undeterminedEvents) Ev(name)->SetValue(VORNEvent::VALUE_UNDETERMINED);
    int error = 0;
    VORNJustificationTree* tree = rewriter->BuildJustificationTree(error, model, Ev("top"));
    EXPECT_EQ(error, 0);
    return tree;
  }
};

TEST_P(JustificationTest, PrintsTheEventsThatJustifyTheValue) {
  VORNJustificationTree* tree = Build(GetParam());
  CapturedStream out;
  tree->Print(out.Stream());
  EXPECT_EQ(out.Text(), GetParam().text);
  // Printing leaves no mark behind.
  DRUVAVLTreeCursor* cursor = tree->NewCursorOnNodes();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    EXPECT_EQ(static_cast<VORNJustificationNode*>(cursor->GetItem())->GetFlag(), 0);
  }
  delete cursor;
  delete tree;
}

const JustificationCase kJustificationCases[] = {
    {"TrueOrByItsTrueChild", "top := or(a, b)", {"a"}, {}, "top\ta\n"},
    {"FalseAndByItsFalseChild", "top := and(a, b)", {"a"}, {}, "-top\t-b\n"},
    {"GatesAreDevelopedInOrder",
     "top := and(a, G); G := or(b, d)",
     {"a", "b"},
     {},
     "top\ta\tG\nG\tb\n"},
    {"SharedEventHasOneNode",
     "top := or(G1, G2); G1 := and(a, s); G2 := and(b, s)",
     {"a", "b", "s"},
     {},
     "top\tG1\tG2\nG1\ta\ts\nG2\tb\ts\n"},
    {"ConstantTopHasNoChildren", "top := true", {}, {}, "top\n"},
    {"UndeterminedByItsUndeterminedChildren",
     "top := or(a, b, c)",
     {},
     {"a", "c"},
     "?top\t?a\t?c\n"},
    // A false "atleast 2" with one true child: the false ones make it so.
    {"AtLeastByTheChildrenThatDecideIt",
     "top := atleast[2](a, b, c)",
     {"b"},
     {},
     "-top\t-a\t-c\n"},
    // A nested formula passes its events to the gate itself; an event met
    // twice is listed once; a gate already printed is not printed again.
    {"NestedFormulasAndRepeatedEvents",
     "top := and(G, or(a, G), not(d)); G := or(a, c)",
     {"a"},
     {},
     "top\tG\ta\t-d\nG\ta\n"},
};

INSTANTIATE_TEST_SUITE_P(Trees, JustificationTest, ::testing::ValuesIn(kJustificationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JustificationTest, NodesAreSharedAndCountTheirReferences) {
  JustificationCase c{"", "top := or(G1, G2); G1 := and(a, s); G2 := and(b, s)", {"a", "b", "s"},
                      {}, ""};
  VORNJustificationTree* tree = Build(c);
  VORNJustificationNode* s = tree->FindNode(Ev("s"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetNumberOfReferences(), 2);
  EXPECT_TRUE(tree->FindNode(Ev("G1"))->HasChild(s));
  EXPECT_TRUE(s->IsBasicEvent());
  EXPECT_TRUE(tree->FindNode(Ev("G1"))->IsGate());
  EXPECT_EQ(tree->GetTopNode()->GetValue(), VORNEvent::VALUE_TRUE);
  EXPECT_EQ(tree->GetNumberOfNodes(), 6);
  tree->FindNode(Ev("G2"))->RemoveChild(s);
  EXPECT_EQ(s->GetNumberOfReferences(), 1);
  delete tree;
}

}  // namespace
}  // namespace vornrewritertest
