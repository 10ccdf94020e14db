#pragma once
// Growable character buffer, shared by reference count and copied on write.
//
// Every modifying operation returns the string to use from then on: when the
// string is shared it first makes a private copy, releases its hold on the
// shared one and modifies the copy. Callers always store the result:
//   s = s->Append('x');
// Counted by the memory accounting as "DRUVString".

class DRUVString {
 public:
  // Empty string with a buffer of size bytes growing by increment bytes.
  static DRUVString* New(int size, int increment);
  // Drop one hold; the last one releases the buffer and the object.
  static void Delete(DRUVString* s);

  // Share: one more holder, same object.
  DRUVString* Copy();

  // The text, not a copy; always NUL-terminated.
  char* GetAscii() { return text_; }
  // A new raw string with the text.
  char* CopyAscii() const;
  int GetLength() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }
  int GetSize() const { return size_; }
  int GetReferenceCount() const { return referenceCount_; }

  // Inline while the string is its holder's own and has room: readers
  // append every character of a model this way.
  DRUVString* Append(char c) {
    if (referenceCount_ > 1 || length_ + 2 > size_) return _AppendSlowly(c);
    text_[length_++] = c;
    text_[length_] = '\0';
    return this;
  }
  DRUVString* PushChar(char c) { return Append(c); }
  DRUVString* Append(const char* s);
  // Remove and return the last character in c; on an empty string c is NUL
  // and nothing changes.
  DRUVString* PopChar(char& c);
  // Make the string empty. A shared string is left to its other holders and
  // a new empty string (size 16, increment 16) is returned.
  DRUVString* Flush();
  // strcmp(text, s); a null s orders first.
  int Compare(const char* s) const;

  // Grow the buffer by whole increments until it holds at least n bytes.
  void Expand(int n);

 private:
  // Append(char) on a shared string or one without room.
  DRUVString* _AppendSlowly(char c);
  DRUVString(int size, int increment);
  ~DRUVString();
  // The string to modify: this one, or a private copy when shared.
  DRUVString* _Own();

  char* text_ = nullptr;   // owned buffer, NUL-terminated
  int length_ = 0;         // characters in use
  int size_ = 0;           // bytes allocated for text_
  int increment_ = 0;      // growth step in bytes
  int referenceCount_ = 1; // number of holders
};
