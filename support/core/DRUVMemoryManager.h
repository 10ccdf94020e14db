#pragma once
// Process-wide memory accounting.
//
// Every object of the support library and of the engine reports its creation
// with TraceNew and its destruction with TraceDelete, under its class name.
// The balance of those calls must return to zero at the end of an evaluation
// (Stop); a negative balance is a double deletion and ends the process.
//
// Objects are allocated zero-filled (NewCell): members that a constructor
// does not set start at zero.
//
// Not thread-safe: the balance and the switches are plain process-wide
// variables; evaluations must not run concurrently.

#include <cstddef>

class DRUVMemoryManager {
 public:
  // Balance 0, allocation trace off.
  static void Start();
  // Report a non-zero balance on standard error and in the dump file.
  static void Stop();

  static void TraceNew(const void* object, const char* className);
  // Exits the process with status 1 when the balance goes negative.
  static void TraceDelete(const void* object, const char* className);

  static void SetTraceAllocations(bool on);
  static void SetTraceNullPointerDeletions(bool on);
  static bool GetTraceAllocations();

  static long GetAllocationBalance();
  // The end of a computation that ran out of memory: "Memory exhausted" and
  // a line feed on the standard error, then the process ends with status 1.
  // Every allocation of an evaluation that fails comes here (the handler
  // of failed allocations is set for the evaluation's time), so that a
  // model too large for the machine gets a message, not an abort.
  [[noreturn]] static void Exhausted();

  // Append "DRUVMemoryManager::AllocationBalance = %ld %s\n" to the trace
  // file, whatever the trace switch.
  static void TraceAllocationBalance(const char* label);
  // Append "DRUVMemoryManager::DebugPoint %s\n" when the trace is on.
  static void TraceAllocationDebugPoint(const char* label);

  // Append a dated header and the text to the dump file.
  static void Dump(const char* text);

  // Append a formatted text to a file (standard error when the name is null
  // or the file cannot be opened). Understands %c %d %f %g %l %s and the
  // escapes \t \n \\.
  static void Trace(const char* fileName, const char* format, ...);
  static void Trace(const char* fileName, double value);
  static void Trace(const char* fileName, int value);

  // Zero-filled allocation; a failure is dumped and null is returned.
  static void* NewCell(size_t size);
  // Release; a null pointer is dumped when the null-deletion trace is on.
  static void DeleteCell(void* pointer);

  static constexpr const char* TRACE_FILE_NAME = "druv-allocations.txt";
  static constexpr const char* DUMP_FILE_NAME = "druv-dump.txt";

 private:
  static long balance_;                  // creations minus destructions
  static bool traceAllocations_;         // log every creation/destruction
  static bool traceNullPointerDeletions_;  // dump deletions of null
};
