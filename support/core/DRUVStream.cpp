/*
 * Implements the non-virtual output helpers of the abstract stream on top of the virtual Put
 * overloads and Flush that a concrete stream provides. Each helper turns its value into text or a
 * number and hands it to one of those. AppendWrittenText is a static helper that reproduces the
 * backslash handling of the text output in a std::string.
 */
#include "support/core/DRUVStream.h"

#include "support/core/DRUVConstant.h"
#include "support/core/DRUVString.h"

// The destructor is pure but still needs this body, because every derived destructor calls it.
DRUVStream::~DRUVStream() = default;

void DRUVStream::Putln() {
  Put('\n');
  Flush();
}

void DRUVStream::Put(int* address) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", static_cast<void*>(address));
  Put(static_cast<const char*>(text));
}

void DRUVStream::Put(DRUVString* s) {
  if (s != nullptr) Put(static_cast<const char*>(s->GetAscii()));
}

void DRUVStream::Put(DRUVConstant* constant) {
  // A null constant writes "nil". A boolean goes through Put(int) as 1 or 0, and a pointer goes
  // through Put(long).
  switch (constant != nullptr ? constant->GetType() : DRUVConstant::TYPE_NIL) {
    case DRUVConstant::TYPE_BOOL: Put(constant->ToBool() ? 1 : 0); break;
    case DRUVConstant::TYPE_INT: Put(constant->ToInt()); break;
    case DRUVConstant::TYPE_DOUBLE: Put(constant->ToDouble()); break;
    case DRUVConstant::TYPE_STRING: Put(constant->ToString()); break;
    case DRUVConstant::TYPE_POINTER: Put(reinterpret_cast<long>(constant->ToPointer())); break;
    default: Put("nil");
  }
}

void DRUVStream::AppendWrittenText(std::string& buffer, const char* text) {
  if (text == nullptr) return;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '\\') {
      buffer.push_back(*p);
      continue;
    }
    char next = p[1];
    if (next == '\0') {
      buffer.push_back('\\');
      return;
    }
    ++p;
    switch (next) {
      case '"': buffer.push_back('"'); break;
      case '\\': buffer.push_back('\\'); break;
      case 'n': buffer.push_back('\n'); break;
      case 't': buffer.push_back('\t'); break;
      default:
        buffer.push_back('\\');
        buffer.push_back(next);
    }
  }
}
