#pragma once
// Cursor over a DRUVAVLTree: walks the items in order (see DRUVCursor for
// the walking rules). Each step is amortised constant time. Counted as
// "DRUVAVLTreeCursor".

#include "support/core/DRUVCursor.h"

class DRUVAVLTree;
class DRUVAVLTreeNode;

class DRUVAVLTreeCursor : public DRUVCursor {
 public:
  // Before the first and after the last item of the tree.
  explicit DRUVAVLTreeCursor(DRUVAVLTree* tree);
  ~DRUVAVLTreeCursor() override;

  bool IsBeforeFirstItem() override { return beforeFirst_; }
  bool IsAfterLastItem() override { return afterLast_; }
  bool IsOnFirstItem() override;
  bool IsOnLastItem() override;
  void ResetOnFirstItem() override;
  void ResetOnLastItem() override;
  void ResetInPosition(int n) override;
  void ResetOnItem(void* item) override;
  void Increment() override;
  void Decrement() override;
  void* GetItem() override;
  // Remove the current node itself (not merely an equal item).
  void* RemoveItemAndIncrement() override;
  void* RemoveItemAndDecrement() override;

  DRUVAVLTreeCursor* Copy();
  // Take over the other cursor's tree, place and flags.
  void ResetOnCursor(DRUVAVLTreeCursor* other);

 private:
  void _Place(DRUVAVLTreeNode* node, bool forward);

  DRUVAVLTree* tree_ = nullptr;
  DRUVAVLTreeNode* node_ = nullptr;  // current node; null when not on an item
  bool beforeFirst_ = true;
  bool afterLast_ = true;
};
