// The in-memory tree: links and their edits, queries, attributes and their
// conversions, and deletion of large trees.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/core/DRUVComparator.h"
#include "support/core/DRUVCursor.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"
#include "support/xml/DRUVXMLAttribute.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"

namespace {

// The names of the children, joined, checked forwards and backwards so that
// every link is verified.
std::string ChildNames(const DRUVXMLNode* parent) {
  // The forward walk checks each child's parent link. The backward walk rebuilds the same string
  // by prepending. Equal strings show the next and previous links agree, for example "abc" both
  // ways.
  std::string forward;
  for (DRUVXMLNode* c = parent->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    EXPECT_EQ(c->GetParent(), parent);
    forward += c->GetName();
  }
  std::string backward;
  for (DRUVXMLNode* c = parent->GetLastChild(); c != nullptr; c = c->GetPreviousSibling()) {
    backward.insert(0, c->GetName());
  }
  EXPECT_EQ(forward, backward);
  return forward;
}

// A parent with element children named by the letters of the text.
DRUVXMLNode* ParentOf(const char* names) {
  // One element per character, all under "p". Deleting the parent frees the children, as the
  // balance checks after each delete show.
  DRUVXMLNode* parent = DRUVXMLNode::NewNode("p");
  for (const char* n = names; *n != '\0'; ++n) parent->AddChild(DRUVXMLNode::NewNode(std::string(1, *n).c_str()));
  return parent;
}

// Comparator in function form: the name comparison result, 0 meaning a match. For text nodes the
// name is the content, so a text "event" matches too.
int IsNamed(void* node, void* name) {
  return static_cast<DRUVXMLNode*>(node)->CompareName(static_cast<const char*>(name));
}

// Comparator in object form: the difference of type codes, 0 when the node is of the wanted kind.
class KindIs : public DRUVComparator {
 public:
  int CompareItems(void* node, void* kind) override {
    return static_cast<DRUVXMLNode*>(node)->GetType() - *static_cast<int*>(kind);
  }
};

}  // namespace

// Every case starts from a fresh "abc" and inserts an unattached x. Child positions count from 1.
// Position 0 and position 1 both put x first, and position 9, past the end, appends it.
TEST(XMLNode, InsertionsKeepEveryLinkConsistent) {
  struct Case {
    const char* label;
    void (*insert)(DRUVXMLNode* parent, DRUVXMLNode* x);
    const char* expected;
  };
  const Case cases[] = {
      {"last", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->InsertChildLast(x); }, "abcx"},
      {"add", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->AddChild(x); }, "abcx"},
      {"first", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->InsertChildFirst(x); }, "xabc"},
      {"before a", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->InsertChildBefore(x, p->GetChild(1)); }, "xabc"},
      {"before c", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->InsertChildBefore(x, p->GetChild(3)); }, "abxc"},
      {"after a", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->InsertChildAfter(x, p->GetChild(1)); }, "axbc"},
      {"after c", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->InsertChildAfter(x, p->GetLastChild()); }, "abcx"},
      {"position 0", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->InsertChildInPosition(x, 0); }, "xabc"},
      {"position 1", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->InsertChildInPosition(x, 1); }, "xabc"},
      {"position 2", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->InsertChildInPosition(x, 2); }, "axbc"},
      {"position 3", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->InsertChildInPosition(x, 3); }, "abxc"},
      {"position 4", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->InsertChildInPosition(x, 4); }, "abcx"},
      {"position 9", [](DRUVXMLNode* p, DRUVXMLNode* x) { p->InsertChildInPosition(x, 9); }, "abcx"},
  };
  long balance = DRUVMemoryManager::GetAllocationBalance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DRUVXMLNode* parent = ParentOf("abc");
    DRUVXMLNode* x = DRUVXMLNode::NewNode("x");
    c.insert(parent, x);
    EXPECT_EQ(ChildNames(parent), c.expected);
    // x is now a child, so deleting the parent frees it too.
    delete parent;
  }
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}

