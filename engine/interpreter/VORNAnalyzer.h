#pragma once
// Parent analysis of a top event's cone: how many gates refer to each
// event. Owned by the interpreter. Counted as "VORNAnalyzer".

class VORNInterpreter;

class VORNAnalyzer {
 public:
  explicit VORNAnalyzer(VORNInterpreter* interpreter);
  ~VORNAnalyzer();

  VORNInterpreter* GetInterpreter() const { return interpreter_; }

 private:
  VORNInterpreter* interpreter_ = nullptr;  // not owned
};
