#pragma once
// The entries of the MCS indices, by index. Entries are created on demand
// (CreateEntry, or any setter) and live until Reset or the table's end, so
// an event keeps its index and entry for the life of the interpreter.
//
// Getters read a negative index or one beyond the size as a missing entry;
// creating an entry beyond the size grows the table first. Index 0 is never
// given to an event. The
// lowest and highest active indices are those of the entries created so far
// (both 0 while the table is empty). Getters of a missing entry return null,
// or 0 for the probability. Counted as "VORNMCSEntryTable".

class VORNEvent;
class VORNMCSEntry;
class VORNMCSManager;
class VORNMCSNode;
class VORNVariable;

class VORNMCSEntryTable {
 public:
  static constexpr int INITIAL_SIZE = 8192;

  explicit VORNMCSEntryTable(VORNMCSManager* manager);
  ~VORNMCSEntryTable();
  VORNMCSEntryTable(const VORNMCSEntryTable&) = delete;
  VORNMCSEntryTable& operator=(const VORNMCSEntryTable&) = delete;

  VORNMCSManager* GetManager() const { return manager_; }
  int GetSize() const { return size_; }
  // Grows the slots to n, keeping the entries; never shrinks.
  void Resize(int n);
  // Destroys every entry; both active indices back to 0.
  void Reset();

  // Makes entry i when it does not exist and widens the active range (null
  // for a negative index).
  VORNMCSEntry* CreateEntry(int i);
  // Null when missing.
  VORNMCSEntry* GetEntry(int i) const { return i >= 0 && i < size_ ? entries_[i] : nullptr; }
  // The entry exists and has an event.
  bool IsEntryActive(int i) const;
  // Entries with an event between the lowest and highest active indices.
  int GetNumberOfActiveEntries() const;
  int GetIndexOfLowestEntry() const { return lowest_; }
  int GetIndexOfHighestEntry() const { return highest_; }

  VORNEvent* GetEvent(int i) const;
  void SetEvent(int i, VORNEvent* event);
  VORNVariable* GetVariable(int i) const;
  void SetVariable(int i, VORNVariable* variable);
  double GetProbability(int i) const;
  void SetProbability(int i, double p);
  VORNMCSNode* GetModuleTree(int i) const;
  void SetModuleTree(int i, VORNMCSNode* root);

 private:
  VORNMCSManager* manager_ = nullptr;  // the owning manager
  int size_ = INITIAL_SIZE;            // number of slots
  VORNMCSEntry** entries_ = nullptr;   // owned slots with their entries; null slots
  int lowest_ = 0;                     // lowest active index, 0 when empty
  int highest_ = 0;                    // highest active index, 0 when empty
};
