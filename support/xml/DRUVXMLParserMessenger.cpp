/*
 * Answers message lookups from two fixed tables: kinds index the header words, and syntax-error
 * codes index the texts after subtracting the first code. Each lookup is bounds-checked, and the
 * memory manager traces every messenger's creation and deletion under the class name.
 */
#include "support/xml/DRUVXMLParserMessenger.h"

#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVXMLParserMessenger";

const char* const kTypes[] = {"line", "SYNTAX ERROR", "ERROR", "WARNING"};

// Indexed by code - 1001.
const char* const kTexts[] = {
    "Unexpected end of file\n",
    "A char was expected\n",
    "A '\"' was expected\n",
    "Ill formed header\n",
    "A '-' was expected\n",
    "Ill formed CDATA section\n",
    "A '=' was expected\n",
    "Ill formed attribute name\n",
    "A '>' was expected\n",
    "No opening tag\n",
    "Open and close tags do not correspond\n",
    "Ill formed tag name\n",
    "Non closed tag(s)\n",
    "Too deeply nested elements\n",
};
constexpr int kFirstCode = DRUVXMLParserMessenger::UNEXPECTED_END_OF_FILE;
constexpr int kTextCount = sizeof kTexts / sizeof kTexts[0];
}  // namespace

DRUVXMLParserMessenger::DRUVXMLParserMessenger() { DRUVMemoryManager::TraceNew(this, kClassName); }

DRUVXMLParserMessenger::~DRUVXMLParserMessenger() {
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

const char* DRUVXMLParserMessenger::GetMessageType(int kind) {
  if (kind < 0 || kind >= static_cast<int>(sizeof kTypes / sizeof kTypes[0])) return nullptr;
  return kTypes[kind];
}

const char* DRUVXMLParserMessenger::GetMessageText(int code) {
  // The accepted range comes from the table's length, so a text appended to kTexts extends it;
  // e.g. code 1014 gives index 13, the last entry, while 1015 or 1000 gives null.
  if (code < kFirstCode || code >= kFirstCode + kTextCount) return nullptr;
  return kTexts[code - kFirstCode];
}
