// The reader on hostile input: garbage, truncation, extreme nesting and
// sizes. It must never crash, report exactly one error per failing file,
// leave the document empty after it, and free everything it made.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/core/DRUVMemoryManager.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"
#include "support/xml/DRUVXMLParser.h"
#include "support/xml/DRUVXMLPrinter.h"
#include "XMLTestSupport.h"

using xmltest::kHeader;

namespace {

// Counts matches that may overlap, because each search resumes one byte past the last match; for
// example, "aaa" holds "aa" twice.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Parse and check the invariants that hold for any input.
void ParseAnything(const std::string& bytes) {
  // The snapshot is taken before the document's scope opens, so the document's destructor has run
  // when the balance is compared; anything the parse leaves allocated shows as a difference.
  long balance = DRUVMemoryManager::GetAllocationBalance();
  {
    DRUVXMLDocument document;
    xmltest::ParseOutcome outcome = xmltest::Parse(&document, bytes);
    // Success must be silent; any other result must be exactly 1.
    if (outcome.result == 0) {
      EXPECT_EQ(outcome.errors, "");
    } else {
      ASSERT_EQ(outcome.result, 1);
      // rfind with position 0 only matches at the start, so this checks the prefix of the message.
      EXPECT_EQ(outcome.errors.rfind("SYNTAX ERROR [line ", 0), 0u) << outcome.errors;
      EXPECT_EQ(Occurrences(outcome.errors, "SYNTAX ERROR"), 1u) << outcome.errors;
      // A failed parse must leave no partial tree in the document.
      EXPECT_FALSE(document.HasChild());
    }
  }
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}

// This packs many constructs a truncation can cut through: a header, a doctype, a comment with
// loose dashes, an attribute with blanks around '=' and a line break and entity in its value, an
// empty element, CDATA with near-terminators and a non-ASCII byte inside an attribute.
const std::string kRich = kHeader +
                          "<!DOCTYPE x>\n<!-- c - -- -->\n"
                          "<a k=\"v\" l = \"w\n&amp;\">\n"
                          "  <b/> text <![CDATA[ ]] ]> ]]>\n"
                          "  <c x=\"\xFF\"><d></d></c>\n"
                          "</a>\n";

}  // namespace

TEST(XMLRobustness, RandomBytesAndTokenSoup) {
  // The fixed seed makes every generated input reproducible, and SCOPED_TRACE prints the input of
  // any failing round.
  std::mt19937 random(20240611);
  const char* tokens[] = {"<",     ">",  "/",   "!",  "?",  "[",      "]",       "-",    "\"", "=",
                          " ",     "\n", "a",   "b1", "\xFF", "\x80", "CDATA",   "--",   "<a>", "</a>",
                          "<!--",  "-->", "]]>", "<![CDATA[", "k=\"v\"", "<b/>", "\t", "'", "&amp;"};
  const int tokenCount = sizeof tokens / sizeof tokens[0];
  for (int round = 0; round < 400; ++round) {
    // Rounds cycle through four variants by round % 4: 0 is header plus tokens, 1 is tokens alone,
    // 2 is header plus raw bytes and 3 is raw bytes alone.
    std::string bytes = round % 2 == 0 ? kHeader : "";
    // The length can be zero, which yields just the header or an entirely empty input.
    int length = static_cast<int>(random() % 300);
    for (int i = 0; i < length; ++i) {
      if (round % 4 < 2) {
        bytes += tokens[random() % tokenCount];
      } else {
        bytes += static_cast<char>(random() % 256);
      }
    }
    SCOPED_TRACE(bytes);
    ParseAnything(bytes);
  }
}

TEST(XMLRobustness, EveryTruncationFailsCleanly) {
  ParseAnything(kRich);
  DRUVXMLDocument document;
  // The full text must parse, so every failure below comes from the truncation alone.
  ASSERT_EQ(xmltest::Parse(&document, kRich).result, 0);
  // Prefixes run from empty up to size - 2 bytes, so the text missing only its final newline is
  // not tried.
  for (size_t length = 0; length + 1 < kRich.size(); ++length) {
    std::string prefix = kRich.substr(0, length);
    SCOPED_TRACE(prefix);
    ParseAnything(prefix);
  }
}

