#pragma once
// Turns the normalized cone of a top event into systems of Boolean
// equations, one per module. Owned by the interpreter. Counted as
// "VORNSystemBuilder".

class VORNInterpreter;

class VORNSystemBuilder {
 public:
  explicit VORNSystemBuilder(VORNInterpreter* interpreter);
  ~VORNSystemBuilder();

  VORNInterpreter* GetInterpreter() const { return interpreter_; }

 private:
  VORNInterpreter* interpreter_ = nullptr;  // not owned
};
