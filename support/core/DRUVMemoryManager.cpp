/*
 * Keeps a process-wide count of live objects, which TraceNew raises and TraceDelete lowers.
 * Diagnostics go to two append-only files: an allocation trace, and a dump file that gives each
 * entry a dated header. Start resets the count and Stop reports any remainder; each creation and
 * deletion is logged only while the trace switch is on. Raw memory goes through NewCell and
 * DeleteCell, which use calloc and free and report failures to the dump file. Trace writes caller
 * text in its own small format language to a named file or to standard error.
 */
#include "support/core/DRUVMemoryManager.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// The balance is zero even before any Start; the null-deletion report starts on and the allocation
// trace starts off.
long DRUVMemoryManager::balance_ = 0;
bool DRUVMemoryManager::traceAllocations_ = false;
bool DRUVMemoryManager::traceNullPointerDeletions_ = true;

namespace {

// Append one formatted line to the allocation trace file.
void AppendTrace(const char* format, ...) {
  // Opening and closing the file for each line means every line already stands in the file if the
  // process exits later.
  FILE* f = std::fopen(DRUVMemoryManager::TRACE_FILE_NAME, "a");
  if (f == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fclose(f);
}

}  // namespace

void DRUVMemoryManager::Start() {
  balance_ = 0;
  traceAllocations_ = false;
}

void DRUVMemoryManager::Stop() {
  if (traceAllocations_) AppendTrace("DRUVMemoryManager::Stop\n");
  if (balance_ != 0) {
    char text[128];
    std::snprintf(text, sizeof text, "DRUVMemoryManager::AllocationBalance = %ld\n", balance_);
    std::fputs(text, stderr);
    std::fflush(stderr);
    Dump(text);
  }
}

void DRUVMemoryManager::TraceNew(const void* object, const char* className) {
  if (traceAllocations_) {
    // The logged balance is the one before this creation: the first object logs [0], after which
    // the balance is 1.
    AppendTrace("DRUVMemoryManager::New %ld/%s [%ld]\n", reinterpret_cast<long>(object),
                className, balance_);
  }
  ++balance_;
}

void DRUVMemoryManager::TraceDelete(const void* object, const char* className) {
  // Decrements first, so the log shows the balance after this deletion. Below zero means more
  // deletions than creations, which dumps a line and exits with status 1.
  --balance_;
  if (traceAllocations_) {
    AppendTrace("DRUVMemoryManager::Delete %ld/%s [%ld]\n", reinterpret_cast<long>(object),
                className, balance_);
  }
  if (balance_ < 0) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "DRUVMemoryManager::NegativeAllocationBalance Delete %ld/%s [%ld]\n",
                  reinterpret_cast<long>(object), className, balance_);
    Dump(text);
    std::exit(1);
  }
}

void DRUVMemoryManager::SetTraceAllocations(bool on) { traceAllocations_ = on; }
void DRUVMemoryManager::SetTraceNullPointerDeletions(bool on) { traceNullPointerDeletions_ = on; }
bool DRUVMemoryManager::GetTraceAllocations() { return traceAllocations_; }
long DRUVMemoryManager::GetAllocationBalance() { return balance_; }

void DRUVMemoryManager::TraceAllocationBalance(const char* label) {
  AppendTrace("DRUVMemoryManager::AllocationBalance = %ld %s\n", balance_, label ? label : "");
}

void DRUVMemoryManager::TraceAllocationDebugPoint(const char* label) {
  if (traceAllocations_) AppendTrace("DRUVMemoryManager::DebugPoint %s\n", label ? label : "");
}

void DRUVMemoryManager::Dump(const char* text) {
  FILE* f = std::fopen(DUMP_FILE_NAME, "a");
  if (f == nullptr) return;
  time_t now = std::time(nullptr);
  // The text of asctime ends with a line feed, so the dumped text starts on its own line.
  std::fprintf(f, "DRUV version 1.1 %s", std::asctime(std::localtime(&now)));
  if (text != nullptr) std::fputs(text, f);
  std::fflush(f);
  std::fclose(f);
}

namespace {

// Write a format with the trace conventions (see the header) to f.
void WriteTrace(FILE* f, const char* format, va_list args) {
  // This is its own small language, not printf: "%l" alone takes a long, so "%ld" writes the long
  // and then a literal d. An unknown letter, "%%" included, writes nothing and takes no argument.
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p == '%') {
      ++p;
      switch (*p) {
        case '\0': return;
        case 'c': std::fputc(va_arg(args, int), f); break;
        case 'd': std::fprintf(f, "%d", va_arg(args, int)); break;
        case 'f': std::fprintf(f, "%f", va_arg(args, double)); break;
        case 'g': std::fprintf(f, "%g", va_arg(args, double)); break;
        case 'l': std::fprintf(f, "%ld", va_arg(args, long)); break;
        case 's': {
          const char* s = va_arg(args, const char*);
          if (s != nullptr) std::fputs(s, f);
          break;
        }
        default: break;  // an unknown conversion writes nothing
      }
    } else if (*p == '\\') {
      // The escapes are the two characters of the format text, not C escapes. An unknown pair is
      // written unchanged, and a final backslash is written as it stands.
      char next = p[1];
      if (next == '\0') {
        std::fputc('\\', f);
        return;
      }
      ++p;
      if (next == 't') std::fputc('\t', f);
      else if (next == 'n') std::fputc('\n', f);
      else if (next == '\\') std::fputc('\\', f);
      else {
        std::fputc('\\', f);
        std::fputc(next, f);
      }
    } else {
      std::fputc(*p, f);
    }
  }
}

FILE* OpenTrace(const char* fileName) {
  // Standard error is used for a null name or a file that will not open; CloseTrace flushes it but
  // never closes it.
  if (fileName == nullptr) return stderr;
  FILE* f = std::fopen(fileName, "a");
  return f != nullptr ? f : stderr;
}

void CloseTrace(FILE* f) {
  std::fflush(f);
  if (f != stderr) std::fclose(f);
}

}  // namespace

void DRUVMemoryManager::Trace(const char* fileName, const char* format, ...) {
  if (format == nullptr) return;
  FILE* f = OpenTrace(fileName);
  va_list args;
  va_start(args, format);
  WriteTrace(f, format, args);
  va_end(args);
  CloseTrace(f);
}

void DRUVMemoryManager::Trace(const char* fileName, double value) {
  FILE* f = OpenTrace(fileName);
  std::fprintf(f, "%g", value);
  CloseTrace(f);
}

void DRUVMemoryManager::Trace(const char* fileName, int value) {
  FILE* f = OpenTrace(fileName);
  std::fprintf(f, "%d", value);
  CloseTrace(f);
}

void* DRUVMemoryManager::NewCell(size_t size) {
  // A zero size asks for one byte, so calloc is never asked for zero bytes. On failure the current
  // balance is dumped and null goes back to the caller.
  void* p = std::calloc(1, size == 0 ? 1 : size);
  if (p == nullptr) {
    char text[128];
    std::snprintf(text, sizeof text, "DRUVMemoryManager::MemoryOverflow AllocationBalance = %ld\n",
                  balance_);
    Dump(text);
  }
  return p;
}

void DRUVMemoryManager::DeleteCell(void* pointer) {
  // Null is never freed; it is only reported, and only while the switch is on.
  if (pointer == nullptr) {
    if (traceNullPointerDeletions_) Dump("DRUVMemoryManager::NullPointerDeletion.\n");
    return;
  }
  std::free(pointer);
}

void DRUVMemoryManager::Exhausted() {
  std::fputs("Memory exhausted\n", stderr);
  std::fflush(stderr);
  std::exit(1);
}
