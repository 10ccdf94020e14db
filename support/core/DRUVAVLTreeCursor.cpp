/*
 * Keeps a place in a DRUVAVLTree as the current node plus before-first and after-last flags, both
 * set on an empty tree and neither while on a node. Steps follow the nodes' in-order links, and
 * _Place turns a null step result into the flag of the end that was run off. Removals step first,
 * then have the tree unlink the former node.
 */
#include "support/core/DRUVAVLTreeCursor.h"

#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeNode.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVAVLTreeCursor";
}

DRUVAVLTreeCursor::DRUVAVLTreeCursor(DRUVAVLTree* tree) : tree_(tree) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVAVLTreeCursor::~DRUVAVLTreeCursor() { DRUVMemoryManager::TraceDelete(this, kClassName); }

// A null node sets only the flag of the direction moved, so a single flag marks a non-empty tree
// run off at that end; an empty tree sets both.
void DRUVAVLTreeCursor::_Place(DRUVAVLTreeNode* node, bool forward) {
  node_ = node;
  if (node != nullptr) {
    beforeFirst_ = afterLast_ = false;
  } else if (tree_->root_ == nullptr) {
    beforeFirst_ = afterLast_ = true;
  } else if (forward) {
    afterLast_ = true;
  } else {
    beforeFirst_ = true;
  }
}

bool DRUVAVLTreeCursor::IsOnFirstItem() {
  return node_ != nullptr && node_ == tree_->GetFirstNode();
}

bool DRUVAVLTreeCursor::IsOnLastItem() { return node_ != nullptr && node_ == tree_->GetLastNode(); }

void DRUVAVLTreeCursor::ResetOnFirstItem() {
  beforeFirst_ = afterLast_ = false;
  _Place(tree_->GetFirstNode(), true);
}

void DRUVAVLTreeCursor::ResetOnLastItem() {
  beforeFirst_ = afterLast_ = false;
  _Place(tree_->GetLastNode(), false);
}

// Positions are 1-based: n = 3 lands on the first item and steps twice; n <= 1 stays on the first
// item, and running off the end stops the steps.
void DRUVAVLTreeCursor::ResetInPosition(int n) {
  ResetOnFirstItem();
  for (int k = 1; k < n && node_ != nullptr; ++k) Increment();
}

void DRUVAVLTreeCursor::ResetOnItem(void* item) {
  // Among the run of items equal to the pointer, prefer the identical one.
  DRUVAVLTreeNode* first = item != nullptr ? tree_->_FindFirstEqual(item) : nullptr;
  DRUVAVLTreeNode* found = first;
  for (DRUVAVLTreeNode* node = first; node != nullptr && tree_->compare_(node->item_, item) == 0;
       node = node->GetNextNode()) {
    if (node->item_ == item) {
      found = node;
      break;
    }
  }
  // With no equal item, or a null item, the cursor lands after the last item, or before the first
  // and after the last on an empty tree.
  beforeFirst_ = afterLast_ = false;
  _Place(found, true);
}

// Before the first item of a non-empty tree a step goes to the first item; after the last item, or
// on an empty tree, it does nothing.
void DRUVAVLTreeCursor::Increment() {
  if (node_ != nullptr) {
    _Place(node_->GetNextNode(), true);
  } else if (beforeFirst_ && !afterLast_) {
    ResetOnFirstItem();
  }
}

void DRUVAVLTreeCursor::Decrement() {
  if (node_ != nullptr) {
    _Place(node_->GetPreviousNode(), false);
  } else if (afterLast_ && !beforeFirst_) {
    ResetOnLastItem();
  }
}

void* DRUVAVLTreeCursor::GetItem() { return node_ != nullptr ? node_->item_ : nullptr; }

void* DRUVAVLTreeCursor::RemoveItemAndIncrement() {
  DRUVAVLTreeNode* former = node_;
  if (former == nullptr) return nullptr;
  void* item = former->item_;
  // With two sons the former node stays and takes its predecessor's item;
  // the successor, where the cursor now is, is untouched either way.
  Increment();
  tree_->_RemoveNode(former);
  if (tree_->root_ == nullptr) beforeFirst_ = afterLast_ = true;
  return item;
}

void* DRUVAVLTreeCursor::RemoveItemAndDecrement() {
  DRUVAVLTreeNode* former = node_;
  if (former == nullptr) return nullptr;
  void* item = former->item_;
  // With two sons the predecessor, where the cursor now is, is the node
  // destroyed: its item moves into the former node, so the cursor follows.
  bool twoSons = former->left_ != nullptr && former->right_ != nullptr;
  Decrement();
  tree_->_RemoveNode(former);
  if (twoSons) node_ = former;
  if (tree_->root_ == nullptr) beforeFirst_ = afterLast_ = true;
  return item;
}

DRUVAVLTreeCursor* DRUVAVLTreeCursor::Copy() {
  auto* copy = new DRUVAVLTreeCursor(tree_);
  copy->ResetOnCursor(this);
  return copy;
}

void DRUVAVLTreeCursor::ResetOnCursor(DRUVAVLTreeCursor* other) {
  tree_ = other->tree_;
  node_ = other->node_;
  beforeFirst_ = other->beforeFirst_;
  afterLast_ = other->afterLast_;
}
