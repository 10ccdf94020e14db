/*
 * Stores MCS entries as owned pointers in a growable array indexed by MCS index. Every setter goes
 * through CreateEntry, which may grow the array and widen the active range before the field is
 * written. Every getter goes through GetEntry and falls back to null, or 0 for the probability,
 * when the slot is empty or out of range.
 */
#include "engine/mcs/VORNMCSEntryTable.h"

#include "engine/mcs/VORNMCSEntry.h"
#include "support/core/DRUVMemoryManager.h"

VORNMCSEntryTable::VORNMCSEntryTable(VORNMCSManager* manager)
    : manager_(manager), entries_(new VORNMCSEntry*[INITIAL_SIZE]()) {
  DRUVMemoryManager::TraceNew(this, "VORNMCSEntryTable");
}

VORNMCSEntryTable::~VORNMCSEntryTable() {
  Reset();
  delete[] entries_;
  DRUVMemoryManager::TraceDelete(this, "VORNMCSEntryTable");
}

void VORNMCSEntryTable::Resize(int n) {
  if (n <= size_) return;
  // Value-initialized so that slots past the old size start null; the old pointers are moved over,
  // not the entries.
  auto* entries = new VORNMCSEntry*[n]();
  for (int i = 0; i < size_; ++i) entries[i] = entries_[i];
  delete[] entries_;
  entries_ = entries;
  size_ = n;
}

void VORNMCSEntryTable::Reset() {
  for (int i = 0; i < size_; ++i) {
    delete entries_[i];
    entries_[i] = nullptr;
  }
  // highest_ at 0 is read as an empty table by CreateEntry and GetNumberOfActiveEntries.
  lowest_ = 0;
  highest_ = 0;
}

// An index beyond the slots grows them rather than writing outside.
VORNMCSEntry* VORNMCSEntryTable::CreateEntry(int i) {
  if (i < 0) return nullptr;
  // Doubling, unless the index needs more: with 8192 slots, i = 9000 grows them to 16384, while i
  // = 20000 grows them to 20001.
  if (i >= size_) Resize(i + 1 > 2 * size_ ? i + 1 : 2 * size_);
  if (entries_[i] != nullptr) return entries_[i];
  entries_[i] = new VORNMCSEntry(this);
  // The first entry sets both bounds; later ones only widen them. For example, creating 5 and then
  // 3 gives lowest 3 and highest 5.
  if (highest_ == 0) {
    lowest_ = i;
    highest_ = i;
  } else {
    if (i < lowest_) lowest_ = i;
    if (i > highest_) highest_ = i;
  }
  return entries_[i];
}

bool VORNMCSEntryTable::IsEntryActive(int i) const {
  VORNMCSEntry* entry = GetEntry(i);
  // An entry created only by SetProbability, SetVariable or SetModuleTree has no event, so it does
  // not count as active.
  return entry != nullptr && entry->GetEvent() != nullptr;
}

int VORNMCSEntryTable::GetNumberOfActiveEntries() const {
  if (highest_ == 0) return 0;
  int n = 0;
  for (int i = lowest_; i <= highest_; ++i) n += IsEntryActive(i) ? 1 : 0;
  return n;
}

VORNEvent* VORNMCSEntryTable::GetEvent(int i) const {
  VORNMCSEntry* entry = GetEntry(i);
  return entry != nullptr ? entry->GetEvent() : nullptr;
}

void VORNMCSEntryTable::SetEvent(int i, VORNEvent* event) {
  VORNMCSEntry* entry = CreateEntry(i);
  if (entry != nullptr) entry->SetEvent(event);
}

VORNVariable* VORNMCSEntryTable::GetVariable(int i) const {
  VORNMCSEntry* entry = GetEntry(i);
  return entry != nullptr ? entry->GetVariable() : nullptr;
}

void VORNMCSEntryTable::SetVariable(int i, VORNVariable* variable) {
  VORNMCSEntry* entry = CreateEntry(i);
  if (entry != nullptr) entry->SetVariable(variable);
}

double VORNMCSEntryTable::GetProbability(int i) const {
  VORNMCSEntry* entry = GetEntry(i);
  return entry != nullptr ? entry->GetProbability() : 0;
}

void VORNMCSEntryTable::SetProbability(int i, double p) {
  VORNMCSEntry* entry = CreateEntry(i);
  if (entry != nullptr) entry->SetProbability(p);
}

VORNMCSNode* VORNMCSEntryTable::GetModuleTree(int i) const {
  VORNMCSEntry* entry = GetEntry(i);
  return entry != nullptr ? entry->GetModuleTree() : nullptr;
}

void VORNMCSEntryTable::SetModuleTree(int i, VORNMCSNode* root) {
  VORNMCSEntry* entry = CreateEntry(i);
  if (entry != nullptr) entry->SetModuleTree(root);
}
