// DRUVAVLTree: order and tie rules, comparison-based membership, balance
// under long mixed workloads, and cursors that remove nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core_test_support.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeNode.h"
#include "support/core/DRUVList.h"

namespace {

// Items with a key (the tree's order) and an identity.
struct Keyed {
  int key;
  int id;
};
int CompareKeys(void* a, void* b) {
  int x = static_cast<Keyed*>(a)->key, y = static_cast<Keyed*>(b)->key;
  return (x > y) - (x < y);
}
Keyed* K(void* item) { return static_cast<Keyed*>(item); }

std::vector<int> Ids(DRUVAVLTree* tree) {
  std::vector<int> out;
  DRUVAVLTreeCursor* c = tree->NewCursor();
  for (c->ResetOnFirstItem(); !c->IsAfterLastItem(); c->Increment()) out.push_back(K(c->GetItem())->id);
  delete c;
  return out;
}

// Height of the subtree below a node, after checking its links, heights and
// balance; -1 at the first violation. Counts the nodes.
int CheckedHeight(const DRUVAVLTreeNode* node, const DRUVAVLTreeNode* father, int& nodes) {
  if (node == nullptr) return 0;
  ++nodes;
  if (node->GetFather() != father) return -1;
  int left = CheckedHeight(node->GetLeftSon(), node, nodes);
  int right = CheckedHeight(node->GetRightSon(), node, nodes);
  if (left < 0 || right < 0 || std::abs(left - right) > 1) return -1;
  if (node->GetHeight() != std::max(left, right) + 1) return -1;
  return node->GetHeight();
}

// A well-formed AVL tree holding its item count.
bool IsWellFormed(DRUVAVLTree* tree) {
  int nodes = 0;
  return CheckedHeight(tree->GetRoot(), nullptr, nodes) >= 0 && nodes == tree->GetNumberOfItems();
}

using Seq = std::vector<int>;
using AVLTreeTest = BalancedTest;

TEST_F(AVLTreeTest, EqualItemsKeepInsertionOrder) {
  // Three equal keys among others, inserted in an order that rotates the
  // tree around them.
  std::vector<Keyed> items = {{5, 1}, {3, 2}, {5, 3}, {8, 4}, {1, 5}, {5, 6}, {4, 7}, {9, 8}};
  DRUVAVLTree tree(CompareKeys);
  for (Keyed& k : items) tree.InsertItem(&k);
  EXPECT_EQ(Ids(&tree), (Seq{5, 2, 7, 1, 3, 6, 4, 8}));
  EXPECT_TRUE(IsWellFormed(&tree));

  // A cursor reset on an item finds that very item among the equal ones.
  DRUVAVLTreeCursor* c = tree.NewCursor();
  c->ResetOnItem(&items[5]);
  EXPECT_EQ(c->GetItem(), &items[5]);
  Keyed twin{5, 99};  // equal but not in the tree: the first equal one
  c->ResetOnItem(&twin);
  EXPECT_EQ(c->GetItem(), &items[0]);
  delete c;
}

TEST_F(AVLTreeTest, MembershipUsesTheComparison) {
  Keyed a{1, 1}, b{2, 2}, twin{2, 3}, absent{7, 4};
  DRUVAVLTree tree(CompareKeys);
  tree.InsertItem(&a);
  tree.InsertItem(&b);
  EXPECT_TRUE(tree.DoesContainItem(&twin));
  EXPECT_FALSE(tree.DoesContainItem(&absent));
  EXPECT_EQ(tree.RemoveItem(&absent), nullptr);
  EXPECT_EQ(tree.GetNumberOfItems(), 2);
  // Removal by an equal item takes out, and returns, the stored one.
  EXPECT_EQ(tree.RemoveItem(&twin), &b);
  EXPECT_EQ(Ids(&tree), (Seq{1}));
}

TEST_F(AVLTreeTest, LookForItemWithAKeyComparison) {
  // A dictionary lookup: items compared with a bare integer key.
  std::vector<Keyed> items;
  for (int k = 0; k < 100; ++k) items.push_back({k * 3, k});
  DRUVAVLTree tree(CompareKeys);
  for (Keyed& k : items) tree.InsertItem(&k);
  auto byKey = [](void* item, void* key) { return K(item)->key - *static_cast<int*>(key); };
  int key = 42, missing = 43;
  EXPECT_EQ(tree.LookForItem(byKey, &key), &items[14]);
  EXPECT_EQ(tree.LookForItem(byKey, &missing), nullptr);
}

TEST_F(AVLTreeTest, StaysBalancedUnderMixedWork) {
  // Random insertions and removals (by item, by position, by cursor)
  // against a sorted reference; equal keys are frequent.
  std::mt19937 random(7);
  std::vector<Keyed> pool(4000);
  for (int k = 0; k < 4000; ++k) pool[k] = {static_cast<int>(random() % 500), k};
  std::vector<Keyed*> reference;  // ordered as the tree must be
  DRUVAVLTree tree(CompareKeys);
  auto insert = [&](Keyed* item) {
    tree.InsertItem(item);
    auto at = std::upper_bound(reference.begin(), reference.end(), item,
                               [](Keyed* x, Keyed* y) { return x->key < y->key; });
    reference.insert(at, item);
  };
  int next = 0;
  for (int step = 0; step < 6000; ++step) {
    int action = random() % 4;
    if (next < 4000 && (action < 2 || reference.empty())) {
      insert(&pool[next++]);
    } else if (action == 2) {
      int n = 1 + random() % reference.size();
      void* removed = tree.RemoveNthItem(n);
      ASSERT_EQ(removed, reference[n - 1]);
      reference.erase(reference.begin() + (n - 1));
    } else if (!reference.empty()) {
      Keyed* target = reference[random() % reference.size()];
      DRUVAVLTreeCursor* c = tree.NewCursor();
      c->ResetOnItem(target);
      ASSERT_EQ(c->GetItem(), target);
      bool forward = random() % 2;
      auto at = std::find(reference.begin(), reference.end(), target) - reference.begin();
      void* expectedNext = forward ? (at + 1 < static_cast<long>(reference.size()) ? reference[at + 1] : nullptr)
                                   : (at > 0 ? reference[at - 1] : nullptr);
      void* removed = forward ? c->RemoveItemAndIncrement() : c->RemoveItemAndDecrement();
      ASSERT_EQ(removed, target);
      ASSERT_EQ(c->GetItem(), expectedNext);
      reference.erase(reference.begin() + at);
      delete c;
    }
    ASSERT_TRUE(IsWellFormed(&tree)) << "after step " << step;
  }
  std::vector<void*> walked;
  DRUVList* list = tree.CopyAsList();
  for (int n = 1; n <= list->GetNumberOfItems(); ++n) walked.push_back(list->GetNthItem(n));
  delete list;
  EXPECT_EQ(walked, std::vector<void*>(reference.begin(), reference.end()));
}

TEST_F(AVLTreeTest, SortedInsertionOfALargeDictionaryStaysShallow) {
  const int n = 100000;
  std::vector<Keyed> items(n);
  DRUVAVLTree tree(CompareKeys);
  for (int k = 0; k < n; ++k) {
    items[k] = {k, k};
    tree.InsertItem(&items[k]);
  }
  // An AVL tree of n nodes is at most about 1.44 log2(n) high.
  EXPECT_LE(tree.GetRoot()->GetHeight(), static_cast<int>(1.45 * std::log2(n + 2)));
  EXPECT_EQ(tree.GetFirstItem(), &items[0]);
  EXPECT_EQ(tree.GetLastItem(), &items[n - 1]);
  for (int k = 0; k < n; k += 2) tree.RemoveItem(&items[k]);
  EXPECT_EQ(tree.GetNumberOfItems(), n / 2);
  EXPECT_LE(tree.GetRoot()->GetHeight(), static_cast<int>(1.45 * std::log2(n / 2 + 2)));
  EXPECT_TRUE(IsWellFormed(&tree));
}

TEST_F(AVLTreeTest, CopiesAndBuilders) {
  Keyed a{1, 1}, b{2, 2}, c{3, 3}, d{4, 4}, twin{2, 5};
  DRUVAVLTree tree(CompareKeys);
  for (Keyed* k : {&c, &a, &b}) tree.InsertItem(k);
  DRUVList other(3, &twin, &d, &d);

  DRUVAVLTree* copy = tree.Copy();
  EXPECT_EQ(Ids(copy), (Seq{1, 2, 3}));
  EXPECT_EQ(copy->GetCompareFunction(), &CompareKeys);
  delete copy;

  // Membership in the tree is by key: the twin counts as present.
  struct Built {
    DRUVAVLTree* tree;
    Seq expected;
  } built[] = {{tree.BuildUnion(&other), {1, 2, 3, 4}},
               {tree.BuildIntersection(&tree), {1, 2, 3}},
               {tree.BuildDifference(&other), {1, 2, 3}}};
  for (Built& r : built) {
    EXPECT_EQ(Ids(r.tree), r.expected);
    delete r.tree;
  }
  DRUVAVLTree* mapped = tree.CopyWithItems([](void* item) -> void* { return item; });
  EXPECT_EQ(Ids(mapped), (Seq{1, 2, 3}));
  delete mapped;
}

}  // namespace
