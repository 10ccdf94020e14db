#pragma once
// Abstract character stream: everything the engine writes goes through one.
//
// Reals are written with "%.Ng" where N is the significant digit number (6).
// Putln writes a line feed and flushes, so every line reaches its file at
// once. A trace stream, when set, receives a copy of every character.

#include <cstddef>
#include <cstdio>
#include <string>

class DRUVConstant;
class DRUVString;

class DRUVStream {
 public:
  DRUVStream() = default;
  virtual ~DRUVStream() = 0;

  virtual FILE* GetFile() { return nullptr; }
  // Next byte 0..255, or -1 at the end.
  virtual int GetChar() { return -1; }
  virtual void UnGetChar(char c) {}
  virtual bool IsAtEnd() { return true; }
  virtual void Put(char c) {}
  virtual void Put(int i) {}
  virtual void Put(long l) {}
  virtual void Put(float x) {}
  virtual void Put(const char* format, float x) {}
  virtual void Put(double x) {}
  virtual void Put(const char* format, double x) {}
  virtual void Put(const char* text) {}
  virtual void Flush() {}
  virtual void Close() {}
  // Writes the bytes as they stand, without the backslash interpretation of
  // the text output; for text already turned into its written form.
  virtual void Write(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) Put(data[i]);
  }
  // Appends to the buffer what the text output writes for the text: a
  // backslash before a double quote, a backslash, n or t writes a double
  // quote, a backslash, a line feed or a tab; any other backslash pair
  // stands as it is, and so does a final backslash.
  static void AppendWrittenText(std::string& buffer, const char* text);

  // A line feed, then Flush.
  void Putln();
  void Putln(char c) { Put(c); Putln(); }
  void Putln(int i) { Put(i); Putln(); }
  void Putln(long l) { Put(l); Putln(); }
  void Putln(float x) { Put(x); Putln(); }
  void Putln(const char* format, float x) { Put(format, x); Putln(); }
  void Putln(double x) { Put(x); Putln(); }
  void Putln(const char* format, double x) { Put(format, x); Putln(); }
  void Putln(const char* text) { Put(text); Putln(); }

  // By the constant's type: "nil", 0/1, %d, the real form, the text, %ld.
  void Put(DRUVConstant* constant);
  void Putln(DRUVConstant* constant) { Put(constant); Putln(); }
  // The address with "%p".
  void Put(int* address);
  void Putln(int* address) { Put(address); Putln(); }
  void Put(DRUVString* s);
  void Putln(DRUVString* s) { Put(s); Putln(); }

  int GetSignificantDigitNumber() const { return significantDigitNumber_; }
  void SetSignificantDigitNumber(int n) { significantDigitNumber_ = n; }
  int GetLineNumber() const { return lineNumber_; }
  void ResetLineNumber() { lineNumber_ = 0; }
  DRUVStream* GetTraceStream() const { return traceStream_; }
  void SetTraceStream(DRUVStream* s) { traceStream_ = s; }
  void ResetTraceStream() { traceStream_ = nullptr; }

 protected:
  int significantDigitNumber_ = 6;  // digits of the real form
  int lineNumber_ = 0;              // line feeds read by an input stream
  DRUVStream* traceStream_ = nullptr;  // copy of all traffic; not owned
};
