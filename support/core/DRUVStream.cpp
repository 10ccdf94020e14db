#include "support/core/DRUVStream.h"

#include "support/core/DRUVString.h"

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
