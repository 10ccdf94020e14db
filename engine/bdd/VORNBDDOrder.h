#pragma once
// Static variable orders for the diagram of one system: each order lists the
// input variables reachable from the top variable, each once, first tested
// first. The orders are cheap guesses; the builder tries several and keeps
// the one that gives the smallest diagram.
//
//   DEPTH_FIRST      the inputs as a depth-first walk from the top meets
//                    them, literals in their order in the equations;
//   SHARED_FIRST     the same walk, the literals of each equation taken by
//                    decreasing number of occurrences of their variable (the
//                    inputs shared by many gates come early and stay near
//                    the top of the diagram);
//   SHARED_LAST      SHARED_FIRST reversed;
//   LIGHT_FIRST      the walk taking the literals by increasing weight, the
//                    weight of an input being 1 and that of a gate the sum of
//                    its literals' weights (small subtrees first, so that
//                    each closes before the next opens);
//   GATES_FIRST      the walk taking the literals of gates before those of
//                    inputs, each group by decreasing number of occurrences
//                    (the inputs a gate reads directly come after those of
//                    its subtrees, next to where the gate combines them).
//
// Reuses its scratch tables from one system to the next; walks use no
// flags of the system. Counted as "VORNBDDOrder".

#include <vector>

class VORNSystem;
class VORNVariable;

class VORNBDDOrder {
 public:
  enum Kind : int {
    DEPTH_FIRST = 0,
    SHARED_FIRST = 1,
    SHARED_LAST = 2,
    LIGHT_FIRST = 3,
    GATES_FIRST = 4,
  };
  static constexpr int NUMBER_OF_KINDS = 5;

  VORNBDDOrder();
  ~VORNBDDOrder();
  VORNBDDOrder(const VORNBDDOrder&) = delete;
  VORNBDDOrder& operator=(const VORNBDDOrder&) = delete;

  // "depth-first", "shared-first", "shared-last", "light-first",
  // "gates-first"; "?" for another number.
  static const char* GetName(int kind);

  // Fills inputs with the input variables reachable from the system's top
  // variable in the order of that kind (empty without a top variable).
  void Compute(VORNSystem* system, int kind, std::vector<VORNVariable*>& inputs);

 private:
  // Appends the inputs below the variable not met yet, literals in the
  // order of the kind.
  void _Walk(VORNVariable* variable, int kind, std::vector<VORNVariable*>& inputs);
  double _Weight(VORNVariable* variable);

  std::vector<char> seen_;        // per variable number: met by the walk
  std::vector<double> weights_;   // per variable number: LIGHT_FIRST weight, < 0 unknown
  std::vector<VORNVariable*> children_;  // scratch of the sorted literals, as a stack
};
