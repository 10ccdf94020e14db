#include "engine/printer/VORNPrinter.h"

#include "engine/interpreter/VORNInterpreter.h"
#include "engine/interpreter/VORNOptionCenter.h"
#include "support/core/DRUVAttribute.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVCursor.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kSetTag = "set";
const char* const kOptionTag = "option";
}  // namespace

VORNPrinter::VORNPrinter(VORNInterpreter* interpreter) : interpreter_(interpreter) {
  DRUVMemoryManager::TraceNew(this, "VORNPrinter");
}

VORNPrinter::~VORNPrinter() { DRUVMemoryManager::TraceDelete(this, "VORNPrinter"); }

void VORNPrinter::UpdateOptionCenter() { optionCenter_ = interpreter_->GetOptionCenter(); }

void VORNPrinter::PrintOption(const char* name, DRUVConstant* value, DRUVStream* stream) {
  SetDepth(0);
  PrintOpenTag(kSetTag, stream);
  _PrintOptionElement(name, value, stream);
  PrintCloseTag(kSetTag, stream);
}

void VORNPrinter::PrintOptions(DRUVStream* stream) {
  SetDepth(0);
  PrintOpenTag(kSetTag, stream);
  DRUVCursor* cursor = optionCenter_->NewCursorOnOptions();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    auto* option = static_cast<DRUVAttribute*>(cursor->GetItem());
    _PrintOptionElement(option->GetName(), option->GetValue(), stream);
  }
  delete cursor;
  PrintCloseTag(kSetTag, stream);
}

void VORNPrinter::_PrintOptionElement(const char* name, DRUVConstant* value, DRUVStream* stream) {
  PrintOpenTagOpening(kOptionTag, stream);
  PrintAttribute("name", name, stream);
  // Booleans take the words the set command reads ("on"/"off"), not the
  // writer's "true"/"false".
  switch (value->GetType()) {
    case DRUVConstant::TYPE_BOOL:
      PrintAttribute("value", value->ToBool() ? "on" : "off", stream);
      break;
    case DRUVConstant::TYPE_INT:
      PrintAttribute("value", value->ToInt(), stream);
      break;
    case DRUVConstant::TYPE_DOUBLE:
      PrintAttribute("value", value->ToDouble(), stream);
      break;
    case DRUVConstant::TYPE_STRING:
      PrintAttribute("value", value->ToString(), stream);
      break;
    default:
      break;  // no value
  }
  PrintOpenTagEnding(stream);
}
