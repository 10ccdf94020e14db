/*
 * Finds a node's in-order neighbours by following its son and father links alone, with no access
 * to the tree.
 */
#include "support/core/DRUVAVLTreeNode.h"

#include "support/core/DRUVMemoryManager.h"

DRUVAVLTreeNode::DRUVAVLTreeNode(void* item) : item_(item) {
  DRUVMemoryManager::TraceNew(this, "DRUVAVLTreeNode");
}

DRUVAVLTreeNode::~DRUVAVLTreeNode() { DRUVMemoryManager::TraceDelete(this, "DRUVAVLTreeNode"); }

// The successor is the leftmost node of the right subtree; without one, climb while coming up from
// a right son, and the father reached is next (null past the last node).
DRUVAVLTreeNode* DRUVAVLTreeNode::GetNextNode() const {
  const DRUVAVLTreeNode* node = this;
  if (node->right_ != nullptr) {
    node = node->right_;
    while (node->left_ != nullptr) node = node->left_;
    return const_cast<DRUVAVLTreeNode*>(node);
  }
  while (node->father_ != nullptr && node->father_->right_ == node) node = node->father_;
  return node->father_;
}

DRUVAVLTreeNode* DRUVAVLTreeNode::GetPreviousNode() const {
  const DRUVAVLTreeNode* node = this;
  if (node->left_ != nullptr) {
    node = node->left_;
    while (node->right_ != nullptr) node = node->right_;
    return const_cast<DRUVAVLTreeNode*>(node);
  }
  while (node->father_ != nullptr && node->father_->left_ == node) node = node->father_;
  return node->father_;
}
