#pragma once
// A place in a container, for walking its items in order in both directions.
//
// A cursor is either on an item, or before the first item, or after the last
// one (an empty container's cursor is both). A new cursor is both before the
// first and after the last item: reset it before use. The usual walk:
//
//   DRUVCursor* c = container->NewCursor();
//   for (c->ResetOnFirstItem(); !c->IsAfterLastItem(); c->Increment()) {
//     ... c->GetItem() ...
//   }
//   delete c;
//
// A cursor belongs to whoever asked the container for it and must not
// outlive that container. Changing the container other than through the
// cursor itself leaves the cursor's place undefined until it is reset.

class DRUVCursor {
 public:
  DRUVCursor() = default;
  virtual ~DRUVCursor();
  DRUVCursor(const DRUVCursor&) = delete;
  DRUVCursor& operator=(const DRUVCursor&) = delete;

  virtual bool IsBeforeFirstItem() = 0;
  virtual bool IsAfterLastItem() = 0;
  virtual bool IsOnFirstItem() = 0;
  virtual bool IsOnLastItem() = 0;
  // On the first (last) item; before the first and after the last item at
  // once when the container is empty.
  virtual void ResetOnFirstItem() = 0;
  virtual void ResetOnLastItem() = 0;
  // On the n-th item (1-based): on the first item, then n-1 steps forward,
  // stopping after the last item.
  virtual void ResetInPosition(int n) = 0;
  // On the first item identical to the pointer; after the last item when
  // there is none. A tree looks among the items that its comparison finds
  // equal to the pointer: the identical one, else the first of them.
  virtual void ResetOnItem(void* item) = 0;
  // One step forward: from the last item to after the last item; from
  // before the first item to the first item; nothing after the last item.
  virtual void Increment() = 0;
  // The mirror of Increment.
  virtual void Decrement() = 0;
  // The current item, or null when not on an item.
  virtual void* GetItem() = 0;
  // Step forward (backward), then take the former current item out of the
  // container and return it (null, and nothing done, when not on an item).
  // The item itself is not freed.
  virtual void* RemoveItemAndIncrement() = 0;
  virtual void* RemoveItemAndDecrement() = 0;
};
