/*
 * Attaches to each event a record of depth-first visit dates and judges whether the event is a
 * module. The constructor resets the record, Delete frees it when its event does, and the static
 * helpers read it from the event's MODULE_RECORD attribute.
 */
#include "engine/rewriter/VORNModuleRecord.h"

#include "engine/model/VORNEvent.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "VORNModuleRecord";
}  // namespace

VORNModuleRecord::VORNModuleRecord() {
  DRUVMemoryManager::TraceNew(this, kClassName);
  Reset();
}

VORNModuleRecord::~VORNModuleRecord() { DRUVMemoryManager::TraceDelete(this, kClassName); }

void VORNModuleRecord::Delete(void* record) { delete static_cast<VORNModuleRecord*>(record); }

void VORNModuleRecord::Reset() {
  firstDate_ = 0;
  secondDate_ = 0;
  lastDate_ = 0;
  lowestDate_ = UNSYNTHESIZED;
  highestDate_ = 0;
}

bool VORNModuleRecord::IsModule() const {
  // For example, with first date 3, second date 8, lowest date 3 and highest date 7, no event of
  // the cone was dated before 3 or after 8, so the event is a module.
  if (lowestDate_ < firstDate_) return false;
  return secondDate_ >= highestDate_;
}

VORNModuleRecord* VORNModuleRecord::GetRecord(const VORNEvent* event) {
  return static_cast<VORNModuleRecord*>(
      event->GetAttributeAsPointer(VORNEvent::MODULE_RECORD, nullptr));
}

bool VORNModuleRecord::IsModuleEvent(const VORNEvent* event) {
  if (event->GetDefinition() == nullptr) return false;
  VORNModuleRecord* record = GetRecord(event);
  return record != nullptr && record->IsModule();
}
