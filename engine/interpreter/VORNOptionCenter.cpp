/*
 * Keeps each interpreter option as an attribute in one owned list, filled at construction from the
 * option table's defaults through the typed setters. Setters write into the list, and getters read
 * back with fallbacks of null, 0.0, 0 or false when the name is absent. Only the integer setter
 * has a side effect: writing the randomizer seed also reseeds the interpreter when there is one.
 */
#include "engine/interpreter/VORNOptionCenter.h"

#include "engine/interpreter/VORNInterpreter.h"
#include "engine/interpreter/VORNOptionDefinition.h"
#include "support/core/DRUVAttributeList.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

// interpreter_ is set in the initializer list before the loop runs, so the default seed written
// through SetIntegerOption already reaches the interpreter.
VORNOptionCenter::VORNOptionCenter(VORNInterpreter* interpreter) : interpreter_(interpreter) {
  DRUVMemoryManager::TraceNew(this, "VORNOptionCenter");
  options_ = new DRUVAttributeList();
  // The table's order is the order of the list, hence of print options.
  for (const VORNOptionDefinition& option : VORNOptionDefinition::All()) {
    // A row whose type matches no case stores nothing, so that name stays absent and its getters
    // return their fallback.
    switch (option.type) {
      case VORNOptionDefinition::BOOLEAN:
        SetBooleanOption(option.name, option.booleanDefault);
        break;
      case VORNOptionDefinition::INTEGER:
        SetIntegerOption(option.name, option.integerDefault);  // the seed seeds the generator
        break;
      case VORNOptionDefinition::REAL:
        SetRealOption(option.name, option.realDefault);
        break;
      case VORNOptionDefinition::STRING:
        SetStringOption(option.name, option.stringDefault);
        break;
    }
  }
}

VORNOptionCenter::~VORNOptionCenter() {
  delete options_;
  DRUVMemoryManager::TraceDelete(this, "VORNOptionCenter");
}

DRUVCursor* VORNOptionCenter::NewCursorOnOptions() { return options_->NewCursor(); }

void VORNOptionCenter::SetStringOption(const char* name, const char* value) {
  options_->SetValueOfAttribute(name, value);
}

void VORNOptionCenter::SetRealOption(const char* name, double value) {
  options_->SetValueOfAttribute(name, value);
}

void VORNOptionCenter::SetIntegerOption(const char* name, int value) {
  options_->SetValueOfAttribute(name, value);
  // The value is stored before the reseed. Only an integer write with exactly this name reseeds,
  // and a null interpreter_ skips the reseed while still keeping the value.
  if (interpreter_ != nullptr && DRUVRawString::IsEqual(name, RANDOMIZER_SEED)) {
    interpreter_->SetRandomizerSeed(value);
  }
}

void VORNOptionCenter::SetBooleanOption(const char* name, bool value) {
  options_->SetValueOfAttribute(name, value);
}

const char* VORNOptionCenter::GetStringOption(const char* name) {
  DRUVConstant* value = options_->GetValueOfAttribute(name);
  // A missing option gives null here rather than an empty text.
  return value != nullptr ? value->ToString() : nullptr;
}

double VORNOptionCenter::GetRealOption(const char* name) {
  return options_->GetValueOfAttributeAsDouble(name, 0.0);
}

int VORNOptionCenter::GetIntegerOption(const char* name) {
  return options_->GetValueOfAttributeAsInt(name, 0);
}

bool VORNOptionCenter::GetBooleanOption(const char* name) {
  return options_->GetValueOfAttributeAsBool(name, false);
}

bool VORNOptionCenter::IsOption(const char* name) { return options_->HasAttribute(name); }

DRUVConstant* VORNOptionCenter::GetOption(const char* name) {
  return options_->GetValueOfAttribute(name);
}
