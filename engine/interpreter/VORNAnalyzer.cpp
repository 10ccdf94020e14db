#include "engine/interpreter/VORNAnalyzer.h"

#include <vector>

#include "engine/model/VORNBaseVariable.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"

VORNAnalyzer::VORNAnalyzer(VORNInterpreter* interpreter) : interpreter_(interpreter) {
  DRUVMemoryManager::TraceNew(this, "VORNAnalyzer");
}

VORNAnalyzer::~VORNAnalyzer() { DRUVMemoryManager::TraceDelete(this, "VORNAnalyzer"); }

void VORNAnalyzer::SortDescendantsByDecreasingNumbersOfParents(VORNEvent* top,
                                                              DRUVAVLTree*& sorted) {
  // The cone in post-order; the collection clears its visit marks.
  DRUVList cone;
  top->CollectDescendants(VORNBaseVariable::CompareAsAnyVariable, nullptr, &cone);
  // Every count is zeroed before any is incremented: an event may be
  // referred to by a formula collected before it or after it.
  for (DRUVListCell* cell = cone.GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
    ResetNumberOfParents(static_cast<VORNEvent*>(cell->GetItem()));
  }
  for (DRUVListCell* cell = cone.GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
    VORNGate* formula = static_cast<VORNEvent*>(cell->GetItem())->GetDefinition();
    if (formula != nullptr) _IncrementNumbersOfParents(formula);
  }
  // Equal counts go after the events already in the tree, so the
  // post-order decides between them.
  sorted = new DRUVAVLTree(CompareNumbersOfParents);
  for (DRUVListCell* cell = cone.GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
    sorted->InsertItem(cell->GetItem());
  }
}

// The counts are the event's own (the printer reads them there).
int VORNAnalyzer::GetNumberOfParents(VORNEvent* event) { return event->GetNumberOfParents(); }

void VORNAnalyzer::IncrementNumberOfParents(VORNEvent* event) { event->IncrementNumberOfParents(); }

void VORNAnalyzer::ResetNumberOfParents(VORNEvent* event) { event->ResetNumberOfParents(); }

// Formulas nest as deep as the file that held them, so the walk keeps its
// pending nodes on a stack of its own. The references of a formula do not
// lead into the formulas of their events: each event's formula is walked
// once, by the caller.
void VORNAnalyzer::_IncrementNumbersOfParents(VORNGate* formula) {
  std::vector<VORNGate*> pending{formula};
  while (!pending.empty()) {
    VORNGate* node = pending.back();
    pending.pop_back();
    if (node->IsEvent()) {
      VORNEvent* event = node->GetReferencedEvent();
      if (event != nullptr) IncrementNumberOfParents(event);
      continue;
    }
    for (DRUVListCell* cell = node->GetChildren()->GetFirstCell(); cell != nullptr;
         cell = cell->GetNextCell()) {
      pending.push_back(static_cast<VORNGate*>(cell->GetItem()));
    }
  }
}

int VORNAnalyzer::GetNumberOfParents(void* item) {
  return GetNumberOfParents(static_cast<VORNEvent*>(item));
}

int VORNAnalyzer::CompareNumbersOfParents(void* a, void* b) {
  return GetNumberOfParents(b) - GetNumberOfParents(a);
}
