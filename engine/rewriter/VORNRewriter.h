#pragma once
// Rewrites the cone of a top event, in place in the model, into the flat
// normal form that the system builder expects. Owned by the interpreter.
// Counted as "VORNRewriter".

class VORNInterpreter;

class VORNRewriter {
 public:
  explicit VORNRewriter(VORNInterpreter* interpreter);
  ~VORNRewriter();

  VORNInterpreter* GetInterpreter() const { return interpreter_; }

 private:
  VORNInterpreter* interpreter_ = nullptr;  // not owned
};
