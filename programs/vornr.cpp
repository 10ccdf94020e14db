// The runner: drives the engine's shared library without linking it. The
// library is loaded by name at start and each argument is handed to its
// entry, exactly as the engine program does.

#include <malloc.h>

#include <cstdio>

#include "programs/VORNDynamicLibrary.h"

namespace {
using EvalScriptFile = int (*)(char*);
const char* const kUsage =
    "usage: vornr SCRIPT.xml [MORE.xml ...]\n"
    "  evaluates each argument in turn: a script, or a model file; stops at\n"
    "  the first that fails. --version, --help or -h writes the version.\n";
}  // namespace

int main(int argc, char** argv) {
  // One malloc arena for the process, for the evaluation thread's sake, as
  // in the engine program (see vorn.cpp).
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
  // Without argument: how to call the program, as the engine program says.
  if (argc < 2) std::fputs(kUsage, stderr);
  int result = 0;
  for (int i = 1; i < argc && result == 0; ++i) result = eval(argv[i]);
  library.Unload();
  std::fputs("bye\n", stdout);
  std::fflush(stdout);
  return result;
}
