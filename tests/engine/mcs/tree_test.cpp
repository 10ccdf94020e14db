// The paged node pool, the entry table and the tree computations of the
// minimal-cutset manager.

#include <utility>

#include "engine/mcs/VORNMCSEntry.h"
#include "engine/mcs/VORNMCSNodePage.h"
#include "mcs_test_support.h"

namespace {

// Trees over entries 1..4 (events a, b, x, y) with known probabilities.
class TreeTest : public McsTest {
 protected:
  // Slot 0 of both arrays is unused, so names[i] and p[i] match entry i for entries 1 to 4.
  void SetUp() override {
    McsTest::SetUp();
    const char* names[] = {"", "a", "b", "x", "y"};
    const double p[] = {0, 0.5, 0.2, 0.1, 0.4};
    for (int i = 1; i <= 4; ++i) {
      manager->SetEvent(i, Basic(names[i], p[i]));
      manager->SetProbability(i, p[i]);
    }
  }

  void Insert(VORNMCSNode* root, std::vector<int> cutset) {
    InsertCutset(manager, root, std::move(cutset));
  }
};

// A fresh undeveloped leaf holds no cutset. Counts and sums come out 0, the highest order -1, and
// no order table is allocated.
TEST_F(TreeTest, ANewTreeHoldsNoCutset) {
  VORNMCSNode* root = manager->NewUndevelopedLeaf();
  int n = -1, highest = 0, total = -1;
  double sum = -1;
  // Starting from a non-null value shows that the call writes null back to the table pointer.
  int* table = reinterpret_cast<int*>(1);
  manager->ComputeNumberOfMinimalCutsets(root, n);
  manager->ComputeHighestOrderOfMinimalCutsets(root, highest);
  manager->ComputeSumOfMinimalCutsetProbabilities(root, sum);
  manager->ComputeOrdersOfMinimalCutsets(root, table, highest, total);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(highest, -1);
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(root->GetType(), VORNMCSNode::UNDEVELOPED_LEAF);
  EXPECT_EQ(root->GetIndex(), 0);
  // A null tree counts as empty too.
  manager->ComputeSizeOfTree(nullptr, n);
  EXPECT_EQ(n, 0);
}

// Inserting {1, 2} makes the root test entry 1, with entry 2 on its then-son and a minimal-cutset
// leaf of order 2 below that. The size of 5 counts the two internal nodes, that leaf and the two
// undeveloped else-leaves. The order table is indexed from 0 to the highest order.
TEST_F(TreeTest, OneCutsetOfTwoEvents) {
  VORNMCSNode* root = manager->NewUndevelopedLeaf();
  Insert(root, {1, 2});
  EXPECT_EQ(root->GetIndex(), 1);
  EXPECT_EQ(root->GetThenSon()->GetIndex(), 2);
  VORNMCSNode* leaf = root->GetThenSon()->GetThenSon();
  EXPECT_TRUE(leaf->IsMinimalCutsetLeaf());
  EXPECT_EQ(leaf->GetCutsetOrder(), 2);
  EXPECT_EQ(root->GetElseSon()->GetCutsetOrder(), 0);

  int highest = 0, total = 0, size = 0;
  int* orders = nullptr;
  manager->ComputeOrdersOfMinimalCutsets(root, orders, highest, total);
  ASSERT_EQ(highest, 2);
  EXPECT_EQ(orders[0], 0);
  EXPECT_EQ(orders[1], 0);
  EXPECT_EQ(orders[2], 1);
  EXPECT_EQ(total, 1);
  delete[] orders;
  manager->ComputeSizeOfTree(root, size);
  EXPECT_EQ(size, 5);
  double sum = 0;
  manager->ComputeSumOfMinimalCutsetProbabilities(root, sum);
  EXPECT_DOUBLE_EQ(sum, 0.5 * 0.2);
}

// Both cutsets holding x share the root on entry 3: a sits on its then-son, b on a's else-son, and
// y on the root's else-son. Occurrences total 2 + 2 + 1 = 5, and the sum is 0.05 + 0.02 + 0.4 =
// 0.47.
TEST_F(TreeTest, ComputationsOverSeveralCutsets) {
  // {x, a}, {x, b}, {y}
  VORNMCSNode* root = manager->NewUndevelopedLeaf();
  Insert(root, {3, 1});
  Insert(root, {3, 2});
  Insert(root, {4});
  int n = 0, highest = 0, total = 0;
  manager->ComputeNumberOfMinimalCutsets(root, n);
  EXPECT_EQ(n, 3);
  int* occurrences = nullptr;
  manager->ComputeNumberOfOccurrencesOfVariablesInMinimalCutsets(root, occurrences, highest, total);
  ASSERT_EQ(highest, 4);
  EXPECT_EQ(occurrences[1], 1);
  EXPECT_EQ(occurrences[2], 1);
  EXPECT_EQ(occurrences[3], 2);
  EXPECT_EQ(occurrences[4], 1);
  EXPECT_EQ(total, 5);
  delete[] occurrences;
  double sum = 0, best = 0;
  manager->ComputeSumOfMinimalCutsetProbabilities(root, sum);
  manager->ComputeHighestMinimalCutsetProbability(root, best);
  EXPECT_DOUBLE_EQ(sum, 0.1 * 0.5 + 0.1 * 0.2 + 0.4);
  EXPECT_DOUBLE_EQ(best, 0.4);

  // Weights: every leaf, cutsets or not, receives one.
  DRUVList leaves;
  root->CollectMinimalCutsets(&leaves);
  ASSERT_EQ(leaves.GetNumberOfItems(), 3);
  manager->SetWeightsOfLeavesAsCutsetProbabilities(root, 1.0);
  auto weight = [&](int i) { return static_cast<VORNMCSNode*>(leaves.GetNthItem(i))->GetWeight(); };
  // Then-subtrees first: {x, a}, {x, b}, {y}.
  EXPECT_DOUBLE_EQ(weight(1), 0.05);
  EXPECT_DOUBLE_EQ(weight(2), 0.02);
  EXPECT_DOUBLE_EQ(weight(3), 0.4);
  EXPECT_EQ(root->GetWeight(), 0);
  // Product weights multiply in 1 - p for each else branch on the path. For {x, b} that gives 0.1
  // * 0.5 * 0.2 = 0.01, and for {y} it gives 0.9 * 0.4 = 0.36.
  manager->SetWeightsOfLeavesAsProductProbabilities(root, 1.0);
  EXPECT_DOUBLE_EQ(weight(1), 0.1 * 0.5);
  EXPECT_DOUBLE_EQ(weight(2), 0.1 * (1 - 0.5) * 0.2);
  EXPECT_DOUBLE_EQ(weight(3), (1 - 0.1) * 0.4);
  manager->SetWeightsOfLeavesAsCutsetOrders(root, 0);
  EXPECT_EQ(weight(1), 2);
  EXPECT_EQ(weight(3), 1);
  // Comparing order 2 with order 1 gives -1, so larger weights sort first, and equal weights give
  // 0.
  EXPECT_EQ(VORNMCSNode::CompareWeights(leaves.GetNthItem(1), leaves.GetNthItem(3)), -1);
  EXPECT_EQ(VORNMCSNode::CompareWeights(leaves.GetNthItem(3), leaves.GetNthItem(1)), 1);
  EXPECT_EQ(VORNMCSNode::CompareWeights(leaves.GetNthItem(1), leaves.GetNthItem(2)), 0);
  manager->ResetWeightsOfLeaves(root);
  EXPECT_EQ(weight(1), 0);
}

// Index 7 has no entry, so it reads probability 0 and cutset {7} adds 0 to the sum, which leaves
// y's 0.4 alone.
TEST_F(TreeTest, AnIndexWithoutEntryContributesNothing) {
  VORNMCSNode* root = manager->NewUndevelopedLeaf();
  Insert(root, {7});
  Insert(root, {4});
  EXPECT_EQ(manager->GetProbability(7), 0);
  EXPECT_EQ(manager->GetEvent(7), nullptr);
  double sum = 0;
  manager->ComputeSumOfMinimalCutsetProbabilities(root, sum);
  EXPECT_DOUBLE_EQ(sum, 0.4);
}

// Expanding on entry 3 leaves two undeveloped sons, and folding then keeps the root internal,
// still parent of its sons.
TEST_F(TreeTest, FoldingKeepsNodesWhoseSonsShareTheMaskAndCollapsesOthers) {
  VORNMCSNode* root = manager->NewUndevelopedLeaf();
  VORNMCSNode* thenSon = nullptr;
  VORNMCSNode* elseSon = nullptr;
  manager->ExpandLeaf(root, 3, thenSon, elseSon);
  manager->FoldInternalNode(root, VORNWalker::FOLD_MASK);
  EXPECT_EQ(root->GetType(), 33);
  EXPECT_EQ(thenSon->GetParent(), root);

  // Two cutoff leaves share no bit with the mask: one cutoff leaf remains
  // and the sons go back to the pool (last freed, first reused).
  manager->MuteLeaf(thenSon, VORNMCSNode::CUTOFF_LEAF);
  manager->MuteLeaf(elseSon, VORNMCSNode::CUTOFF_LEAF);
  // After the fold the root is itself a cutoff leaf with index 0. The pool returns elseSon before
  // thenSon.
  manager->FoldInternalNode(root, VORNWalker::FOLD_MASK);
  EXPECT_EQ(root->GetType(), VORNMCSNode::CUTOFF_LEAF);
  EXPECT_FALSE(root->IsInternal());
  EXPECT_EQ(root->GetIndex(), 0);
  EXPECT_EQ(manager->NewUndevelopedLeaf(), elseSon);
  EXPECT_EQ(manager->NewUndevelopedLeaf(), thenSon);
}

// In this tree, cutoff is the else-leaf under y's node on the root's else branch.
TEST_F(TreeTest, CopyAndResetKeepOnlyCutsetLeaves) {
  VORNMCSNode* root = manager->NewUndevelopedLeaf();
  Insert(root, {1, 2});
  Insert(root, {4});
  VORNMCSNode* cutoff = root->GetElseSon()->GetElseSon();
  manager->MuteLeaf(cutoff, VORNMCSNode::CUTOFF_LEAF);

  // The copy is a new tree with no parent. It keeps both cutset leaves, and the cutoff leaf comes
  // back as an undeveloped leaf.
  VORNMCSNode* copy = manager->CopyTree(root);
  EXPECT_NE(copy, root);
  EXPECT_EQ(Cutsets(copy), (std::vector<std::string>{"a b", "y"}));
  EXPECT_TRUE(copy->GetElseSon()->GetElseSon()->IsUndevelopedLeaf());
  EXPECT_EQ(copy->GetParent(), nullptr);

  // Resetting turns the cutoff leaf back into an undeveloped leaf in place.
  manager->ResetTree(root);
  EXPECT_TRUE(cutoff->IsUndevelopedLeaf());
  EXPECT_EQ(root->GetType(), 32 | 15 | 1);
  manager->FreeTree(copy);
  manager->FreeTree(root);
}

// Adding the cutsets of one tree to another stores each cutset once,
// whatever the order of its events on either path, and skips a cutset
// that holds one already stored on its path.
TEST_F(TreeTest, AddingCutsetsKeepsEachOnce) {
  using Names = std::vector<std::string>;
  // The target holds {a, b} and {x}. Of the source's cutsets, {b, a} matches {a, b}, {x, y}
  // contains the stored {x} and is skipped, and only {y} is added. Repeating the add leaves the
  // tree size unchanged.
  VORNMCSNode* target = manager->NewUndevelopedLeaf();
  Insert(target, {1, 2});
  Insert(target, {3});
  VORNMCSNode* source = manager->NewUndevelopedLeaf();
  Insert(source, {2, 1});
  Insert(source, {3, 4});
  Insert(source, {4});

  walker->AddMinimalCutsets(target, source);
  EXPECT_EQ(Cutsets(target), (Names{"a b", "x", "y"}));
  EXPECT_EQ(Cutsets(source), (Names{"a b", "x y", "y"}));
  int size = 0;
  manager->ComputeSizeOfTree(target, size);
  walker->AddMinimalCutsets(target, source);
  int again = 0;
  manager->ComputeSizeOfTree(target, again);
  EXPECT_EQ(again, size);

  // Into an empty tree, all of them; the set hands its tree over unfreed.
  VORNMCSSet set(manager, manager->NewUndevelopedLeaf());
  walker->AddMinimalCutsets(set.GetRootNode(), source);
  // TakeRootNode hands back the old tree without freeing it and installs the given leaf as the new
  // root, and SetRootNode puts the taken tree back.
  VORNMCSNode* taken = set.TakeRootNode(manager->NewUndevelopedLeaf());
  EXPECT_EQ(Cutsets(taken), (Names{"a b", "x y", "y"}));
  EXPECT_TRUE(set.GetRootNode()->IsUndevelopedLeaf());
  set.SetRootNode(taken);
  EXPECT_EQ(Cutsets(&set), (Names{"a b", "x y", "y"}));
  manager->FreeTree(target);
  manager->FreeTree(source);
}

// The pool starts with one page of 32768 nodes in a table of 64 page slots, and nodes from one
// page come out adjacent. The 32769th allocation opens a second page twice as large, and slot 2
// stays empty. Reset drops back to one page.
TEST_F(TreeTest, PagesDoubleAndTheFreeListGivesNodesInOrder) {
  VORNMCSNodeTable* table = manager->GetNodeTable();
  EXPECT_EQ(table->GetNumberOfPages(), 1);
  EXPECT_EQ(table->GetCurrentPage()->GetSize(), 32768);
  EXPECT_EQ(table->GetSizeOfTable(), 64);
  VORNMCSNode* first = manager->NewUndevelopedLeaf();
  VORNMCSNode* second = manager->NewUndevelopedLeaf();
  EXPECT_EQ(second, first + 1);
  for (int i = 2; i < 32768; ++i) manager->NewUndevelopedLeaf();
  EXPECT_EQ(table->GetNumberOfPages(), 1);
  manager->NewUndevelopedLeaf();
  EXPECT_EQ(table->GetNumberOfPages(), 2);
  EXPECT_EQ(table->GetPage(1)->GetSize(), 65536);
  EXPECT_EQ(table->GetNumberOfNodes(), 32768 + 65536);
  EXPECT_EQ(table->GetPage(2), nullptr);

  table->Reset();
  EXPECT_EQ(table->GetNumberOfPages(), 1);
  EXPECT_EQ(table->GetNumberOfNodes(), 32768);
  EXPECT_EQ(table->GetSizeOfCurrentPage(), 32768);
}

// SetUp made entries 1 to 4 active. Setting a probability at 9 widens the range up to 9 without
// making entry 9 active. Index 20000 is past the 8192 slots, so the table grows and keeps the
// earlier values. Asking for size 10 does not shrink it, and Reset empties every entry.
TEST_F(TreeTest, EntriesAreCreatedOnDemandAndWidenTheActiveRange) {
  VORNMCSEntryTable* entries = manager->GetEntryTable();
  EXPECT_EQ(manager->GetIndexOfLowestEntry(), 1);
  EXPECT_EQ(manager->GetIndexOfHighestEntry(), 4);
  EXPECT_EQ(entries->GetNumberOfActiveEntries(), 4);
  // A probability alone makes an entry without event: inside the range,
  // not active.
  manager->SetProbability(9, 0.5);
  EXPECT_EQ(manager->GetIndexOfHighestEntry(), 9);
  EXPECT_FALSE(entries->IsEntryActive(9));
  EXPECT_EQ(entries->GetNumberOfActiveEntries(), 4);
  EXPECT_EQ(manager->GetEntry(9)->GetEvent(), nullptr);
  // Beyond the size, the table grows instead of writing outside it.
  EXPECT_EQ(manager->GetSizeOfEntryTable(), 8192);
  manager->SetProbability(20000, 0.25);
  EXPECT_GE(manager->GetSizeOfEntryTable(), 20001);
  EXPECT_EQ(manager->GetProbability(20000), 0.25);
  EXPECT_EQ(manager->GetProbability(1), 0.5);
  EXPECT_EQ(manager->GetProbability(-1), 0);
  manager->SetSizeOfEntryTable(10);
  EXPECT_GE(manager->GetSizeOfEntryTable(), 20001);

  manager->Reset();
  EXPECT_EQ(manager->GetIndexOfHighestEntry(), 0);
  EXPECT_EQ(manager->GetEvent(1), nullptr);
  EXPECT_EQ(manager->GetProbability(1), 0);
}

}  // namespace
