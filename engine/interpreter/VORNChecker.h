#pragma once
// Checks of the model and of the normal form of a top event's cone, run by
// the check command and before building systems. Reports through the
// interpreter that owns it. Counted as "VORNChecker".

class VORNInterpreter;

class VORNChecker {
 public:
  explicit VORNChecker(VORNInterpreter* interpreter);
  ~VORNChecker();

  VORNInterpreter* GetInterpreter() const { return interpreter_; }

 private:
  VORNInterpreter* interpreter_ = nullptr;  // not owned
};
