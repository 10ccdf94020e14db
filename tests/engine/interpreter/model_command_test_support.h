#pragma once
// A fixture for the interpreter's services on a model (checks and parent
// counts): an interpreter whose error stream is captured, short builders of
// gates into its model, and the balance of the memory accounting checked at
// the end of each test.

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/interpreter/VORNInterpreter.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/reader/VORNParser.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeNode.h"
#include "support/core/DRUVFileStream.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVMemoryManager.h"

class ModelCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    balance_ = DRUVMemoryManager::GetAllocationBalance();
    interpreter = new VORNInterpreter();
    model = interpreter->GetModel();
    errors_ = std::tmpfile();
    errorStream_ = new DRUVFileStream(false, errors_);
    interpreter->GetParser()->SetErrorStream(errorStream_);
  }

  void TearDown() override {
    delete interpreter;
    delete errorStream_;
    std::fclose(errors_);
    EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance_) << "objects left alive";
  }

  // Everything written to the error stream since the last call.
  std::string Errors() {
    std::fflush(errors_);
    long size = std::ftell(errors_);
    std::string text(static_cast<size_t>(size), '\0');
    std::rewind(errors_);
    size_t read = std::fread(text.data(), 1, text.size(), errors_);
    text.resize(read);
    std::fclose(errors_);
    errors_ = std::tmpfile();
    errorStream_->SetFile(errors_);
    return text;
  }

  // Public so that tables of cases can build their formulas.
 public:
  // ---- Gates -------------------------------------------------------------------------
  VORNEvent* Event(const char* name, int type = VORNEvent::BASIC_EVENT) {
    VORNEvent* event = model->LookForEvent(name);
    return event != nullptr ? event : model->AddEvent(name, type);
  }
  VORNGate* Ref(const char* name) { return model->NewEvent(Event(name)); }
  static DRUVList* List(std::initializer_list<VORNGate*> children, DRUVList& list) {
    for (VORNGate* child : children) list.InsertItem(child);
    return &list;
  }
  VORNGate* And(std::initializer_list<VORNGate*> children) {
    DRUVList list;
    return model->NewAnd(List(children, list));
  }
  VORNGate* Or(std::initializer_list<VORNGate*> children) {
    DRUVList list;
    return model->NewOr(List(children, list));
  }
  VORNGate* Nand(std::initializer_list<VORNGate*> children) {
    DRUVList list;
    return model->NewNand(List(children, list));
  }
  VORNGate* Nor(std::initializer_list<VORNGate*> children) {
    DRUVList list;
    return model->NewNor(List(children, list));
  }
  VORNGate* AtLeast(int min, std::initializer_list<VORNGate*> children) {
    DRUVList list;
    return model->NewAtLeast(min, List(children, list));
  }
  VORNGate* AtMost(int max, std::initializer_list<VORNGate*> children) {
    DRUVList list;
    return model->NewAtMost(max, List(children, list));
  }
  VORNGate* Cardinality(int min, int max, std::initializer_list<VORNGate*> children) {
    DRUVList list;
    return model->NewCardinality(min, max, List(children, list));
  }
  VORNGate* Not(VORNGate* child) { return model->NewNot(child); }
  // Defines (or redefines) a gate-type event.
  VORNEvent* Define(const char* name, VORNGate* definition) {
    VORNEvent* event = Event(name, VORNEvent::GATE);
    event->SetDefinition(definition);
    return event;
  }

  // The prefix followed by the number ("g12").
  static std::string Numbered(const char* prefix, int i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
  }

  // Whether every event has its visit mark cleared.
  bool AllFlagsClear() const {
    for (VORNEvent* event : model->GetEventsInNameOrder()) {
      if (event->GetFlag() != 0) return false;
    }
    return true;
  }

  VORNInterpreter* interpreter = nullptr;
  VORNModel* model = nullptr;  // the interpreter's
  int error = 0;

 private:
  long balance_ = 0;
  FILE* errors_ = nullptr;
  DRUVFileStream* errorStream_ = nullptr;
};
