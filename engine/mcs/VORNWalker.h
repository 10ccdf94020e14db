#pragma once
// Backtracking search of the minimal cutsets of a system under a cutoff,
// storing them in the trees of the minimal-cutset manager it is given (not
// owned). Counted as "VORNWalker".

class VORNMCSManager;

class VORNWalker {
 public:
  explicit VORNWalker(VORNMCSManager* manager);
  ~VORNWalker();

  VORNMCSManager* GetMCSManager() const { return manager_; }

 private:
  VORNMCSManager* manager_ = nullptr;  // not owned
};
