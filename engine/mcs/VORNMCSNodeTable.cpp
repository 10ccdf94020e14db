/*
 * Hands out and takes back tree nodes from raw pages that are threaded onto an intrusive free list
 * and never moved, so node pointers stay valid until Reset or destruction. A node's word keeps its
 * type in the top byte and its index in the low 24 bits. An internal node's type ors the internal
 * bit with its sons' types. The tree walks recurse on then-sons and loop along else-chains.
 */
#include "engine/mcs/VORNMCSNodeTable.h"

#include <cassert>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "engine/mcs/VORNMCSNodePage.h"
#include "support/core/DRUVMemoryManager.h"

VORNMCSNodeTable::VORNMCSNodeTable(VORNMCSManager* manager) : manager_(manager) {
  DRUVMemoryManager::TraceNew(this, "VORNMCSNodeTable");
  pages_ = new (std::nothrow) VORNMCSNodePage*[sizeOfTable_]();
  if (pages_ == nullptr) _Exhausted();
  _NewPage();
}

VORNMCSNodeTable::~VORNMCSNodeTable() {
  _DeletePages();
  delete[] pages_;
  DRUVMemoryManager::TraceDelete(this, "VORNMCSNodeTable");
}

VORNMCSNodePage* VORNMCSNodeTable::GetPage(int i) const {
  return i >= 0 && i <= indexOfCurrentPage_ ? pages_[i] : nullptr;
}

long VORNMCSNodeTable::GetNumberOfNodes() const {
  long n = 0;
  for (int i = 0; i <= indexOfCurrentPage_; ++i) n += pages_[i]->GetSize();
  return n;
}

VORNMCSNode* VORNMCSNodeTable::_NewLeaf(int type) {
  VORNMCSNode* node = _NewNode();
  // Index bits are zero; the remaining fields are as _NewPage or FreeNode left them.
  node->word_ = static_cast<uint32_t>(type) << 24;
  return node;
}

VORNMCSNode* VORNMCSNodeTable::NewInternalNode(int index, VORNMCSNode* thenSon,
                                               VORNMCSNode* elseSon) {
  VORNMCSNode* node = _NewNode();
  node->SetIndex(index);
  // With the header's values, a minimal-cutset son (15) and an undeveloped son (1) give 32 | 15 |
  // 1 = 47.
  node->SetType(VORNMCSNode::INTERNAL_NODE | thenSon->GetType() | elseSon->GetType());
  node->then_ = thenSon;
  node->else_ = elseSon;
  thenSon->parent_ = node;
  elseSon->parent_ = node;
  return node;
}

void VORNMCSNodeTable::ExpandLeaf(VORNMCSNode* leaf, int index, VORNMCSNode*& thenSon,
                                  VORNMCSNode*& elseSon) {
  thenSon = NewUndevelopedLeaf();
  elseSon = NewUndevelopedLeaf();
  // Both sons are undeveloped, so the type is fixed at internal | undeveloped; only the low 24
  // bits of the index are kept.
  leaf->word_ = (static_cast<uint32_t>(VORNMCSNode::INTERNAL_NODE | VORNMCSNode::UNDEVELOPED_LEAF)
                 << 24) |
                (static_cast<uint32_t>(index) & 0xFFFFFFu);
  leaf->then_ = thenSon;
  leaf->else_ = elseSon;
  thenSon->parent_ = leaf;
  elseSon->parent_ = leaf;
}

void VORNMCSNodeTable::MuteLeaf(VORNMCSNode* node, int type) { node->SetType(type); }

void VORNMCSNodeTable::FoldInternalNode(VORNMCSNode* node, int mask) {
  int thenType = node->then_->GetType();
  int elseType = node->else_->GetType();
  if ((thenType & mask) != 0 || (elseType & mask) != 0) {
    node->SetType(VORNMCSNode::INTERNAL_NODE | thenType | elseType);
    return;
  }
  VORNMCSNode* thenSon = node->then_;
  VORNMCSNode* elseSon = node->else_;
  // The son types were read above because freeing resets them. Example: sons of types 1 and 1
  // under mask 2 share no bit with it, so the node becomes a leaf of type 1 and index 0, with its
  // son links cleared.
  node->word_ = static_cast<uint32_t>(thenType | elseType) << 24;
  node->then_ = nullptr;
  node->else_ = nullptr;
  FreeTree(thenSon);
  FreeTree(elseSon);
}

void VORNMCSNodeTable::FreeNode(VORNMCSNode* node) {
  // A node in use always has a type; a freed one has none.
  assert(node->GetType() != 0 && "node freed twice");
  node->Reset();
  // The last node freed is the next one handed out.
  node->nextFree_ = freeList_;
  freeList_ = node;
}

// Recursion goes down then-sons only; each else-chain is freed in the loop.
void VORNMCSNodeTable::FreeTree(VORNMCSNode* node) {
  while (node != nullptr) {
    VORNMCSNode* next = nullptr;
    if (node->IsInternal()) {
      FreeTree(node->then_);
      next = node->else_;
    }
    // The then-subtree and the else link are taken before FreeNode resets this node.
    FreeNode(node);
    node = next;
  }
}

