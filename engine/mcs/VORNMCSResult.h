#pragma once
// A result of an event that may hold a minimal-cutset set: the module
// expansion of the walker reads the cutsets of the modules' results through
// it, without knowing the quantification's handles that implement it. Only
// a base: the derived class is what the memory accounting counts.

#include "engine/model/VORNResult.h"

class VORNMCSSet;

class VORNMCSResult : public VORNResult {
 public:
  ~VORNMCSResult() override;

  // The minimal-cutset set held (not given away), or null when the result
  // holds none.
  virtual VORNMCSSet* GetMCSSet() const = 0;

 protected:
  VORNMCSResult() = default;
};
