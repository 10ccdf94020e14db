/*
 * Builds searching, counting, collecting, applying and set operations on top of the container's
 * own primitives: VisitItems for walks, InsertItem, RemoveItem and DoesContainItem for membership,
 * and cursors and DeleteItems for removal. Most operations walk items in cursor order through
 * ForEach, and a visitor returning false stops the walk early. When the target container may be
 * the source, the items are copied into a snapshot first. Set counts test each item with
 * DoesContainItem, so their cost depends on how fast the container answers membership.
 */
#include "support/core/DRUVContainer.h"

#include <memory>
#include <vector>

#include "support/core/DRUVComparator.h"
#include "support/core/DRUVCursor.h"
#include "support/core/DRUVFunction.h"

namespace {

// Calls visit(item) on every item in cursor order; stops early when visit
// returns false.
template <typename Visit>
void ForEach(DRUVContainer* container, Visit visit) {
  // The typed visitor travels through the void* data argument, and the lambda casts it back to
  // call it.
  container->VisitItems(
      [](void* item, void* data) { return (*static_cast<Visit*>(data))(item); }, &visit);
}

// The items in cursor order. Operations whose target may be the container
// being walked take this snapshot first, so that inserting into or removing
// from the target cannot disturb the walk.
std::vector<void*> Snapshot(DRUVContainer* container) {
  std::vector<void*> items;
  items.reserve(container->GetNumberOfItems());
  ForEach(container, [&](void* item) {
    items.push_back(item);
    return true;
  });
  return items;
}

// Walks `source` and inserts the items for which select(item) holds into
// `target` (which may be `source`).
template <typename Select>
void CollectInto(DRUVContainer* source, DRUVContainer* target, Select select) {
  if (target == nullptr) return;
  // A separate target can be filled during the walk. A target that is the source goes through the
  // snapshot below.
  if (target != source) {
    ForEach(source, [&](void* item) {
      if (select(item)) target->InsertItem(item);
      return true;
    });
    return;
  }
  for (void* item : Snapshot(source)) {
    if (select(item)) target->InsertItem(item);
  }
}

template <typename Match>
int CountMatching(DRUVContainer* container, Match match) {
  int count = 0;
  ForEach(container, [&](void* item) {
    if (match(item)) ++count;
    return true;
  });
  return count;
}

}  // namespace

int DRUVContainer::GetItemPosition(void* item) {
  // Positions start at 1, so 0 means not found. For items x, y, z, asking for z returns 3. The
  // walk stops at the first match, so a repeated item reports its first position.
  int position = 0, found = 0;
  ForEach(this, [&](void* current) {
    ++position;
    if (current == item) found = position;
    return found == 0;
  });
  return found;
}

void* DRUVContainer::SearchItem(DRUVCompareFunction compare, void* key) {
  // Gives the first item in cursor order that compares equal to key, or null when none does.
  void* found = nullptr;
  ForEach(this, [&](void* item) {
    if (compare(item, key) == 0) found = item;
    return found == nullptr;
  });
  return found;
}

void* DRUVContainer::SearchItem(DRUVComparator* comparator, void* key) {
  void* found = nullptr;
  ForEach(this, [&](void* item) {
    if (comparator->CompareItems(item, key) == 0) found = item;
    return found == nullptr;
  });
  return found;
}

int DRUVContainer::CountItems(DRUVPredicate predicate) {
  return CountMatching(this, [&](void* item) { return predicate(item); });
}

int DRUVContainer::CountItems(DRUVCompareFunction compare, void* key) {
  return CountMatching(this, [&](void* item) { return compare(item, key) == 0; });
}

int DRUVContainer::CountItems(DRUVComparator* comparator, void* key) {
  return CountMatching(this, [&](void* item) { return comparator->CompareItems(item, key) == 0; });
}

void DRUVContainer::CollectItems(DRUVContainer* target) {
  CollectInto(this, target, [](void*) { return true; });
}

void DRUVContainer::CollectItems(DRUVPredicate predicate, DRUVContainer* target) {
  CollectInto(this, target, [&](void* item) { return predicate(item); });
}

void DRUVContainer::CollectItems(DRUVCompareFunction compare, void* key, DRUVContainer* target) {
  CollectInto(this, target, [&](void* item) { return compare(item, key) == 0; });
}

void DRUVContainer::CollectItems(DRUVComparator* comparator, void* key, DRUVContainer* target) {
  CollectInto(this, target,
              [&](void* item) { return comparator->CompareItems(item, key) == 0; });
}

void DRUVContainer::Apply(DRUVApplyFunction function, void* data) {
  ForEach(this, [&](void* item) {
    function(item, data);
    return true;
  });
}