// Both go down then-sons by recursion and along else-chains in a loop,
// keeping the chain on a stack until its end is done (a tree of many short
// cutsets is a long else-chain). The copies are made in the order of a
// recursion on both sons: then-subtree, else-subtree, node.
VORNMCSNode* VORNMCSNodeTable::CopyTree(VORNMCSNode* node) {
  if (node == nullptr) return nullptr;
  std::vector<std::pair<VORNMCSNode*, VORNMCSNode*>> chain;  // (node, copy of its then-son)
  for (; node->IsInternal(); node = node->else_) chain.emplace_back(node, CopyTree(node->then_));
  VORNMCSNode* copy = node->IsMinimalCutsetLeaf() ? NewMinimalCutsetLeaf() : NewUndevelopedLeaf();
  // The copy is built from the chain's end upward, so each new node gets its finished else-copy.
  // For A(then a, else B(then b, else L)) the order is a', b', L', B', A'.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    copy = NewInternalNode(it->first->GetIndex(), it->second, copy);
  }
  return copy;
}

void VORNMCSNodeTable::ResetTree(VORNMCSNode* node) {
  if (node == nullptr) return;
  std::vector<VORNMCSNode*> chain;
  for (; node->IsInternal(); node = node->else_) {
    ResetTree(node->then_);
    chain.push_back(node);
  }
  if (node->GetType() == VORNMCSNode::CUTOFF_LEAF) node->SetType(VORNMCSNode::UNDEVELOPED_LEAF);
  // The chain is walked back from its end, so each type is recomputed after its else-son's.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    VORNMCSNode* internal = *it;
    internal->SetType(VORNMCSNode::INTERNAL_NODE | internal->then_->GetType() |
                      internal->else_->GetType());
  }
}

void VORNMCSNodeTable::Reset() {
  _DeletePages();
  sizeOfFirstPage_ = SIZE_OF_FIRST_PAGE;
  // This is half the first size because _NewPage doubles before allocating, so the first page
  // again has 32768 nodes.
  sizeOfCurrentPage_ = SIZE_OF_FIRST_PAGE / 2;
  maximumSizeOfPages_ = MAXIMUM_SIZE_OF_PAGES;
  sizeOfTable_ = INITIAL_SIZE_OF_TABLE;
  delete[] pages_;
  pages_ = new (std::nothrow) VORNMCSNodePage*[sizeOfTable_]();
  if (pages_ == nullptr) _Exhausted();
  // The head is cleared before _NewPage because _NewPage links the new page's last node to the
  // former head, which lay in a deleted page.
  freeList_ = nullptr;
  _NewPage();
}

void VORNMCSNodeTable::_NewPage() {
  if (sizeOfTable_ == indexOfCurrentPage_ + 1) _EnlargeTable();
  // The product is taken in long so the doubling cannot overflow. Sizes go 32768, 65536 and so on
  // to 1048576, then stay there.
  if (2 * static_cast<long>(sizeOfCurrentPage_) <= maximumSizeOfPages_) sizeOfCurrentPage_ *= 2;
  auto* page = new VORNMCSNodePage(this, sizeOfCurrentPage_);
  if (page->GetNodes() == nullptr) _Exhausted();
  pages_[++indexOfCurrentPage_] = page;
  // Each node is reset and linked to the next, so the nodes come out in
  // increasing order; the last one links to the former head.
  VORNMCSNode* nodes = page->GetNodes();
  int last = page->GetSize() - 1;
  for (int i = 0; i < last; ++i) {
    // A zero word means type 0, which FreeNode's assert takes as a free node.
    nodes[i].word_ = 0;
    nodes[i].parent_ = nullptr;
    nodes[i].nextFree_ = nodes + i + 1;
    nodes[i].else_ = nullptr;
  }
  nodes[last].word_ = 0;
  nodes[last].parent_ = nullptr;
  nodes[last].nextFree_ = freeList_;
  nodes[last].else_ = nullptr;
  freeList_ = nodes;
}

void VORNMCSNodeTable::_EnlargeTable() {
  int size = 2 * sizeOfTable_;
  VORNMCSNodePage** pages = new (std::nothrow) VORNMCSNodePage*[size]();
  if (pages == nullptr) _Exhausted();
  // Only slot pointers are copied; the pages never move.
  for (int i = 0; i < sizeOfTable_; ++i) pages[i] = pages_[i];
  delete[] pages_;
  pages_ = pages;
  sizeOfTable_ = size;
}

void VORNMCSNodeTable::_Exhausted() { DRUVMemoryManager::Exhausted(); }

void VORNMCSNodeTable::_DeletePages() {
  for (int i = 0; i <= indexOfCurrentPage_; ++i) {
    delete pages_[i];
    pages_[i] = nullptr;
  }
  indexOfCurrentPage_ = -1;
}
