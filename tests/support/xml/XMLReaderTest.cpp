// Reading files into trees: structure, contents, line numbers, and the exact
// syntax-error output.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/core/DRUVCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/xml/DRUVXMLAttribute.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"
#include "support/xml/DRUVXMLParser.h"
#include "XMLTestSupport.h"

using xmltest::kHeader;
using xmltest::Parse;
using xmltest::SyntaxError;

namespace {

// Names of the attributes of an element, in order, as "name=value" pairs.
std::vector<std::string> AttributesOf(DRUVXMLNode* node) {
  // Attributes in stored order as "name=value", duplicates included.
  std::vector<std::string> pairs;
  for (DRUVXMLAttribute* attribute = node->GetFirstAttribute(); attribute != nullptr;
       attribute = attribute->GetNextAttribute()) {
    pairs.push_back(std::string(attribute->GetName()) + "=" + attribute->GetValue());
  }
  return pairs;
}

// The only child of the only root element, read from a one-element body.
struct SingleChild {
  DRUVXMLDocument document;
  DRUVXMLNode* child = nullptr;
  // child stays null unless the root "a" has exactly one child. Parse errors are reported with the
  // parser's text.
  explicit SingleChild(const std::string& content) {
    xmltest::ParseOutcome outcome = Parse(&document, kHeader + "<a>" + content + "</a>");
    EXPECT_EQ(outcome.result, 0) << outcome.errors;
    DRUVXMLNode* a = document.GetFirstRoot();
    if (a != nullptr && a->GetNumberOfChildren() == 1) child = a->GetFirstChild();
  }
};

}  // namespace

TEST(XMLReader, BuildsTheTreeInDocumentOrderWithLinesAndRawValues) {
  const std::string text = kHeader +                                   // 1
                           "<!DOCTYPE opsa-mef>\n"                     // 2
                           "<!-- a comment -- with hyphens -->\n"      // 3
                           "<define-gate name=\"G1\" label=\"a &amp; b\"\n"  // 4
                           "   note = \"x<y>z 'q'\n"                   // 5
                           "next\" name=\"dup\"  >\n"                  // 6
                           "  <or>\n"                                  // 7
                           "    <event name=\"E1\"/>\n"                // 8
                           "    <![ CDATA [x]y]]>\n"                   // 9
                           "  </or>\n"                                 // 10
                           "    first   word   <br/>  second\n"        // 11
                           "</define-gate>\n"                          // 12
                           "<!-- trailing -->\n";                      // 13
  DRUVXMLDocument document;
  xmltest::ParseOutcome outcome = Parse(&document, text);
  ASSERT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.errors, "");

  // A document type declaration is only a comment; it does not set the type.
  EXPECT_EQ(document.GetDocumentType(), nullptr);
  // The header is not a child. The children are the doctype comment, the comment, the gate and the
  // trailing comment.
  ASSERT_EQ(document.GetNumberOfChildren(), 4);
  DRUVXMLNode* doctype = document.GetChild(1);
  EXPECT_TRUE(doctype->IsComment());
  // The text is what lies between "<!" and ">".
  EXPECT_STREQ(doctype->GetText(), "DOCTYPE opsa-mef");
  EXPECT_EQ(doctype->GetLineNumber(), 2);
  EXPECT_STREQ(document.GetChild(2)->GetText(), "-- a comment -- with hyphens --");
  EXPECT_STREQ(document.GetLastRoot()->GetText(), "-- trailing --");
  EXPECT_EQ(document.GetLastRoot()->GetLineNumber(), 13);

  DRUVXMLNode* gate = document.FindRoot("define-gate");
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->GetLineNumber(), 4);
  EXPECT_EQ(gate->GetParent(), &document);
  // Values are kept raw. Entities are not decoded, and "<", ">", single quotes and a newline may
  // appear inside double quotes. Blanks around "=" are allowed, and a repeated name is kept as a
  // second attribute.
  EXPECT_EQ(AttributesOf(gate), (std::vector<std::string>{
                                    "name=G1", "label=a &amp; b", "note=x<y>z 'q'\nnext", "name=dup"}));
  // Lookups return the first "name".
  EXPECT_STREQ(gate->GetAttributeValue("name"), "G1");

  // Blank runs between tags make no node. The gate's children are the or element, the text "first
  // word ", br and the text "second ".
  ASSERT_EQ(gate->GetNumberOfChildren(), 4);
  DRUVXMLNode* orNode = gate->GetChild(1);
  EXPECT_TRUE(orNode->IsNodeOfName("or"));
  EXPECT_EQ(orNode->GetLineNumber(), 7);
  // The text ends at "<br/>". Its blank runs fold to one, and the trailing one is kept.
  EXPECT_STREQ(gate->GetChild(2)->GetText(), "first word ");
  EXPECT_EQ(gate->GetChild(2)->GetLineNumber(), 11);
  EXPECT_TRUE(gate->GetChild(3)->IsNodeOfName("br"));
  EXPECT_FALSE(gate->GetChild(3)->HasChild());
  EXPECT_STREQ(gate->GetChild(4)->GetText(), "second ");

  ASSERT_EQ(orNode->GetNumberOfChildren(), 2);
  EXPECT_STREQ(orNode->GetChild(1)->GetAttributeValue("name"), "E1");
  EXPECT_EQ(orNode->GetChild(1)->GetLineNumber(), 8);
  EXPECT_TRUE(orNode->GetChild(2)->IsCDATA());
  // Blanks may stand between "<![", "CDATA" and "["; a single "]" inside stays in the text.
  EXPECT_STREQ(orNode->GetChild(2)->GetText(), "x]y");
  EXPECT_EQ(orNode->GetChild(2)->GetLineNumber(), 9);
}