void DRUVContainer::Apply(DRUVApplyFunction function, void* data, DRUVContainer* target) {
  if (target == nullptr) return;
  // Results that are null are not inserted, so the function can drop items as well as map them.
  auto apply = [&](void* item) {
    void* result = function(item, data);
    if (result != nullptr) target->InsertItem(result);
  };
  if (target != this) {
    ForEach(this, [&](void* item) {
      apply(item);
      return true;
    });
  } else {
    for (void* item : Snapshot(this)) apply(item);
  }
}

void DRUVContainer::InsertItems(DRUVContainer* other) {
  if (other != nullptr) other->CollectItems(this);
}

void DRUVContainer::Add(DRUVContainer* other) {
  // Only items not already present are inserted, so adding a container to itself changes nothing.
  if (other == nullptr || other == this) return;
  ForEach(other, [&](void* item) {
    if (!DoesContainItem(item)) InsertItem(item);
    return true;
  });
}

void DRUVContainer::Subtract(DRUVContainer* other) {
  if (other == nullptr) return;
  // Subtracting a container from itself empties it without walking it while removing.
  if (other == this) {
    RemoveItems();
    return;
  }
  ForEach(other, [&](void* item) {
    RemoveItem(item);
    return true;
  });
}

void DRUVContainer::Select(DRUVContainer* other) {
  if (other == nullptr || other == this) return;
  // Keeps only the items also in other. RemoveItemAndIncrement moves the cursor forward, so no
  // item is skipped after a removal.
  std::unique_ptr<DRUVCursor> cursor(NewCursor());
  cursor->ResetOnFirstItem();
  while (!cursor->IsAfterLastItem()) {
    if (other->DoesContainItem(cursor->GetItem())) {
      cursor->Increment();
    } else {
      cursor->RemoveItemAndIncrement();
    }
  }
}

// The items are dropped from the container, but DoNothing leaves the items themselves alone.
void DRUVContainer::RemoveItems() { DeleteItems(DRUVFunction::DoNothing); }

void DRUVContainer::RemoveItems(DRUVCompareFunction compare, void* key) {
  DeleteItems(compare, key, DRUVFunction::DoNothing);
}

void DRUVContainer::RemoveItems(DRUVComparator* comparator, void* key) {
  DeleteItems(comparator, key, DRUVFunction::DoNothing);
}

void DRUVContainer::DeleteItems(DRUVContainer* other, DRUVDeleteFunction deleter) {
  if (other == nullptr) return;
  // Empties other one item at a time, removes each item from this container too, then passes it to
  // the deleter. When other is this container, RemoveFirstItem has already taken the item out.
  while (!other->IsEmpty()) {
    void* item = other->RemoveFirstItem();
    if (other != this) RemoveItem(item);
    deleter(item);
  }
}

void DRUVContainer::RemoveItems(DRUVContainer* other) { DeleteItems(other, DRUVFunction::DoNothing); }

void DRUVContainer::DeleteWithItems(DRUVDeleteFunction deleter) {
  DeleteItems(deleter);
  // The container is destroyed with delete, so it must have been created with new and must not be
  // used afterwards.
  delete this;
}

int DRUVContainer::CountItemsOfUnion(DRUVContainer* other) {
  int count = GetNumberOfItems();
  if (other == nullptr || other == this) return count;
  // Own count plus the items of other not found here. For {a,b} and {b,c}: 2 + 1 = 3.
  return count + CountMatching(other, [&](void* item) { return !DoesContainItem(item); });
}

int DRUVContainer::CountItemsOfIntersection(DRUVContainer* other) {
  if (other == nullptr) return 0;
  if (other == this) return GetNumberOfItems();
  return CountMatching(this, [&](void* item) { return other->DoesContainItem(item); });
}

int DRUVContainer::CountItemsOfDifference(DRUVContainer* other) {
  if (other == nullptr) return GetNumberOfItems();
  if (other == this) return 0;
  return CountMatching(this, [&](void* item) { return !other->DoesContainItem(item); });
}

bool DRUVContainer::DoesContainItems(DRUVContainer* other) {
  // True when the union adds nothing, meaning every item of other is already here.
  return CountItemsOfUnion(other) == GetNumberOfItems();
}

bool DRUVContainer::HasSameItems(DRUVContainer* other) {
  // For {a,b} and {b,c} the union is 3 and the intersection is 1, so the result is false. Equal
  // counts hold only when each container contains the other's items.
  return CountItemsOfUnion(other) == CountItemsOfIntersection(other);
}
