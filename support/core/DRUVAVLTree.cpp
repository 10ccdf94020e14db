/*
 * Keeps void* items in an AVL tree sorted by `compare_`, with equal items allowed and kept in
 * insertion order. Each node links to its father as well as its sons, so in-order walks use
 * GetNextNode and rebalancing climbs from the changed node to the root. InsertItem and _RemoveNode
 * change the links, then call _Rebalance on the father of the node added or removed. Searches,
 * removals and copies all go through the same comparison, and the set operations take any
 * DRUVContainer as the other operand.
 */
#include "support/core/DRUVAVLTree.h"

#include <algorithm>

#include "support/core/DRUVAVLTreeNode.h"
#include "support/core/DRUVComparator.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVAVLTree";

// An empty subtree has height 0 and a leaf height 1, so _UpdateHeight can treat missing sons like
// any other.
int HeightOf(const DRUVAVLTreeNode* node) { return node != nullptr ? node->GetHeight() : 0; }
}  // namespace

DRUVAVLTree::DRUVAVLTree(DRUVCompareFunction compare) : compare_(compare) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVAVLTree::~DRUVAVLTree() {
  // No deleter is passed: destroying the tree frees only its nodes, never the items they point to.
  _DeleteNodes(root_, nullptr);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVAVLTree::Delete(void* tree) { delete static_cast<DRUVAVLTree*>(tree); }

// ---- Structure ---------------------------------------------------------------------

DRUVAVLTreeNode* DRUVAVLTree::GetFirstNode() const {
  DRUVAVLTreeNode* node = root_;
  while (node != nullptr && node->left_ != nullptr) node = node->left_;
  return node;
}

DRUVAVLTreeNode* DRUVAVLTree::GetLastNode() const {
  DRUVAVLTreeNode* node = root_;
  while (node != nullptr && node->right_ != nullptr) node = node->right_;
  return node;
}

void DRUVAVLTree::_ReplaceSon(DRUVAVLTreeNode* father, DRUVAVLTreeNode* son,
                              DRUVAVLTreeNode* replacement) {
  // A null father means `son` was the root. Otherwise `son` is matched against the left link to
  // tell which side to relink. The replacement's father link is set in either case.
  if (father == nullptr) root_ = replacement;
  else if (father->left_ == son) father->left_ = replacement;
  else father->right_ = replacement;
  if (replacement != nullptr) replacement->father_ = father;
}

void DRUVAVLTree::_UpdateHeight(DRUVAVLTreeNode* node) {
  node->height_ = std::max(HeightOf(node->left_), HeightOf(node->right_)) + 1;
}

// Rotations relink the nodes and never move items between them, so that a
// cursor's node keeps its item, and in-order sequence is unchanged.
DRUVAVLTreeNode* DRUVAVLTree::_RotateRight(DRUVAVLTreeNode* node) {
  // The left son becomes the subtree's root. Its right subtree moves under `node` as the new left
  // subtree. `node` gets its height first because it is now below `left`, whose height depends on
  // it.
  DRUVAVLTreeNode* left = node->left_;
  node->left_ = left->right_;
  if (left->right_ != nullptr) left->right_->father_ = node;
  _ReplaceSon(node->father_, node, left);
  left->right_ = node;
  node->father_ = left;
  _UpdateHeight(node);
  _UpdateHeight(left);
  return left;
}

DRUVAVLTreeNode* DRUVAVLTree::_RotateLeft(DRUVAVLTreeNode* node) {
  DRUVAVLTreeNode* right = node->right_;
  node->right_ = right->left_;
  if (right->left_ != nullptr) right->left_->father_ = node;
  _ReplaceSon(node->father_, node, right);
  right->left_ = node;
  node->father_ = right;
  _UpdateHeight(node);
  _UpdateHeight(right);
  return right;
}

// Restores heights and balance on the path from the node to the root.
// A son whose two subtrees are equally high (possible after a removal) is
// rotated singly: a double rotation there would leave the node unbalanced.
void DRUVAVLTree::_Rebalance(DRUVAVLTreeNode* node) {
  // Climbs all the way to the root, not just until a height stops changing. After a rotation,
  // `node` is the subtree's new root, so the next step goes to its father. Example: left height 3
  // and right height 1 give a balance of 2. If the left son's right subtree is taller than its
  // left one, that son is first rotated left, making a double rotation.
  while (node != nullptr) {
    _UpdateHeight(node);
    int balance = HeightOf(node->left_) - HeightOf(node->right_);
    if (balance > 1) {
      DRUVAVLTreeNode* left = node->left_;
      if (HeightOf(left->left_) < HeightOf(left->right_)) _RotateLeft(left);
      node = _RotateRight(node);
    } else if (balance < -1) {
      DRUVAVLTreeNode* right = node->right_;
      if (HeightOf(right->right_) < HeightOf(right->left_)) _RotateRight(right);
      node = _RotateLeft(node);
    }
    node = node->father_;
  }
}

void DRUVAVLTree::_RemoveNode(DRUVAVLTreeNode* node) {
  // A node with two sons takes its in-order predecessor's item, and the predecessor is removed
  // instead. Having no right son, the predecessor has at most one son, which then takes its place.
  if (node->left_ != nullptr && node->right_ != nullptr) {
    DRUVAVLTreeNode* predecessor = node->left_;
    while (predecessor->right_ != nullptr) predecessor = predecessor->right_;
    node->item_ = predecessor->item_;
    node = predecessor;
  }
  DRUVAVLTreeNode* son = node->left_ != nullptr ? node->left_ : node->right_;
  DRUVAVLTreeNode* father = node->father_;
  _ReplaceSon(father, node, son);
  // Only the node is freed. The caller gets the item back through RemoveItem or the other removal
  // calls.
  delete node;
  --count_;
  _Rebalance(father);
}

void DRUVAVLTree::_DeleteNodes(DRUVAVLTreeNode* node, DRUVDeleteFunction deleter) {
  if (node == nullptr) return;
  // Walks in order, so `deleter` sees the items in sorted order.
  _DeleteNodes(node->left_, deleter);
  if (deleter != nullptr) deleter(node->item_);
  _DeleteNodes(node->right_, deleter);
  delete node;
}

template <typename Compare>
DRUVAVLTreeNode* DRUVAVLTree::_Find(Compare compare) const {
  DRUVAVLTreeNode* node = root_;
  while (node != nullptr) {
    // `compare` gives item-versus-key: a negative result means the node's item sorts before the
    // key, so the search goes right. On duplicates, the first equal node met on the way down is
    // returned, not necessarily the first in order.
    int c = compare(node->item_);
    if (c == 0) return node;
    node = c < 0 ? node->right_ : node->left_;
  }
  return nullptr;
}

DRUVAVLTreeNode* DRUVAVLTree::_FindFirstEqual(void* item) const {
  DRUVAVLTreeNode* found = nullptr;
  DRUVAVLTreeNode* node = root_;
  while (node != nullptr) {
    int c = compare_(node->item_, item);
    if (c < 0) {
      node = node->right_;
    } else {
      // After a match it keeps going left, so `found` ends as the leftmost of the equal items.
      if (c == 0) found = node;
      node = node->left_;
    }
  }
  return found;
}

DRUVAVLTreeNode* DRUVAVLTree::_GetNthNode(int n) const {
  // Positions count from 1. A zero, negative or too-large `n` gives null. The walk is linear in
  // `n`, not logarithmic.
  if (n <= 0 || n > count_) return nullptr;
  DRUVAVLTreeNode* node = GetFirstNode();
  for (int k = 1; k < n; ++k) node = node->GetNextNode();
  return node;
}

// ---- Container operations ------------------------------------------------------------

void* DRUVAVLTree::GetFirstItem() {
  DRUVAVLTreeNode* node = GetFirstNode();
  return node != nullptr ? node->item_ : nullptr;
}

void* DRUVAVLTree::GetLastItem() {
  DRUVAVLTreeNode* node = GetLastNode();
  return node != nullptr ? node->item_ : nullptr;
}

void* DRUVAVLTree::GetNthItem(int n) {
  DRUVAVLTreeNode* node = _GetNthNode(n);
  return node != nullptr ? node->item_ : nullptr;
}

bool DRUVAVLTree::DoesContainItem(void* item) {
  // A null item is never contained, matching InsertItem, which never stores one.
  return item != nullptr && _Find([&](void* x) { return compare_(x, item); }) != nullptr;
}

void* DRUVAVLTree::LookForItem(DRUVCompareFunction compare, void* key) {
  DRUVAVLTreeNode* node = _Find([&](void* x) { return compare(x, key); });
  return node != nullptr ? node->item_ : nullptr;
}

void* DRUVAVLTree::LookForItem(DRUVComparator* comparator, void* key) {
  DRUVAVLTreeNode* node = _Find([&](void* x) { return comparator->CompareItems(x, key); });
  return node != nullptr ? node->item_ : nullptr;
}

void DRUVAVLTree::InsertItem(void* item) {
  if (item == nullptr) return;
  DRUVAVLTreeNode* father = nullptr;
  bool right = false;
  for (DRUVAVLTreeNode* node = root_; node != nullptr;) {
    father = node;
    // An equal item goes right: after the items it equals.
    right = compare_(node->item_, item) <= 0;
    node = right ? node->right_ : node->left_;
  }
  auto* node = new DRUVAVLTreeNode(item);
  node->father_ = father;
  if (father == nullptr) root_ = node;
  else if (right) father->right_ = node;
  else father->left_ = node;
  ++count_;
  _Rebalance(father);
}

void* DRUVAVLTree::RemoveItem(void* item) {
  if (item == nullptr) return nullptr;
  DRUVAVLTreeNode* node = _Find([&](void* x) { return compare_(x, item); });
  if (node == nullptr) return nullptr;
  void* removed = node->item_;
  _RemoveNode(node);
  return removed;
}

void* DRUVAVLTree::RemoveNthItem(int n) {
  DRUVAVLTreeNode* node = _GetNthNode(n);
  if (node == nullptr) return nullptr;
  void* removed = node->item_;
  _RemoveNode(node);
  return removed;
}

void* DRUVAVLTree::RemoveFirstItem() { return RemoveNthItem(1); }

void* DRUVAVLTree::RemoveLastItem() {
  DRUVAVLTreeNode* node = GetLastNode();
  if (node == nullptr) return nullptr;
  void* removed = node->item_;
  _RemoveNode(node);
  return removed;
}

void DRUVAVLTree::DeleteItems(DRUVDeleteFunction deleter) {
  // The tree is already empty when `deleter` runs, so the callback never sees half-freed nodes
  // through it.
  DRUVAVLTreeNode* root = root_;
  root_ = nullptr;
  count_ = 0;
  _DeleteNodes(root, deleter);
}

namespace {

template <typename Match>
void DeleteMatching(DRUVAVLTree* tree, Match match, DRUVDeleteFunction deleter) {
  DRUVAVLTreeCursor* cursor = tree->NewCursor();
  cursor->ResetOnFirstItem();
  // The cursor advances only by Increment or by the removal itself, which moves it to the next
  // item. `deleter` is called on every match with the removed item, so it must be given.
  while (!cursor->IsAfterLastItem()) {
    if (match(cursor->GetItem())) {
      deleter(cursor->RemoveItemAndIncrement());
    } else {
      cursor->Increment();
    }
  }
  delete cursor;
}

}  // namespace

void DRUVAVLTree::DeleteItems(DRUVCompareFunction compare, void* key, DRUVDeleteFunction deleter) {
  DeleteMatching(this, [&](void* item) { return compare(item, key) == 0; }, deleter);
}

void DRUVAVLTree::DeleteItems(DRUVComparator* comparator, void* key, DRUVDeleteFunction deleter) {
  DeleteMatching(this, [&](void* item) { return comparator->CompareItems(item, key) == 0; }, deleter);
}

DRUVAVLTreeCursor* DRUVAVLTree::NewCursor() { return new DRUVAVLTreeCursor(this); }

// ---- Copies and set operations -------------------------------------------------------

DRUVList* DRUVAVLTree::CopyAsList() {
  auto* list = new DRUVList();
  for (DRUVAVLTreeNode* node = GetFirstNode(); node != nullptr; node = node->GetNextNode()) {
    list->InsertItemLast(node->item_);
  }
  return list;
}

DRUVAVLTree* DRUVAVLTree::Copy() {
  // The copy shares the items and the comparison. Inserting them in order keeps equal items in the
  // same order.
  auto* copy = new DRUVAVLTree(compare_);
  for (DRUVAVLTreeNode* node = GetFirstNode(); node != nullptr; node = node->GetNextNode()) {
    copy->InsertItem(node->item_);
  }
  return copy;
}

DRUVAVLTree* DRUVAVLTree::CopyWithItems(DRUVCopyFunction copier) {
  auto* copy = new DRUVAVLTree(compare_);
  for (DRUVAVLTreeNode* node = GetFirstNode(); node != nullptr; node = node->GetNextNode()) {
    copy->InsertItem(copier(node->item_));
  }
  return copy;
}

DRUVAVLTree* DRUVAVLTree::BuildUnion(DRUVContainer* other) {
  // An item of `other` is added only if no equal item is present yet, so duplicates within `other`
  // go in once. Duplicates already in this tree stay. A null `other` gives a plain copy.
  DRUVAVLTree* result = Copy();
  if (other == nullptr) return result;
  DRUVCursor* cursor = other->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    if (!result->DoesContainItem(cursor->GetItem())) result->InsertItem(cursor->GetItem());
  }
  delete cursor;
  return result;
}

