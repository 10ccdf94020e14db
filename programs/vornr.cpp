// The runner: drives the engine's shared library without linking it. The
// library is loaded by name at start and each argument is handed to its
// entry, exactly as the engine program does.

#include <malloc.h>

#include <cstdio>

#include "programs/VORNDynamicLibrary.h"

namespace {
using EvalScriptFile = int (*)(char*);
}  // namespace

int main(int argc, char** argv) {
  // The evaluation runs on a thread of its own, whose malloc arena would
  // grow one page per system call: a model of millions of objects makes
  // hundreds of thousands of them. With one arena for the process, the
  // thread allocates from the main one, which grows in large steps. This
  // program allocates from no other thread.
  mallopt(M_ARENA_MAX, 1);
  VORNDynamicLibrary library;
  if (!library.Load("vorn")) {
    std::fputs("No vorn DLL\n", stderr);
    std::fflush(stderr);
    return 1;
  }
  auto eval = reinterpret_cast<EvalScriptFile>(library.FindFunction("VORN_EvalScriptFile"));
  if (eval == nullptr) {
    std::fputs("No function VORN_EvalScriptFile\n", stderr);
    std::fflush(stderr);
    library.Release();  // the process ends with the library still loaded
    return 1;
  }
  int result = 0;
  for (int i = 1; i < argc && result == 0; ++i) result = eval(argv[i]);
  library.Unload();
  std::fputs("bye\n", stdout);
  std::fflush(stdout);
  return result;
}
