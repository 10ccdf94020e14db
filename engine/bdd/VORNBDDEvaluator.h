#pragma once
// The diagrams of a top event, one per module, kept in a compact form for
// quantification: the exact top-event probability, and for every basic event
// the top-event probabilities with the event true and false (from which its
// marginal importance factor follows), from the leaf probabilities.
//
// Modules are numbered bottom-up: a module comes after every module that is
// an input of its diagram, and the top event's diagram is the last. Each
// diagram is a table of nodes in post-order (children first); node 0 of
// each table is the terminal, and edges are local to the table: the node's
// local index shifted left by one, the complement in the low bit (as in
// VORNBDDManager). A node's level is the position of its input in the
// module's inputs; each input is a leaf (a basic event, or an input variable
// without event, probability 1) or a module of an earlier number, which is an
// input of exactly one diagram.
//
// Evaluation and importance use only tables sized when the diagrams are
// finished: once built, they can be run again for new leaf probabilities
// without allocation (curves, sampling). The probabilities and conditional
// probabilities are sums of products of non-negative terms: each node
// carries the probability of its function and that of its complement, each
// computed on its own, so that small values keep their relative precision
// (nothing is obtained as 1 - P or P - p M; the only complement taken is
// 1 - p of a leaf's own probability). The marginal factor is the one
// difference: that of the two branches at each node of the leaf, taken on
// the smaller pair (the branches' probabilities or their complements'), so
// it is exact relative to itself unless it is far below both conditional
// probabilities, where it is exact to a few units in their last place.
//
// Counted as "VORNBDDEvaluator".

#include <cstdint>
#include <unordered_map>
#include <vector>

class VORNEvent;

class VORNBDDEvaluator {
 public:
  struct Node {
    std::uint32_t level;
    std::uint32_t high;  // local edges
    std::uint32_t low;
  };

  VORNBDDEvaluator();
  ~VORNBDDEvaluator();
  VORNBDDEvaluator(const VORNBDDEvaluator&) = delete;
  VORNBDDEvaluator& operator=(const VORNBDDEvaluator&) = delete;

  // ---- Filling (VORNBDDBuilder) ----------------------------------------------------
  // No leaf, no module.
  void Clear();
  // The leaf of the event, added with probability 1 when it is new; an input
  // without event (null) gets a leaf of its own each time.
  int AddLeaf(VORNEvent* event);
  // Adds a module and returns its number. inputs[i] is the input of level
  // i: a leaf number (>= 0) or -(m + 1) for module m, which must be added
  // already and be an input of no other diagram. nodes[0] is the terminal
  // (its fields are ignored); the others are in post-order, each child
  // before its parents, levels increasing downwards. root is a local edge.
  // order and arenaNodes are figures for the caller (the order chosen, the
  // nodes the build used).
  int AddModule(VORNEvent* event, const std::vector<int>& inputs, const std::vector<Node>& nodes,
                std::uint32_t root, int order, std::uint32_t arenaNodes);
  // Sizes the tables of evaluation; to be called after the last module.
  void Finish();

  // ---- Figures -----------------------------------------------------------------------
  int GetNumberOfModules() const { return static_cast<int>(modules_.size()); }
  // Null out of range.
  VORNEvent* GetModuleEvent(int m) const;
  // Nodes of the module's diagram, terminal included (0 out of range).
  std::uint32_t GetNumberOfNodes(int m) const;
  // All diagrams.
  std::uint64_t GetNumberOfNodes() const { return nodes_.size(); }
  // The order kind chosen (VORNBDDOrder), -1 out of range.
  int GetOrder(int m) const;
  // The arena nodes of the module's last build (0 out of range).
  std::uint32_t GetNumberOfArenaNodes(int m) const;
  int GetNumberOfInputs(int m) const;

  // ---- Leaves ---------------------------------------------------------------------------
  int GetNumberOfLeaves() const { return static_cast<int>(leafEvents_.size()); }
  // Null out of range or for an input without event.
  VORNEvent* GetLeafEvent(int leaf) const;
  // -1 when the event is no leaf.
  int GetLeaf(const VORNEvent* event) const;
  double GetLeafProbability(int leaf) const { return leafProbabilities_[leaf]; }
  // Ignored out of range.
  void SetLeafProbability(int leaf, double p);
  // Each leaf takes its event's current probability (1 without event), as
  // the system builder loads the systems' inputs.
  void LoadProbabilities();

  // ---- Quantification ----------------------------------------------------------------------
  // The probability of every diagram from the leaf probabilities, bottom-up;
  // returns the top's (0 without module).
  double ComputeProbability();
  // The probabilities of the last ComputeProbability: the top event's and
  // that of its complement, computed separately.
  double GetProbability() const { return probability_; }
  double GetComplementProbability() const { return complement_; }
  double GetModuleProbability(int m) const { return moduleP_[m]; }
  // For every leaf, the top-event probability with the leaf true and with it
  // false. Computes the probabilities first.
  void ComputeImportance();
  double GetProbabilityIfTrue(int leaf) const { return leafIfTrue_[leaf]; }
  double GetProbabilityIfFalse(int leaf) const { return leafIfFalse_[leaf]; }
  // The derivative of the top-event probability in the leaf's probability
  // (Birnbaum): the difference of the two above, but summed from the
  // differences of the branches of the leaf's nodes, so that a small factor
  // of a large probability keeps its digits.
  double GetMarginalImportance(int leaf) const { return leafMarginals_[leaf]; }

 private:
  struct Module {
    VORNEvent* event;
    std::uint32_t firstNode;
    std::uint32_t numberOfNodes;
    std::uint32_t firstInput;
    std::uint32_t numberOfInputs;
    std::uint32_t root;
    int parent;               // the module whose diagram reads it, -1 for none
    std::uint32_t parentInput;  // its input in the tables, when it has a parent
    int order;
    std::uint32_t arenaNodes;
  };

  // The probability and complement probability of each input of the module.
  void _LoadInputs(const Module& module);
  // For each input of the module: probability of the module's function and
  // of its complement with the input true and false.
  void _ComputeConditionals(const Module& module);

  std::vector<VORNEvent*> leafEvents_;
  std::vector<double> leafProbabilities_;
  std::vector<int> leafInputs_;  // an input of the tables standing for the leaf, -1 if none
  std::unordered_map<const VORNEvent*, int> leaves_;
  std::vector<Module> modules_;
  std::vector<int> inputs_;      // all modules' inputs: leaf, or -(module + 1)
  std::vector<int> inputModules_;  // per input: the module whose diagram reads it
  std::vector<Node> nodes_;      // all modules' tables
  std::uint32_t widest_ = 0;     // most inputs of one module

  // Evaluation tables, sized by Finish.
  std::vector<double> inputP_;   // per input: probability
  std::vector<double> inputQ_;   //   and probability of false
  std::vector<double> nodeP_;    // per node: probability of its function
  std::vector<double> nodeQ_;    //   and of its complement
  std::vector<double> reach_;    // per node, two values: the probability of reaching it
                                 // through an even, an odd number of complements
  std::vector<double> crossing_;  // range sums over levels (pairs P, Q)
  // Per input: P true, P false, Q true, Q false, derivative.
  std::vector<double> conditionals_;
  std::vector<double> moduleP_;
  std::vector<double> moduleQ_;
  std::vector<double> leafIfTrue_;
  std::vector<double> leafIfFalse_;
  std::vector<double> leafMarginals_;
  double probability_ = 0;
  double complement_ = 1;
};
