#pragma once
// Owner of the node pool in which every minimal-cutset tree of an
// interpreter lives, and of the table that maps MCS indices to events.
// Created by the interpreter. Counted as "VORNMCSManager".

class VORNMCSManager {
 public:
  VORNMCSManager();
  ~VORNMCSManager();
};
