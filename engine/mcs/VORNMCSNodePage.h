#pragma once
// One page of the node table: an array of nodes allocated at once, raw:
// the table resets every node before use. Counted as "VORNMCSNodePage".

class VORNMCSNode;
class VORNMCSNodeTable;

class VORNMCSNodePage {
 public:
  // A page of size nodes, not yet reset; a null node array (and size 0)
  // when the allocation fails.
  VORNMCSNodePage(VORNMCSNodeTable* table, int size);
  ~VORNMCSNodePage();
  VORNMCSNodePage(const VORNMCSNodePage&) = delete;
  VORNMCSNodePage& operator=(const VORNMCSNodePage&) = delete;

  VORNMCSNodeTable* GetTable() const { return table_; }
  int GetSize() const { return size_; }
  VORNMCSNode* GetNodes() const { return nodes_; }

 private:
  VORNMCSNodeTable* table_ = nullptr;  // the owning table
  int size_ = 0;                       // number of nodes
  VORNMCSNode* nodes_ = nullptr;       // owned raw array of size_ nodes
};
