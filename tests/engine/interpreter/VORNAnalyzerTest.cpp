// Parent counts over a top event's cone and the order they sort it in.

#include <string>
#include <utility>
#include <vector>

#include "engine/interpreter/VORNAnalyzer.h"
#include "engine/interpreter/model_command_test_support.h"
#include "support/core/DRUVAVLTree.h"

namespace {

using Counts = std::vector<std::pair<std::string, int>>;

class VORNAnalyzerTest : public ModelCommandTest {
 protected:
  // The cone of the top event as sorted, with the counts left on it.
  Counts Sort(const char* top) {
    DRUVAVLTree* sorted = nullptr;
    interpreter->GetAnalyzer()->SortDescendantsByDecreasingNumbersOfParents(
        model->LookForEvent(top), sorted);
    Counts counts;
    for (DRUVAVLTreeNode* node = sorted->GetFirstNode(); node != nullptr;
         node = node->GetNextNode()) {
      auto* event = static_cast<VORNEvent*>(node->GetItem());
      counts.emplace_back(event->GetName(), VORNAnalyzer::GetNumberOfParents(event));
    }
    delete sorted;
    return counts;
  }
};

TEST_F(VORNAnalyzerTest, CountsReferencesInsideTheConeOnly) {
  // The cone of top in post-order: A, B, G, top.
  Define("top", And({Ref("A"), Ref("G")}));
  Define("G", Or({Ref("A"), Ref("B")}));
  // Outside the cone: neither its references nor its own count matter.
  Define("other", Or({Ref("top"), Ref("B"), Ref("G")}));
  EXPECT_EQ(Sort("top"), (Counts{{"A", 2}, {"B", 1}, {"G", 1}, {"top", 0}}));
  EXPECT_EQ(VORNAnalyzer::GetNumberOfParents(model->LookForEvent("other")), 0);
  EXPECT_TRUE(AllFlagsClear());
}

TEST_F(VORNAnalyzerTest, RepeatedReferencesCountAndTiesKeepThePostOrder) {
  // Post-order of T: P, R, Q, A, B, G, top, T.
  Define("T", Or({Ref("P"), Ref("P"), Ref("Q"), Ref("top")}));
  Define("Q", And({Ref("P"), Not(Ref("R"))}));
  Define("top", And({Ref("A"), Ref("G")}));
  Define("G", AtLeast(1, {Ref("A"), Ref("B")}));
  EXPECT_EQ(Sort("T"), (Counts{{"P", 3},
                               {"A", 2},
                               {"R", 1},
                               {"Q", 1},
                               {"B", 1},
                               {"G", 1},
                               {"top", 1},
                               {"T", 0}}));
  // Counted again from scratch: top's own parent is outside its cone now.
  EXPECT_EQ(Sort("top"), (Counts{{"A", 2}, {"B", 1}, {"G", 1}, {"top", 0}}));
}

TEST_F(VORNAnalyzerTest, CyclesAndEventsWithoutFormula) {
  // Formulas that refer to each other in a cycle are counted as written.
  Define("T", Or({Ref("A"), Ref("e")}));
  Define("A", And({Ref("B"), Ref("A")}));
  Define("B", Or({Ref("A"), Ref("T")}));
  EXPECT_EQ(Sort("T"), (Counts{{"A", 3}, {"B", 1}, {"e", 1}, {"T", 1}}));
  EXPECT_EQ(Sort("e"), (Counts{{"e", 0}}));
  EXPECT_TRUE(AllFlagsClear());
}

TEST_F(VORNAnalyzerTest, DeepChainsAndDeepFormulas) {
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    std::string name = Numbered("g", i);
    std::string next = Numbered("g", i + 1);
    Define(name.c_str(), i + 1 < n ? Or({Ref(next.c_str()), Ref("e")}) : Ref("e"));
  }
  Counts chain = Sort("g0");
  ASSERT_EQ(chain.size(), static_cast<size_t>(n + 1));
  EXPECT_EQ(chain.front(), (std::pair<std::string, int>{"e", n}));
  EXPECT_EQ(chain.back(), (std::pair<std::string, int>{"g0", 0}));

  VORNGate* formula = Ref("x");
  for (int i = 0; i < n; ++i) formula = Not(formula);
  Define("deep", And({formula, Ref("x")}));
  EXPECT_EQ(Sort("deep"), (Counts{{"x", 2}, {"deep", 0}}));
}

}  // namespace