TEST(XMLRobustness, NestingIsLimitedTo1024OpenElements) {
  struct Case {
    int depth;
    bool closed;
    std::string errors;
  };
  const Case cases[] = {
      {1024, true, ""},
      {1025, true, xmltest::SyntaxError(2, "Too deeply nested elements\n")},
      {100000, false, xmltest::SyntaxError(2, "Too deeply nested elements\n")},
  };
  long balance = DRUVMemoryManager::GetAllocationBalance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    std::string bytes = kHeader;
    // Each level carries an attribute and text, so every open element holds allocations that must
    // be freed on failure.
    for (int i = 0; i < c.depth; ++i) bytes += "<a k=\"1\">t";
    if (c.closed) {
      for (int i = 0; i < c.depth; ++i) bytes += "</a>";
    }
    DRUVXMLDocument document;
    xmltest::ParseOutcome outcome = xmltest::Parse(&document, bytes);
    EXPECT_EQ(outcome.errors, c.errors);
    EXPECT_EQ(outcome.result, c.errors.empty() ? 0 : 1);
    if (outcome.result == 0) {
      int depth = 0;
      // The walk steps through child index 1 at each level, which passes the leading text "t" to
      // reach the nested element, until no such child exists.
      for (DRUVXMLNode* n = document.GetFirstRoot(); n != nullptr; n = n->GetChildNode(1)) ++depth;
      EXPECT_EQ(depth, c.depth);
    }
  }
  // Each document is destroyed at the end of its loop iteration, so the balance covers all three
  // cases.
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}

TEST(XMLRobustness, HugeNamesValuesAndTexts) {
  // The name is 100001 characters and the value 1 MiB.
  const std::string name = "n" + std::string(100000, 'x');
  std::string value(1 << 20, 'v');
  std::string text;
  // Two blanks follow each word; the expected text at the check below has one, so runs of blanks
  // fold to one blank without trimming the final one.
  for (int i = 0; i < 400000; ++i) text += "word\xE9  ";
  std::string bytes = kHeader + "<" + name + " k=\"" + value + "\">" + text + "</" + name + ">";
  for (int i = 0; i < 100000; ++i) bytes += "<!-- x -->";
  long balance = DRUVMemoryManager::GetAllocationBalance();
  {
    DRUVXMLDocument document;
    xmltest::ParseOutcome outcome = xmltest::Parse(&document, bytes);
    ASSERT_EQ(outcome.result, 0) << outcome.errors.substr(0, 200);
    DRUVXMLNode* root = document.GetFirstRoot();
    EXPECT_EQ(std::string(root->GetName()), name);
    EXPECT_EQ(std::string(root->GetAttributeValue("k")), value);
    std::string folded;
    for (int i = 0; i < 400000; ++i) folded += "word\xE9 ";
    EXPECT_EQ(std::string(root->GetFirstChild()->GetText()), folded);
    // The root plus the 100000 comments that follow it.
    EXPECT_EQ(document.GetNumberOfChildren(), 100001);
  }
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}

TEST(XMLRobustness, DeepTreesPrintWithoutRecursion) {
  // The tree is built directly, because the parser would reject anything past 1024 levels.
  const int depth = 200000;
  DRUVXMLNode* top = DRUVXMLNode::NewNode("a");
  DRUVXMLNode* node = top;
  for (int i = 1; i < depth; ++i) {
    DRUVXMLNode* child = DRUVXMLNode::NewNode("a");
    node->AddChild(child);
    node = child;
  }
  DRUVXMLPrinter printer;
  // Empty indentation keeps the output size linear in the depth.
  printer.SetIndentation("");
  xmltest::CapturedStream out;
  printer.PrintNode(top, out.Stream());
  EXPECT_EQ(printer.GetDepth(), 0);
  std::string text = out.Text();
  // With 200000 levels: 199999 open tags, one empty leaf and 199999 close tags.
  EXPECT_EQ(Occurrences(text, "<a >\n"), static_cast<size_t>(depth - 1));
  EXPECT_EQ(Occurrences(text, "<a />\n"), 1u);
  EXPECT_EQ(Occurrences(text, "</a>\n"), static_cast<size_t>(depth - 1));
  // Deleting the top node frees the whole chain.
  delete top;
}
