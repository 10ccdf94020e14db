#pragma once
// A result of an event that may hold a system or a minimal-cutset set: the
// cutset pipeline (VORNCutsetPipeline) finds the systems of the modules and
// the cutsets of the events through it, without knowing the
// quantification's handles that implement it. Only a base: the derived
// class is what the memory accounting counts.

#include "engine/model/VORNResult.h"

class VORNMCSSet;
class VORNSystem;

class VORNMCSResult : public VORNResult {
 public:
  ~VORNMCSResult() override;

  // The minimal-cutset set held (not given away), or null when the result
  // holds none.
  virtual VORNMCSSet* GetMCSSet() const = 0;
  // The system held (not given away), or null when the result holds none.
  virtual VORNSystem* GetSystem() const = 0;

 protected:
  VORNMCSResult() = default;
};
