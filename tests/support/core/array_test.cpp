// DRUVArray: slots that may be empty, block growth, index operations and
// the block moves.

#include <gtest/gtest.h>

#include <vector>

#include "core_test_support.h"
#include "support/core/DRUVArray.h"
#include "support/core/DRUVArrayCursor.h"

namespace {


// The slots as values, 0 for an empty slot, over the whole capacity.
std::vector<int> Slots(const DRUVArray& array) {
  // Reads up to GetSize, which is the capacity and not the item count, so trailing empty slots
  // show as 0, and a value of 0 could not be told apart from an empty slot.
  std::vector<int> out;
  for (int i = 0; i < array.GetSize(); ++i) {
    void* item = array.GetItem(i);
    out.push_back(item != nullptr ? ValueOf(item) : 0);
  }
  return out;
}

// An array of block size 4 whose slots hold the values given (0: empty).
DRUVArray* Make(std::initializer_list<int> slots) {
  // The index advances over zeros too, so Make({1, 0, 5}) fills slots 0 and 2, and seven slots
  // grow the capacity from 4 to 8.
  auto* array = new DRUVArray(4);
  int i = 0;
  for (int v : slots) {
    if (v != 0) array->SetItem(i, V(v));
    ++i;
  }
  return array;
}

using Seq = std::vector<int>;
using ArrayTest = BalancedTest;

TEST_F(ArrayTest, GrowsByWholeBlocks) {
  DRUVArray array(4);
  EXPECT_EQ(array.GetSize(), 4);
  // Index 9 lies past the capacity of 4, so the size becomes 12, the first multiple of the block
  // size 4 that covers it.
  array.SetItem(9, V(1));
  EXPECT_EQ(array.GetSize(), 12);
  EXPECT_EQ(array.GetNumberOfItems(), 1);
  EXPECT_EQ(array.GetNthItem(1), V(1));
  // Positions count from 1 over non-empty slots: here position 1 is index 9, while positions past
  // the count or below 0 give -1.
  EXPECT_EQ(array.GetIndexOfNthItem(1), 9);
  EXPECT_EQ(array.GetIndexOfNthItem(0), 0);
  EXPECT_EQ(array.GetIndexOfNthItem(-1), -1);
  EXPECT_EQ(array.GetIndexOfNthItem(2), -1);
  EXPECT_EQ(array.GetItem(12), nullptr);
  EXPECT_EQ(array.GetItem(-1), nullptr);

  array.Expand(11);  // below the capacity: nothing
  EXPECT_EQ(array.GetSize(), 12);
  array.Expand(12);
  EXPECT_EQ(array.GetSize(), 16);
  array.Shrink(5);  // to 8: the item at 9 is dropped
  EXPECT_EQ(array.GetSize(), 8);
  EXPECT_EQ(array.GetNumberOfItems(), 0);
  array.Shrink(20);  // never grows
  EXPECT_EQ(array.GetSize(), 8);

  DRUVArray standard;
  EXPECT_EQ(standard.GetSize(), 1024);
  EXPECT_EQ(standard.GetBlockSize(), 1024);
}

TEST_F(ArrayTest, PositionsCountNonEmptySlots) {
  DRUVArray* a = Make({0, 1, 0, 2, 3, 0, 4});
  EXPECT_EQ(a->GetNumberOfItems(), 4);
  EXPECT_EQ(a->GetNthItem(2), V(2));
  EXPECT_EQ(a->GetFirstItem(), V(1));
  EXPECT_EQ(a->GetLastItem(), V(4));
  EXPECT_EQ(a->GetIndexOfFirstItem(), 1);
  EXPECT_EQ(a->GetIndexOfLastItem(), 6);
  // Position and index differ because empty slots are skipped: 3 is the third item but sits at
  // index 4.
  EXPECT_EQ(a->GetItemPosition(V(3)), 3);
  EXPECT_EQ(a->GetIndexOfItem(V(3)), 4);

  // Removing by index empties the slot; by identity or position it closes
  // the gap.
  EXPECT_EQ(a->RemoveItem(3), V(2));
  EXPECT_EQ(Slots(*a), (Seq{0, 1, 0, 0, 3, 0, 4, 0}));
  // Every slot after index 1 moves one slot left, so 3 goes from index 4 to 3 and 4 goes from
  // index 6 to 5.
  EXPECT_EQ(a->RemoveItem(V(1)), V(1));
  EXPECT_EQ(Slots(*a), (Seq{0, 0, 0, 3, 0, 4, 0, 0}));
  EXPECT_EQ(a->RemoveNthItem(1), V(3));
  EXPECT_EQ(Slots(*a), (Seq{0, 0, 0, 0, 4, 0, 0, 0}));
  EXPECT_EQ(a->GetNumberOfItems(), 1);
  delete a;
}

TEST_F(ArrayTest, InsertionAtAnIndex) {
  DRUVArray* a = Make({1, 2, 3});
  a->InsertItemAtIndex(1, V(9));
  EXPECT_EQ(Slots(*a), (Seq{1, 9, 2, 3, 0, 0, 0, 0}));  // count + 1 reached the capacity
  a->InsertItemAtIndex(6, V(8));  // beyond the count: refused
  a->InsertItemAtIndex(-1, V(8));
  EXPECT_EQ(a->GetNumberOfItems(), 4);
  a->InsertItem(V(7));  // at index count
  a->InsertItemFirst(V(6));
  EXPECT_EQ(Slots(*a), (Seq{6, 1, 9, 2, 3, 7, 0, 0}));
  EXPECT_EQ(a->RemoveItemAtIndex(2), V(9));
  EXPECT_EQ(Slots(*a), (Seq{6, 1, 2, 3, 7, 0, 0, 0}));

  a->PushItem(V(5));
  // The null push adds no item: the next pops return 5 and then 7, and each pop empties its slot.
  a->PushItem(nullptr);
  EXPECT_EQ(a->PopItem(), V(5));
  EXPECT_EQ(a->PopItem(), V(7));
  EXPECT_EQ(Slots(*a), (Seq{6, 1, 2, 3, 0, 0, 0, 0}));
  delete a;

  // An item in the last slot is not pushed out by an insertion in front.
  DRUVArray* full = Make({1, 0, 0, 2});
  // All four slots move right by one, so the capacity grows to 8 and 2 lands at index 4.
  full->InsertItemFirst(V(3));
  EXPECT_EQ(Slots(*full), (Seq{3, 1, 0, 0, 2, 0, 0, 0}));
  delete full;
}

TEST_F(ArrayTest, SwapAndRemoveRange) {
  DRUVArray* a = Make({1, 0, 3, 4});
  a->SwapItems(0, 1);
  a->SwapItems(3, 1);
  a->SwapItems(2, 9);  // outside the capacity: nothing
  EXPECT_EQ(Slots(*a), (Seq{0, 4, 3, 1}));
  EXPECT_EQ(a->GetNumberOfItems(), 3);
  EXPECT_EQ(a->GetLastItem(), V(1));
  a->SwapItems(3, 0);  // the last item moves into an empty slot
  EXPECT_EQ(a->GetLastItem(), V(3));
  // The range runs past the capacity of 4 and stops at its end, emptying slots 1 to 3, so the last
  // item becomes 1 at index 0.
  a->RemoveItems(1, 5);
  EXPECT_EQ(Slots(*a), (Seq{1, 0, 0, 0}));
  EXPECT_EQ(a->GetLastItem(), V(1));
  a->RemoveItems(0, 1);
  EXPECT_TRUE(a->IsEmpty());
  EXPECT_EQ(a->GetLastItem(), nullptr);
  delete a;
}

TEST_F(ArrayTest, BlockMoves) {
  // The expected slots read the arguments as start index, slot count and distance.
  // ShiftBlockLeft(4, 3, 2) copies slots 4 to 6 (5, 0, 7) to slots 2 to 4 and empties 5 and 6. A
  // left shift is clipped at index 0, a right shift past the capacity grows it, and
  // CompactBlockLeft(2, 5) packs the items of slots 2 to 6 at the block's left end.
  struct Case {
    const char* name;
    void (*move)(DRUVArray*);
    Seq expected;
  } cases[] = {
      {"shift left", [](DRUVArray* a) { a->ShiftBlockLeft(4, 3, 2); },
       {1, 2, 5, 0, 7, 0, 0, 8}},
      {"shift left stops at 0", [](DRUVArray* a) { a->ShiftBlockLeft(1, 2, 5); },
       {2, 0, 0, 0, 5, 0, 7, 8}},
      {"shift right", [](DRUVArray* a) { a->ShiftBlockRight(0, 3, 2); },
       {0, 0, 1, 2, 0, 0, 7, 8}},
      {"shift right grows", [](DRUVArray* a) { a->ShiftBlockRight(6, 2, 3); },
       {1, 2, 0, 0, 5, 0, 0, 0, 0, 7, 8, 0}},
      {"compact block left", [](DRUVArray* a) { a->CompactBlockLeft(2, 5); },
       {1, 2, 5, 7, 0, 0, 0, 8}},
      {"compact block right", [](DRUVArray* a) { a->CompactBlockRight(0, 5); },
       {0, 0, 1, 2, 5, 0, 7, 8}},
      {"compact left", [](DRUVArray* a) { a->CompactLeft(); }, {1, 2, 5, 7, 8, 0, 0, 0}},
      {"compact right", [](DRUVArray* a) { a->CompactRight(); }, {0, 0, 0, 1, 2, 5, 7, 8}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh array, and the item count and last item are derived from the
    // expected slots, so every move must also keep that bookkeeping right.
    DRUVArray* a = Make({1, 2, 0, 0, 5, 0, 7, 8});
    c.move(a);
    EXPECT_EQ(Slots(*a), c.expected) << c.name;
    int nonEmpty = 0;
    for (int v : c.expected) nonEmpty += v != 0;
    EXPECT_EQ(a->GetNumberOfItems(), nonEmpty) << c.name;
    int last = 0;
    for (int v : c.expected) last = v != 0 ? v : last;
    EXPECT_EQ(a->GetLastItem(), V(last)) << c.name;
    delete a;
  }
}

TEST_F(ArrayTest, SortPacksAndKeepsEqualItemsInOrder) {
  // Items are pairs (key, id); equal keys must keep their order.
  struct Keyed {
    int key, id;
  } items[] = {{2, 1}, {1, 2}, {2, 3}, {0, 4}, {1, 5}};
  DRUVArray a(4);
  a.SetItem(1, &items[0]);
  a.SetItem(2, &items[1]);
  a.SetItem(4, &items[2]);
  a.SetItem(6, &items[3]);
  a.SetItem(7, &items[4]);
  // The comparator returns the key difference. The result packs all items from slot 0 in key
  // order, with ties kept in slot order: key 0 (id 4), key 1 (ids 2, 5), key 2 (ids 1, 3).
  a.Sort([](void* x, void* y) {
    return static_cast<Keyed*>(x)->key - static_cast<Keyed*>(y)->key;
  });
  std::vector<int> ids;
  for (int i = 0; i < a.GetSize(); ++i) {
    ids.push_back(a.GetItem(i) != nullptr ? static_cast<Keyed*>(a.GetItem(i))->id : 0);
  }
  EXPECT_EQ(ids, (Seq{4, 2, 5, 1, 3, 0, 0, 0}));
}

TEST_F(ArrayTest, DeletingMatchesClosesTheirGaps) {
  DRUVArray* a = Make({1, 2, 0, 2, 3});
  std::vector<int> deleted;
  // The deleter lambda captures nothing, so it reaches the local vector through this static
  // pointer.
  static std::vector<int>* sink;
  sink = &deleted;
  // A zero comparison marks a match. Each 2 goes to the deleter and its gap closes: the 2 at index
  // 1 goes first, giving 1, 0, 2, 3, then the 2 now at index 2 goes, giving 1, 0, 3, so the
  // original empty slot survives at index 1.
  a->DeleteItems([](void* x, void* key) { return ValueOf(x) - ValueOf(key); }, V(2),
                 [](void* x) { sink->push_back(ValueOf(x)); });
  EXPECT_EQ(deleted, (Seq{2, 2}));
  EXPECT_EQ(Slots(*a), (Seq{1, 0, 3, 0, 0, 0, 0, 0}));
  EXPECT_EQ(a->GetNumberOfItems(), 2);
  delete a;
}

TEST_F(ArrayTest, CopiesKeepSlotsAndCapacity) {
  DRUVArray* a = Make({0, 1, 0, 2, 3});
  DRUVArray* copy = a->Copy();
  EXPECT_EQ(Slots(*copy), Slots(*a));
  EXPECT_EQ(copy->GetNumberOfItems(), 3);
  EXPECT_EQ(copy->GetBlockSize(), 4);
  // Each item is passed through the function while empty slots stay empty, so slots 0, 2 and 5 to
  // 7 of the copy hold nothing.
  DRUVArray* next = a->CopyWithItems([](void* x) -> void* { return V(ValueOf(x) + 10); });
  EXPECT_EQ(Slots(*next), (Seq{0, 11, 0, 12, 13, 0, 0, 0}));
  delete next;
  delete copy;
  delete a;
}

TEST_F(ArrayTest, CursorSkipsEmptySlotsAndFollowsRemovals) {
  DRUVArray* a = Make({0, 1, 0, 2, 0, 3, 4});
  DRUVArrayCursor* c = a->NewCursor();
  c->ResetOnItem(V(2));
  EXPECT_EQ(c->GetIndex(), 3);
  // Removing closes the gap, so 3 slides from index 5 to 4 and the cursor ends on it at index 4.
  EXPECT_EQ(c->RemoveItemAndIncrement(), V(2));
  EXPECT_EQ(c->GetItem(), V(3));  // moved one slot left with the rest
  EXPECT_EQ(c->GetIndex(), 4);
  EXPECT_EQ(Slots(*a), (Seq{0, 1, 0, 0, 3, 4, 0, 0}));
  // Decrement skips the empty slots 3 and 2 and stops on 1 at index 1.
  c->Decrement();
  EXPECT_EQ(c->GetItem(), V(1));
  EXPECT_TRUE(c->IsOnFirstItem());
  DRUVArrayCursor* copy = c->Copy();
  // The copy moves on its own. Removing the first item leaves it before the first item, and one
  // increment lands on 3, which is now first.
  EXPECT_EQ(copy->RemoveItemAndDecrement(), V(1));
  EXPECT_TRUE(copy->IsBeforeFirstItem());
  copy->Increment();
  EXPECT_EQ(copy->GetItem(), V(3));
  delete copy;
  delete c;
  delete a;
}

}  // namespace
