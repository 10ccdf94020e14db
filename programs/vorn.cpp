// The engine program: evaluates each argument in turn, as a script or a
// model file, and stops at the first one that fails.

#include <cstdio>

#include "engine/interpreter/VORNEntry.h"

int main(int argc, char** argv) {
  int result = 0;
  for (int i = 1; i < argc && result == 0; ++i) result = VORN_EvalScriptFile(argv[i]);
  std::fputs("bye\n", stdout);
  std::fflush(stdout);
  return result;
}
