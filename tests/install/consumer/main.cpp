// Evaluates each argument (a script or a model) through the installed
// engine library, as the engine's own program does.
#include <vorn/VORNEntry.h>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (VORN_EvalScriptFile(argv[i]) != 0) return 1;
  }
  return 0;
}
