/*
 * Ties an element of a cutset set to its basic event. The probability is copied from the manager's
 * entry only when UpdateProbability is called, while the top event probability is asked of the set
 * on every call.
 */
#include "engine/mcs/VORNMCSBasicEvent.h"

#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/model/VORNEvent.h"
#include "support/core/DRUVMemoryManager.h"

VORNMCSBasicEvent::VORNMCSBasicEvent(VORNMCSManager* manager, VORNMCSSet* set,
                                     VORNEvent* basicEvent)
    : manager_(manager), basicEvent_(basicEvent), set_(set) {
  DRUVMemoryManager::TraceNew(this, "VORNMCSBasicEvent");
}

VORNMCSBasicEvent::~VORNMCSBasicEvent() {
  DRUVMemoryManager::TraceDelete(this, "VORNMCSBasicEvent");
}

void VORNMCSBasicEvent::UpdateProbability() {
  // The entry is found by the event's MCS index, so the manager must already hold that event's
  // probability.
  probability_ = manager_->GetProbability(basicEvent_->GetMCSIndex());
}

double VORNMCSBasicEvent::GetTopEventProbability() const { return set_->GetTopEventProbability(); }
