/*
 * Manages the walk statistics' owned strings and clears every counter, figure, string and system
 * link in Reset. The getters give fallback text while a string is unset.
 */
#include "engine/mcs/VORNWalkObserver.h"

#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

VORNWalkObserver::VORNWalkObserver() { DRUVMemoryManager::TraceNew(this, "VORNWalkObserver"); }

VORNWalkObserver::~VORNWalkObserver() {
  DRUVRawString::Delete(topEventName_);
  DRUVRawString::Delete(runningTime_);
  DRUVMemoryManager::TraceDelete(this, "VORNWalkObserver");
}

void VORNWalkObserver::Reset() {
  numberOfGates_ = numberOfBasicEvents_ = numberOfModules_ = maximumOrder_ = 0;
  minimumProbability_ = 0;
  unit_ = cutoff_ = branching_ = deadEnds_ = cutoffs_ = 0;
  nonMinimalCutsets_ = minimalCutsets_ = alreadyPresent_ = assignments_ = 0;
  // Going through the setters frees the old copies.
  SetTopEventName(nullptr);
  SetRunningTime(nullptr);
  // The system is borrowed, so it is only unlinked here.
  system_ = nullptr;
}

const char* VORNWalkObserver::GetTopEventName() const {
  // Never returns null, so the name can be printed as it stands.
  return topEventName_ != nullptr ? topEventName_ : "?";
}

void VORNWalkObserver::SetTopEventName(const char* name) {
  DRUVRawString::Delete(topEventName_);
  topEventName_ = DRUVRawString::Copy(name);
}

const char* VORNWalkObserver::GetRunningTime() const {
  // Stays "0.0" until the build command stores the real time once the computation is over.
  return runningTime_ != nullptr ? runningTime_ : "0.0";
}

void VORNWalkObserver::SetRunningTime(const char* seconds) {
  DRUVRawString::Delete(runningTime_);
  runningTime_ = DRUVRawString::Copy(seconds);
}
