// Writing XML: the layout of every piece, whole nodes and documents, and
// documents read back after writing.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/core/DRUVConstant.h"
#include "support/core/DRUVFunction.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVStream.h"
#include "support/xml/DRUVXMLAttribute.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"
#include "support/xml/DRUVXMLPrinter.h"
#include "XMLTestSupport.h"

using xmltest::kHeader;

namespace {

// What a sequence of writer operations produces.
std::string Written(const std::function<void(DRUVXMLPrinter*, DRUVStream*)>& write) {
  // A fresh printer and stream per call, so depth and indentation set by one case never reach the
  // next.
  xmltest::CapturedStream out;
  DRUVXMLPrinter printer;
  write(&printer, out.Stream());
  return out.Text();
}

}  // namespace

TEST(XMLWriter, PiecesLayout) {
  using P = DRUVXMLPrinter;
  using S = DRUVStream;
  // A plain function pointer suffices because the lambdas capture nothing.
  struct Case {
    const char* label;
    void (*write)(P*, S*);
    const char* expected;
  };
  const Case cases[] = {
      {"empty element", [](P* p, S* s) { p->PrintTag("house-event", s); }, "<house-event />\n"},
      {"open and close",
       [](P* p, S* s) {
         // The default indentation is two blanks per depth, and tags with children open as "<a >"
         // with a blank before '>'.
         p->PrintOpenTag("a", s);
         p->PrintTag("b", s);
         p->PrintOpenTag("c", s);
         p->PrintCloseTag("c", s);
         p->PrintCloseTag("a", s);
       },
       "<a >\n  <b />\n  <c >\n  </c>\n</a>\n"},
      {"attributes of every type",
       [](P* p, S* s) {
         // An opening, its attributes and the ending form one element; the ending writes " />".
         // Doubles keep six significant digits, so 1234567.0 becomes 1.23457e+06. String values
         // are written without escaping.
         p->PrintOpenTagOpening("e", s);
         p->PrintAttribute("b", true, s);
         p->PrintAttribute("i", -4, s);
         p->PrintAttribute("d", 1234567.0, s);
         p->PrintAttribute("d", 0.1, s);
         p->PrintAttribute("s", "x \"q\" <&>", s);
         DRUVXMLAttribute attribute("n", "v");
         p->PrintAttribute(&attribute, s);
         p->PrintOpenTagEnding(s);
       },
       "<e b=\"true\" i=\"-4\" d=\"1.23457e+06\" d=\"0.1\" s=\"x \"q\" <&>\" n=\"v\" />\n"},
      {"backslash sequences are interpreted by the file stream",
       [](P* p, S* s) {
         p->PrintOpenTagOpening("e", s);
         // The source holds a backslash followed by 'n' or 't', and the file stream turns these
         // into a newline and a tab.
         p->PrintAttribute("s", "one\\ntwo\\tend", s);
         p->PrintOpenTagEnding(s);
       },
       "<e s=\"one\ntwo\tend\" />\n"},
      {"text and CDATA are not indented, comments are",
       [](P* p, S* s) {
         // At depth 2, text and CDATA start at column 0, while the comment gets 4 blanks and loses
         // the dashes around its text.
         p->SetDepth(2);
         p->PrintText("words", s);
         p->PrintCData("x]y <z>", s);
         p->PrintComment("-- c --", s);
       },
       "words\n<![CDATA[x]y <z>]]>\n    <!-- c -->\n"},
      {"document header",
       [](P* p, S* s) {
         p->SetDepth(3);
         // The header ignores the depth and the tag after it starts at column 0; the second call
         // with nullptr omits the DOCTYPE line.
         p->PrintDocumentHeader("opsa-mef", s);
         p->PrintTag("a", s);
         p->PrintDocumentHeader(nullptr, s);
       },
       "<?xml version=\"1.0\"?>\n<!DOCTYPE opsa-mef>\n<a />\n<?xml version=\"1.0\"?>\n"},
      {"four blanks",
       [](P* p, S* s) {
         // The integer overload sets the indentation width in blanks.
         p->SetIndentation(4);
         p->PrintOpenTag("a", s);
         p->PrintTag("b", s);
         p->PrintCloseTag("a", s);
       },
       "<a >\n    <b />\n</a>\n"},
      {"no indentation",
       [](P* p, S* s) {
         // The string overload uses the text itself as the unit for each depth level.
         p->SetIndentation("");
         p->PrintOpenTag("a", s);
         p->PrintTag("b", s);
         p->PrintCloseTag("a", s);
       },
       "<a >\n<b />\n</a>\n"},
      {"indentation text",
       [](P* p, S* s) {
         p->SetIndentation("\t");
         p->SetDepth(2);
         p->PrintTag("b", s);
       },
       "\t\t<b />\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Written(c.write), c.expected);
  }
}

TEST(XMLWriter, ConstantAttributesByType) {
  // The default constant prints as nil, real 2/3 as 0.666667, and the pointer constant and a null
  // constant also print nil.
  DRUVConstant nil, yes(true), integer(-3), real(2.0 / 3), text("x y");
  int target = 0;
  DRUVConstant pointer(&target, DRUVFunction::DoNothing, 1);
  std::string out = Written([&](DRUVXMLPrinter* p, DRUVStream* s) {
    for (DRUVConstant* c : {&nil, &yes, &integer, &real, &text, &pointer}) p->PrintAttribute("v", c, s);
    p->PrintAttribute("v", static_cast<DRUVConstant*>(nullptr), s);
  });
  EXPECT_EQ(out, " v=\"nil\" v=\"true\" v=\"-3\" v=\"0.666667\" v=\"x y\" v=\"nil\" v=\"nil\"");
}

TEST(XMLWriter, NodesAndDepth) {
  long balance = DRUVMemoryManager::GetAllocationBalance();
  DRUVXMLNode* a = DRUVXMLNode::NewNode("a");
  a->AddAttribute("k", 1);
  DRUVXMLNode* b = DRUVXMLNode::NewNode("b");
  a->AddChild(b);
  // Attributes come before " >", and the childless b is written as an empty element.
  EXPECT_EQ(Written([&](DRUVXMLPrinter* p, DRUVStream* s) { p->PrintNode(a, s); }),
            "<a k=\"1\" >\n  <b />\n</a>\n");

  b->AddChild(DRUVXMLNode::NewText("t u"));
  b->AddChild(DRUVXMLNode::NewNode("c"));
  a->AddChild(DRUVXMLNode::NewComment("-- end --"));
  std::string out = Written([&](DRUVXMLPrinter* p, DRUVStream* s) {
    // PrintTerm indents from the current depth and restores it afterwards; the text child sits at
    // column 0, and PrintTerm(nullptr) writes nothing.
    p->SetDepth(1);
    p->PrintTerm(a, s);
    EXPECT_EQ(p->GetDepth(), 1);
    p->PrintTerm(b->GetFirstChild(), s);
    p->PrintTerm(nullptr, s);
  });
  EXPECT_EQ(out,
            "  <a k=\"1\" >\n"
            "    <b >\n"
            "t u\n"
            "      <c />\n"
            "    </b>\n"
            "    <!-- end -->\n"
            "  </a>\n"
            "t u\n");
  // Deleting a also frees b, its text, c and the comment, so the balance returns to its start.
  delete a;
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}

TEST(XMLWriter, NodeOutputGoesThroughTheVirtualPieces) {
  // A subclass decides how attributes are shown; whole nodes follow it.
  struct Upper : DRUVXMLPrinter {
    // PrintTerm reaches these overrides through virtual calls, so the childless node gets "k!" and
    // "/>" instead of the base forms.
    void PrintAttribute(DRUVXMLAttribute* attribute, DRUVStream* stream) override {
      stream->Put(" ");
      stream->Put(attribute->GetName());
      stream->Put("!");
    }
    void PrintOpenTagEnding(DRUVStream* stream) override { stream->Put("/>\n"); }
  };
  DRUVXMLNode* a = DRUVXMLNode::NewNode("a");
  a->AddAttribute("k", "v");
  xmltest::CapturedStream out;
  Upper printer;
  printer.PrintTerm(a, out.Stream());
  EXPECT_EQ(out.Text(), "<a k!/>\n");
  delete a;
}

TEST(XMLWriter, DocumentsReadBackUnchanged) {
  // Written with an indentation of three blanks per level.
  const std::string written = kHeader +
                              "<!DOCTYPE opsa-mef>\n"
                              "<!-- model -- of tests -->\n"
                              "<opsa-mef >\n"
                              "   <define-gate name=\"G\" label=\"a &amp; b\" >\n"
                              "      <or >\n"
                              "         <event name=\"E1\" />\n"
                              "<![CDATA[x]y <z/>]]>\n"
                              "      </or>\n"
                              "      <!---->\n"
                              "   </define-gate>\n"
                              "</opsa-mef>\n";
  long balance = DRUVMemoryManager::GetAllocationBalance();
  {
    DRUVXMLDocument document;
    ASSERT_EQ(xmltest::Parse(&document, written).result, 0);
    // The reader makes the declaration a comment; writing it as the document
    // type gives back the same text.
    delete document.GetFirstRoot();
    document.SetDocumentType("opsa-mef");
    xmltest::CapturedStream out;
    // The FILE* overload with indentation 3 must reproduce the input exactly.
    document.Print(out.File(), 3);
    EXPECT_EQ(out.Text(), written);

    // And the written text reads into the same tree.
    DRUVXMLDocument again;
    ASSERT_EQ(xmltest::Parse(&again, out.Text()).result, 0);
    xmltest::CapturedStream out2;
    again.SetDocumentType("opsa-mef");
    // The reparsed document also turns the declaration into a first root, which is removed before
    // printing through the stream overload.
    delete again.GetFirstRoot();
    again.Print(out2.Stream(), 3);
    EXPECT_EQ(out2.Text(), written);
  }
  // Both documents and both captured streams are gone here, so all their allocations must be
  // released.
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}
