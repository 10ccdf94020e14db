#pragma once
// A stream over a C file, for input or output (fixed at construction).
//
// The file is not owned by the object: deleting the stream leaves it open;
// Close closes it (except the standard streams) and disables the stream.
//
// Output interprets backslash sequences in texts: \" \\ \n \t write a double
// quote, a backslash, a line feed and a tab; any other backslash pair is
// written as it stands. Counted as "DRUVFileStream".

#include "support/core/DRUVStream.h"

class DRUVString;

class DRUVFileStream : public DRUVStream {
 public:
  DRUVFileStream(bool input, FILE* file);
  ~DRUVFileStream() override;

  // Opens the file at path for reading in text mode; null when it cannot be
  // opened, and also when it is a folder, which some systems open like a
  // file whose reading then fails at the first character.
  static FILE* OpenForReading(const char* path);

  FILE* GetFile() override { return file_; }
  void SetFile(FILE* file) { file_ = file; }
  bool IsInput() const { return input_; }

  int GetChar() override;
  void UnGetChar(char c) override;
  bool IsAtEnd() override;
  void Put(char c) override;
  void Put(int i) override;
  void Put(long l) override;
  void Put(float x) override;
  void Put(const char* format, float x) override;
  void Put(double x) override;
  void Put(const char* format, double x) override;
  void Put(const char* text) override;
  void Write(const char* data, std::size_t size) override;
  void Flush() override;
  void Close() override;

  using DRUVStream::Put;

 private:
  bool input_ = false;               // input stream when true
  DRUVString* pushBack_ = nullptr;   // characters given back, last on top
  FILE* file_ = nullptr;             // not owned
};
