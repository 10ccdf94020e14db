#pragma once
// A named result built for an event and owned by it (the handles of the
// quantification derive from it). The event keeps its results ordered by
// name and deletes them through this base, without knowing what they hold.
// Only a base: the derived class is what the memory accounting counts.

class VORNResult {
 public:
  virtual ~VORNResult();
  VORNResult(const VORNResult&) = delete;
  VORNResult& operator=(const VORNResult&) = delete;

  // The name, unique among the results of one event.
  virtual const char* GetName() const = 0;

  // Container forms over results (VORNResult*): the raw-string order of the
  // names (a missing name first), as (result, name) and (result, result);
  // the deleter.
  static int CompareName(void* item, void* name);
  static int CompareNames(void* a, void* b);
  static void Delete(void* item);

 protected:
  VORNResult() = default;
};
