#include "engine/mcs/VORNCutsetPipeline.h"

#include <cassert>

#include "engine/mcs/VORNCutoff.h"
#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSNode.h"
#include "engine/mcs/VORNMCSResult.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/mcs/VORNSystemBuilder.h"
#include "engine/mcs/VORNVariable.h"
#include "engine/mcs/VORNWalkObserver.h"
#include "engine/mcs/VORNWalker.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNModel.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVTrace.h"

namespace {

// Whether the tree holds a cutset: an internal node, or a minimal-cutset
// leaf (the empty cutset).
bool HoldsCutsets(const VORNMCSNode* root) {
  return root != nullptr && (root->IsInternal() || root->IsMinimalCutsetLeaf());
}

}  // namespace

VORNCutsetPipeline::VORNCutsetPipeline(VORNMCSManager* manager, VORNWalker* walker,
                                       VORNSystemBuilder* builder)
    : manager_(manager), walker_(walker), builder_(builder) {
  DRUVMemoryManager::TraceNew(this, "VORNCutsetPipeline");
}

VORNCutsetPipeline::~VORNCutsetPipeline() {
  DRUVMemoryManager::TraceDelete(this, "VORNCutsetPipeline");
}

// The results are the quantification's handles, known here only as results
// that may hold a system or cutsets; any other result holds neither.
VORNMCSSet* VORNCutsetPipeline::_FindSet(VORNEvent* event, const char* name) {
  auto* result = dynamic_cast<VORNMCSResult*>(event->GetResult(name));
  return result != nullptr ? result->GetMCSSet() : nullptr;
}

// The table grows by doubling, as far as 2^30 entries, so that the MCS
// indices the searches give stay within it without growing one by one.
void VORNCutsetPipeline::Build(int& error, VORNModel* model, VORNEvent* top, const char* systemName,
                               const char* cutsetsName, VORNCutoff* cutoff) {
  record_ = Record();
  int size = manager_->GetSizeOfEntryTable();
  if (size < 1) size = 1;
  while (model->GetNumberOfEvents() >= size && size <= (1 << 29)) size *= 2;
  if (size > manager_->GetSizeOfEntryTable()) manager_->SetSizeOfEntryTable(size);

  auto* result = dynamic_cast<VORNMCSResult*>(top->GetResult(systemName));
  VORNSystem* system = result != nullptr ? result->GetSystem() : nullptr;
  assert(system != nullptr && "the top event has no system of that name");
  modules_.clear();
  bool failed = false;
  DRUVAVLTreeCursor* cursor = system->NewCursorOnDictionary();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    auto* variable = static_cast<VORNVariable*>(cursor->GetItem());
    if (!variable->IsInputVariable() || !VORNSystem::IsModuleVariable(variable)) continue;
    if (!_SearchModule(model, variable, systemName, cutsetsName, cutoff)) failed = true;
  }
  delete cursor;
  if (failed) {
    error = 1;
    return;
  }
  _SearchTop(model, top, system, cutsetsName, cutoff);
}

bool VORNCutsetPipeline::_SearchModule(VORNModel* model, VORNVariable* variable,
                                       const char* systemName, const char* cutsetsName,
                                       VORNCutoff* cutoff) {
  VORNEvent* module = variable->GetEvent();
  VORNResult* source = module->GetResult(systemName);
  auto* holder = dynamic_cast<VORNMCSResult*>(source);
  VORNSystem* system = holder != nullptr ? holder->GetSystem() : nullptr;
  if (system == nullptr) {
    if (listener_.moduleFailed) {
      listener_.moduleFailed(source == nullptr ? NO_SOURCE_HANDLE : SOURCE_NOT_A_SYSTEM, module);
    }
    return false;
  }
  DRUVTrace::Write("Module %s\n", module->GetName());
  DRUVTrace::Write("  #Gates      %d\n", system->GetNumberOfEquations());
  DRUVTrace::Write("  #BE         %d\n", system->GetNumberOfAtomicVariables());
  VORNMCSSet* set = Search(model, module, system, cutsetsName, cutoff);
  modules_.emplace_back(variable, set);
  int n = 0;
  double sum = 0;
  double highest = 0;
  set->ComputeNumberOfMinimalCutsets(n);
  set->ComputeSumOfMinimalCutsetProbabilities(sum);
  set->ComputeHighestMinimalCutsetProbability(highest);
  DRUVTrace::Write("  #MCS        %d\n", n);
  variable->SetProbability(sum);
  DRUVTrace::Write("  probability %g\n", sum);
  variable->SetHighestCutsetProbability(highest);
  DRUVTrace::Write("  pmax(MCS)   %g\n", highest);
  return true;
}

