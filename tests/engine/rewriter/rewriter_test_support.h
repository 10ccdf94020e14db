#pragma once
// Helpers shared by the rewriter tests: a fixture that owns a model and a
// rewriter and checks that every object made during a test is deleted again,
// and a small text form of fault trees, read and written the same way:
//
//   top := and(G, not(b), atleast[2](x, y, z)); G := or(a, false); house h
//
// Statements are separated by ";": "NAME := FORMULA" defines a gate,
// "house NAME" declares a house event without value and "house NAME = true"
// one with its value. Formulas: a name (a reference; names never defined
// become basic events), "true", "false", "not(F)", "and(...)", "or(...)",
// "nand(...)", "nor(...)", "atleast[k](...)", "atmost[k](...)",
// "cardinality[a,b](...)", "xor(F, G)", "iff(F, G)", "imply(F, G)".

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/rewriter/VORNRewriter.h"
#include "support/core/DRUVAttributeList.h"
#include "support/core/DRUVFileStream.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"

namespace vornrewritertest {

// ---- Reading the text form ---------------------------------------------------------------

class TreeReader {
 public:
  explicit TreeReader(VORNModel* model) : model_(model) {}

  // Reads the statements into the model; false (with the model partly
  // filled) on a syntax error.
  bool Read(const std::string& text) {
    text_ = text;
    at_ = 0;
    for (;;) {
      Skip();
      if (at_ >= text_.size()) return true;
      std::string name = Name();
      if (name == "house") {
        std::string house = Name();
        VORNEvent* event = Event(house.c_str(), VORNEvent::HOUSE_EVENT);
        event->SetType(VORNEvent::HOUSE_EVENT);
        if (Accept('=')) {
          std::string value = Name();
          event->SetDefinition(model_->NewConstant(value == "true"));
        }
      } else {
        if (!Accept(':') || !Accept('=')) return false;
        VORNGate* definition = Formula();
        if (definition == nullptr) return false;
        Event(name.c_str(), VORNEvent::GATE)->SetDefinition(definition);
      }
      Skip();
      if (at_ < text_.size() && !Accept(';')) return false;
    }
  }

 private:
  VORNEvent* Event(const char* name, int type) {
    VORNEvent* event = model_->LookForEvent(name);
    return event != nullptr ? event : model_->AddEvent(name, type);
  }

  void Skip() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool Accept(char c) {
    Skip();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  std::string Name() {
    Skip();
    size_t start = at_;
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                                  text_[at_] == '_' || text_[at_] == '-')) {
      ++at_;
    }
    return text_.substr(start, at_ - start);
  }
  int Number() {
    std::string digits = Name();
    return std::stoi(digits);
  }

  VORNGate* Formula() {
    std::string word = Name();
    if (word.empty()) return nullptr;
    if (word == "true" || word == "false") return model_->NewConstant(word == "true");
    int type = VORNGate::GetType(word.c_str());
    if (type < VORNGate::AND) {
      VORNEvent* event = model_->LookForEvent(word.c_str());
      return model_->NewEvent(event != nullptr ? event : model_->AddEvent(word.c_str(), VORNEvent::BASIC_EVENT));
    }
    int min = 0;
    int max = 0;
    if (Accept('[')) {
      min = Number();
      if (Accept(',')) max = Number();
      if (!Accept(']')) return nullptr;
      if (type == VORNGate::ATMOST) max = min;
    }
    VORNGate* gate = nullptr;
    switch (type) {
      case VORNGate::OR: gate = model_->NewOr(nullptr); break;
      case VORNGate::NAND: gate = model_->NewNand(nullptr); break;
      case VORNGate::NOR: gate = model_->NewNor(nullptr); break;
      case VORNGate::ATLEAST: gate = model_->NewAtLeast(min, nullptr); break;
      case VORNGate::ATMOST: gate = model_->NewAtMost(max, nullptr); break;
      case VORNGate::CARDINALITY: gate = model_->NewCardinality(min, max, nullptr); break;
      case VORNGate::NOT: gate = model_->NewNot(nullptr); break;
      case VORNGate::XOR: gate = model_->NewXor(nullptr); break;
      case VORNGate::IFF: gate = model_->NewIff(nullptr); break;
      case VORNGate::IMPLY: gate = model_->NewImply(nullptr); break;
      default: gate = model_->NewAnd(nullptr); break;
    }
    if (!Accept('(')) {
      delete gate;
      return nullptr;
    }
    if (Accept(')')) return gate;
    do {
      VORNGate* child = Formula();
      if (child == nullptr) {
        delete gate;
        return nullptr;
      }
      gate->AddChild(child);
    } while (Accept(','));
    if (!Accept(')')) {
      delete gate;
      return nullptr;
    }
    return gate;
  }

