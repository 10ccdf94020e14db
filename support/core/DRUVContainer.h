#pragma once
// Containers of untyped item pointers, and the callbacks they take.
//
// An item is any non-null pointer; a container never owns its items:
// removing an item never frees it, and only the Delete... operations call
// the deleter they are given on each item they take out.
//
// Positions are 1-based and follow cursor order: position 1 is the item a
// cursor reset on the first item is on.
//
// Membership (DoesContainItem, RemoveItem(item), Add, Subtract, Select and
// the union/intersection/difference counts) is pointer identity, except in
// the AVL tree, whose DoesContainItem and RemoveItem use its comparison
// function.
//
// Operations that take another container accept this container itself:
// InsertItems(this) doubles the items, Add(this) and Select(this) change
// nothing, Subtract(this) empties it.

class DRUVComparator;
class DRUVCursor;

// Comparison of a container's item with a key: 0 when the item matches the
// key, negative when the item orders before it, positive when after.
// Searches always pass the container's item first.
using DRUVCompareFunction = int (*)(void* item, void* key);
// Called on each item that a Delete... operation takes out.
using DRUVDeleteFunction = void (*)(void* item);
// Selects items for CountItems and CollectItems.
using DRUVPredicate = bool (*)(void* item);
// Apply's function: receives each item and the caller's data; its non-null
// results are inserted into the target of Apply(function, data, target).
using DRUVApplyFunction = void* (*)(void* item, void* data);
// Makes the item stored in a copy (CopyWithItems).
using DRUVCopyFunction = void* (*)(void* item);
// Sort key of an item (sorting forms with an access function compare
// access(item, data) values instead of the items).
using DRUVAccessFunction = void* (*)(void* item, void* data);
// Per-item mark used by the linear-time set builders of DRUVList.
using DRUVIsMarkedFunction = bool (*)(void* item);
using DRUVSetMarkFunction = void (*)(void* item, bool mark);

class DRUVContainer {
 public:
  DRUVContainer() = default;
  DRUVContainer(const DRUVContainer&) = delete;
  DRUVContainer& operator=(const DRUVContainer&) = delete;

  // ---- Operations of every container --------------------------------------

  // Removes the items without freeing them.
  virtual ~DRUVContainer() = default;
  virtual int GetNumberOfItems() = 0;
  // Null when empty.
  virtual void* GetFirstItem() = 0;
  virtual void* GetLastItem() = 0;
  // The item at the 1-based position n; null for 0 and beyond the count.
  virtual void* GetNthItem(int n) = 0;
  virtual bool DoesContainItem(void* item) = 0;
  // An item that compares 0 with the key, or null (a tree descends with the
  // comparison; the other containers return the first in cursor order).
  virtual void* LookForItem(DRUVCompareFunction compare, void* key) = 0;
  virtual void* LookForItem(DRUVComparator* comparator, void* key) = 0;
  // A null item is ignored.
  virtual void InsertItem(void* item) = 0;
  // Takes out the first item identical to the pointer (for a tree: the first
  // found that compares equal) and returns it; null when there is none.
  virtual void* RemoveItem(void* item) = 0;
  // Take out and return the item; null when there is none.
  virtual void* RemoveNthItem(int n) = 0;
  virtual void* RemoveFirstItem() = 0;
  virtual void* RemoveLastItem() = 0;
  // Take out every item (every item that compares 0 with the key) and call
  // the deleter on it.
  virtual void DeleteItems(DRUVDeleteFunction deleter) = 0;
  virtual void DeleteItems(DRUVCompareFunction compare, void* key, DRUVDeleteFunction deleter) = 0;
  virtual void DeleteItems(DRUVComparator* comparator, void* key, DRUVDeleteFunction deleter) = 0;
  // A new cursor on this container, owned by the caller.
  virtual DRUVCursor* NewCursor() = 0;
  // visit(item, data) on every item in cursor order, until it returns false.
  // Each container walks its own storage, so no cursor is made: the common
  // operations below run on it. The visit must not insert or remove items.
  virtual void VisitItems(bool (*visit)(void* item, void* data), void* data) = 0;

  // ---- Common operations, in cursor order ---------------------------------

  bool IsEmpty() { return GetNumberOfItems() == 0; }
  // Position of the first item identical to the pointer; 0 when absent.
  int GetItemPosition(void* item);
  // First item that compares 0 with the key, or null (always a linear scan).
  void* SearchItem(DRUVCompareFunction compare, void* key);
  void* SearchItem(DRUVComparator* comparator, void* key);

  int CountItems(DRUVPredicate predicate);
  int CountItems(DRUVCompareFunction compare, void* key);
  int CountItems(DRUVComparator* comparator, void* key);

  // Insert the (selected) items into the target with its InsertItem.
  void CollectItems(DRUVContainer* target);
  void CollectItems(DRUVPredicate predicate, DRUVContainer* target);
  void CollectItems(DRUVCompareFunction compare, void* key, DRUVContainer* target);
  void CollectItems(DRUVComparator* comparator, void* key, DRUVContainer* target);

  // function(item, data) on every item.
  void Apply(DRUVApplyFunction function, void* data);
  // The same, inserting every non-null result into the target.
  void Apply(DRUVApplyFunction function, void* data, DRUVContainer* target);

  // Insert all items of the other container.
  void InsertItems(DRUVContainer* other);
  // Insert each item of the other container that this one does not contain.
  void Add(DRUVContainer* other);
  // RemoveItem each item of the other container.
  void Subtract(DRUVContainer* other);
  // Keep only the items that the other container contains.
  void Select(DRUVContainer* other);

  // Take out all items (the matching items) without freeing them.
  void RemoveItems();
  void RemoveItems(DRUVCompareFunction compare, void* key);
  void RemoveItems(DRUVComparator* comparator, void* key);
  // Empty the other container from its front; each item taken from it is
  // removed from this container (RemoveItem) and passed to the deleter.
  void DeleteItems(DRUVContainer* other, DRUVDeleteFunction deleter);
  // The same without deleting.
  void RemoveItems(DRUVContainer* other);
  // Delete all items with the deleter, then this container.
  void DeleteWithItems(DRUVDeleteFunction deleter);

  // Items of this container plus those of the other that it lacks.
  int CountItemsOfUnion(DRUVContainer* other);
  // Items of this container that the other contains.
  int CountItemsOfIntersection(DRUVContainer* other);
  // Items of this container that the other lacks.
  int CountItemsOfDifference(DRUVContainer* other);
  // Every item of the other container is in this one.
  bool DoesContainItems(DRUVContainer* other);
  // Both contain the same items.
  bool HasSameItems(DRUVContainer* other);
};
