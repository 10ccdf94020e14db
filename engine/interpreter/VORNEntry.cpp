#include "engine/interpreter/VORNEntry.h"

#include <cstdio>

#include "engine/interpreter/VORNInterpreter.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {

bool IsVersionRequest(const char* argument) {
  return DRUVRawString::IsEqual(argument, "--help") || DRUVRawString::IsEqual(argument, "-h") ||
         DRUVRawString::IsEqual(argument, "--version");
}

}  // namespace

int VORN_EvalScriptFile(char* path) {
  // Each evaluation is accounted on its own: the balance restarts here and
  // must be back to zero once the interpreter is gone.
  DRUVMemoryManager::Start();
  DRUVMemoryManager::SetTraceAllocations(false);
  int result = 0;
  auto* interpreter = new VORNInterpreter();
  if (IsVersionRequest(path)) {
    std::fputs(VORNInterpreter::VERSION_TEXT, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
  } else {
    interpreter->DownloadCommandScript(result, path);
  }
  delete interpreter;
  DRUVMemoryManager::Stop();
  return result;
}
