/*
 * Implements the reference-counted, copy-on-write buffer. Each mutator first calls _Own, which
 * returns this object while it has one holder and otherwise a private copy that takes over the
 * caller's hold. It then grows the buffer with Expand and edits in place. Buffers are cells from
 * DRUVMemoryManager and go back to it in the destructor.
 */
#include "support/core/DRUVString.h"

#include <cstring>

#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {
const char* const kClassName = "DRUVString";
}

DRUVString::DRUVString(int size, int increment)
    : size_(size > 0 ? size : 1), increment_(increment > 0 ? increment : 16) {
  text_ = static_cast<char*>(DRUVMemoryManager::NewCell(size_));
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVString::~DRUVString() {
  DRUVMemoryManager::DeleteCell(text_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

DRUVString* DRUVString::New(int size, int increment) { return new DRUVString(size, increment); }

void DRUVString::Delete(DRUVString* s) {
  if (s == nullptr) return;
  // Each Delete drops one hold, and only the last one destroys the object.
  if (--s->referenceCount_ <= 0) delete s;
}

DRUVString* DRUVString::Copy() {
  ++referenceCount_;
  return this;
}

char* DRUVString::CopyAscii() const { return DRUVRawString::Copy(text_); }

DRUVString* DRUVString::_Own() {
  if (referenceCount_ <= 1) return this;
  // Shared: leave this one to its other holders and work on a private copy.
  DRUVString* copy = new DRUVString(size_, increment_);
  // The copy has the same size, so the text and its terminator (length_ + 1 bytes) fit.
  std::memcpy(copy->text_, text_, length_ + 1);
  copy->length_ = length_;
  // The copy starts with a count of 1, so the caller's hold moves from the shared object to the
  // copy.
  --referenceCount_;
  return copy;
}

void DRUVString::Expand(int n) {
  if (size_ >= n) return;
  int size = size_;
  while (size < n) size += increment_;
  char* text = static_cast<char*>(DRUVMemoryManager::NewCell(size));
  std::memcpy(text, text_, length_ + 1);
  DRUVMemoryManager::DeleteCell(text_);
  text_ = text;
  size_ = size;
}

DRUVString* DRUVString::_AppendSlowly(char c) {
  DRUVString* s = _Own();
  // The +2 is room for the new character and the terminator.
  s->Expand(s->length_ + 2);
  s->text_[s->length_++] = c;
  s->text_[s->length_] = '\0';
  return s;
}

DRUVString* DRUVString::Append(const char* t) {
  if (t == nullptr) return this;
  DRUVString* s = _Own();
  int n = static_cast<int>(std::strlen(t));
  s->Expand(s->length_ + n + 1);
  std::memcpy(s->text_ + s->length_, t, n + 1);
  s->length_ += n;
  return s;
}

DRUVString* DRUVString::PopChar(char& c) {
  if (length_ == 0) {
    c = '\0';
    return this;
  }
  DRUVString* s = _Own();
  c = s->text_[--s->length_];
  s->text_[s->length_] = '\0';
  return s;
}

DRUVString* DRUVString::Flush() {
  if (referenceCount_ > 1) {
    --referenceCount_;
    return New(16, 16);
  }
  length_ = 0;
  text_[0] = '\0';
  return this;
}

int DRUVString::Compare(const char* s) const {
  if (s == nullptr) return 1;
  return std::strcmp(text_, s);
}
