/*
 * Gives the model tests a fixture that records the allocation balance, creates a fresh model, and
 * at teardown deletes it and expects the balance restored, so anything a test leaves outside the
 * model shows as a failure. Short builders create or reuse events and parameters by name and wrap
 * them in reference gates or expressions, so a formula reads as nested calls. Tests must not
 * delete the model themselves, because TearDown does.
 */
#pragma once
// Helpers shared by the model tests: a fixture that owns a model and checks
// that every object created during a test is deleted again, and short
// builders for gates and stochastic expressions.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticModel.h"
#include "engine/model/VORNStochasticVariable.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeNode.h"
#include "support/core/DRUVAttributeList.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The balance is recorded before the model exists, so the model's own allocations count toward
    // the check in TearDown.
    balance_ = DRUVMemoryManager::GetAllocationBalance();
    model = new VORNModel();
  }

  void TearDown() override {
    delete model;
    EXPECT_EQ(balance_, DRUVMemoryManager::GetAllocationBalance()) << "objects left alive";
  }

  // ---- Gates ----------------------------------------------------------------------
  VORNEvent* Event(const char* name, int type = VORNEvent::BASIC_EVENT) {
    // An existing event is returned whatever type is asked for; the type applies only when the
    // event is created.
    VORNEvent* event = model->LookForEvent(name);
    return event != nullptr ? event : model->AddEvent(name, type);
  }
  // Each call builds a new reference gate, so two calls for one name give two occurrences of the
  // event.
  VORNGate* Ref(const char* name) { return model->NewEvent(Event(name)); }
  VORNGate* Connective(int type, std::initializer_list<VORNGate*> children) {
    DRUVList list;
    for (VORNGate* child : children) list.InsertItem(child);
    // AND and any type not listed below take the default branch.
    switch (type) {
      case VORNGate::OR:
        return model->NewOr(&list);
      case VORNGate::NAND:
        return model->NewNand(&list);
      case VORNGate::NOR:
        return model->NewNor(&list);
      default:
        return model->NewAnd(&list);
    }
  }
  VORNGate* And(std::initializer_list<VORNGate*> children) {
    return Connective(VORNGate::AND, children);
  }
  VORNGate* Or(std::initializer_list<VORNGate*> children) {
    return Connective(VORNGate::OR, children);
  }
  // Defines (or redefines) a gate-type event.
  VORNEvent* Define(const char* name, VORNGate* definition) {
    // If the event already exists under another type its type is left as is, and SetDefinition
    // then gives it the definition.
    VORNEvent* event = Event(name, VORNEvent::GATE);
    event->SetDefinition(definition);
    return event;
  }

  // ---- Stochastic expressions ---------------------------------------------------------
  VORNStochasticExpression* Real(double x) { return model->NewStochasticExpression(x); }
  VORNStochasticExpression* Int(int i) { return model->NewStochasticExpression(i); }
  VORNStochasticExpression* Bool(bool b) { return model->NewStochasticExpression(b); }
  VORNStochasticExpression* Time() {
    return model->NewStochasticExpression(VORNStochasticExpression::MISSION_TIME,
                                          static_cast<DRUVContainer*>(nullptr));
  }
  VORNStochasticExpression* Expr(int type,
                                 std::initializer_list<VORNStochasticExpression*> arguments) {
    DRUVList list;
    for (VORNStochasticExpression* argument : arguments) list.InsertItem(argument);
    return model->NewStochasticExpression(type, &list);
  }
  // A missing parameter is created without a definition before the reference to it is built.
  VORNStochasticExpression* Param(const char* name) {
    VORNStochasticVariable* parameter = model->LookForParameter(name);
    if (parameter == nullptr) parameter = model->AddParameter(name);
    return model->NewStochasticExpression(parameter);
  }

  // Names of the variables of a list, in order.
  static std::vector<std::string> Names(DRUVList& list) {
    std::vector<std::string> names;
    // Every item must be a variable, because each is cast to VORNBaseVariable.
    for (DRUVListCell* cell = list.GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
      names.push_back(static_cast<VORNBaseVariable*>(cell->GetItem())->GetName());
    }
    return names;
  }

  // Whether every event and parameter has flag 0.
  bool AllFlagsClear() const {
    for (VORNEvent* event : model->GetEventsInNameOrder()) {
      if (event->GetFlag() != 0) return false;
    }
    // Parameters are walked through the stochastic model's tree, in node order.
    DRUVAVLTree* parameters = model->GetStochasticModel()->GetVariables();
    for (DRUVAVLTreeNode* node = parameters->GetFirstNode(); node != nullptr;
         node = node->GetNextNode()) {
      if (static_cast<VORNBaseVariable*>(node->GetItem())->GetFlag() != 0) return false;
    }
    return true;
  }

  // Owned by the fixture: created in SetUp and deleted in TearDown.
  VORNModel* model = nullptr;

 private:
  long balance_ = 0;
};
