#pragma once
// Helpers shared by the reader tests: a fixture that owns a model and a
// reader (or a whole interpreter, for the options), reads model texts,
// captures the error stream, and checks that every object created during a
// test is deleted again; and the fixture of the tables of message cases.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/interpreter/VORNInterpreter.h"
#include "engine/interpreter/VORNOptionCenter.h"
#include "engine/model/VORNCCFGroup.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticVariable.h"
#include "engine/reader/VORNParser.h"
#include "support/core/DRUVFileStream.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    balance_ = DRUVMemoryManager::GetAllocationBalance();
    errors_ = std::tmpfile();
    errorStream_ = new DRUVFileStream(false, errors_);
    model = new VORNModel();
    parser = new VORNParser(nullptr);
    parser->SetErrorStream(errorStream_);
  }

  void TearDown() override {
    delete document_;
    if (interpreter_ != nullptr) {
      delete interpreter_;
    } else {
      delete parser;
      delete model;
    }
    delete errorStream_;
    std::fclose(errors_);
    EXPECT_EQ(balance_, DRUVMemoryManager::GetAllocationBalance()) << "objects left alive";
  }

  // From now on, read with the reader and into the model of a whole
  // interpreter, whose options the test may change.
  VORNOptionCenter* UseInterpreter() {
    delete parser;
    delete model;
    interpreter_ = new VORNInterpreter();
    parser = interpreter_->GetParser();
    model = interpreter_->GetModel();
    parser->SetErrorStream(errorStream_);
    return interpreter_->GetOptionCenter();
  }

  // A model document: the header on line 1, <open-psa> on line 2, the body
  // from line 3 on.
  static std::string Document(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<open-psa>\n" + body + "\n</open-psa>\n";
  }

  // Reads the text as a model file into the model; returns the error flag.
  int LoadText(const std::string& text) {
    int error = 0;
    std::string copy = text;
    FILE* file = fmemopen(copy.data(), copy.size(), "r");
    parser->DownloadModel(error, file, model);
    std::fclose(file);
    return error;
  }
  int Load(const std::string& body) { return LoadText(Document(body)); }

  // The first element of the text, kept alive until the next call.
  DRUVXMLNode* Element(const std::string& xml) {
    std::string text = "<?xml version=\"1.0\"?>\n" + xml + "\n";
    FILE* file = fmemopen(text.data(), text.size(), "r");
    delete document_;
    document_ = new DRUVXMLDocument();
    document_->Load(file);
    std::fclose(file);
    return document_->GetFirstRoot();
  }

  // Everything written to the error stream since the last call.
  std::string Errors() {
    std::fflush(errors_);
    long size = std::ftell(errors_);
    std::string text(static_cast<size_t>(size), '\0');
    std::rewind(errors_);
    size_t read = std::fread(text.data(), 1, text.size(), errors_);
    text.resize(read);
    std::rewind(errors_);
    return text;
  }

  // The alert of one error tied to an element: header with the line, the
  // element as written back, an empty line, the message.
  static std::string Alert(int line, const std::string& element, const std::string& message) {
    return std::string("ERROR [line ") + std::to_string(line) + "]:\n" + element + "\n" + message + "\n";
  }

  VORNEvent* Event(const char* name) { return model->LookForEvent(name); }
  VORNStochasticVariable* Parameter(const char* name) { return model->LookForParameter(name); }

  // A formula written back in prefix form, references by event or parameter
  // name, constants by value, thresholds in brackets:
  // "or(A,atleast[2](B,C,D),not(true))", "mul(0.5,$lambda)".
  static std::string Formula(VORNBaseExpression* node) {
    if (node == nullptr) return "null";
    if (auto* gate = dynamic_cast<VORNGate*>(node)) {
      if (gate->IsEvent()) return gate->GetReferencedEvent()->GetName();
      if (gate->IsConstant()) return gate->GetConstantValue() ? "true" : "false";
    }
    if (auto* expression = dynamic_cast<VORNStochasticExpression*>(node)) {
      if (expression->GetReferencedVariable() != nullptr) {
        return std::string("$") + expression->GetReferencedVariable()->GetName();
      }
      if (expression->GetType() >= VORNStochasticExpression::BOOL &&
          expression->GetType() <= VORNStochasticExpression::FLOAT) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", expression->GetValueAsDouble());
        return text;
      }
    }
    std::string text = node->GetAttributeAsString(VORNBaseExpression::FUNCTOR, "?");
    if (auto* gate = dynamic_cast<VORNGate*>(node)) {
      std::string bounds;
      if (gate->GetType() == VORNGate::ATLEAST || gate->GetType() == VORNGate::CARDINALITY) {
        bounds = std::to_string(gate->GetMin());
      }
      if (gate->GetType() == VORNGate::CARDINALITY) bounds += ',';
      if (gate->GetType() == VORNGate::ATMOST || gate->GetType() == VORNGate::CARDINALITY) {
        bounds += std::to_string(gate->GetMax());
      }
      if (!bounds.empty()) text.append("[").append(bounds).append("]");
    }
    if (node->GetNumberOfChildren() == 0) return text;
    text += "(";
    for (int i = 1; i <= node->GetNumberOfChildren(); ++i) {
      if (i > 1) text += ",";
      text += Formula(node->GetChild(i));
    }
    return text + ")";
  }

  VORNModel* model = nullptr;
  VORNParser* parser = nullptr;

 private:
  long balance_ = 0;
  FILE* errors_ = nullptr;
  DRUVFileStream* errorStream_ = nullptr;
  VORNInterpreter* interpreter_ = nullptr;
  DRUVXMLDocument* document_ = nullptr;
};

// A model body whose reading fails with exactly one alert: its line, the
// element it writes back and the message.
struct MessageCase {
  const char* name;
  const char* body;
  int line;
  const char* element;
  const char* message;
};

// Cases show as their names in test listings and failure reports.
inline void PrintTo(const MessageCase& c, std::ostream* os) {
  *os << c.name;
}

// The name of a case's test, for INSTANTIATE_TEST_SUITE_P.
inline std::string MessageCaseName(const ::testing::TestParamInfo<MessageCase>& info) {
  return info.param.name;
}

// The fixture of a table of message cases, one test per case:
//
//   class GroupMessageTest : public MessageCaseTest {};
//   TEST_P(GroupMessageTest, WritesHeaderElementAndMessage) { ExpectTheAlert(); }
//   INSTANTIATE_TEST_SUITE_P(Groups, GroupMessageTest, ::testing::Values(
//       MessageCase{"no_name", "<define-CCF-group model=\"MGL\"/>", 3, ...}), MessageCaseName);
class MessageCaseTest : public ReaderTest, public ::testing::WithParamInterface<MessageCase> {
 protected:
  // Reads the case's body: the reading fails and writes the case's alert,
  // and nothing else.
  void ExpectTheAlert() {
    const MessageCase& c = GetParam();
    EXPECT_EQ(Load(c.body), 1);
    EXPECT_EQ(Errors(), Alert(c.line, c.element, c.message));
  }
};