// Inserting next to null, next to another parent's child, or next to the parent itself leaves x
// unattached and the children unchanged.
TEST(XMLNode, InsertionNextToANonChildDoesNothingAndAttachedNodesMove) {
  long balance = DRUVMemoryManager::GetAllocationBalance();
  DRUVXMLNode* parent = ParentOf("abc");
  DRUVXMLNode* other = ParentOf("de");
  DRUVXMLNode* x = DRUVXMLNode::NewNode("x");
  parent->InsertChildBefore(x, nullptr);
  parent->InsertChildAfter(x, other->GetFirstChild());
  parent->InsertChildBefore(x, parent);
  EXPECT_EQ(x->GetParent(), nullptr);
  EXPECT_EQ(ChildNames(parent), "abc");

  // A node attached elsewhere leaves its old parent when inserted.
  parent->InsertChildAfter(other->GetFirstChild(), parent->GetChild(2));
  // "d" moved from the other parent after b, leaving only "e" there. Both lists' links are checked
  // by ChildNames.
  EXPECT_EQ(ChildNames(parent), "abdc");
  EXPECT_EQ(ChildNames(other), "e");
  // Deleting an attached node unlinks it.
  delete parent->GetChild(2);
  EXPECT_EQ(ChildNames(parent), "adc");
  DRUVXMLNode* c = parent->GetLastChild();
  // After Detach the node has no parent or siblings and belongs to the caller, which deletes it
  // below.
  c->Detach();
  EXPECT_EQ(c->GetParent(), nullptr);
  EXPECT_EQ(c->GetPreviousSibling(), nullptr);
  EXPECT_EQ(ChildNames(parent), "ad");

  delete c;
  // x was never attached, so no parent frees it.
  delete x;
  delete other;
  delete parent;
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}

// Children by position: 1 comment, 2 element "event", 3 text "event", 4 element "gate", 5 element
// "event", 6 CDATA "x".
TEST(XMLNode, ChildQueriesByPositionKindAndName) {
  DRUVXMLNode* parent = DRUVXMLNode::NewNode("p");
  parent->AddChild(DRUVXMLNode::NewComment("-- c --"));
  parent->AddChild(DRUVXMLNode::NewNode("event"));
  parent->AddChild(DRUVXMLNode::NewText("event"));
  parent->AddChild(DRUVXMLNode::NewNode("gate"));
  parent->AddChild(DRUVXMLNode::NewNode("event"));
  parent->AddChild(DRUVXMLNode::NewCDATA("x"));

  EXPECT_EQ(parent->GetNumberOfChildren(), 6);
  // The elements are at 2, 4 and 5.
  EXPECT_EQ(parent->GetNumberOfChildren(DRUVXMLNode::NODE), 3);
  EXPECT_EQ(parent->GetNumberOfChildren(DRUVXMLNode::TEXT), 1);
  // GetNumberOfChildNodes counts only elements, so GetChildNode(2) below is the second element,
  // gate.
  EXPECT_EQ(parent->GetNumberOfChildNodes(), 3);
  EXPECT_EQ(parent->GetNumberOfChildNodesOfName("event"), 2);
  // Positions outside 1..6 give null.
  EXPECT_EQ(parent->GetChild(0), nullptr);
  EXPECT_EQ(parent->GetChild(-1), nullptr);
  EXPECT_EQ(parent->GetChild(7), nullptr);
  EXPECT_TRUE(parent->GetChild(6)->IsCDATA());
  EXPECT_STREQ(parent->GetChildNode(2)->GetName(), "gate");
  EXPECT_EQ(parent->GetChildNode(4), nullptr);
  // With a kind, the position counts only children of that kind: the first text is child 3.
  EXPECT_EQ(parent->GetChild(1, DRUVXMLNode::TEXT), parent->GetChild(3));
  EXPECT_EQ(parent->GetChild(0, DRUVXMLNode::NODE), nullptr);
  // FindChild looks at every kind, by name or content.
  EXPECT_EQ(parent->FindChild("event"), parent->GetChild(2));
  EXPECT_EQ(parent->FindChild("x"), parent->GetChild(6));
  EXPECT_FALSE(parent->HasChild("house"));
  EXPECT_FALSE(parent->GetChild(3)->IsNodeOfName("event"));
  // A text node's name and text are the same pointer.
  EXPECT_EQ(parent->GetChild(3)->GetText(), parent->GetChild(3)->GetName());
  EXPECT_EQ(parent->GetChild(2)->GetText(), nullptr);

  // The count is 3: two elements named "event" plus the text whose content is "event".
  EXPECT_EQ(parent->CountChildren(IsNamed, const_cast<char*>("event")), 3);
  int kind = DRUVXMLNode::NODE;
  KindIs isKind;
  EXPECT_EQ(parent->CountChildren(&isKind, &kind), 3);
  // Both calls append in child order to the same list, whose items count from 1. The list gets the
  // elements at 2, 4 and 5, then the CDATA at 6.
  DRUVList collected;
  parent->CollectChildren(&isKind, &kind, &collected);
  parent->CollectChildren(IsNamed, const_cast<char*>("x"), &collected);
  ASSERT_EQ(collected.GetNumberOfItems(), 4);
  EXPECT_EQ(collected.GetNthItem(1), parent->GetChild(2));
  EXPECT_EQ(collected.GetNthItem(3), parent->GetChild(5));
  EXPECT_EQ(collected.GetNthItem(4), parent->GetChild(6));

  // The last-child link is reset as well as the first, which the next two checks confirm.
  parent->DeleteDescendants();
  EXPECT_FALSE(parent->HasChild());
  EXPECT_EQ(parent->GetLastChild(), nullptr);
  delete parent;
}

