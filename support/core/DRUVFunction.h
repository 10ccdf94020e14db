#pragma once
// Stock callbacks handed to containers and constants.

class DRUVFunction {
 public:
  // A deleter that deletes nothing (items not owned).
  static void DoNothing(void*) {}
  // Identity key accessor.
  static void* SelfAccess(void* item, void*) { return item; }
  // -1, 0 or 1 by address order.
  static int CompareAddress(void* a, void* b) { return a < b ? -1 : (a > b ? 1 : 0); }
  static int Return0(void*, void*) { return 0; }
  // Append the text to "Trace.txt"; nothing when it cannot be opened.
  static void TraceMessage(const char* text);
};
