#pragma once
// Builds the diagrams of a top event from its systems of equations
// (VORNSystemBuilder with modules): one diagram per system, modules first,
// each module one variable of its parent's diagram, into an evaluator
// (VORNBDDEvaluator) that quantifies them.
//
// A system's diagram is made in the post-order of its variables: an input
// variable is the variable of its level, an equation the threshold of its
// literals ("and" and "or" fold their literals, "atleast" k of n is built by
// the memoized expansion T(i, j) = ite(literal i, T(i + 1, j - 1),
// T(i + 1, j))), a negative literal the complement edge. Several variable
// orders (VORNBDDOrder) are tried: the first under a node budget that grows
// until it fits, the others under a part of the nodes it used; the
// smallest diagram is kept. Its nodes are copied out as soon as its trial
// ends, into the evaluator once every order was tried, and the manager is
// cleared for the next system. While a diagram is built, the arena keeps
// only the diagrams still to be read whenever it passes a threshold (the
// nodes of gates read for the last time, the partial results of the folds
// go): the budget counts every node made all the same, so a trial costs
// what it did, in less memory.
//
// The systems of the modules are found through a function given by the
// caller (they live in the handles of the quantification, which this layer
// does not know).
//
// Counted as "VORNBDDBuilder".

#include <cstdint>
#include <vector>

#include "engine/bdd/VORNBDDEvaluator.h"
#include "engine/bdd/VORNBDDManager.h"

class VORNBDDOrder;
class VORNEquation;
class VORNEvent;
class VORNSystem;
class VORNVariable;

class VORNBDDBuilder {
 public:
  // The system of the module event kept under that name, or null.
  using SystemFinder = VORNSystem* (*)(VORNEvent* module, const char* name);

  // The largest number of nodes one system's diagram may use while it is
  // built, the terminal included; at most 2^30.
  static constexpr std::uint32_t DEFAULT_BUDGET = 1u << 25;
  // The first budget under which the first order is tried.
  static constexpr std::uint32_t TRIAL_BUDGET = 1u << 14;
  // The arena size past which a build first drops the nodes of the
  // diagrams it will not read again.
  static constexpr std::uint32_t COLLECTION_THRESHOLD = 1u << 16;

  explicit VORNBDDBuilder(std::uint32_t budget = DEFAULT_BUDGET);
  ~VORNBDDBuilder();
  VORNBDDBuilder(const VORNBDDBuilder&) = delete;
  VORNBDDBuilder& operator=(const VORNBDDBuilder&) = delete;

  void SetSystemFinder(SystemFinder finder) { finder_ = finder; }
  std::uint32_t GetBudget() const { return budget_; }
  void SetBudget(std::uint32_t budget) { budget_ = budget; }
  // Only the orders of the kinds whose bit is set are tried (all by default).
  void SetOrders(unsigned kinds) { kinds_ = kinds; }
  // The first arena size past which a build collects (at least 2; small
  // values collect after nearly every equation, which only tests use).
  void SetCollectionThreshold(std::uint32_t nodes) { collectionThreshold_ = nodes < 2 ? 2 : nodes; }
  VORNBDDManager* GetManager() const { return manager_; }

  // Clears the evaluator and fills it with the diagrams of the system and of
  // every module variable's system (found under `name`), then sizes its
  // tables and loads the leaves' current probabilities. The system must have
  // its occurrence tables (as the system builder leaves it).
  //
  // On failure the error flag is set, the evaluator is left empty and the
  // manager clear, and the figures below say why:
  //   - a diagram would pass the node budget under every order: the module
  //     (its event, the top event for the top system) and the most nodes
  //     one of its builds made;
  //   - a module has no system under that name: the module, 0 nodes.
  void Build(int& error, VORNSystem* system, const char* name, VORNBDDEvaluator* evaluator);
  VORNEvent* GetFailedModule() const { return failedModule_; }
  std::uint32_t GetFailedNodes() const { return failedNodes_; }

 private:
  // Adds the diagram of the system, after those of its modules, and returns
  // its module number (-1 after an error).
  int _BuildModule(int& error, VORNSystem* system, VORNEvent* event, const char* name,
                   VORNBDDEvaluator* evaluator);
  // The diagram of the system's top variable under the order (levels by
  // position); ZERO with the manager overflowed when the budget is passed.
  // Records in profile_ the nodes made after each equation; when bounded,
  // stops (ZERO, stopped_ set) after the first equation where that passes
  // the best build's profile by more than a small slack.
  VORNBDDManager::Edge _BuildDiagram(VORNSystem* system, const std::vector<VORNVariable*>& order,
                                     bool bounded);
  // Copies the diagram of the root (size nodes, the terminal included) into
  // bestNodes_ and returns the root's local edge there.
  std::uint32_t _CopyDiagram(VORNBDDManager::Edge root, std::uint32_t size);
  VORNBDDManager::Edge _BuildEquation(VORNEquation* equation);
  VORNBDDManager::Edge _Threshold(int k);
  // Collects the arena when it passed the threshold, keeping what the build
  // still reads and the partial result given (null for none), which is
  // rewritten.
  void _CollectIfFull(VORNBDDManager::Edge* partial);

  VORNBDDManager* manager_ = nullptr;  // owned
  VORNBDDOrder* order_ = nullptr;      // owned
  SystemFinder finder_ = nullptr;
  std::uint32_t budget_ = DEFAULT_BUDGET;
  unsigned kinds_ = ~0u;
  std::uint32_t collectionThreshold_ = COLLECTION_THRESHOLD;
  VORNEvent* failedModule_ = nullptr;
  std::uint32_t failedNodes_ = 0;
  // Scratch, reused from system to system.
  std::vector<VORNBDDManager::Edge> edges_;     // per variable number
  std::vector<VORNBDDManager::Edge> literals_;  // the literals of one equation
  std::vector<VORNBDDManager::Edge> memo_;      // threshold table, (n + 1) x (k + 1)
  std::vector<VORNVariable*> orderInputs_;
  std::vector<VORNVariable*> bestInputs_;
  std::vector<VORNBDDEvaluator::Node> bestNodes_;  // the smallest diagram so far, in post-order
  std::uint32_t bestRoot_ = 0;                      // its root, a local edge
  std::vector<int> inputs_;
  std::vector<std::uint32_t> stack_;
  std::vector<int> lastUse_;                    // per variable number
  VORNVariable** post_ = nullptr;               // the post-order being built
  int postSize_ = 0;
  int position_ = 0;                            // the equation being built in it
  std::uint32_t threshold_ = 0;                 // the arena size that collects
  bool stopped_ = false;                        // the last build lost to the best one
  // Nodes made after each equation of the post-order: this build's, the
  // best build's of the system.
  std::vector<std::uint32_t> profile_;
  std::vector<std::uint32_t> bestProfile_;
  std::vector<VORNBDDManager::Edge> roots_;     // the diagrams kept by a collection
  std::vector<int> liveNumbers_;                // their variables' numbers
};