TEST(XMLNode, NamesCompareWithMissingFirst) {
  // A document with no type has a missing name; missing compares below any string, even "".
  DRUVXMLDocument document;  // no document type: a missing name
  DRUVXMLNode* a = DRUVXMLNode::NewNode("a");
  EXPECT_LT(document.CompareName(""), 0);
  EXPECT_LT(document.CompareNames(a), 0);
  EXPECT_GT(a->CompareName(nullptr), 0);
  EXPECT_EQ(a->CompareName("a"), 0);
  EXPECT_FALSE(a->IsNodeOfName(nullptr));
  // Setting a name from the node's own name must not read storage that the call frees.
  a->SetName(a->GetName());
  // The copy is the caller's and is freed through DRUVRawString::Delete.
  char* copy = a->CopyName();
  EXPECT_STREQ(copy, "a");
  DRUVRawString::Delete(copy);
  document.SetDocumentType("opsa-mef");
  EXPECT_STREQ(document.GetDocumentType(), "opsa-mef");
  delete a;
}

// Short names and values live inside their node or attribute, long ones
// apart: each step replaces the string with a part of itself (read while
// it is being replaced), moving it between the two places.
TEST(XMLNode, NamesAndValuesReplacedByPartsOfThemselves) {
  // Both strings start 50 characters long: 40 L's and 10 digits. The steps cut them to 48, 18, 17
  // and 17 characters. In the last step the argument is the current string itself.
  long balance = DRUVMemoryManager::GetAllocationBalance();
  const std::string longText(40, 'L');
  struct Step {
    const char* label;
    int from;  // the new string starts this far into the current one
  };
  const Step steps[] = {
      {"long to long", 2}, {"long to short", 30}, {"short to short", 1}, {"same", 0},
  };
  DRUVXMLNode* node = DRUVXMLNode::NewNode((longText + "0123456789").c_str());
  DRUVXMLAttribute attribute("a", (longText + "0123456789").c_str());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    // The expected text is copied before the call, because the argument points into the string
    // being replaced.
    std::string name = std::string(node->GetName()).substr(step.from);
    node->SetName(node->GetName() + step.from);
    EXPECT_EQ(node->GetName(), name);
    std::string value = std::string(attribute.GetValue()).substr(step.from);
    attribute.SetValue(attribute.GetValue() + step.from);
    EXPECT_EQ(attribute.GetValue(), value);
  }
  node->SetName(longText.c_str());
  attribute.SetValue(longText.c_str());
  EXPECT_EQ(node->GetName(), longText);
  EXPECT_EQ(attribute.GetValue(), longText);
  delete node;
  attribute.SetValue("v");
  // While the stack attribute is still in scope, exactly one counted allocation more than at the
  // start is expected.
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance + 1) << "the attribute still lives";
}

