// Behaviour shared by the three containers: walking, positions, removal
// while walking, and the set operations built on cursors.

#include <gtest/gtest.h>

#include <vector>

#include "core_test_support.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVArray.h"
#include "support/core/DRUVFunction.h"
#include "support/core/DRUVList.h"

namespace {

// Orders by the difference of the values. The values used here are small, so the subtraction
// cannot overflow.
int CompareValues(void* a, void* b) { return ValueOf(a) - ValueOf(b); }
bool IsEven(void* item) { return ValueOf(item) % 2 == 0; }

// Containers whose cursor order is the insertion order of increasing values:
// the tree orders by value, so all three hold the same sequence.
template <typename C> C* Make();
// The primary template is only declared, so an unsupported container type fails at link time.
template <> DRUVList* Make<DRUVList>() { return new DRUVList(); }
// A small block, so that the tests also grow the array.
template <> DRUVArray* Make<DRUVArray>() { return new DRUVArray(4); }
// The tree orders by CompareValues, so inserting increasing values gives it the same cursor order
// as the list and array.
template <> DRUVAVLTree* Make<DRUVAVLTree>() { return new DRUVAVLTree(CompareValues); }

template <typename C>
class ContainerTest : public BalancedTest {
 protected:
  // A new container holding V(k) for each k.
  C* Filled(std::initializer_list<int> ks) {
    // The caller owns the returned container and must delete it.
    C* c = Make<C>();
    for (int k : ks) c->InsertItem(V(k));
    return c;
  }
  // Walks from the first item until the cursor is after the last one.
  static std::vector<int> Forward(DRUVContainer* c) {
    std::vector<int> out;
    DRUVCursor* cursor = c->NewCursor();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
      out.push_back(ValueOf(cursor->GetItem()));
    }
    delete cursor;
    return out;
  }
  // Walks from the last item until the cursor is before the first one.
  static std::vector<int> Backward(DRUVContainer* c) {
    std::vector<int> out;
    DRUVCursor* cursor = c->NewCursor();
    for (cursor->ResetOnLastItem(); !cursor->IsBeforeFirstItem(); cursor->Decrement()) {
      out.push_back(ValueOf(cursor->GetItem()));
    }
    delete cursor;
    return out;
  }
};

using ContainerTypes = ::testing::Types<DRUVList, DRUVArray, DRUVAVLTree>;
// Each TYPED_TEST below runs once for each of the three container types.
TYPED_TEST_SUITE(ContainerTest, ContainerTypes);

using Seq = std::vector<int>;

