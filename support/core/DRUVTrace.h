#pragma once
// The process-wide trace output: the progress lines of the cutset
// computation and of the rewriting steps. Null (no trace) unless a file is
// set; each Write writes and flushes when a file is set and does nothing
// otherwise. The file is not owned. Only static operations: there is one
// trace output per process, which is why evaluations must not run
// concurrently.

#include <cstdio>

class DRUVTrace {
 public:
  static FILE* GetFile() { return file_; }
  static void SetFile(FILE* file) { file_ = file; }

  static void Write(double value);  // "%g"
  static void Write(int value);     // "%d"
  static void Write(const char* text);
  static void Write(const char* format, double value);
  static void Write(const char* format, int value);
  static void Write(const char* format, const char* value);

 private:
  static FILE* file_;  // not owned
};
