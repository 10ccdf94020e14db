#include "support/core/DRUVTrace.h"

FILE* DRUVTrace::file_ = nullptr;

// Every line is flushed at once: the trace interleaves with the progress
// report of standard output and must stay readable if the run is killed.

void DRUVTrace::Write(double value) {
  if (file_ == nullptr) return;
  std::fprintf(file_, "%g", value);
  std::fflush(file_);
}

void DRUVTrace::Write(int value) {
  if (file_ == nullptr) return;
  std::fprintf(file_, "%d", value);
  std::fflush(file_);
}

void DRUVTrace::Write(const char* text) {
  if (file_ == nullptr || text == nullptr) return;
  std::fputs(text, file_);
  std::fflush(file_);
}

void DRUVTrace::Write(const char* format, double value) {
  if (file_ == nullptr || format == nullptr) return;
  std::fprintf(file_, format, value);
  std::fflush(file_);
}

void DRUVTrace::Write(const char* format, int value) {
  if (file_ == nullptr || format == nullptr) return;
  std::fprintf(file_, format, value);
  std::fflush(file_);
}

void DRUVTrace::Write(const char* format, const char* value) {
  if (file_ == nullptr || format == nullptr) return;
  std::fprintf(file_, format, value);
  std::fflush(file_);
}
