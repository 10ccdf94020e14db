// DRUVAttribute and DRUVAttributeList: named values in insertion order,
// defaults for absent names, privacy/locality masks and ownership.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.h"
#include "support/core/DRUVAttributeList.h"
#include "support/core/DRUVFunction.h"
#include "support/core/DRUVRawString.h"

namespace {

// Collects the names of a list's items in cursor order. It casts each item to DRUVAttribute, so it
// only suits lists of attributes, and it deletes the cursor it created.
std::vector<std::string> Names(DRUVList* list) {
  std::vector<std::string> out;
  DRUVListCursor* c = list->NewCursor();
  for (c->ResetOnFirstItem(); !c->IsAfterLastItem(); c->Increment()) {
    out.push_back(static_cast<DRUVAttribute*>(c->GetItem())->GetName());
  }
  delete c;
  return out;
}

using Names_ = std::vector<std::string>;
using AttributeListTest = BalancedTest;

// Setting "x" again, first as a real and then with no value, updates the existing attribute in
// place. The names stay in the order x, y, and FindAttribute returns the same pointer the third
// set returned.
TEST_F(AttributeListTest, SettingAnExistingNameKeepsItsPlace) {
  DRUVAttributeList list;
  list.SetValueOfAttribute("x", 1);
  list.SetValueOfAttribute("y", "text");
  DRUVAttribute* x = list.SetValueOfAttribute("x", 2.5);
  EXPECT_EQ(Names(&list), (Names_{"x", "y"}));
  EXPECT_EQ(list.FindAttribute("x"), x);
  EXPECT_TRUE(list.IsDoubleAttribute("x"));
  EXPECT_EQ(list.GetValueOfAttributeAsDouble("x", 0), 2.5);
  // With no value argument the attribute becomes nil. IsNilAttribute is false for an absent name,
  // so it tests for a present nil value, not for absence.
  list.SetValueOfAttribute("x");
  EXPECT_TRUE(list.IsNilAttribute("x"));
  EXPECT_FALSE(list.IsNilAttribute("absent"));
}

TEST_F(AttributeListTest, GettersConvertOrFallBackToTheDefault) {
  DRUVAttributeList list;
  list.SetValueOfAttribute("n", 12);
  list.SetValueOfAttribute("s", "7.5");
  list.SetValueOfAttribute("t", "true");

  // A present attribute is converted whatever its type; the default is only
  // for absent names.
  EXPECT_EQ(list.GetValueOfAttributeAsString("n", "default"), nullptr);
  EXPECT_STREQ(list.GetValueOfAttributeAsString("absent", "default"), "default");
  // A present name always converts: the string "7.5" gives 7 as an int and 7.5 as a real. The
  // string "true" gives false even with a default of true, and the int 12 gives true.
  EXPECT_EQ(list.GetValueOfAttributeAsInt("s", -1), 7);
  EXPECT_EQ(list.GetValueOfAttributeAsDouble("s", -1), 7.5);
  EXPECT_FALSE(list.GetValueOfAttributeAsBool("t", true));
  EXPECT_TRUE(list.GetValueOfAttributeAsBool("n", false));
  EXPECT_EQ(list.GetValueOfAttributeAsInt("absent", -1), -1);
  EXPECT_EQ(list.GetValueOfAttribute("absent"), nullptr);
  EXPECT_EQ(list.GetValueOfAttribute("n")->ToInt(), 12);

  int target = 0, fallback = 0;
  // A pointer value carries a deleter and a code. DoNothing means that destroying the list leaves
  // the local target alone.
  list.SetValueOfAttribute("p", &target, DRUVFunction::DoNothing, 4);
  EXPECT_EQ(list.GetValueOfAttributeAsPointer("p", &fallback), &target);
  // The code-checked getter returns the pointer only when the code matches (4). It returns nullptr
  // for a present attribute with another code (5), and returns the fallback only when the name
  // ("q") is absent.
  EXPECT_EQ(list.GetValueOfAttributeAsPointerOfCode("p", 4, &fallback), &target);
  EXPECT_EQ(list.GetValueOfAttributeAsPointerOfCode("p", 5, &fallback), nullptr);
  EXPECT_EQ(list.GetValueOfAttributeAsPointerOfCode("q", 4, &fallback), &fallback);
  EXPECT_TRUE(list.IsPointerAttribute("p"));
  EXPECT_TRUE(list.FindAttribute("p")->IsPrivate());  // created with a pointer
  EXPECT_TRUE(list.FindAttribute("n")->IsPublic());
}

TEST_F(AttributeListTest, IncrementAndDecrement) {
  DRUVAttributeList list;
  // Absent names start from the step itself, and later steps add to it: 2 + 3 gives 5, then adding
  // 0.5 gives 5.5 as a real.
  list.IncrementValueOfAttribute("count", 2);  // absent: starts at the value
  list.IncrementValueOfAttribute("count", 3);
  EXPECT_EQ(list.GetValueOfAttributeAsInt("count", 0), 5);
  list.IncrementValueOfAttribute("count", 0.5);  // an integer becomes real
  EXPECT_TRUE(list.IsDoubleAttribute("count"));
  EXPECT_EQ(list.GetValueOfAttributeAsDouble("count", 0), 5.5);
  list.DecrementValueOfAttribute("down", 4);  // absent: the value itself
  list.DecrementValueOfAttribute("down", 1);
  EXPECT_EQ(list.GetValueOfAttributeAsInt("down", 0), 3);
  // Decrement also accepts a constant operand: 3 - 2 leaves 1.
  DRUVConstant step(2);
  list.DecrementValueOfAttribute("down", &step);
  EXPECT_EQ(list.GetValueOfAttributeAsInt("down", 0), 1);
}

TEST_F(AttributeListTest, MasksSelectAttributes) {
  DRUVAttributeList list;
  list.SetValueOfAttribute("a", 1);
  list.SetValueOfAttribute("b", 2)->SetLocality(DRUVAttribute::INHERITED);
  list.SetValueOfAttribute("c", 3)->SetPrivacy(DRUVAttribute::PRIVATE);
  list.SetValueOfAttribute("d", 4)->SetLocality(DRUVAttribute::SYNTHESIZED);

  DRUVList collected;
  // The first mask filters privacy and the second filters locality. "a" keeps its default
  // locality, which this mask accepts, and "d" is synthesized. "b" fails on locality and "c" fails
  // on privacy.
  list.CollectAttributes(&collected, DRUVAttribute::PUBLIC,
                         DRUVAttribute::LOCAL | DRUVAttribute::SYNTHESIZED);
  EXPECT_EQ(Names(&collected), (Names_{"a", "d"}));
  // Empties the collected list before it goes out of scope, because its items are the attributes
  // that `list` still holds.
  collected.RemoveItems();

  // Resetting removes the attribute with that name; an absent name changes nothing.
  list.ResetValueOfAttribute("a");
  list.ResetValueOfAttribute("absent");
  EXPECT_EQ(Names(&list), (Names_{"b", "c", "d"}));
  // Only "b" is both public and inherited. The private "c" and the synthesized "d" stay.
  list.ResetValuesOfAttributes(DRUVAttribute::PUBLIC, DRUVAttribute::INHERITED);
  EXPECT_EQ(Names(&list), (Names_{"c", "d"}));
  EXPECT_TRUE(list.HasPublicAttribute());
  // This wider locality mask takes the public "d", leaving only the private "c". The final reset
  // with privacy mask 3 removes "c" as well.
  list.ResetValuesOfAttributes(DRUVAttribute::PUBLIC, 7);
  EXPECT_FALSE(list.HasPublicAttribute());
  list.ResetValuesOfAttributes(3, 7);
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(AttributeListTest, SetValuesOfAttributesCopiesValuesAndFlags) {
  DRUVAttributeList source, target;
  source.SetValueOfAttribute("x", "new")->SetLocality(DRUVAttribute::INHERITED);
  source.SetValueOfAttribute("y", true);
  target.SetValueOfAttribute("z", 0);
  target.SetValueOfAttribute("x", "old")->SetPrivacy(DRUVAttribute::PRIVATE);
  // Merges by name. The existing "x" keeps its place after "z" but takes the source's value and
  // flags (inherited, and public instead of private), and the new "y" is appended.
  target.SetValuesOfAttributes(&source);
  EXPECT_EQ(Names(&target), (Names_{"z", "x", "y"}));
  DRUVAttribute* x = target.FindAttribute("x");
  EXPECT_STREQ(x->GetValueAsString(), "new");
  EXPECT_TRUE(x->IsInherited());
  EXPECT_TRUE(x->IsPublic());
  // The values are copies: changing the source leaves the target alone.
  source.SetValueOfAttribute("x", "changed");
  EXPECT_STREQ(x->GetValueAsString(), "new");
}

TEST_F(AttributeListTest, AttributeComparisons) {
  DRUVAttribute a("alpha", 1), b("alpha", 2), c("beta", 0);
  EXPECT_LT(a.Compare(&b), 0);  // same name: by value
  EXPECT_LT(b.Compare(&c), 0);  // by name first
  // CompareName compares an attribute with a bare name and takes a non-const char*, hence the
  // cast.
  EXPECT_EQ(DRUVAttribute::CompareName(&a, const_cast<char*>("alpha")), 0);
  EXPECT_GT(DRUVAttribute::CompareNames(&c, &a), 0);
  EXPECT_LT(DRUVAttribute::CompareValues(&a, &b), 0);
  // CopyName returns a separate copy of the name, which the caller frees with
  // DRUVRawString::Delete.
  char* name = a.CopyName();
  EXPECT_STREQ(name, "alpha");
  EXPECT_NE(name, a.GetName());
  DRUVRawString::Delete(name);
  // An attribute built directly keeps its default flags. A locality mask of only INHERITED and
  // SYNTHESIZED does not include them.
  EXPECT_TRUE(a.DoesPrivacyMatch(3));
  EXPECT_FALSE(a.DoesLocalityMatch(DRUVAttribute::INHERITED | DRUVAttribute::SYNTHESIZED));
}

}  // namespace
