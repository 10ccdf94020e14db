/*
 * Appends trace texts to a file that is opened and closed on each call.
 */
#include "support/core/DRUVFunction.h"

#include <cstdio>

void DRUVFunction::TraceMessage(const char* text) {
  FILE* f = std::fopen("Trace.txt", "a");
  if (f == nullptr) return;
  if (text != nullptr) std::fputs(text, f);
  std::fclose(f);
}
