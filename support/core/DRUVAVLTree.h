#pragma once
// Height-balanced binary search tree of items, ordered by the comparison
// function given at construction (compare(item in the tree, other item)).
//
// Equal items may be inserted several times: each new one goes after the
// items it equals, so cursor order among equals is insertion order.
// Lookups, insertions and removals cost O(log n); positions (GetNthItem,
// RemoveNthItem) are found by an in-order walk.
//
// Unlike the other containers, DoesContainItem and RemoveItem(item) test
// membership with the tree's comparison, not by identity.
//
// Counted as "DRUVAVLTree"; each node as "DRUVAVLTreeNode".

#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVContainer.h"

class DRUVAVLTreeNode;
class DRUVList;

class DRUVAVLTree : public DRUVContainer {
 public:
  explicit DRUVAVLTree(DRUVCompareFunction compare);
  ~DRUVAVLTree() override;
  static void Delete(void* tree);

  using DRUVContainer::DeleteItems;
  using DRUVContainer::RemoveItems;

  int GetNumberOfItems() override { return count_; }
  void* GetFirstItem() override;
  void* GetLastItem() override;
  // Null for n <= 0 or beyond the count.
  void* GetNthItem(int n) override;
  // Some item comparing equal is in the tree.
  bool DoesContainItem(void* item) override;
  // Descends: right when compare(node item, key) < 0, left when > 0; the
  // first node item comparing 0 is returned. The comparison must order keys
  // as the tree's comparison orders items.
  void* LookForItem(DRUVCompareFunction compare, void* key) override;
  void* LookForItem(DRUVComparator* comparator, void* key) override;
  void InsertItem(void* item) override;
  // Removes the first node found by descent whose item compares equal, and
  // returns that node's item (which may be a different pointer).
  void* RemoveItem(void* item) override;
  void* RemoveNthItem(int n) override;
  void* RemoveFirstItem() override;
  void* RemoveLastItem() override;
  void DeleteItems(DRUVDeleteFunction deleter) override;
  void DeleteItems(DRUVCompareFunction compare, void* key, DRUVDeleteFunction deleter) override;
  void DeleteItems(DRUVComparator* comparator, void* key, DRUVDeleteFunction deleter) override;
  DRUVAVLTreeCursor* NewCursor() override;
  void VisitItems(bool (*visit)(void* item, void* data), void* data) override;

  // The tree's comparison.
  DRUVCompareFunction GetCompareFunction() const { return compare_; }
  int CompareItems(void* item, void* key) const { return compare_(item, key); }

  // New list of the items in order.
  DRUVList* CopyAsList();
  // New trees with the same comparison.
  DRUVAVLTree* Copy();
  DRUVAVLTree* CopyWithItems(DRUVCopyFunction copier);
  // This tree's items plus the other's items that are not yet in the result.
  DRUVAVLTree* BuildUnion(DRUVContainer* other);
  // This tree's items that the other contains (does not contain).
  DRUVAVLTree* BuildIntersection(DRUVContainer* other);
  DRUVAVLTree* BuildDifference(DRUVContainer* other);

  DRUVAVLTreeNode* GetRoot() const { return root_; }
  DRUVAVLTreeNode* GetFirstNode() const;
  DRUVAVLTreeNode* GetLastNode() const;

 private:
  friend class DRUVAVLTreeCursor;

  template <typename Compare>
  DRUVAVLTreeNode* _Find(Compare compare) const;
  DRUVAVLTreeNode* _GetNthNode(int n) const;
  // Unlinks and destroys a node's place in the tree. A node with two sons
  // keeps its place and takes the item of its in-order predecessor, whose
  // node is destroyed instead.
  void _RemoveNode(DRUVAVLTreeNode* node);
  void _Rebalance(DRUVAVLTreeNode* node);
  static void _UpdateHeight(DRUVAVLTreeNode* node);
  DRUVAVLTreeNode* _RotateLeft(DRUVAVLTreeNode* node);
  DRUVAVLTreeNode* _RotateRight(DRUVAVLTreeNode* node);
  void _ReplaceSon(DRUVAVLTreeNode* father, DRUVAVLTreeNode* son, DRUVAVLTreeNode* replacement);
  void _DeleteNodes(DRUVAVLTreeNode* node, DRUVDeleteFunction deleter);
  // First node (in order) among those comparing equal to the item; null when
  // none does.
  DRUVAVLTreeNode* _FindFirstEqual(void* item) const;

  DRUVCompareFunction compare_ = nullptr;
  DRUVAVLTreeNode* root_ = nullptr;
  int count_ = 0;
};
