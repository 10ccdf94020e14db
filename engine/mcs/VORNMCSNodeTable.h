#pragma once
// The pool of minimal-cutset nodes: pages of nodes that double in size from
// 32768 up to 1048576 nodes, and a free list threaded through the nodes'
// then-slots. Every tree of an interpreter lives here; a node returns to the
// pool only through FreeNode or FreeTree.
//
// Running out of memory for a page or for the page slots writes
// "Memory exhausted\n" to the standard error and ends the process with
// status 1. Counted as "VORNMCSNodeTable".

#include "engine/mcs/VORNMCSNode.h"

class VORNMCSManager;
class VORNMCSNodePage;

class VORNMCSNodeTable {
 public:
  // Makes the first page at once.
  explicit VORNMCSNodeTable(VORNMCSManager* manager);
  ~VORNMCSNodeTable();
  VORNMCSNodeTable(const VORNMCSNodeTable&) = delete;
  VORNMCSNodeTable& operator=(const VORNMCSNodeTable&) = delete;

  static constexpr int SIZE_OF_FIRST_PAGE = 32768;
  static constexpr int MAXIMUM_SIZE_OF_PAGES = 1048576;
  static constexpr int INITIAL_SIZE_OF_TABLE = 64;

  VORNMCSManager* GetManager() const { return manager_; }
  int GetSizeOfFirstPage() const { return sizeOfFirstPage_; }
  int GetSizeOfCurrentPage() const { return sizeOfCurrentPage_; }
  int GetMaximumSizeOfPages() const { return maximumSizeOfPages_; }
  // Number of page slots.
  int GetSizeOfTable() const { return sizeOfTable_; }
  // -1 before the first page.
  int GetIndexOfCurrentPage() const { return indexOfCurrentPage_; }
  int GetNumberOfPages() const { return indexOfCurrentPage_ + 1; }
  // Null out of range.
  VORNMCSNodePage* GetPage(int i) const;
  VORNMCSNodePage* GetCurrentPage() const { return GetPage(indexOfCurrentPage_); }
  // All nodes of all pages, free ones included.
  long GetNumberOfNodes() const;

  // ---- Node constructors (each takes a node from the pool) ---------------------------
  // Index 0, type 1 (15), weight slot null.
  VORNMCSNode* NewUndevelopedLeaf() { return _NewLeaf(1); }
  VORNMCSNode* NewMinimalCutsetLeaf() { return _NewLeaf(15); }
  // Type 32 | then's type | else's type; the sons get the node as parent.
  VORNMCSNode* NewInternalNode(int index, VORNMCSNode* thenSon, VORNMCSNode* elseSon);
  // The leaf becomes an internal node of that index and type 33 over two new
  // undeveloped leaves, which are returned.
  void ExpandLeaf(VORNMCSNode* leaf, int index, VORNMCSNode*& thenSon, VORNMCSNode*& elseSon);
  // Sets the type byte only.
  void MuteLeaf(VORNMCSNode* node, int type);
  // When a son's type shares a bit with the mask, the node's type becomes
  // 32 | then's type | else's type. Otherwise the node becomes a leaf whose
  // type is the or of its sons' types (index and weight cleared) and both
  // subtrees are freed.
  void FoldInternalNode(VORNMCSNode* node, int mask);
  // Back to the free list (the node is reset first).
  void FreeNode(VORNMCSNode* node);
  // The subtrees first, then the node. Nothing for null.
  void FreeTree(VORNMCSNode* node);
  // A copy from new nodes: internal nodes with copies of their subtrees,
  // minimal-cutset leaves as minimal-cutset leaves, any other leaf as an
  // undeveloped leaf. Null for null.
  VORNMCSNode* CopyTree(VORNMCSNode* node);
  // Internal types recomputed bottom-up; cutoff leaves become undeveloped.
  void ResetTree(VORNMCSNode* node);

  // Destroys every page (all trees with them), restores the initial sizes
  // and makes a first page again.
  void Reset();

 private:
  VORNMCSNode* _NewLeaf(int type);
  // The head of the free list, after making a page when it is empty.
  VORNMCSNode* _NewNode() {
    if (freeList_ == nullptr) _NewPage();
    VORNMCSNode* node = freeList_;
    freeList_ = node->nextFree_;
    node->nextFree_ = nullptr;
    return node;
  }
  // A page of the next size, all of its nodes on the free list in
  // increasing order.
  void _NewPage();
  // Doubles the page slots.
  void _EnlargeTable();
  static void _Exhausted();
  void _DeletePages();

  VORNMCSManager* manager_ = nullptr;    // the owning manager
  int sizeOfFirstPage_ = SIZE_OF_FIRST_PAGE;
  int sizeOfCurrentPage_ = SIZE_OF_FIRST_PAGE / 2;  // doubled by the first page
  int maximumSizeOfPages_ = MAXIMUM_SIZE_OF_PAGES;
  int sizeOfTable_ = INITIAL_SIZE_OF_TABLE;  // page slots
  int indexOfCurrentPage_ = -1;
  VORNMCSNode* freeList_ = nullptr;      // head of the free nodes
  VORNMCSNodePage** pages_ = nullptr;    // owned slots, with their pages
};
