#pragma once
// Owner of the node pool in which every minimal-cutset tree of an
// interpreter lives (VORNMCSNodeTable), and of the table that maps MCS
// indices to events, variables, probabilities and module trees
// (VORNMCSEntryTable). Created by the interpreter, with both tables.
//
// Tree computations take the root of a tree (null counts as an empty tree)
// and read the probability p(i) of entry i (0 for a missing entry):
//   - a minimal-cutset leaf stands for one cutset, any other leaf for none;
//   - the order of a cutset is the number of then-links on its path;
//   - the probability of a cutset is the product of p over its indices.
// Tables returned through int*& are new arrays that the caller releases
// with delete[].
//
// Counted as "VORNMCSManager".

#include "engine/mcs/VORNMCSEntryTable.h"
#include "engine/mcs/VORNMCSNodeTable.h"

class VORNMCSManager {
 public:
  VORNMCSManager();
  ~VORNMCSManager();
  VORNMCSManager(const VORNMCSManager&) = delete;
  VORNMCSManager& operator=(const VORNMCSManager&) = delete;

  VORNMCSNodeTable* GetNodeTable() const { return nodeTable_; }
  VORNMCSEntryTable* GetEntryTable() const { return entryTable_; }

  // ---- Nodes --------------------------------------------------------------------------
  int GetIndex(const VORNMCSNode* node) const { return node->GetIndex(); }
  int GetType(const VORNMCSNode* node) const { return node->GetType(); }
  // Null for a leaf.
  VORNMCSNode* GetThenSon(const VORNMCSNode* node) const { return node->GetThenSon(); }
  VORNMCSNode* GetElseSon(const VORNMCSNode* node) const { return node->GetElseSon(); }
  VORNMCSNode* GetParent(const VORNMCSNode* node) const { return node->GetParent(); }
  // 0 for an internal node.
  double GetWeight(const VORNMCSNode* node) const { return node->GetWeight(); }

  // See VORNMCSNodeTable.
  VORNMCSNode* NewUndevelopedLeaf() { return nodeTable_->NewUndevelopedLeaf(); }
  VORNMCSNode* NewMinimalCutsetLeaf() { return nodeTable_->NewMinimalCutsetLeaf(); }
  VORNMCSNode* NewInternalNode(int index, VORNMCSNode* thenSon, VORNMCSNode* elseSon) {
    return nodeTable_->NewInternalNode(index, thenSon, elseSon);
  }
  void ExpandLeaf(VORNMCSNode* leaf, int index, VORNMCSNode*& thenSon, VORNMCSNode*& elseSon) {
    nodeTable_->ExpandLeaf(leaf, index, thenSon, elseSon);
  }
  void MuteLeaf(VORNMCSNode* node, int type) { nodeTable_->MuteLeaf(node, type); }
  void FoldInternalNode(VORNMCSNode* node, int mask) { nodeTable_->FoldInternalNode(node, mask); }
  void FreeNode(VORNMCSNode* node) { nodeTable_->FreeNode(node); }
  void FreeTree(VORNMCSNode* node) { nodeTable_->FreeTree(node); }
  VORNMCSNode* CopyTree(VORNMCSNode* node) { return nodeTable_->CopyTree(node); }
  void ResetTree(VORNMCSNode* node) { nodeTable_->ResetTree(node); }

  // ---- Entries (see VORNMCSEntryTable) ------------------------------------------------
  VORNEvent* GetEvent(int i) const { return entryTable_->GetEvent(i); }
  void SetEvent(int i, VORNEvent* event) { entryTable_->SetEvent(i, event); }
  VORNVariable* GetVariable(int i) const { return entryTable_->GetVariable(i); }
  void SetVariable(int i, VORNVariable* variable) { entryTable_->SetVariable(i, variable); }
  double GetProbability(int i) const { return entryTable_->GetProbability(i); }
  void SetProbability(int i, double p) { entryTable_->SetProbability(i, p); }
  VORNMCSNode* GetModuleTree(int i) const { return entryTable_->GetModuleTree(i); }
  void SetModuleTree(int i, VORNMCSNode* root) { entryTable_->SetModuleTree(i, root); }
  VORNMCSEntry* GetEntry(int i) const { return entryTable_->GetEntry(i); }
  int GetIndexOfLowestEntry() const { return entryTable_->GetIndexOfLowestEntry(); }
  int GetIndexOfHighestEntry() const { return entryTable_->GetIndexOfHighestEntry(); }
  void SetSizeOfEntryTable(int n) { entryTable_->Resize(n); }
  int GetSizeOfEntryTable() const { return entryTable_->GetSize(); }

  // ---- Tree computations --------------------------------------------------------------
  // The number of minimal-cutset leaves.
  void ComputeNumberOfMinimalCutsets(VORNMCSNode* node, int& n);
  // The number of nodes.
  void ComputeSizeOfTree(VORNMCSNode* node, int& n);
  // The largest order of a cutset, -1 when there is none.
  void ComputeHighestOrderOfMinimalCutsets(VORNMCSNode* node, int& highest);
  // highest as above; without cutsets the table is null and total 0;
  // otherwise a new table of highest + 1 counters, counter k holding the
  // number of cutsets of order k, and total their sum.
  void ComputeOrdersOfMinimalCutsets(VORNMCSNode* node, int*& table, int& highest, int& total);
  // highest is the highest active entry index; a new table of highest + 1
  // counters, counter i holding the number of cutsets that contain index i;
  // total is their sum.
  void ComputeNumberOfOccurrencesOfVariablesInMinimalCutsets(VORNMCSNode* node, int*& table,
                                                              int& highest, int& total);
  // The sum of the cutset probabilities (the rare-event approximation).
  void ComputeSumOfMinimalCutsetProbabilities(VORNMCSNode* node, double& sum);
  // The largest cutset probability, 0 without cutsets.
  void ComputeHighestMinimalCutsetProbability(VORNMCSNode* node, double& highest);
  // Every leaf of the tree receives a weight from x at the root: as cutset
  // probabilities a then-son gets x * p and an else-son x; as product
  // probabilities a then-son x * p and an else-son x * (1 - p); as cutset
  // orders a then-son d + 1 and an else-son d.
  void SetWeightsOfLeavesAsCutsetProbabilities(VORNMCSNode* node, double x);
  void SetWeightsOfLeavesAsProductProbabilities(VORNMCSNode* node, double x);
  void SetWeightsOfLeavesAsCutsetOrders(VORNMCSNode* node, int d);
  // Every leaf's weight back to 0.
  void ResetWeightsOfLeaves(VORNMCSNode* node);

  // The entry table, then the node table (every tree is lost).
  void Reset();

 private:
  // The recursive walks behind the computations. Each goes down then-sons
  // by recursion and along else-chains by iteration, so its depth is the
  // order of the cutsets.
  int _CountMinimalCutsets(const VORNMCSNode* node) const;
  int _CountNodes(const VORNMCSNode* node) const;
  int _HighestOrder(const VORNMCSNode* node) const;
  void _CountOrders(const VORNMCSNode* node, int depth, int* table) const;
  int _CountOccurrences(const VORNMCSNode* node, int* table, int size) const;
  double _Sum(const VORNMCSNode* node) const;
  double _Highest(const VORNMCSNode* node) const;

  VORNMCSNodeTable* nodeTable_ = nullptr;    // owned
  VORNMCSEntryTable* entryTable_ = nullptr;  // owned
};
