#pragma once
// A comparison object: the alternative to a comparison function wherever a
// container searches, for comparisons that need state of their own.
//
// CompareItems(item, key) returns 0 when the container's item matches the
// key, a negative number when the item orders before the key and a positive
// one when it orders after. Counted as "DRUVComparator".

class DRUVComparator {
 public:
  DRUVComparator();
  virtual ~DRUVComparator();
  DRUVComparator(const DRUVComparator&) = delete;
  DRUVComparator& operator=(const DRUVComparator&) = delete;

  virtual int CompareItems(void* item, void* key) = 0;
};
