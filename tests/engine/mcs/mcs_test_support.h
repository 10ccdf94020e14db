#pragma once
// Helpers shared by the tests of the cutset engine and of quantification: a
// fixture that owns a model, a minimal-cutset manager, a walker and a system
// builder and checks that every object created during a test is deleted
// again; short builders for normalized gates; the computation of the
// minimal cutsets of a top event through the cutset pipeline the build
// command runs (module cutsets first, then the top, then the module
// expansion); and cutsets read back from a tree as sorted lists of event
// names.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/mcs/VORNCutoff.h"
#include "engine/mcs/VORNCutsetPipeline.h"
#include "engine/mcs/VORNEquation.h"
#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSNode.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/mcs/VORNSystemBuilder.h"
#include "engine/mcs/VORNVariable.h"
#include "engine/mcs/VORNWalker.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/quantification/VORNHandle.h"
#include "engine/rewriter/VORNModuleRecord.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"

// Stores a cutset (MCS indices) in the tree at root as the search does:
// down the tree by membership, then the indices not met expanded from the
// undeveloped leaf reached, ending in a minimal-cutset leaf.
inline void InsertCutset(VORNMCSManager* manager, VORNMCSNode* root, std::vector<int> cutset) {
  VORNMCSNode* node = root;
  while (node->IsInternal()) {
    auto at = std::find(cutset.begin(), cutset.end(), node->GetIndex());
    if (at != cutset.end()) {
      cutset.erase(at);
      node = node->GetThenSon();
    } else {
      node = node->GetElseSon();
    }
  }
  ASSERT_TRUE(node->IsUndevelopedLeaf());
  for (int index : cutset) {
    VORNMCSNode* thenSon = nullptr;
    VORNMCSNode* elseSon = nullptr;
    manager->ExpandLeaf(node, index, thenSon, elseSon);
    node = thenSon;
  }
  manager->MuteLeaf(node, VORNMCSNode::MINIMAL_CUTSET_LEAF);
}

class McsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    balance_ = DRUVMemoryManager::GetAllocationBalance();
    Open();
  }

  void TearDown() override {
    Close();
    EXPECT_EQ(balance_, DRUVMemoryManager::GetAllocationBalance()) << "objects left alive";
  }

  // A new model with a new manager, walker, builder and pipeline (the end
  // of one interpreter's life and the start of the next).
  void Open() {
    model = new VORNModel();
    manager = new VORNMCSManager();
    walker = new VORNWalker(manager);
    builder = new VORNSystemBuilder(nullptr);
    builder->SetSystemKeeper(VORNHandle::KeepSystem);
    pipeline = new VORNCutsetPipeline(manager, walker, builder);
    pipeline->SetCutsetKeeper(VORNHandle::KeepMCSSet);
  }
  void Close() {
    delete model;
    delete pipeline;
    delete walker;
    delete builder;
    delete manager;
    for (VORNCutoff* cutoff : cutoffs_) delete cutoff;
    cutoffs_.clear();
    model = nullptr;
    walker = nullptr;
    builder = nullptr;
    pipeline = nullptr;
    manager = nullptr;
  }

  // ---- Model ---------------------------------------------------------------------------
  // A basic event with a constant distribution, its probability set.
  VORNEvent* Basic(const char* name, double p = 0.1) {
    VORNEvent* event = model->LookForEvent(name);
    if (event == nullptr) event = model->AddEvent(name, VORNEvent::BASIC_EVENT);
    event->SetProbabilityDistribution(model->NewStochasticExpression(p));
    event->SetProbability(p);
    return event;
  }
  // A reference to the event of that name (a basic event of probability
  // 0.1 when there is none yet).
  VORNGate* Ref(const char* name) {
    VORNEvent* event = model->LookForEvent(name);
    return model->NewEvent(event != nullptr ? event : Basic(name));
  }
  VORNGate* Ref(VORNEvent* event) { return model->NewEvent(event); }
  VORNGate* Not(VORNGate* child) { return model->NewNot(child); }
  VORNGate* And(std::initializer_list<VORNGate*> children) {
    DRUVList list;
    for (VORNGate* child : children) list.InsertItem(child);
    return model->NewAnd(&list);
  }
  VORNGate* Or(std::initializer_list<VORNGate*> children) {
    DRUVList list;
    for (VORNGate* child : children) list.InsertItem(child);
    return model->NewOr(&list);
  }
  VORNGate* AtLeast(int k, std::initializer_list<VORNGate*> children) {
    DRUVList list;
    for (VORNGate* child : children) list.InsertItem(child);
    return model->NewAtLeast(k, &list);
  }
  // A gate-type event with that definition.
  VORNEvent* Gate(const char* name, VORNGate* definition) {
    VORNEvent* event = model->LookForEvent(name);
    if (event == nullptr) event = model->AddEvent(name, VORNEvent::GATE);
    event->SetDefinition(definition);
    return event;
  }
  // Marks the gate as module detection marks a module.
  static void MarkModule(VORNEvent* event) {
    event->SetAttribute(VORNEvent::MODULE_RECORD, new VORNModuleRecord(), VORNModuleRecord::Delete);
  }
  // A cutoff owned by the fixture.
  VORNCutoff* Cutoff(int maximumOrder = VORNCutoff::UNLIMITED_ORDER, double minimumProbability = 0) {
    auto* cutoff = new VORNCutoff();
    cutoff->SetMaximumOrder(maximumOrder);
    cutoff->SetMinimumProbability(minimumProbability);
    cutoffs_.push_back(cutoff);
    return cutoff;
  }

  // ---- Building and searching --------------------------------------------------------
  VORNSystem* BuildSystem(VORNEvent* top, bool modules = false, const char* name = "S") {
    builder->BuildSystem(model, top, name, modules);
    return top->GetHandle(name)->GetSystem();
  }

  // The cutsets of the system into the event's minimal-cutset handle of that
  // name (created on an undeveloped leaf when missing, reused otherwise).
  VORNMCSSet* Search(VORNEvent* event, VORNSystem* system, VORNCutoff* cutoff,
                     const char* handle = "MCS") {
    return pipeline->Search(model, event, system, handle, cutoff);
  }

  // The minimal cutsets of the top event as the build command computes
  // them: the system (with modules when asked), then the pipeline.
  VORNMCSSet* ComputeCutsets(VORNEvent* top, VORNCutoff* cutoff, bool modules = false,
                             const char* handle = "MCS") {
    BuildSystem(top, modules);
    int error = 0;
    pipeline->Build(error, model, top, "S", handle, cutoff);
    EXPECT_EQ(error, 0) << "a module without system";
    return top->GetHandle(handle)->GetMCSSet();
  }

  // ---- Reading results -------------------------------------------------------------------
  // The cutsets of a tree, each as its event names sorted and joined by
  // blanks, the list sorted.
  std::vector<std::string> Cutsets(VORNMCSNode* root) {
    DRUVList leaves;
    root->CollectMinimalCutsets(&leaves);
    std::vector<std::string> cutsets;
    for (DRUVListCell* cell = leaves.GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
      std::vector<std::string> names;
      for (auto* node = static_cast<VORNMCSNode*>(cell->GetItem()); node->GetParent() != nullptr;
           node = node->GetParent()) {
        if (node->GetParent()->GetThenSon() == node) {
          VORNEvent* event = manager->GetEvent(node->GetParent()->GetIndex());
          names.push_back(event != nullptr ? event->GetName() : "?");
        }
      }
      std::sort(names.begin(), names.end());
      std::string text;
      for (const std::string& name : names) {
        if (!text.empty()) text += ' ';
        text += name;
      }
      cutsets.push_back(text);
    }
    std::sort(cutsets.begin(), cutsets.end());
    return cutsets;
  }
  std::vector<std::string> Cutsets(VORNMCSSet* set) { return Cutsets(set->GetRootNode()); }

  // Names of the system's variables in index order.
  static std::vector<std::string> VariableNames(VORNSystem* system) {
    std::vector<std::string> names;
    for (int i = 0; i < system->GetNumberOfVariables(); ++i) {
      names.push_back(system->GetVariable(i)->GetName());
    }
    return names;
  }
  // The literals of an equation, "name" or "-name".
  static std::vector<std::string> Literals(VORNEquation* equation) {
    std::vector<std::string> literals;
    for (int i = 0; i < equation->GetSize(); ++i) {
      VORNVariable* variable = equation->GetFaninVariable(i);
      literals.push_back(std::string(equation->GetFaninPolarity(i) ? "" : "-") +
                         (variable != nullptr ? variable->GetName() : "?"));
    }
    return literals;
  }

  VORNModel* model = nullptr;
  VORNMCSManager* manager = nullptr;
  VORNWalker* walker = nullptr;
  VORNSystemBuilder* builder = nullptr;
  VORNCutsetPipeline* pipeline = nullptr;

 private:
  long balance_ = 0;
  std::vector<VORNCutoff*> cutoffs_;
};