// Cutsets kept from an earlier build are stored expanded into basic events,
// while this search stores cutsets of module variables, which would not
// meet them: expanded, a module's cutsets would be added a second time. The
// search then fills a tree of its own, whose expanded cutsets join the kept
// ones, each once.
//
// The module variables get their MCS indices from the top search: the
// expansion's table of module trees is made after it.
void VORNCutsetPipeline::_SearchTop(VORNModel* model, VORNEvent* top, VORNSystem* system,
                                    const char* cutsetsName, VORNCutoff* cutoff) {
  DRUVTrace::Write("Top-Event %s\n", top->GetName());
  DRUVTrace::Write("  #Gates      %d\n", system->GetNumberOfEquations());
  DRUVTrace::Write("  #BE         %d\n", system->GetNumberOfAtomicVariables());
  DRUVTrace::Write("  #Modules    %d\n", system->GetNumberOfModules());
  VORNMCSSet* kept = system->GetNumberOfModules() > 0 ? _FindSet(top, cutsetsName) : nullptr;
  VORNMCSNode* keptTree = nullptr;
  if (kept != nullptr && kept->GetRootNode() != nullptr &&
      !kept->GetRootNode()->IsUndevelopedLeaf()) {
    keptTree = kept->TakeRootNode(manager_->NewUndevelopedLeaf());
  }
  VORNMCSSet* set = Search(model, top, system, cutsetsName, cutoff);
  bool foundAny = HoldsCutsets(set->GetRootNode());
  moduleTrees_.clear();
  for (const auto& [variable, moduleSet] : modules_) {
    int index = variable->GetEvent()->GetMCSIndex();
    if (index != 0) moduleTrees_.emplace_back(index, moduleSet->GetRootNode());
  }
  walker_->ExpandMinimalCutsets(set, moduleTrees_, cutoff);
  record_.expansionEmptied = foundAny && !HoldsCutsets(set->GetRootNode());
  if (keptTree != nullptr) {
    walker_->AddMinimalCutsets(keptTree, set->GetRootNode());
    set->SetRootNode(keptTree);
  }
}

// The probabilities the search is about to compare with the cutoff are
// checked as loaded (not clamped).
VORNMCSSet* VORNCutsetPipeline::Search(VORNModel* model, VORNEvent* event, VORNSystem* system,
                                       const char* cutsetsName, VORNCutoff* cutoff) {
  builder_->LoadProbabilities(model, system, model->GetMissionTime());
  for (int i = 0; i < system->GetNumberOfVariables(); ++i) {
    VORNVariable* variable = system->GetVariable(i);
    VORNEvent* input = variable->IsInputVariable() ? variable->GetEvent() : nullptr;
    if (input == nullptr || input->GetType() != VORNEvent::BASIC_EVENT) continue;
    double p = input->GetProbability();
    ++record_.basicEvents;
    if (p != 0) record_.allZero = false;
    if (!(p >= 0 && p <= 1) && listener_.probabilityOutOfRange) {
      listener_.probabilityOutOfRange(input, p);
    }
  }
  VORNMCSSet* set = _FindSet(event, cutsetsName);
  if (set == nullptr) {
    assert(keeper_ != nullptr && "no keeper for the cutsets");
    set = new VORNMCSSet(manager_, manager_->NewUndevelopedLeaf());
    keeper_(event, cutsetsName, set);
  }
  walker_->BuildMinimalCutsetTree(system, cutoff, set);
  VORNWalkObserver* observer = walker_->GetObserver();
  record_.truncations += observer->GetNumberOfCutoffs() + observer->GetNumberOfCutoffAssignments();
  if (listener_.searched) listener_.searched(event, system);
  return set;
}
