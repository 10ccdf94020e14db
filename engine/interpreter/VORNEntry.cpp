#include "engine/interpreter/VORNEntry.h"

#include <pthread.h>

#include <cstddef>
#include <cstdio>
#include <new>

#include "engine/interpreter/VORNInterpreter.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {

bool IsVersionRequest(const char* argument) {
  return DRUVRawString::IsEqual(argument, "--help") || DRUVRawString::IsEqual(argument, "-h") ||
         DRUVRawString::IsEqual(argument, "--version");
}

// The walks of the cutset trees recurse once per element of a cutset, and a
// cutset can hold every basic event of a wide gate: hundreds of thousands.
// The evaluation gets a stack of this size, reserved but only used as deep
// as the walks go.
constexpr std::size_t kStackSize = std::size_t{1} << 30;

struct Evaluation {
  char* path;
  int result;
};

int Evaluate(char* path);

void* EvaluateOnThread(void* data) {
  auto* evaluation = static_cast<Evaluation*>(data);
  evaluation->result = Evaluate(evaluation->path);
  return nullptr;
}

}  // namespace

// The evaluation runs on a thread of its own with a large stack, and on the
// calling thread when no such thread can be made. Evaluations still run one
// at a time: the caller waits for the thread.
int VORN_EvalScriptFile(char* path) {
  // A failed allocation ends the evaluation with the message of the node
  // pool instead of an exception nobody catches; the caller's own handler
  // comes back afterwards.
  std::new_handler callers = std::set_new_handler(&DRUVMemoryManager::Exhausted);
  Evaluation evaluation{path, 0};
  pthread_attr_t attributes;
  bool started = false;
  if (pthread_attr_init(&attributes) == 0) {
    pthread_t thread;
    started = pthread_attr_setstacksize(&attributes, kStackSize) == 0 &&
              pthread_create(&thread, &attributes, EvaluateOnThread, &evaluation) == 0;
    pthread_attr_destroy(&attributes);
    if (started) pthread_join(thread, nullptr);
  }
  if (!started) evaluation.result = Evaluate(path);
  std::set_new_handler(callers);
  return evaluation.result;
}

namespace {

int Evaluate(char* path) {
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

}  // namespace