  VORNModel* model_;
  std::string text_;
  size_t at_ = 0;
};

// ---- Writing it ------------------------------------------------------------------------------

inline std::string Text(const VORNGate* gate) {
  if (gate == nullptr) return "-";
  switch (gate->GetType()) {
    case VORNGate::CONSTANT:
      return gate->GetConstantValue() ? "true" : "false";
    case VORNGate::EVENT:
      return gate->GetReferencedEvent() != nullptr ? gate->GetReferencedEvent()->GetName() : "?";
    default:
      break;
  }
  std::string text = VORNGate::GetFunctor(gate->GetType());
  if (gate->GetType() == VORNGate::ATLEAST) {
    text.append("[").append(std::to_string(gate->GetMin())).append("]");
  } else if (gate->GetType() == VORNGate::ATMOST) {
    text.append("[").append(std::to_string(gate->GetMax())).append("]");
  } else if (gate->GetType() == VORNGate::CARDINALITY) {
    text.append("[").append(std::to_string(gate->GetMin())).append(",");
    text.append(std::to_string(gate->GetMax())).append("]");
  }
  text += "(";
  bool first = true;
  for (DRUVListCell* cell = gate->GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    if (!first) text += ", ";
    first = false;
    text += Text(static_cast<VORNGate*>(cell->GetItem()));
  }
  return text + ")";
}

// What a stream writes, through a temporary file.
class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()), stream_(new DRUVFileStream(false, file_)) {}
  ~CapturedStream() {
    delete stream_;
    std::fclose(file_);
  }
  DRUVStream* Stream() { return stream_; }
  std::string Text() {
    stream_->Flush();
    std::string text;
    std::rewind(file_);
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) text += static_cast<char>(c);
    return text;
  }

 private:
  FILE* file_;
  DRUVFileStream* stream_;
};

// ---- The fixture -------------------------------------------------------------------------------

class RewriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    balance_ = DRUVMemoryManager::GetAllocationBalance();
    model = new VORNModel();
    rewriter = new VORNRewriter(nullptr);
  }

  void TearDown() override {
    delete rewriter;
    delete model;
    EXPECT_EQ(balance_, DRUVMemoryManager::GetAllocationBalance()) << "objects left alive";
  }

  void Read(const std::string& text) {
    TreeReader reader(model);
    ASSERT_TRUE(reader.Read(text)) << "cannot read " << text;
  }
  VORNEvent* Ev(const std::string& name) {
    VORNEvent* event = model->LookForEvent(name.c_str());
    EXPECT_NE(event, nullptr) << "no event " << name;
    return event;
  }
  // The definition of the event as text; "-" without one.
  std::string Def(const std::string& name) {
    VORNEvent* event = model->LookForEvent(name.c_str());
    if (event == nullptr) return "no event " + name;
    return Text(event->GetDefinition());
  }
  // Every event with a definition, as "NAME := FORMULA" lines in name order.
  std::string Definitions() {
    std::string text;
    DRUVList events;
    model->CollectEvents(VORNBaseVariable::CompareAsInternalVariable, nullptr, &events);
    for (DRUVListCell* cell = events.GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
      auto* event = static_cast<VORNEvent*>(cell->GetItem());
      text += std::string(event->GetName()) + " := " + Text(event->GetDefinition()) + "\n";
    }
    return text;
  }
  // Whether every event's flag is 0 and no transient attribute is left.
  bool NoTraceLeft() {
    DRUVList events;
    model->CollectEvents(VORNBaseVariable::CompareAsAnyVariable, nullptr, &events);
    for (DRUVListCell* cell = events.GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
      auto* event = static_cast<VORNEvent*>(cell->GetItem());
      if (event->GetFlag() != 0) return false;
      for (const char* name : {"PTLIST", "PTINDEX", "PTMIXED", "__DUPLICATED_CHILDREN_REMOVAL__"}) {
        if (event->GetAttributes()->HasAttribute(name)) return false;
      }
    }
    return true;
  }

  VORNModel* model = nullptr;
  VORNRewriter* rewriter = nullptr;

 private:
  long balance_ = 0;
};

}  // namespace vornrewritertest
