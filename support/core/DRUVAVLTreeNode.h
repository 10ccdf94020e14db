#pragma once
// One node of a DRUVAVLTree. Counted as "DRUVAVLTreeNode".

class DRUVAVLTreeNode {
 public:
  explicit DRUVAVLTreeNode(void* item);
  ~DRUVAVLTreeNode();
  DRUVAVLTreeNode(const DRUVAVLTreeNode&) = delete;
  DRUVAVLTreeNode& operator=(const DRUVAVLTreeNode&) = delete;

  void* GetItem() const { return item_; }
  DRUVAVLTreeNode* GetLeftSon() const { return left_; }
  DRUVAVLTreeNode* GetRightSon() const { return right_; }
  DRUVAVLTreeNode* GetFather() const { return father_; }
  // 1 for a leaf.
  int GetHeight() const { return height_; }

  // In-order neighbours within the whole tree; null at the ends.
  DRUVAVLTreeNode* GetNextNode() const;
  DRUVAVLTreeNode* GetPreviousNode() const;

 private:
  friend class DRUVAVLTree;
  friend class DRUVAVLTreeCursor;

  void* item_ = nullptr;
  DRUVAVLTreeNode* left_ = nullptr;
  DRUVAVLTreeNode* right_ = nullptr;
  DRUVAVLTreeNode* father_ = nullptr;  // null at the root
  int height_ = 1;
};
