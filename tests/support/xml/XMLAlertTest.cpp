// Errors and warnings tied to nodes: header line, the node written back as
// XML, and the message.

#include <gtest/gtest.h>

#include <string>

#include "support/core/DRUVMemoryManager.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"
#include "support/xml/DRUVXMLParser.h"
#include "support/xml/DRUVXMLParserMessenger.h"
#include "XMLTestSupport.h"

namespace {

// A parser writing to a captured stream, and an element read from line 4:
//   <gate name="G1" >
//     <event name="E1" />
//   </gate>
class XMLAlert : public ::testing::Test {
 protected:
  void SetUp() override {
    balance_ = DRUVMemoryManager::GetAllocationBalance();
    parser_ = new DRUVXMLParser();
    parser_->SetErrorStream(errors_.Stream());
    document_ = new DRUVXMLDocument();
    FILE* input = xmltest::FileWith(xmltest::kHeader + "\n\n<gate name=\"G1\">\n<event name=\"E1\"/></gate>");
    ASSERT_EQ(parser_->ParseFile(document_, input), 0);
    std::fclose(input);
    gate_ = document_->GetFirstRoot();
  }
  // The balance check runs after both deletes, so any allocation an alert keeps makes every test
  // in the fixture fail here.
  void TearDown() override {
    delete document_;
    delete parser_;
    EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance_);
  }

  // The gate as an alert writes it back: a blank before each ">", children indented by two spaces
  // and empty elements closed with " />". The kind can sit apart from the node's part, so it is
  // spliced in at '#'.
  const std::string kGate = "<gate name=\"G1\" >\n  <event name=\"E1\" />\n</gate>\n";

  xmltest::CapturedStream errors_;
  DRUVXMLParser* parser_ = nullptr;
  DRUVXMLDocument* document_ = nullptr;
  DRUVXMLNode* gate_ = nullptr;
  long balance_ = 0;
};

}  // namespace

// Each case raises one alert and compares only the text added since the previous case. The cases
// show several rules. A node's alert heads with "[line N]", writes the node, a blank line, then
// the message. Without a node the header is just the kind, a space and ":". A newline always
// follows the message, so "Unused" ends with one newline and "Check\n" with two. An unknown code
// writes an empty message. An error code ignores an extra argument. The last three cases write
// nothing at all.
TEST_F(XMLAlert, EveryFormWritesHeaderNodeAndMessage) {
  struct Case {
    const char* label;
    void (*raise)(DRUVXMLParser*, DRUVXMLNode*);
    bool withNode;
    // '#' marks where kGate goes; cases without a node keep their text as written.
    std::string expected;  // the node's part is inserted where the header ends
  };
  const Case cases[] = {
      {"error text", [](DRUVXMLParser* p, DRUVXMLNode* n) { p->RaiseError("Undefined gate\n", n); },
       true, "ERROR [line 4]:\n#\nUndefined gate\n\n"},
      {"warning text", [](DRUVXMLParser* p, DRUVXMLNode* n) { p->RaiseWarning("Unused", n); },
       true, "WARNING [line 4]:\n#\nUnused\n"},
      {"error without node",
       [](DRUVXMLParser* p, DRUVXMLNode*) { p->RaiseError("No top event\n", nullptr); }, false,
       "ERROR :\nNo top event\n\n"},
      {"warning without node",
       [](DRUVXMLParser* p, DRUVXMLNode*) { p->RaiseWarning("Check\n", nullptr); }, false,
       "WARNING :\nCheck\n\n"},
      {"formatted error",
       [](DRUVXMLParser* p, DRUVXMLNode* n) { p->RaiseError("Event '%s' undefined\n", "E9", n); },
       true, "ERROR [line 4]:\n#\nEvent 'E9' undefined\n\n"},
      {"formatted warning",
       [](DRUVXMLParser* p, DRUVXMLNode*) { p->RaiseWarning("<%s>", "x", nullptr); }, false,
       "WARNING :\n<x>\n"},
      {"error code",
       [](DRUVXMLParser* p, DRUVXMLNode* n) { p->RaiseError(1010, n); }, true,
       "ERROR [line 4]:\n#\nNo opening tag\n\n"},
      {"warning code, unknown",
       [](DRUVXMLParser* p, DRUVXMLNode*) { p->RaiseWarning(42, nullptr); }, false,
       "WARNING :\n\n"},
      {"error code with argument",
       [](DRUVXMLParser* p, DRUVXMLNode*) { p->RaiseError(1001, "ignored", nullptr); }, false,
       "ERROR :\nUnexpected end of file\n\n"},
      {"formatted, no argument",
       [](DRUVXMLParser* p, DRUVXMLNode* n) { p->RaiseError("%s", nullptr, n); }, true, ""},
      {"formatted, no format",
       [](DRUVXMLParser* p, DRUVXMLNode* n) { p->RaiseWarning(nullptr, "x", n); }, true, ""},
      {"code without text with argument",
       [](DRUVXMLParser* p, DRUVXMLNode* n) { p->RaiseWarning(7, "x", n); }, true, ""},
  };
  // Offset in the captured text where the previous case's output ended.
  long written = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.raise(parser_, gate_);
    std::string all = errors_.Text();
    std::string expected = c.expected;
    size_t hole = expected.find('#');
    // Only the first '#' is replaced, and only when the case passes the gate.
    if (c.withNode && hole != std::string::npos) expected.replace(hole, 1, kGate);
    EXPECT_EQ(all.substr(written), expected);
    written = static_cast<long>(all.size());
  }
}