TEST(XMLNode, AttributesInOrderWithFirstMatchLookups) {
  long balance = DRUVMemoryManager::GetAllocationBalance();
  DRUVXMLNode* node = DRUVXMLNode::NewNode("n");
  // On a node without attributes, lookups give null and the typed getters return their defaults.
  EXPECT_FALSE(node->HasAttribute());
  EXPECT_EQ(node->FindAttribute("k"), nullptr);
  EXPECT_EQ(node->GetAttributeValueAsInt("k", 7), 7);
  EXPECT_EQ(node->GetAttributeValueAsDouble("k", 0.5), 0.5);
  EXPECT_TRUE(node->GetAttributeValueAsBool("k", true));
  // Typed values are stored as text ("-12", "0.25", "false"). The second "k" is kept beside the
  // first, and lookups return the first.
  node->AddAttribute("k", "first");
  node->AddAttribute("i", -12);
  node->AddAttribute("d", 0.25);
  node->AddAttribute("b", false);
  node->AddAttribute("k", "second");
  // An attribute passed in by pointer becomes the node's: deleting the node frees it, as the
  // balance check shows.
  node->AddAttribute(new DRUVXMLAttribute("t", true));
  EXPECT_TRUE(node->HasAttribute());
  EXPECT_EQ(node->GetNumberOfAttributes(), 6);
  EXPECT_STREQ(node->GetAttributeValue("k"), "first");
  EXPECT_EQ(node->GetAttributeValueAsInt("i", 0), -12);
  EXPECT_EQ(node->GetAttributeValueAsDouble("d", 0), 0.25);
  EXPECT_FALSE(node->GetAttributeValueAsBool("b", true));
  EXPECT_TRUE(node->GetAttributeValueAsBool("t", false));

  std::string order;
  for (DRUVXMLAttribute* attribute = node->GetFirstAttribute(); attribute != nullptr;
       attribute = attribute->GetNextAttribute()) {
    order += std::string(attribute->GetName()) + "=" + attribute->GetValue() + ";";
  }
  EXPECT_EQ(order, "k=first;i=-12;d=0.25;b=false;k=second;t=true;");
  EXPECT_EQ(node->GetNumberOfAttributes(), 6);
  delete node;
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}

// IsInt accepts only plain decimal integers, optionally negative, without leading zeros, so "007"
// and "+3" fail. GetValueAsInt still reads the leading number of any value. IsDouble also takes
// "007", "+3", exponents and "." but rejects surrounding blanks, trailing letters and "". A value
// too big for int reads as 2147483647. Only the exact words "true" and "false" are booleans.
TEST(XMLAttribute, ValueConversionsAndTests) {
  struct Case {
    const char* value;
    int asInt;
    bool isInt;
    double asDouble;
    bool isDouble;
    bool asBool;
    bool isBool;
  };
  const Case cases[] = {
      {"42", 42, true, 42, true, false, false},
      {"-7", -7, true, -7, true, false, false},
      {"007", 7, false, 7, true, false, false},
      {"+3", 3, false, 3, true, false, false},
      {" 5", 5, false, 5, false, false, false},
      {"5 ", 5, false, 5, false, false, false},
      {"2.5e-3", 2, false, 0.0025, true, false, false},
      {".", 0, false, 0, true, false, false},
      {"12abc", 12, false, 12, false, false, false},
      {"abc", 0, false, 0, false, false, false},
      {"", 0, false, 0, false, false, false},
      {"3000000000", 2147483647, false, 3e9, true, false, false},
      {"true", 0, false, 0, false, true, true},
      {"false", 0, false, 0, false, false, true},
      {"True", 0, false, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.value + "\"");
    DRUVXMLAttribute attribute("a", c.value);
    EXPECT_EQ(attribute.GetValueAsInt(), c.asInt);
    EXPECT_EQ(attribute.IsInt(), c.isInt);
    EXPECT_DOUBLE_EQ(attribute.GetValueAsDouble(), c.asDouble);
    EXPECT_EQ(attribute.IsDouble(), c.isDouble);
    EXPECT_EQ(attribute.GetValueAsBool(), c.asBool);
    EXPECT_EQ(attribute.IsBool(), c.isBool);
  }
}

