// DRUVList beyond the common container behaviour: negative positions,
// ordered insertion, stable sorting, list builders and cursor editing.

#include <gtest/gtest.h>

#include <vector>

#include "core_test_support.h"
#include "support/core/DRUVFunction.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCursor.h"

namespace {


// An item with a sort key and an identity, to see how equal keys are placed.
struct Keyed {
  // Ordered by CompareKeys; items with equal keys are told apart by id.
  int key;
  int id;
  // Set and cleared only by the linear builders through IsMarked and SetMark.
  bool mark = false;
};
// The difference of the keys gives the sign of the order; the test keys are small, so it cannot
// overflow.
int CompareKeys(void* a, void* b) {
  return static_cast<Keyed*>(a)->key - static_cast<Keyed*>(b)->key;
}
bool IsMarked(void* item) { return static_cast<Keyed*>(item)->mark; }
void SetMark(void* item, bool mark) { static_cast<Keyed*>(item)->mark = mark; }

// Positions run from 1 to the number of items.
std::vector<int> Values(DRUVList* list) {
  std::vector<int> out;
  for (int n = 1; n <= list->GetNumberOfItems(); ++n) out.push_back(ValueOf(list->GetNthItem(n)));
  return out;
}
std::vector<int> Ids(DRUVList* list) {
  std::vector<int> out;
  // NewCursor returns a cursor that the caller must delete.
  DRUVListCursor* c = list->NewCursor();
  for (c->ResetOnFirstItem(); !c->IsAfterLastItem(); c->Increment()) {
    out.push_back(static_cast<Keyed*>(c->GetItem())->id);
  }
  delete c;
  return out;
}

using Seq = std::vector<int>;
using ListTest = BalancedTest;

// With 4 items, -1 is the last and -4 the first; -5 lies before the start and 0 is no position, so
// both give null.
TEST_F(ListTest, NegativePositionsCountFromTheEnd) {
  DRUVList list(4, V(1), V(2), V(3), V(4));
  EXPECT_EQ(list.GetNthItem(-1), V(4));
  EXPECT_EQ(list.GetNthItem(-4), V(1));
  EXPECT_EQ(list.GetNthItem(-5), nullptr);
  EXPECT_EQ(list.GetNthItem(0), nullptr);
  EXPECT_EQ(list.RemoveNthItem(-2), V(3));
  EXPECT_EQ(Values(&list), (Seq{1, 2, 4}));
}

// Position n puts the item in the nth place; a position below 1 (-3) inserts first and one past
// the count (10) inserts last.
TEST_F(ListTest, InsertItemInPosition) {
  struct Case {
    int n;
    Seq expected;
  } cases[] = {{-3, {9, 1, 2, 3}}, {1, {9, 1, 2, 3}}, {2, {1, 9, 2, 3}},
               {3, {1, 2, 9, 3}},  {4, {1, 2, 3, 9}}, {10, {1, 2, 3, 9}}};
  for (const Case& c : cases) {
    DRUVList list(3, V(1), V(2), V(3));
    list.InsertItemInPosition(V(9), c.n);
    EXPECT_EQ(Values(&list), c.expected) << "position " << c.n;
  }
}

// InsertItemAfter places the new item after every item with an equal key and InsertItemBefore
// before all of them: after (key 2) follows ids 2 and 3, and before (key 2) precedes id 2. With no
// equal keys, low still goes first and high last.
TEST_F(ListTest, OrderedInsertionPlacesNewItemsAroundEqualOnes) {
  Keyed a{1, 1}, b{2, 2}, c{2, 3}, d{3, 4}, after{2, 5}, before{2, 6}, low{0, 7}, high{9, 8};
  DRUVList list(4, &a, &b, &c, &d);
  list.InsertItemAfter(CompareKeys, &after);
  EXPECT_EQ(Ids(&list), (Seq{1, 2, 3, 5, 4}));
  list.InsertItemBefore(CompareKeys, &before);
  EXPECT_EQ(Ids(&list), (Seq{1, 6, 2, 3, 5, 4}));
  list.InsertItemAfter(CompareKeys, &low);
  list.InsertItemBefore(CompareKeys, &high);
  EXPECT_EQ(Ids(&list), (Seq{7, 1, 6, 2, 3, 5, 4, 8}));
}

TEST_F(ListTest, SortsAreAscendingAndStable) {
  // Keys with repeats; ids give the original order.
  int keys[] = {3, 1, 2, 3, 1, 2, 0, 3};
  std::vector<Keyed> items;
  for (int k = 0; k < 8; ++k) items.push_back({keys[k], k});
  // Grouping the ids by key gives key 0 → 6, key 1 → 1, 4, key 2 → 2, 5 and key 3 → 0, 3, 7; a
  // stable sort keeps each group in its input order.
  const Seq expected{6, 1, 4, 2, 5, 0, 3, 7};

  for (int form = 0; form < 4; ++form) {
    DRUVList list;
    for (Keyed& item : items) list.InsertItemLast(&item);
    switch (form) {
      case 0: list.QuickSort(CompareKeys); break;
      case 1: list.BubbleSort(CompareKeys); break;
      // The overloads taking an access function and an extra argument must order items exactly as
      // the plain forms do when given SelfAccess and nullptr.
      case 2: list.QuickSort(DRUVFunction::SelfAccess, CompareKeys, nullptr); break;
      case 3: list.BubbleSort(DRUVFunction::SelfAccess, CompareKeys, nullptr); break;
    }
    EXPECT_EQ(Ids(&list), expected) << "form " << form;
    // Backward links and the last cell are rebuilt too.
    EXPECT_EQ(static_cast<Keyed*>(list.GetLastItem())->id, 7);
    EXPECT_EQ(static_cast<Keyed*>(list.GetNthItem(-2))->id, 3);
  }
}

TEST_F(ListTest, SortsLongOrderedListsQuickly) {
  // Already sorted and reversed inputs of 200000 items: a naive first-cell
  // pivot would take quadratic time and recurse as deep as the list.
  const int n = 200000;
  std::vector<int> numbers(n);
  for (int k = 0; k < n; ++k) numbers[k] = k;
  // The values stay below 200000, so the subtraction cannot overflow.
  auto compare = [](void* a, void* b) { return ValueOf(a) - ValueOf(b); };
  DRUVList sorted, reversed;
  for (int k = 0; k < n; ++k) {
    sorted.InsertItemLast(&numbers[k]);
    // Inserting each item first builds the list in reverse.
    reversed.InsertItemFirst(&numbers[k]);
  }
  sorted.QuickSort(compare);
  reversed.QuickSort(compare);
  EXPECT_EQ(reversed.GetFirstItem(), &numbers[0]);
  EXPECT_EQ(reversed.GetLastItem(), &numbers[n - 1]);
  // Position n/2 counts from 1, so after sorting it holds the value n/2 - 1.
  EXPECT_EQ(sorted.GetNthItem(n / 2), &numbers[n / 2 - 1]);
}

TEST_F(ListTest, ReverseAppendExtract) {
  DRUVList list(4, V(1), V(2), V(3), V(4));
  list.Reverse();
  EXPECT_EQ(Values(&list), (Seq{4, 3, 2, 1}));
  EXPECT_EQ(list.GetNthItem(-1), V(1));
  // The doubling happens only once, so appending a list to itself does not loop on the cells it
  // adds.
  list.Append(&list);  // appending a list to itself doubles it once
  EXPECT_EQ(Values(&list), (Seq{4, 3, 2, 1, 4, 3, 2, 1}));

  struct Case {
    int from, to;
    Seq expected;
  } cases[] = {{2, 4, {3, 2, 1}}, {-5, 2, {4, 3}}, {7, 20, {2, 1}}, {5, 4, {}}, {9, 12, {}}};
  for (const Case& c : cases) {
    // Each case gets the same 8 items, so extracting copies the range and leaves the list
    // unchanged; the caller deletes the new list.
    DRUVList* range = list.ExtractRange(c.from, c.to);
    EXPECT_EQ(Values(range), c.expected) << c.from << ".." << c.to;
    delete range;
  }
}

TEST_F(ListTest, CopiesAndBuilders) {
  Keyed a{0, 1}, b{0, 2}, c{0, 3}, d{0, 4};
  DRUVList left(3, &a, &b, &c);
  // right holds d twice, yet the union gives 4 only once; c is the one item the two lists share.
  DRUVList right(3, &c, &d, &d);

  DRUVList* copy = left.CopyWithItems([](void* item) -> void* { return item; });
  EXPECT_EQ(Ids(copy), (Seq{1, 2, 3}));
  delete copy;

  struct Built {
    DRUVList* plain;
    DRUVList* linear;
    Seq expected;
  } built[] = {
      {left.BuildUnion(&right), left.BuildLinearUnion(&right, IsMarked, SetMark), {1, 2, 3, 4}},
      {left.BuildIntersection(&right), left.BuildLinearIntersection(&right, IsMarked, SetMark), {3}},
      {left.BuildDifference(&right), left.BuildLinearDifference(&right, IsMarked, SetMark), {1, 2}},
  };
  for (Built& r : built) {
    EXPECT_EQ(Ids(r.plain), r.expected);
    EXPECT_EQ(Ids(r.linear), r.expected);
    delete r.plain;
    delete r.linear;
  }
  // The linear builders leave every mark cleared.
  for (Keyed* k : {&a, &b, &c, &d}) EXPECT_FALSE(k->mark) << k->id;
}

// The cursor stays on item 2 while items are inserted on both sides, so the substitution replaces
// 2 and returns it: 1, 4, 6, 5, 3.
TEST_F(ListTest, CursorEditing) {
  DRUVList list(3, V(1), V(2), V(3));
  DRUVListCursor* c = list.NewCursor();
  c->ResetOnItem(V(2));
  c->InsertItemAfter(V(5));
  c->InsertItemBefore(V(4));
  EXPECT_EQ(Values(&list), (Seq{1, 4, 2, 5, 3}));
  EXPECT_EQ(c->SubstituteItemForItem(V(6)), V(2));

  DRUVListCursor* other = c->Copy();
  other->ResetOnLastItem();
  // Items are swapped between the two positions while the cursors stay in place, so c, still at
  // position 3, now holds 3, and other moved there sees 3 too.
  c->ExchangeItems(other);
  EXPECT_EQ(Values(&list), (Seq{1, 4, 3, 5, 6}));
  other->ResetOnCursor(c);
  EXPECT_EQ(other->GetItem(), V(3));

  // Off the items: after the end inserts last, before the start first.
  c->ResetOnLastItem();
  c->Increment();
  c->InsertItemAfter(V(7));
  c->ResetOnFirstItem();
  c->Decrement();
  c->InsertItemAfter(V(8));
  // Both inserts at the cursor before the start go first, so 9 ends up ahead of 8.
  c->InsertItemBefore(V(9));
  EXPECT_EQ(Values(&list), (Seq{9, 8, 1, 4, 3, 5, 6, 7}));
  delete other;
  delete c;
}

// Push and Pop work at the front of the list and EnQueue at the back, while DeQueue also takes
// from the front: 2 leaves first, then 1, and 3 is left.
TEST_F(ListTest, StackAndQueueAliases) {
  DRUVList list;
  list.Push(V(1));
  list.Push(V(2));
  list.EnQueue(V(3));
  list.InsertItem(nullptr);  // ignored
  EXPECT_EQ(list.GetTop(), V(2));
  EXPECT_EQ(list.Pop(), V(2));
  EXPECT_EQ(list.DeQueue(), V(1));
  EXPECT_EQ(list.GetHead(), V(3));
  EXPECT_EQ(list.GetNumberOfItems(), 1);
}

}  // namespace