// While a file is read, its alerts name it beside the line; an alert about
// a place whose node is gone gives what it knows of the place.
TEST_F(XMLAlert, TheFileBeingReadAndPlacesWithoutNodeHeadTheAlert) {
  // With a file name set, the header names it before the line. Without a node, only the file
  // appears, as in "[models/m.xml]".
  parser_->SetInputFileName("models/m.xml");
  parser_->RaiseError("Undefined gate\n", gate_);
  parser_->RaiseWarning("Check", nullptr);
  parser_->SetInputFileName(nullptr);
  parser_->RaiseError("Back to none", gate_);
  // RaiseErrorAt has no node to write, so the message follows the header directly. A line of 0 and
  // a null file each drop their part of the bracket. With both gone, no bracket is left.
  parser_->RaiseErrorAt("Not flat\n", "b.xml", 7);
  parser_->RaiseErrorAt("Not flat", nullptr, 7);
  parser_->RaiseErrorAt("Not flat", "b.xml", 0);
  parser_->RaiseErrorAt("Not flat", nullptr, 0);
  EXPECT_EQ(errors_.Text(), "ERROR [models/m.xml, line 4]:\n" + kGate + "\nUndefined gate\n\n" +
                                "WARNING [models/m.xml]:\nCheck\n" +
                                "ERROR [line 4]:\n" + kGate + "\nBack to none\n" +
                                "ERROR [b.xml, line 7]:\nNot flat\n\n"
                                "ERROR [line 7]:\nNot flat\n"
                                "ERROR [b.xml]:\nNot flat\n"
                                "ERROR :\nNot flat\n");
}

TEST_F(XMLAlert, OtherNodeKindsAreWrittenOnTheirOwnLine) {
  DRUVXMLNode* text = DRUVXMLNode::NewText("some words");
  text->SetLineNumber(7);
  DRUVXMLNode* comment = DRUVXMLNode::NewComment("-- note --");
  gate_->AddChild(text);
  gate_->AddChild(comment);
  parser_->RaiseWarning("w", text);
  parser_->RaiseWarning("w", comment);
  EXPECT_EQ(errors_.Text(), "WARNING [line 7]:\nsome words\n\nw\nWARNING [line 0]:\n<!-- note -->\n\nw\n");
}

// "[" plus 2000 characters is cut to 1023 characters: "[" and 1022 x's. The closing "]" is lost,
// and the message newline is still added.
TEST_F(XMLAlert, FormattedTextIsCutAt1023Characters) {
  std::string longArgument(2000, 'x');
  parser_->RaiseError("[%s]", longArgument.c_str(), nullptr);
  EXPECT_EQ(errors_.Text(), "ERROR :\n[" + std::string(1022, 'x') + "\n");
}

TEST_F(XMLAlert, AMessengerSubclassChangesTheWording) {
  struct French : DRUVXMLParserMessenger {
    // Returning null for a kind, here WARNING, leaves out the kind word and the header line.
    const char* GetMessageType(int kind) override {
      switch (kind) {
        case LINE: return "ligne";
        case ERROR: return "ERREUR";
        case SYNTAX_ERROR: return "ERREUR DE SYNTAXE";
        default: return nullptr;
      }
    }
    const char* GetMessageText(int code) override {
      return code == ILL_FORMED_TAG_NAME ? "Balise mal formee\n" : nullptr;
    }
  };
  // Both alerts and the parser's own syntax errors take their words from the installed messenger.
  parser_->SetMessenger(new French());
  parser_->RaiseError(1012, gate_->GetFirstChild());
  // Without a kind text there is neither the kind nor the ":" line.
  parser_->RaiseWarning("sans type\n", nullptr);
  FILE* input = xmltest::FileWith("<?x?>\n<a>\n<=");
  EXPECT_EQ(parser_->ParseFile(nullptr, input), 1);
  std::fclose(input);
  EXPECT_EQ(errors_.Text(),
            "ERREUR [ligne 5]:\n<event name=\"E1\" />\n\nBalise mal formee\n\n"
            "sans type\n\n"
            "ERREUR DE SYNTAXE [ligne 3]:\nBalise mal formee\n\n");
}

// An error file set while a stream is installed does not take over. Only after the stream is
// cleared does output go to the file.
TEST_F(XMLAlert, TheDefaultStreamIsReplacedByAFileButTheInstalledOneWins) {
  xmltest::CapturedStream other;
  parser_->SetErrorFile(other.File());
  parser_->RaiseError("to the installed stream", nullptr);
  parser_->SetErrorStream(nullptr);
  parser_->RaiseError("to the file", nullptr);
  EXPECT_EQ(errors_.Text(), "ERROR :\nto the installed stream\n");
  EXPECT_EQ(other.Text(), "ERROR :\nto the file\n");
}
