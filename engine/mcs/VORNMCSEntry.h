#pragma once
// What an MCS index stands for: the event (borrowed), the variable of the
// last system loaded for that event (borrowed), the probability used by the
// tree computations, and, while a module expansion runs, the root of the
// module's minimal-cutset tree. Counted as "VORNMCSEntry".

class VORNEvent;
class VORNMCSEntryTable;
class VORNMCSNode;
class VORNVariable;

class VORNMCSEntry {
 public:
  explicit VORNMCSEntry(VORNMCSEntryTable* table);
  ~VORNMCSEntry();
  VORNMCSEntry(const VORNMCSEntry&) = delete;
  VORNMCSEntry& operator=(const VORNMCSEntry&) = delete;

  VORNMCSEntryTable* GetTable() const { return table_; }
  VORNEvent* GetEvent() const { return event_; }
  void SetEvent(VORNEvent* event) { event_ = event; }
  VORNVariable* GetVariable() const { return variable_; }
  void SetVariable(VORNVariable* variable) { variable_ = variable; }
  // 1.0 at creation.
  double GetProbability() const { return probability_; }
  void SetProbability(double p) { probability_ = p; }
  VORNMCSNode* GetModuleTree() const { return moduleTree_; }
  void SetModuleTree(VORNMCSNode* root) { moduleTree_ = root; }

 private:
  VORNMCSEntryTable* table_ = nullptr;  // the owning table
  VORNEvent* event_ = nullptr;          // borrowed
  VORNVariable* variable_ = nullptr;    // borrowed
  double probability_ = 1.0;
  VORNMCSNode* moduleTree_ = nullptr;   // borrowed, only during a module expansion
};
