// Minimal-cutset sets: counts, orders, occurrences, the rare-event sum and
// its clamping, the most probable cutset, and the basic-event table with
// the marginal importance factors.

#include <set>

#include <cmath>
#include <cstdlib>

#include "engine/mcs/VORNMCSBasicEvent.h"
#include "engine/mcs/VORNMCSFlatSum.h"
#include "mcs_test_support.h"

namespace {

class SetTest : public McsTest {
 protected:
  // Entries 1.. for the named basic events, with their probabilities.
  void Events(std::initializer_list<std::pair<const char*, double>> events) {
    int i = 1;
    for (const auto& [name, p] : events) {
      VORNEvent* event = Basic(name, p);
      event->SetMCSIndex(i);
      manager->SetEvent(i, event);
      manager->SetProbability(i, p);
      ++i;
    }
  }
  // A set whose tree holds the cutsets (lists of entry indices).
  VORNMCSSet* Set(std::initializer_list<std::vector<int>> cutsets) {
    auto* set = new VORNMCSSet(manager, manager->NewUndevelopedLeaf());
    sets_.emplace_back(set);
    for (const std::vector<int>& cutset : cutsets) {
      VORNMCSNode* node = set->GetRootNode();
      for (int index : cutset) {
        VORNMCSNode* thenSon = nullptr;
        VORNMCSNode* elseSon = nullptr;
        while (node->IsInternal()) node = node->GetElseSon();
        manager->ExpandLeaf(node, index, thenSon, elseSon);
        node = thenSon;
      }
      while (node->IsInternal()) node = node->GetElseSon();
      manager->MuteLeaf(node, VORNMCSNode::MINIMAL_CUTSET_LEAF);
    }
    return set;
  }
  void TearDown() override {
    sets_.clear();
    McsTest::TearDown();
  }
  std::vector<std::unique_ptr<VORNMCSSet>> sets_;
};

TEST_F(SetTest, ATreeWithoutCutsetGivesZeroEverywhere) {
  Events({{"x", 0.5}});
  VORNMCSSet* set = Set({});
  manager->MuteLeaf(set->GetRootNode(), VORNMCSNode::CUTOFF_LEAF);
  int n = -1, highest = 0, total = -1;
  int* counts = reinterpret_cast<int*>(1);
  double sum = -1, best = -1;
  set->ComputeNumberOfMinimalCutsets(n);
  set->ComputeOrdersOfMinimalCutsets(counts, highest, total);
  set->ComputeSumOfMinimalCutsetProbabilities(sum);
  set->ComputeHighestMinimalCutsetProbability(best);
  set->UpdateTopEventProbability();
  EXPECT_EQ(n, 0);
  EXPECT_EQ(highest, -1);
  EXPECT_EQ(counts, nullptr);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(best, 0);
  EXPECT_EQ(set->GetTopEventProbability(), 0);
  // A cutoff leaf still receives a weight.
  set->SetWeightsOfLeavesAsCutsetProbabilities();
  EXPECT_EQ(set->GetRootNode()->GetWeight(), 1.0);
}

TEST_F(SetTest, TheEmptyCutsetMakesTheTopCertain) {
  VORNMCSSet* set = Set({{}});
  int n = 0, highest = 0, total = 0;
  int* counts = nullptr;
  set->ComputeNumberOfMinimalCutsets(n);
  set->ComputeOrdersOfMinimalCutsets(counts, highest, total);
  set->UpdateTopEventProbability();
  EXPECT_EQ(n, 1);
  ASSERT_EQ(highest, 0);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(total, 1);
  delete[] counts;
  EXPECT_EQ(set->GetTopEventProbability(), 1);
}

TEST_F(SetTest, TheRareEventSumIsClampedButNotTheHighestCutset) {
  Events({{"x", 0.8}, {"y", 0.8}});
  VORNMCSSet* set = Set({{1}, {2}});
  double sum = 0, best = 0;
  set->ComputeSumOfMinimalCutsetProbabilities(sum);
  set->ComputeHighestMinimalCutsetProbability(best);
  set->UpdateTopEventProbability();
  EXPECT_DOUBLE_EQ(sum, 1.6);
  EXPECT_EQ(set->GetTopEventProbability(), 1);
  EXPECT_DOUBLE_EQ(best, 0.8);
  // Below 0 (a negative probability) the stored value is 0.
  manager->SetProbability(1, -2);
  set->UpdateTopEventProbability();
  EXPECT_EQ(set->GetTopEventProbability(), 0);
}

TEST_F(SetTest, MarginalImportanceFactorsAreDerivativesOfTheRareEventSum) {
  // {x, y}, {x, z} with p = 0.1, 0.2, 0.3; w in no cutset; g a gate entry.
  Events({{"x", 0.1}, {"y", 0.2}, {"z", 0.3}, {"w", 0.5}});
  manager->SetEvent(5, Gate("g", Or({Ref("x"), Ref("w")})));
  VORNMCSSet* set = Set({{1, 2}, {1, 3}});
  double sum = 0;
  set->ComputeSumOfMinimalCutsetProbabilities(sum);
  EXPECT_DOUBLE_EQ(sum, 0.05);

  int highest = 0, total = 0;
  int* counts = nullptr;
  set->ComputeOrdersOfMinimalCutsets(counts, highest, total);
  ASSERT_EQ(highest, 2);
  EXPECT_EQ(counts[2], 2);
  EXPECT_EQ(total, 2);
  delete[] counts;
  set->ComputeNumberOfOccurrencesOfVariablesInMinimalCutsets(counts, highest, total);
  ASSERT_EQ(highest, 5);
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(counts[2], 1);
  EXPECT_EQ(counts[3], 1);
  EXPECT_EQ(counts[4], 0);
  EXPECT_EQ(total, 4);
  delete[] counts;

  set->UpdateMarginalImportanceFactors();
  EXPECT_EQ(set->GetLowestBasicEventIndex(), 1);
  EXPECT_EQ(set->GetHighestBasicEventIndex(), 5);
  struct Expected {
    int index;
    double factor;
    int occurrences;
    double p;
  } expected[] = {{1, 0.5, 2, 0.1}, {2, 0.1, 1, 0.2}, {3, 0.1, 1, 0.3}, {4, 0, 0, 0.5}};
  for (const Expected& e : expected) {
    VORNMCSBasicEvent* record = set->GetBasicEvent(e.index);
    ASSERT_NE(record, nullptr) << e.index;
    EXPECT_DOUBLE_EQ(record->GetMarginalImportanceFactor(), e.factor) << e.index;
    EXPECT_EQ(record->GetNumberOfOccurrences(), e.occurrences) << e.index;
    EXPECT_DOUBLE_EQ(record->GetProbability(), e.p) << e.index;
    EXPECT_EQ(record->GetSet(), set);
  }
  EXPECT_EQ(set->GetBasicEvent(5), nullptr);  // a gate
  EXPECT_EQ(set->GetBasicEvent(6), nullptr);  // beyond the table
  EXPECT_EQ(set->GetBasicEvent(-1), nullptr);

  // A basic event of probability 0 still gets its factor.
  manager->SetProbability(1, 0);
  set->UpdateMarginalImportanceFactors();
  EXPECT_DOUBLE_EQ(set->GetBasicEvent(1)->GetMarginalImportanceFactor(), 0.5);
  EXPECT_DOUBLE_EQ(set->GetBasicEvent(2)->GetMarginalImportanceFactor(), 0);
}

TEST_F(SetTest, TheTableFollowsTheTreeItIsComputedFrom) {
  Events({{"x", 0.1}, {"y", 0.2}});
  VORNMCSSet* set = Set({{1}});
  set->UpdateMarginalImportanceFactors();
  EXPECT_EQ(set->GetBasicEvent(2)->GetNumberOfOccurrences(), 0);
  // A new root (the old tree goes back to the pool) and a new entry.
  VORNMCSNode* old = set->GetRootNode();
  std::set<VORNMCSNode*> freed{old, old->GetThenSon(), old->GetElseSon()};
  VORNMCSSet* other = Set({{2}, {3}});
  VORNEvent* z = Basic("z", 0.3);
  z->SetMCSIndex(3);
  manager->SetEvent(3, z);
  manager->SetProbability(3, 0.3);
  set->SetRootNode(manager->CopyTree(other->GetRootNode()));
  set->UpdateMarginalImportanceFactors();
  EXPECT_EQ(set->GetBasicEvent(1)->GetNumberOfOccurrences(), 0);
  EXPECT_EQ(set->GetBasicEvent(2)->GetNumberOfOccurrences(), 1);
  EXPECT_EQ(set->GetBasicEvent(3)->GetNumberOfOccurrences(), 1);
  EXPECT_DOUBLE_EQ(set->GetBasicEvent(3)->GetMarginalImportanceFactor(), 1);
  // The old tree was freed: the pool hands its three nodes out again.
  std::set<VORNMCSNode*> reused;
  for (int i = 0; i < 3; ++i) reused.insert(manager->NewUndevelopedLeaf());
  EXPECT_EQ(reused, freed);
  set->SetRootNode(set->GetRootNode());
  EXPECT_EQ(Cutsets(set), (std::vector<std::string>{"y", "z"}));
}

}  // namespace

