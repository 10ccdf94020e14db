#pragma once
// The exact top-event probability, from the binary decision diagrams of the
// top event's systems of equations (VORNBDDBuilder, VORNBDDEvaluator): one
// diagram per system, a module's diagram standing for one input of its
// parent's. It needs the systems alone, as `build system` leaves them on
// the top event and on each module event under one handle name; no cutset
// is searched, no cutoff drops anything, and negations are exact.
//
// The figures of a leaf (a basic event of the diagrams) come from the
// diagrams as well, never from the linear form P - p M: its marginal
// importance factor M, the derivative of P by its probability, and its
// conditional probabilities Pr|1 and Pr|0, P with the leaf certain and
// impossible. The derivative along rates is the sum over the leaves of
// their rates times their factors (with the leaves' unconditional failure
// intensities: the top event's). Leaves are indexed by their number in the
// diagrams (GetLeafIndex).
//
// The diagrams are built once (Prepare, at the first use) and evaluated
// again for each date or try from the events' current probabilities,
// without allocation. They are built again when a module's system is no
// longer the one they were built from (a later build replaced it): each
// module's system is remembered by its serial number. The top event's
// system belongs to the handle that owns this evaluator and cannot change
// under it.
//
// Counted as "VORNExactEvaluator".

#include <cstdint>
#include <vector>

#include "engine/quantification/VORNTopEventEvaluator.h"

class VORNBDDEvaluator;
class VORNEvent;
class VORNSystem;

class VORNExactEvaluator final : public VORNTopEventEvaluator {
 public:
  // The top event's system, kept under that handle name on the top event
  // and its modules; neither is owned, both must outlive the evaluator.
  VORNExactEvaluator(VORNSystem* system, const char* name);
  ~VORNExactEvaluator() override;

  // The node budget of a diagram (the option's 0): a quarter of the
  // machine's physical memory at 64 bytes a node (what one node of the
  // budget costs at the peak of a build, tables included), at most the
  // builder's largest budget (2^30); the builder's default where the
  // memory cannot be read.
  static std::uint32_t GetDefaultNodeBudget();

  // Builds the diagrams unless those held are still the systems' (whatever
  // the budget they were built under). On failure the error flag is set,
  // nothing is held and GetFailedModule / GetFailedNodes say why: the event
  // whose diagram passed the budget (the top event for the top system) and
  // the nodes it reached, or a module without system under the name (0
  // nodes). A budget below 2 is taken as 2. Every evaluation needs a
  // successful Prepare; without one the probability is 0.
  void Prepare(int& error, std::uint32_t budget);
  bool IsPrepared() const { return prepared_; }
  VORNEvent* GetFailedModule() const { return failedModule_; }
  std::uint32_t GetFailedNodes() const { return failedNodes_; }
  // The diagrams, for their figures (numbers of nodes, orders).
  const VORNBDDEvaluator* GetDiagrams() const { return diagrams_; }

  int GetLeafIndex(const VORNEvent* event) const override;
  int GetNumberOfLeafIndices() const override;

  // The diagrams are evaluated in place: nothing to prepare.
  void BeginRepeatedEvaluations() override { repeating_ = true; }
  void EndRepeatedEvaluations() override { repeating_ = false; }
  bool IsRepeating() const override { return repeating_; }

  double ComputeProbability() override;
  double ComputeProbabilityAndMarginalImportanceFactors(std::vector<double>& factors) override;
  double ComputeProbabilityAndDerivative(const double* rates, double& derivative) override;
  // Fills the three vectors for every leaf index.
  double ComputeProbabilityAndConditionalProbabilities(std::vector<double>& factors,
                                                       std::vector<double>& ifTrue,
                                                       std::vector<double>& ifFalse) override;

 private:
  // A module of the diagrams and the serial number of the system it was
  // built from.
  struct Source {
    VORNEvent* event;
    unsigned long long serialNumber;
  };

  // Whether every module's system found now is the one of the diagrams.
  bool _IsCurrent() const;
  // The leaves take their events' probabilities; then the diagrams'
  // probabilities, or the figures of every leaf too.
  double _Evaluate();
  double _EvaluateImportance();
  // A probability in [0, 1]; a value that is not a number passes.
  static double _Bounded(double p);

  VORNSystem* system_ = nullptr;          // not owned
  const char* name_ = nullptr;            // not owned
  VORNBDDEvaluator* diagrams_ = nullptr;  // owned
  std::vector<Source> sources_;           // the modules below the top
  bool prepared_ = false;
  bool repeating_ = false;
  VORNEvent* failedModule_ = nullptr;
  std::uint32_t failedNodes_ = 0;
};