TYPED_TEST(ContainerTest, WalksAndPositions) {
  TypeParam* c = this->Filled({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(this->Forward(c), (Seq{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(this->Backward(c), (Seq{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(c->GetNumberOfItems(), 6);
  EXPECT_EQ(c->GetFirstItem(), V(1));
  EXPECT_EQ(c->GetLastItem(), V(6));
  // Positions are 1-based, so 0 and 7 are out of range and give nullptr. GetItemPosition answers 0
  // for an absent item.
  EXPECT_EQ(c->GetNthItem(0), nullptr);
  EXPECT_EQ(c->GetNthItem(3), V(3));
  EXPECT_EQ(c->GetNthItem(7), nullptr);
  EXPECT_EQ(c->GetItemPosition(V(4)), 4);
  EXPECT_EQ(c->GetItemPosition(V(9)), 0);
  EXPECT_EQ(c->LookForItem(CompareValues, V(5)), V(5));
  EXPECT_EQ(c->SearchItem(CompareValues, V(9)), nullptr);
  delete c;
}

TYPED_TEST(ContainerTest, CursorFlagsAtTheEnds) {
  // A fresh cursor on an empty container reports itself both before the first item and after the
  // last.
  TypeParam* c = Make<TypeParam>();
  DRUVCursor* cursor = c->NewCursor();
  EXPECT_TRUE(cursor->IsBeforeFirstItem());
  EXPECT_TRUE(cursor->IsAfterLastItem());
  cursor->ResetOnFirstItem();  // empty: at both ends
  EXPECT_TRUE(cursor->IsBeforeFirstItem() && cursor->IsAfterLastItem());
  EXPECT_EQ(cursor->GetItem(), nullptr);
  delete cursor;
  delete c;

  c = this->Filled({1, 2, 3});
  cursor = c->NewCursor();
  cursor->ResetOnLastItem();
  EXPECT_TRUE(cursor->IsOnLastItem());
  cursor->Increment();
  EXPECT_TRUE(cursor->IsAfterLastItem());
  EXPECT_FALSE(cursor->IsBeforeFirstItem());
  EXPECT_EQ(cursor->GetItem(), nullptr);
  cursor->Increment();  // stays after the last item
  cursor->Decrement();  // back on the last one
  EXPECT_EQ(cursor->GetItem(), V(3));
  cursor->ResetOnFirstItem();
  EXPECT_TRUE(cursor->IsOnFirstItem());
  cursor->Decrement();
  EXPECT_TRUE(cursor->IsBeforeFirstItem());
  cursor->Increment();  // from before the first item onto it
  EXPECT_EQ(cursor->GetItem(), V(1));
  // ResetInPosition is also 1-based. A position past the end, like an absent item in ResetOnItem,
  // leaves the cursor after the last item.
  cursor->ResetInPosition(2);
  EXPECT_EQ(cursor->GetItem(), V(2));
  cursor->ResetInPosition(9);
  EXPECT_TRUE(cursor->IsAfterLastItem());
  cursor->ResetOnItem(V(3));
  EXPECT_EQ(cursor->GetItem(), V(3));
  cursor->ResetOnItem(V(9));
  EXPECT_TRUE(cursor->IsAfterLastItem());
  delete cursor;
  delete c;
}

TYPED_TEST(ContainerTest, RemovingWhileWalking) {
  TypeParam* c = this->Filled({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  DRUVCursor* cursor = c->NewCursor();
  cursor->ResetOnFirstItem();
  // Increments only when nothing was removed, because RemoveItemAndIncrement already moves onto
  // the next item.
  while (!cursor->IsAfterLastItem()) {
    if (IsEven(cursor->GetItem())) {
      void* removed = cursor->RemoveItemAndIncrement();
      EXPECT_TRUE(IsEven(removed));
    } else {
      cursor->Increment();
    }
  }
  EXPECT_EQ(this->Forward(c), (Seq{1, 3, 5, 7, 9}));
  // Backward removal from the end down to the empty container.
  Seq removed;
  cursor->ResetOnLastItem();
  while (!cursor->IsBeforeFirstItem()) removed.push_back(ValueOf(cursor->RemoveItemAndDecrement()));
  EXPECT_EQ(removed, (Seq{9, 7, 5, 3, 1}));
  EXPECT_TRUE(c->IsEmpty());
  EXPECT_TRUE(cursor->IsAfterLastItem());
  // Removing through a cursor on an empty container returns nullptr.
  EXPECT_EQ(cursor->RemoveItemAndIncrement(), nullptr);
  delete cursor;
  delete c;
}

TYPED_TEST(ContainerTest, RemoveOperations) {
  TypeParam* c = this->Filled({1, 2, 3, 4, 5});
  EXPECT_EQ(c->RemoveItem(V(9)), nullptr);  // absent: nothing changes
  EXPECT_EQ(this->Forward(c), (Seq{1, 2, 3, 4, 5}));
  EXPECT_EQ(c->RemoveItem(V(3)), V(3));
  EXPECT_EQ(c->RemoveNthItem(0), nullptr);
  EXPECT_EQ(c->RemoveNthItem(9), nullptr);
  // After 3 was removed the items are 1, 2, 4, 5, so the second item is 2.
  EXPECT_EQ(c->RemoveNthItem(2), V(2));
  EXPECT_EQ(c->RemoveFirstItem(), V(1));
  EXPECT_EQ(c->RemoveLastItem(), V(5));
  EXPECT_EQ(this->Forward(c), (Seq{4}));
  c->RemoveItems();
  EXPECT_TRUE(c->IsEmpty());
  EXPECT_EQ(c->RemoveFirstItem(), nullptr);
  EXPECT_EQ(c->RemoveLastItem(), nullptr);
  delete c;
}

TYPED_TEST(ContainerTest, SetOperations) {
  TypeParam* c = this->Filled({1, 2, 3, 4});
  DRUVList other(3, V(3), V(4), V(5));

  // With 1..4 here and 3..5 there, the union is 1..5 (5 items), the intersection is 3 and 4, and
  // the difference is 1 and 2.
  EXPECT_EQ(c->CountItemsOfUnion(&other), 5);
  EXPECT_EQ(c->CountItemsOfIntersection(&other), 2);
  EXPECT_EQ(c->CountItemsOfDifference(&other), 2);
  EXPECT_FALSE(c->DoesContainItems(&other));
  EXPECT_FALSE(c->HasSameItems(&other));
  EXPECT_TRUE(c->HasSameItems(c));

  c->Add(c);  // adding a container to itself inserts nothing
  EXPECT_EQ(this->Forward(c), (Seq{1, 2, 3, 4}));
  // Add inserts only the items not already present, which here is just 5.
  c->Add(&other);
  EXPECT_EQ(this->Forward(c), (Seq{1, 2, 3, 4, 5}));
  EXPECT_TRUE(c->DoesContainItems(&other));

  c->Subtract(&other);
  EXPECT_EQ(this->Forward(c), (Seq{1, 2}));
  c->InsertItems(&other);
  // InsertItems first restores 3, 4 and 5 alongside 1 and 2. Select then keeps only the items also
  // found in `other`.
  c->Select(&other);
  EXPECT_EQ(this->Forward(c), (Seq{3, 4, 5}));
  EXPECT_TRUE(c->HasSameItems(&other));
  c->Subtract(c);
  EXPECT_TRUE(c->IsEmpty());
  delete c;
}

TYPED_TEST(ContainerTest, CountCollectApply) {
  TypeParam* c = this->Filled({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(c->CountItems(IsEven), 3);
  EXPECT_EQ(c->CountItems(CompareValues, V(4)), 1);

  DRUVList target;
  // CollectItems appends the matches to the target in container order, so the second call adds 1
  // after the even values.
  c->CollectItems(IsEven, &target);
  c->CollectItems(CompareValues, V(1), &target);
  EXPECT_EQ(this->Forward(&target), (Seq{2, 4, 6, 1}));

  // Apply with a target keeps the non-null results: here the successor of
  // each odd value.
  DRUVList successors;
  c->Apply([](void* item, void*) -> void* { return IsEven(item) ? nullptr : V(ValueOf(item) + 1); },
           nullptr, &successors);
  EXPECT_EQ(this->Forward(&successors), (Seq{2, 4, 6}));
  int sum = 0;
  // With a data pointer, Apply accumulates 1 + … + 6 = 21. Returning nullptr adds nothing to any
  // target.
  c->Apply([](void* item, void* data) -> void* {
    *static_cast<int*>(data) += ValueOf(item);
    return nullptr;
  }, &sum);
  EXPECT_EQ(sum, 21);

  c->InsertItems(c);  // doubles the items without walking into the new ones
  EXPECT_EQ(c->GetNumberOfItems(), 12);
  // Removes both copies of 2 that InsertItems made: 12 - 2 leaves 10.
  c->RemoveItems(CompareValues, V(2));
  EXPECT_EQ(c->CountItems(CompareValues, V(2)), 0);
  EXPECT_EQ(c->GetNumberOfItems(), 10);
  delete c;
}

TYPED_TEST(ContainerTest, DeletingOperationsCallTheDeleter) {
  // Static, so that the capture-less lambda can reach it and still convert to the plain deleter
  // type.
  static std::vector<int> deleted;
  deleted.clear();
  auto record = [](void* item) { deleted.push_back(ValueOf(item)); };

  TypeParam* c = this->Filled({1, 2, 3, 4, 5});
  // Removes the items equal to the key and passes each one to the deleter.
  c->DeleteItems(CompareValues, V(2), record);
  EXPECT_EQ(deleted, (Seq{2}));
  EXPECT_EQ(this->Forward(c), (Seq{1, 3, 4, 5}));

  // Empties the other container from its front, removing each item here.
  DRUVList doomed(2, V(4), V(9));
  // The deleter also receives 9, which c never held.
  c->DeleteItems(&doomed, record);
  EXPECT_TRUE(doomed.IsEmpty());
  EXPECT_EQ(deleted, (Seq{2, 4, 9}));
  EXPECT_EQ(this->Forward(c), (Seq{1, 3, 5}));

  DRUVList spared(1, V(3));
  // Removes without any deleter: `deleted` gains no entry for 3.
  c->RemoveItems(&spared);
  EXPECT_TRUE(spared.IsEmpty());
  EXPECT_EQ(this->Forward(c), (Seq{1, 5}));

  // Calls the deleter on the remaining items in order, 1 then 5. The test does not delete c after
  // this call.
  c->DeleteWithItems(record);
  EXPECT_EQ(deleted, (Seq{2, 4, 9, 1, 5}));
}

}  // namespace