TEST(XMLReader, ElementAndTextTakeTheLineWhereTheyBegin) {
  DRUVXMLDocument document;
  ASSERT_EQ(Parse(&document, kHeader + "\n\n<a\nk=\"1\">\n\n   \n  text\n here\n\n</a>").result, 0);
  DRUVXMLNode* a = document.GetFirstRoot();
  EXPECT_EQ(a->GetLineNumber(), 4);
  EXPECT_EQ(a->GetFirstChild()->GetLineNumber(), 8);
  // The newline after "here" and the blank line before "</a>" fold into the one trailing blank.
  EXPECT_STREQ(a->GetFirstChild()->GetText(), "text here ");
}

TEST(XMLReader, ContentForms) {
  struct Case {
    const char* content;
    int type;
    const char* text;
  };
  const Case cases[] = {
      // Leading blanks skipped, every run folded to one blank, trailing run kept as one.
      {"  one   two  ", DRUVXMLNode::TEXT, "one two "},
      {"one\t\r\n\v\f two", DRUVXMLNode::TEXT, "one two"},
      {"a&amp;b&#65;'\"", DRUVXMLNode::TEXT, "a&amp;b&#65;'\""},
      // CDATA is verbatim, and the scan for "]]>" never steps back.
      {"<![CDATA[  <a>\n &amp; ]]>", DRUVXMLNode::CDATA, "  <a>\n &amp; "},
      {"<![CDATA[]]>", DRUVXMLNode::CDATA, ""},
      {"<![\n CDATA\t[a]]b]]>", DRUVXMLNode::CDATA, "a]]b"},
      {"<![CDATA[x]]]>]]>", DRUVXMLNode::CDATA, "x]]]>"},
      // Comments keep their hyphens; "--->" does not close one.
      {"<!-- c -->", DRUVXMLNode::COMMENT, "-- c --"},
      {"<!---->", DRUVXMLNode::COMMENT, "----"},
      {"<!-- a --->b -->", DRUVXMLNode::COMMENT, "-- a --->b --"},
      {"<!-- <a> -- </a> -->", DRUVXMLNode::COMMENT, "-- <a> -- </a> --"},
      {"<!ENTITY x \"y\">", DRUVXMLNode::COMMENT, "ENTITY x \"y\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    // Each content is wrapped in "<a>" and "</a>" after the header, and must give exactly one
    // child.
    SingleChild read(c.content);
    ASSERT_NE(read.child, nullptr);
    EXPECT_EQ(read.child->GetType(), c.type);
    EXPECT_STREQ(read.child->GetText(), c.text);
  }
}

// No blank is needed after a closing quote. Names may hold ':', '-', '.', '_' and digits after the
// first character. An empty value is kept as "".
TEST(XMLReader, AttributeForms) {
  struct Case {
    const char* tag;
    std::vector<std::string> attributes;
  };
  const Case cases[] = {
      {"<a k=\"&lt;&#65;&amp;\"/>", {"k=&lt;&#65;&amp;"}},
      {"<a k\n=\n\"v\" />", {"k=v"}},
      {"<a x=\"1\"y=\"2\"/>", {"x=1", "y=2"}},
      {"<a k=\"\" k=\"second\"/>", {"k=", "k=second"}},
      {"<a ns:k-1.x_y=\"'\"/>", {"ns:k-1.x_y='"}},
      {"<a   >\n</a>", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    DRUVXMLDocument document;
    ASSERT_EQ(Parse(&document, kHeader + c.tag).result, 0);
    EXPECT_EQ(AttributesOf(document.GetFirstRoot()), c.attributes);
  }
}

TEST(XMLReader, BytesAbove127AreReadBackUnchanged) {
  const std::string high = "\xC3\xA9\xFF\x80";
  DRUVXMLDocument document;
  // The same bytes appear in a value and in text, with a 0xFF byte after a blank at the end of the
  // text.
  ASSERT_EQ(Parse(&document, kHeader + "<a k=\"" + high + "\">" + high + " \xFF</a>").result, 0);
  EXPECT_EQ(std::string(document.GetFirstRoot()->GetAttributeValue("k")), high);
  EXPECT_EQ(std::string(document.GetFirstRoot()->GetFirstChild()->GetText()), high + " \xFF");
}

TEST(XMLReader, SyntaxErrorsReportOneMessageWithTheCurrentLine) {
  struct Case {
    std::string text;
    int line;
    const char* message;
  };
  const std::string h = kHeader;  // line 1
  const Case cases[] = {
      {"", 1, "Ill formed header"},
      {"\n" + h + "<a/>", 1, "Ill formed header"},
      {"<a/>", 1, "Ill formed header"},
      {" <?xml?><a/>", 1, "Ill formed header"},
      {"<?xml version=\"1.0\"\n", 2, "Unexpected end of file"},
      {h + "<a k='v'/>", 2, "A '\"' was expected"},
      {h + "<a k=\"v/>\n", 3, "Unexpected end of file"},
      {h + "<a>\n</b>", 3, "Open and close tags do not correspond"},
      {h + "<a></a>\n</a>", 3, "No opening tag"},
      {h + "<a>\n<b>\n</b>", 4, "Non closed tag(s)"},
      {h + "<a / >", 2, "A '>' was expected"},
      {h + "<a></a >x", 2, "Unexpected end of file"},
      {h + "<a></a\n", 3, "A '>' was expected"},
      {h + "<a k>", 2, "A '=' was expected"},
      {h + "<a k", 2, "Unexpected end of file"},
      {h + "<a k =", 2, "A '\"' was expected"},
      {h + "<a 1=\"2\"/>", 2, "Ill formed attribute name"},
      {h + "<a ", 2, "Ill formed attribute name"},
      {h + "<a", 2, "Unexpected end of file"},
      {h + "\n<=", 3, "Ill formed tag name"},
      {h + "<?pi?>", 2, "Ill formed tag name"},
      {h + "< a/>", 2, "Ill formed tag name"},
      {h + "<a></ >", 2, "A char was expected"},
      {h + "<!-x>", 2, "A '-' was expected"},
      {h + "<!-- open\n", 3, "Unexpected end of file"},
      {h + "<!DOCTYPE a", 2, "Unexpected end of file"},
      {h + "<![CDATX[x]]>", 2, "Ill formed CDATA section"},
      {h + "<![CDATA x]]>", 2, "Ill formed CDATA section"},
      {h + "<a><![CDATA[x]]", 2, "Unexpected end of file"},
      {h + "<a/>\n  trailing words  ", 3, "Unexpected end of file"},
      // The byte ending a name is given back and must not read as the end
      // of the file.
      {h + "<a\xFF/>", 2, "Ill formed attribute name"},
      {h + "<a k\xFF", 2, "A '=' was expected"},
      // Only a whole UTF-8 byte-order mark is skipped before the header.
      {"\xEF\xBB" + h + "<a/>", 1, "Ill formed header"},
      {"\xEF" + h + "<a/>", 1, "Ill formed header"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" + h + "<a/>", 1, "Ill formed header"},
      {"\xEF\xBB\xBF\n" + h + "<a/>", 1, "Ill formed header"},
  };
  long balance = DRUVMemoryManager::GetAllocationBalance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DRUVXMLDocument document;
    xmltest::ParseOutcome outcome = Parse(&document, c.text);
    EXPECT_EQ(outcome.result, 1);
    // SyntaxError builds the header and message layout that the parser writes for syntax errors.
    EXPECT_EQ(outcome.errors, SyntaxError(c.line, std::string(c.message) + "\n"));
    EXPECT_FALSE(document.HasChild());
  }
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}

TEST(XMLReader, SyntaxErrorNamesTheInputFile) {
  DRUVXMLDocument document;
  // The third argument is the input file name, which the header puts before the line.
  xmltest::ParseOutcome outcome = Parse(&document, kHeader + "<a>\n<=", "models/m.xml");
  EXPECT_EQ(outcome.errors, "SYNTAX ERROR [models/m.xml, line 3]:\nIll formed tag name\n\n");
}

// Editors that save UTF-8 with a byte-order mark put EF BB BF first: the
// file reads as without it, lines counted alike.
TEST(XMLReader, AByteOrderMarkBeforeTheHeaderIsSkipped) {
  DRUVXMLDocument document;
  xmltest::ParseOutcome outcome = Parse(&document, "\xEF\xBB\xBF" + kHeader + "<a>\n<b/></a>");
  EXPECT_EQ(outcome.result, 0) << outcome.errors;
  ASSERT_NE(document.FindRoot("a"), nullptr);
  EXPECT_EQ(document.FindRoot("a")->GetLineNumber(), 2);
  EXPECT_EQ(document.FindRoot("a")->GetChildNode(1)->GetLineNumber(), 3);
}

// The document is empty after a syntax error; the name of the element the
// file opened with still tells what the file was.
TEST(XMLReader, TheRootNameOutlivesASyntaxError) {
  struct Case {
    std::string text;
    const char* root;  // null: none opened
  };
  const Case cases[] = {
      {kHeader + "<!-- c -->\n<vorn>\n  <set>< option/></set>\n</vorn>\n", "vorn"},
      {kHeader + "<open-psa><a/></open-psa>\n<second/>\n", "open-psa"},
      {kHeader + "<=", nullptr},
      {"\n" + kHeader + "<vorn/>", nullptr},
  };
  // One parser reads every case, so a root name left over from an earlier file would show up in
  // the null cases.
  DRUVXMLParser parser;
  xmltest::CapturedStream errors;
  parser.SetErrorStream(errors.Stream());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DRUVXMLDocument document;
    FILE* input = xmltest::FileWith(c.text);
    parser.ParseFile(&document, input);
    std::fclose(input);
    if (c.root == nullptr) {
      EXPECT_EQ(parser.GetRootName(), nullptr);
    } else {
      EXPECT_STREQ(parser.GetRootName(), c.root);
    }
  }
}

// The document's earlier comment is dropped by the read. The "/ >" stops the parse, and all nodes
// and attributes built before it are freed.
TEST(XMLReader, ElementsOpenAtAnErrorAreDeletedWithTheirContent) {
  long balance = DRUVMemoryManager::GetAllocationBalance();
  {
    DRUVXMLDocument document;
    document.AddRoot(DRUVXMLNode::NewComment("replaced by the next read"));
    const std::string text = kHeader + "<!-- c --><a k=\"1\"><b x=\"y\"><c/>text<![CDATA[d]]>" +
                             "<e k=\"1\" / ></b></a>";
    EXPECT_EQ(Parse(&document, text).result, 1);
    EXPECT_FALSE(document.HasChild());
  }
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}

TEST(XMLReader, AParserStartsAfreshOnEachFile) {
  long balance = DRUVMemoryManager::GetAllocationBalance();
  {
    xmltest::CapturedStream errors;
    DRUVXMLParser parser;
    parser.SetErrorStream(errors.Stream());
    DRUVXMLDocument document;
    FILE* bad = xmltest::FileWith(kHeader + "<a>\n<b>\n");
    FILE* good = xmltest::FileWith(kHeader + "<a>\n<b/></a>");
    EXPECT_EQ(parser.ParseFile(&document, bad), 1);
    EXPECT_TRUE(parser.GetParseError());
    EXPECT_EQ(parser.ParseFile(&document, good), 0);
    EXPECT_FALSE(parser.GetParseError());
    EXPECT_EQ(parser.GetLineNumber(), 3);
    EXPECT_EQ(errors.Text(), SyntaxError(4, "Non closed tag(s)\n"));
    ASSERT_NE(document.GetFirstRoot(), nullptr);
    EXPECT_EQ(document.GetFirstRoot()->GetChildNode(1)->GetLineNumber(), 3);
    std::fclose(bad);
    std::fclose(good);
  }
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}

TEST(XMLReader, WithoutAnyErrorStreamTheErrorIsOnlyFlagged) {
  // With the error file cleared, no stream is left; the error is only returned and flagged.
  DRUVXMLParser parser;
  parser.SetErrorFile(nullptr);
  EXPECT_EQ(parser.GetErrorStream(), nullptr);
  DRUVXMLDocument document;
  FILE* bad = xmltest::FileWith("no header");
  EXPECT_EQ(parser.ParseFile(&document, bad), 1);
  EXPECT_TRUE(parser.GetParseError());
  std::fclose(bad);
}

TEST(XMLReader, LoadReportsOnStandardErrorAndLeavesTheDocumentEmpty) {
  FILE* good = xmltest::FileWith(kHeader + "<vorn><load model=\"m.xml\"/></vorn>");
  FILE* bad = xmltest::FileWith(kHeader + "<vorn>\n");
  DRUVXMLDocument document;
  // Load reads into the document with its own parser; the good file yields the root "vorn".
  document.Load(good);
  ASSERT_NE(document.FindRoot("vorn"), nullptr);
  EXPECT_STREQ(document.FindRoot("vorn")->GetChildNode(1)->GetAttributeValue("model"), "m.xml");

  // Standard error is redirected to a temporary file for the bad one.
  FILE* captured = std::tmpfile();
  // stderr is flushed before each switch, so buffered output lands on the descriptor it was
  // written for. Descriptor 2 points at the temporary file only while the bad file loads.
  std::fflush(stderr);
  int saved = dup(fileno(stderr));
  dup2(fileno(captured), fileno(stderr));
  document.Load(bad);
  std::fflush(stderr);
  dup2(saved, fileno(stderr));
  close(saved);
  EXPECT_EQ(xmltest::ReadAll(captured), SyntaxError(3, "Non closed tag(s)\n"));
  // A failed Load leaves the document empty, dropping what the good load put there.
  EXPECT_FALSE(document.HasChild());
  std::fclose(captured);
  std::fclose(good);
  std::fclose(bad);
}
