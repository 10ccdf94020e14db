// The engine program: evaluates each argument in turn, as a script or a
// model file, and stops at the first one that fails.

#include <malloc.h>

#include <cstdio>

#include "engine/interpreter/VORNEntry.h"

namespace {
const char* const kUsage =
    "usage: vorn SCRIPT.xml [MORE.xml ...]\n"
    "  evaluates each argument in turn: a script, or a model file; stops at\n"
    "  the first that fails. --version, --help or -h writes the version.\n";
}  // namespace

int main(int argc, char** argv) {
  // The evaluation runs on a thread of its own, whose malloc arena would
  // grow one page per system call: a model of millions of objects makes
  // hundreds of thousands of them. With one arena for the process, the
  // thread allocates from the main one, which grows in large steps. This
  // program allocates from no other thread.
  mallopt(M_ARENA_MAX, 1);
  // Without argument there is nothing to evaluate: say how to call the
  // program, on the standard error so that the output stays "bye" alone,
  // and end as after arguments all evaluated without error.
  if (argc < 2) std::fputs(kUsage, stderr);
  int result = 0;
  for (int i = 1; i < argc && result == 0; ++i) result = VORN_EvalScriptFile(argv[i]);
  std::fputs("bye\n", stdout);
  std::fflush(stdout);
  return result;
}
