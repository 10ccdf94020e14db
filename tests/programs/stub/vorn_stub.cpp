// A shared library that carries the engine library's file name but not its
// entry: the runner must load it and then refuse it.

extern "C" __attribute__((visibility("default"))) int VORN_EvalScript(char* path) {
  return path == nullptr ? 1 : 0;
}
