#pragma once
// A set of minimal cutsets: the root of one minimal-cutset tree in the
// manager's node pool, and the numbers drawn from it (see VORNMCSManager for
// how a tree is read). The probability p(e) of a basic event is always the
// manager's entry probability at its MCS index; callers load those before
// asking for results.
//
// The set owns its tree while the tree is its root (SetRootNode frees a
// replaced tree; the set's destructor leaves the nodes to the pool) and its
// basic-event table: one VORNMCSBasicEvent per manager entry whose event is
// a basic event, indexed by MCS index, built from the manager's entry range
// and the current tree by each marginal-importance computation.
//
// Counted as "VORNMCSSet".

#include <vector>

class DRUVContainer;
class VORNMCSBasicEvent;
class VORNMCSManager;
class VORNMCSNode;

class VORNMCSSet {
 public:
  // No basic-event table yet, indices 0, top-event probability 0.
  VORNMCSSet(VORNMCSManager* manager, VORNMCSNode* root);
  // Deletes the basic-event table; the tree's nodes stay in the pool.
  ~VORNMCSSet();
  VORNMCSSet(const VORNMCSSet&) = delete;
  VORNMCSSet& operator=(const VORNMCSSet&) = delete;

  VORNMCSManager* GetManager() const { return manager_; }
  VORNMCSNode* GetRootNode() const { return root_; }
  // Nothing when the node is the current root; otherwise the current tree
  // is freed and the node becomes the root.
  void SetRootNode(VORNMCSNode* node);
  // The node becomes the root and the former tree is handed to the caller,
  // who then owns it (it is not freed).
  VORNMCSNode* TakeRootNode(VORNMCSNode* node);

  // The manager's lowest and highest active entry indices when the table
  // was last built (0 before).
  int GetLowestBasicEventIndex() const { return lowest_; }
  int GetHighestBasicEventIndex() const { return highest_; }
  // The table slot of that index; null when empty or out of the table.
  VORNMCSBasicEvent* GetBasicEvent(int index) const;
  // The value of the last UpdateTopEventProbability (0 before).
  double GetTopEventProbability() const { return topEventProbability_; }

  // ---- Numbers of the tree ---------------------------------------------------------------
  void ComputeNumberOfMinimalCutsets(int& n);
  // -1 when there is no cutset.
  void ComputeHighestOrderOfMinimalCutsets(int& highest);
  // highest as above; without cutsets counts is null and total 0; otherwise
  // counts is a new array of highest + 1 integers (delete[] by the caller),
  // counts[k] the number of cutsets of order k, total their sum.
  void ComputeOrdersOfMinimalCutsets(int*& counts, int& highest, int& total);
  // highest is the manager's highest active entry index; counts is a new
  // array of highest + 1 integers (delete[] by the caller), counts[i] the
  // number of cutsets that contain entry i; total the sum of the counts.
  void ComputeNumberOfOccurrencesOfVariablesInMinimalCutsets(int*& counts, int& highest,
                                                              int& total);
  // The sum over the cutsets of the products of their probabilities.
  void ComputeSumOfMinimalCutsetProbabilities(double& sum);
  // The probability of the most probable cutset, 0 without cutsets.
  void ComputeHighestMinimalCutsetProbability(double& highest);
  // Stores the sum of the cutset probabilities as the top-event
  // probability, below 0 as 0 and above 1 as 1 (a value that is not a
  // number is kept).
  void UpdateTopEventProbability();
  // Stores a sum of the cutset probabilities computed elsewhere (from a
  // flat copy of the tree) as UpdateTopEventProbability stores its own.
  void StoreTopEventProbability(double sum);
  // Every leaf, of any kind, receives the product of the probabilities of
  // the then-steps of its path; a minimal-cutset leaf thus weighs its
  // cutset's probability.
  void SetWeightsOfLeavesAsCutsetProbabilities();
  void ResetWeightsOfLeaves();
  // Inserts the minimal-cutset leaves into the container, depth first,
  // then-son before else-son. Nothing without a root.
  void CollectMinimalCutsets(DRUVContainer* container);

  // ---- Basic events --------------------------------------------------------------------
  // Nothing when the table exists. Otherwise a table of highest + 1 slots
  // over the manager's active entry range, a record for every index whose
  // event has no definition, and each record's number of occurrences
  // counted in the current tree.
  void CreateBasicEventTable();
  void DeleteBasicEventTable();
  // Rebuilds the table (so that it covers the current entries and counts
  // the current tree), gives every record its probability and then its
  // marginal importance factor: the sum, over the cutsets that contain the
  // event, of the product of the probabilities of the other events, which
  // is the derivative of the rare-event sum with respect to p(e).
  void UpdateMarginalImportanceFactors();
  // One walk of the tree for the time curves: stores the top-event
  // probability as UpdateTopEventProbability does, and leaves in factors[i]
  // the marginal importance factor of entry i for every index up to the
  // manager's highest entry (the array is resized and zeroed first, so a
  // caller that keeps it allocates only when the entries grow). The
  // basic-event table is neither built nor touched.
  void UpdateTopEventProbabilityAndMarginalImportanceFactors(std::vector<double>& factors);

 private:
  // The number of cutsets below the node; adds the then-counts to the
  // records' occurrences.
  int _CountOccurrences(const VORNMCSNode* node);
  // The walk M(node, a): returns the rare-event sum of the subtree and adds
  // a times the then-sum to factors[i] for each internal node of index i.
  double _AddMarginalImportanceFactors(const VORNMCSNode* node, double a, double* factors);

  VORNMCSManager* manager_ = nullptr;        // shared, not owned
  VORNMCSNode* root_ = nullptr;              // the tree belongs to the set while it is the root
  VORNMCSBasicEvent** basicEvents_ = nullptr;  // owned table of tableSize_ slots, with its records
  int tableSize_ = 0;                        // highest_ + 1 once built
  int lowest_ = 0;                           // lowest entry index when the table was built
  int highest_ = 0;                          // highest entry index when the table was built
  double topEventProbability_ = 0;           // last UpdateTopEventProbability
  std::vector<double> factors_;              // scratch of UpdateMarginalImportanceFactors
};
