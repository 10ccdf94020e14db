#pragma once
// One cell of a DRUVList: the item and the links to its neighbours.
// Counted as "DRUVListCell".

class DRUVListCell {
 public:
  explicit DRUVListCell(void* item);
  ~DRUVListCell();
  DRUVListCell(const DRUVListCell&) = delete;
  DRUVListCell& operator=(const DRUVListCell&) = delete;

  void* GetItem() const { return item_; }
  DRUVListCell* GetPreviousCell() const { return previous_; }
  DRUVListCell* GetNextCell() const { return next_; }

 private:
  friend class DRUVList;
  friend class DRUVListCursor;

  void* item_ = nullptr;
  DRUVListCell* previous_ = nullptr;  // null on the first cell
  DRUVListCell* next_ = nullptr;      // null on the last cell
};