TEST(XMLAttribute, TypedValuesAndComparisons) {
  DRUVXMLAttribute attribute("p", 1e-7);
  // Doubles are printed in a short form, so 1e-7 reads "1e-07" and 0.5 reads "0.5".
  EXPECT_STREQ(attribute.GetValue(), "1e-07");
  attribute.SetValueAsInt(-3);
  EXPECT_STREQ(attribute.GetValue(), "-3");
  attribute.SetValueAsDouble(0.5);
  EXPECT_STREQ(attribute.GetValue(), "0.5");
  attribute.SetValueAsBool(true);
  EXPECT_STREQ(attribute.GetValue(), "true");
  attribute.SetValue(attribute.GetValue());
  EXPECT_STREQ(attribute.GetValue(), "true");
  EXPECT_TRUE(attribute.HasName("p"));
  EXPECT_TRUE(attribute.HasValue("true"));
  EXPECT_STREQ(DRUVXMLAttribute("n", 12).GetValue(), "12");
  EXPECT_STREQ(DRUVXMLAttribute("n", false).GetValue(), "false");

  // The attribute named "n" has a null value, which compares below "" and is neither int nor
  // double.
  DRUVXMLAttribute a("a", "x"), b("b", "w"), none("n", static_cast<const char*>(nullptr));
  EXPECT_LT(a.CompareNames(&b), 0);
  EXPECT_GT(a.CompareValues(&b), 0);
  EXPECT_LT(none.CompareValue(""), 0);
  EXPECT_FALSE(none.IsInt());
  EXPECT_FALSE(none.IsDouble());
  // The static forms take untyped pointers so they can serve as container comparators; 0 means a
  // match.
  EXPECT_EQ(DRUVXMLAttribute::CompareName(&a, const_cast<char*>("a")), 0);
  EXPECT_LT(DRUVXMLAttribute::CompareNames(&a, &b), 0);
  EXPECT_EQ(DRUVXMLAttribute::CompareValue(&b, const_cast<char*>("w")), 0);
  EXPECT_GT(DRUVXMLAttribute::CompareValues(&a, &b), 0);

  // As a container comparator.
  DRUVList list;
  list.InsertItem(&a);
  list.InsertItem(&b);
  EXPECT_EQ(list.SearchItem(DRUVXMLAttribute::CompareName, const_cast<char*>("b")), &b);
}

// A chain 300000 levels deep, each level holding an attribute and every third level also a text
// sibling. Deleting the document must free all of it, and the balance check proves nothing is
// left.
TEST(XMLNode, DeletingAVeryDeepOrWideTreeNeedsNoRecursion) {
  long balance = DRUVMemoryManager::GetAllocationBalance();
  DRUVXMLDocument* document = new DRUVXMLDocument();
  DRUVXMLNode* node = document;
  for (int i = 0; i < 300000; ++i) {
    DRUVXMLNode* child = DRUVXMLNode::NewNode("d");
    child->AddAttribute("i", i);
    node->AddChild(child);
    if (i % 3 == 0) node->AddChild(DRUVXMLNode::NewText("t"));
    node = child;
  }
  delete document;
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}