DRUVAVLTree* DRUVAVLTree::BuildIntersection(DRUVContainer* other) {
  // Keeps each item of this tree, duplicates included, that `other` contains by `other`'s own
  // test. A null `other` gives an empty tree.
  auto* result = new DRUVAVLTree(compare_);
  if (other == nullptr) return result;
  for (DRUVAVLTreeNode* node = GetFirstNode(); node != nullptr; node = node->GetNextNode()) {
    if (other->DoesContainItem(node->item_)) result->InsertItem(node->item_);
  }
  return result;
}

DRUVAVLTree* DRUVAVLTree::BuildDifference(DRUVContainer* other) {
  auto* result = new DRUVAVLTree(compare_);
  for (DRUVAVLTreeNode* node = GetFirstNode(); node != nullptr; node = node->GetNextNode()) {
    // A null `other` removes nothing, so the result is a copy of the whole tree.
    if (other == nullptr || !other->DoesContainItem(node->item_)) result->InsertItem(node->item_);
  }
  return result;
}

void DRUVAVLTree::VisitItems(bool (*visit)(void* item, void* data), void* data) {
  for (DRUVAVLTreeNode* node = GetFirstNode(); node != nullptr; node = node->GetNextNode()) {
    // Visits in sorted order and stops at the first item for which `visit` returns false.
    if (!visit(node->GetItem(), data)) return;
  }
}
