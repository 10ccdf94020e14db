/*
 * Reads characters from a C file with a stack of given-back characters in front of it, or writes
 * characters, texts and formatted numbers to one. Every character read, given back or written is
 * also copied to the trace stream when one is set. Reads take given-back characters before the
 * file, and the line number follows the line feeds read and given back. The direction fixed at
 * construction gates each operation, and after Close every operation does nothing until SetFile
 * supplies a file again.
 */
#include "support/core/DRUVFileStream.h"

#include <sys/stat.h>

#include <cstdio>

#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVString.h"

namespace {
const char* const kClassName = "DRUVFileStream";
// Longest formatted number text; longer ones are cut.
constexpr int kNumberTextLength = 71;
}  // namespace

FILE* DRUVFileStream::OpenForReading(const char* path) {
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) return nullptr;
  // fstat on the open descriptor rejects a folder; when fstat itself fails the file is kept.
  struct stat status {};
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

DRUVFileStream::DRUVFileStream(bool input, FILE* file) : input_(input), file_(file) {
  pushBack_ = DRUVString::New(32, 32);
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVFileStream::~DRUVFileStream() {
  DRUVString::Delete(pushBack_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

int DRUVFileStream::GetChar() {
  if (!input_ || file_ == nullptr) return -1;
  int c;
  if (!pushBack_->IsEmpty()) {
    char pushed;
    pushBack_ = pushBack_->PopChar(pushed);
    // The cast keeps bytes above 127 positive, so such a character is never mistaken for the -1 of
    // end of file.
    c = static_cast<unsigned char>(pushed);
  } else {
    c = getc_unlocked(file_);  // one reader per stream: no lock per character
    if (c == EOF) return -1;
  }
  // Each line feed read raises the line number and UnGetChar lowers it again, so a character given
  // back and read again is counted once.
  if (c == '\n') ++lineNumber_;
  if (traceStream_ != nullptr) traceStream_->Put(static_cast<char>(c));
  return c;
}

void DRUVFileStream::UnGetChar(char c) {
  if (!input_ || file_ == nullptr) return;
  pushBack_ = pushBack_->PushChar(c);
  if (c == '\n') --lineNumber_;
  if (traceStream_ != nullptr) traceStream_->Put(c);
}

bool DRUVFileStream::IsAtEnd() {
  if (!input_ || file_ == nullptr) return true;
  int c = GetChar();
  if (c == -1) return true;
  UnGetChar(static_cast<char>(c));
  return false;
}

void DRUVFileStream::Put(char c) {
  if (input_ || file_ == nullptr) return;
  std::fputc(c, file_);
  if (traceStream_ != nullptr) traceStream_->Put(c);
}

void DRUVFileStream::Put(const char* text) {
  if (input_ || file_ == nullptr || text == nullptr) return;
  // The text is expanded into written first so that the file and the trace both receive it through
  // a single Write.
  std::string written;
  AppendWrittenText(written, text);
  Write(written.data(), written.size());
}

void DRUVFileStream::Write(const char* data, std::size_t size) {
  if (input_ || file_ == nullptr || size == 0) return;
  std::fwrite(data, 1, size, file_);
  if (traceStream_ == nullptr) return;
  for (std::size_t i = 0; i < size; ++i) traceStream_->Put(data[i]);
}

void DRUVFileStream::Put(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", i);
  Put(static_cast<const char*>(text));
}

void DRUVFileStream::Put(long l) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld", l);
  Put(static_cast<const char*>(text));
}

void DRUVFileStream::Put(const char* format, double x) {
  if (input_ || file_ == nullptr || format == nullptr) return;
  char text[kNumberTextLength + 1];
  // snprintf cuts a result longer than kNumberTextLength characters and always ends the text with
  // a null.
  std::snprintf(text, sizeof text, format, x);
  Put(static_cast<const char*>(text));
}

void DRUVFileStream::Put(const char* format, float x) { Put(format, static_cast<double>(x)); }

void DRUVFileStream::Put(double x) {
  char format[16];
  // With significantDigitNumber_ 6 this builds the format %.6g, so 3.14159265 is written as
  // 3.14159.
  std::snprintf(format, sizeof format, "%%.%dg", significantDigitNumber_);
  Put(static_cast<const char*>(format), x);
}

void DRUVFileStream::Put(float x) {
  char format[16];
  std::snprintf(format, sizeof format, "%%.%dg", significantDigitNumber_);
  Put(static_cast<const char*>(format), x);
}

void DRUVFileStream::Flush() {
  if (file_ == nullptr) return;
  std::fflush(file_);
  if (traceStream_ != nullptr) traceStream_->Flush();
}

void DRUVFileStream::Close() {
  if (file_ == nullptr) return;
  Flush();
  // The standard streams stay open, but the stream is disabled all the same, and the given-back
  // characters and line number are cleared so that a later SetFile starts afresh.
  if (file_ != stdin && file_ != stdout && file_ != stderr) std::fclose(file_);
  file_ = nullptr;
  pushBack_ = pushBack_->Flush();
  lineNumber_ = 0;
}