namespace {

// The flat copy of a tree gives the very double of the tree walk, on trees
// of random cutsets (shared prefixes, empty and non-minimal leaves), on a
// deep chain and on the trees without any internal node.
TEST_F(SetTest, TheFlatSumIsTheTreeSumToTheBit) {
  Events({{"a", 0.1}, {"b", 0.2}, {"c", 0.3}, {"d", 0.05}, {"e", 0.7}, {"f", 1e-9}});
  std::srand(7);
  for (int round = 0; round < 50; ++round) {
    std::vector<std::vector<int>> cutsets;
    int count = 1 + std::rand() % 12;
    for (int i = 0; i < count; ++i) {
      std::vector<int> cutset;
      for (int index = 1; index <= 6; ++index) {
        if (std::rand() % 3 == 0) cutset.push_back(index);
      }
      if (!cutset.empty()) cutsets.push_back(cutset);
    }
    auto* set = new VORNMCSSet(manager, manager->NewUndevelopedLeaf());
    sets_.emplace_back(set);
    for (const std::vector<int>& cutset : cutsets) {
      // A cutset may be stored on top of another one: only whole trees of
      // undeveloped leaves take a new cutset, as the search stores them.
      VORNMCSNode* node = set->GetRootNode();
      std::vector<int> rest = cutset;
      while (node->IsInternal()) {
        auto at = std::find(rest.begin(), rest.end(), node->GetIndex());
        if (at != rest.end()) {
          rest.erase(at);
          node = node->GetThenSon();
        } else {
          node = node->GetElseSon();
        }
      }
      if (!node->IsUndevelopedLeaf()) continue;
      for (int index : rest) {
        VORNMCSNode* thenSon = nullptr;
        VORNMCSNode* elseSon = nullptr;
        manager->ExpandLeaf(node, index, thenSon, elseSon);
        node = thenSon;
      }
      manager->MuteLeaf(node, round % 5 == 0 ? VORNMCSNode::NON_MINIMAL_CUTSET_LEAF
                                             : VORNMCSNode::MINIMAL_CUTSET_LEAF);
    }
    VORNMCSFlatSum flat(set->GetRootNode());
    double walked = 0;
    set->ComputeSumOfMinimalCutsetProbabilities(walked);
    EXPECT_EQ(flat.Evaluate(manager), walked) << round;
    // The derivative along rates is the sum of the rates times the
    // importance factors of the tree walk, up to the order of the terms.
    std::vector<double> factors;
    set->UpdateTopEventProbabilityAndMarginalImportanceFactors(factors);
    const double rates[8] = {0, 1e-3, 2e-3, 0, 5e-4, 1, 7};
    double expected = 0;
    for (size_t i = 0; i < factors.size() && i < 8; ++i) expected += factors[i] * rates[i];
    double derivative = -1;
    EXPECT_EQ(flat.EvaluateWithDerivative(manager, rates, derivative), walked) << round;
    EXPECT_NEAR(derivative, expected, 1e-14) << round;
    // New probabilities are read at each evaluation.
    manager->SetProbability(3, 0.9);
    set->ComputeSumOfMinimalCutsetProbabilities(walked);
    EXPECT_EQ(flat.Evaluate(manager), walked) << round;
    manager->SetProbability(3, 0.3);
  }

  // One cutset of 20,000 events: a chain of then-sons, evaluated without
  // recursion.
  const int n = 20000;
  for (int i = 7; i <= n + 6; ++i) {
    VORNEvent* event = Basic(("x" + std::to_string(i)).c_str(), 0.999);
    event->SetMCSIndex(i);
    manager->SetEvent(i, event);
    manager->SetProbability(i, 0.999);
  }
  auto* deep = new VORNMCSSet(manager, manager->NewUndevelopedLeaf());
  sets_.emplace_back(deep);
  VORNMCSNode* node = deep->GetRootNode();
  for (int i = 7; i <= n + 6; ++i) {
    VORNMCSNode* thenSon = nullptr;
    VORNMCSNode* elseSon = nullptr;
    manager->ExpandLeaf(node, i, thenSon, elseSon);
    node = thenSon;
  }
  manager->MuteLeaf(node, VORNMCSNode::MINIMAL_CUTSET_LEAF);
  VORNMCSFlatSum chain(deep->GetRootNode());
  EXPECT_EQ(chain.GetNumberOfChains(), n);
  EXPECT_NEAR(chain.Evaluate(manager), std::pow(0.999, n), 1e-20);

  EXPECT_EQ(VORNMCSFlatSum(nullptr).Evaluate(manager), 0);
  VORNMCSSet* empty = Set({{}});
  EXPECT_EQ(VORNMCSFlatSum(empty->GetRootNode()).Evaluate(manager), 1);
}

}  // namespace
