#pragma once
// The cutset search: computes the minimal cutsets of the top variable of a
// system (VORNSystem) under a cutoff and stores them in a minimal-cutset
// tree of the manager it is given (not owned).
//
// The search is a depth-first backtracking over three-valued assignments,
// in the manner of a SAT solver: the top variable is set true; decided
// values are propagated through the equations by unit propagation;
// equations whose decided left member disagrees with the current guess of
// their right member wait in the resolvant and are resolved by choices; a
// branch ends falsified (a contradiction), pruned (the cutoff), or
// satisfied, and the true input variables of a satisfied branch are stored
// when they form a minimal cutset. The cutoff (VORNCutoff::Admits) prunes
// cutsets whose order exceeds the maximum order or whose probability
// (product of the highest cutset probabilities) falls below the minimum
// probability: it is asked for every input made true.
//
// The walker keeps its stack, resolvant, unit stack and cutset (with their
// grown capacities) from one walk to the next; a walk sizes them once at
// its start and allocates nothing else but stack growth, tree nodes and
// the growth of the kept storing path (as long as the longest path stored).
// The observer describes the last walk only.
//
// Marks: the search uses the variables' flags (the minimality check and the
// storing of a cutset set and clear them); every flag is 0 again when a
// walk ends, and so is every cutset value.
//
// Counted as "VORNWalker".

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/mcs/VORNCutset.h"
#include "engine/mcs/VORNExpansionBounds.h"
#include "engine/mcs/VORNResolvant.h"
#include "engine/mcs/VORNStack.h"
#include "engine/mcs/VORNUnitStack.h"
#include "engine/mcs/VORNWalkObserver.h"

class VORNCutoff;
class VORNEquation;
class VORNMCSManager;
class VORNMCSNode;
class VORNMCSSet;
class VORNSystem;
class VORNVariable;

class VORNWalker {
 public:
  enum BranchStatus : int {
    FALSIFIED = 0,  // the branch contradicts an equation
    SATISFIED = 1,  // every equation agrees; the true inputs form a cutset
    PRUNED = 2,     // the cutoff cuts the branch
    COMPLETED = 3,  // no choice point is left
    PARTIAL = 4,    // the branch is being completed
  };
  // The mask with which the search folds the nodes it expands.
  static constexpr int FOLD_MASK = 47;

  explicit VORNWalker(VORNMCSManager* manager);
  ~VORNWalker();
  VORNWalker(const VORNWalker&) = delete;
  VORNWalker& operator=(const VORNWalker&) = delete;

  // "FALSIFIED", "SATISFIED", "PRUNED", "COMPLETED", "PARTIAL"; null for
  // another number.
  static const char* GetBranchStatusString(int status);

  // Computes the minimal cutsets of the system's top variable under the
  // cutoff and stores each one not yet present in the tree rooted at the
  // set's root (an undeveloped leaf, or a tree built by earlier walks). The
  // system's occurrence tables must be built and its input variables carry
  // their probabilities (VORNSystemBuilder::LoadProbabilities). Input
  // variables get their events' MCS indices (new events get the next free
  // indices, in the system's name order), and the manager's entries of
  // those indices get the variables and their probabilities.
  void BuildMinimalCutsetTree(VORNSystem* system, VORNCutoff* cutoff, VORNMCSSet* set);

  // Replaces, in the set's tree (the cutsets of a top system searched with
  // its modules as input variables), every node of a module's MCS index by
  // the cutsets of that module's tree: modules holds (MCS index, tree) for
  // each module, a null tree standing for a module without cutsets. The
  // cutoff is applied again to the expanded cutsets, element by element in
  // the order of their paths. The module trees are left as they are.
  // Nothing when modules is empty; nothing but that when the set is null
  // or has no root.
  void ExpandMinimalCutsets(VORNMCSSet* set,
                            const std::vector<std::pair<int, VORNMCSNode*>>& modules,
                            VORNCutoff* cutoff);

  // Inserts into the tree at root each minimal cutset of tree that root
  // does not hold yet, by the rule of the search: a cutset is not stored
  // when the tree already holds it, or one of its subsets on its path.
  // Both trees are read by MCS index, so they may come from different
  // systems; tree itself is left as it is.
  void AddMinimalCutsets(VORNMCSNode* root, VORNMCSNode* tree);

  VORNMCSManager* GetMCSManager() const { return manager_; }
  VORNStack* GetStack() const { return stack_; }
  VORNResolvant* GetResolvant() const { return resolvant_; }
  VORNUnitStack* GetUnitStack() const { return unitStack_; }
  VORNCutset* GetCutset() const { return cutset_; }
  // Null between walks.
  VORNSystem* GetSystem() const { return system_; }
  VORNCutoff* GetCutoff() const { return cutoff_; }
  VORNMCSNode* GetRootNode() const { return root_; }
  VORNVariable* GetTopVariable() const { return top_; }
  VORNWalkObserver* GetObserver() const { return observer_; }
  int GetBranchStatus() const { return status_; }
  int GetFoldMask() const { return foldMask_; }

 private:
  // ---- Walk ---------------------------------------------------------------------------
  void _InitializeWalk(VORNSystem* system, VORNCutoff* cutoff, VORNMCSNode* root);
  void _LoadVariablesInMinimalCutsetManager();
  void _ResetVariableValues();
  void _TerminateWalk();

  // ---- Search -------------------------------------------------------------------------
  void _BuildMinimalCutsetTree();
  void _CompleteBranch();
  void _UnitPropagate();
  void _SetCandidateValueOfVariable(VORNVariable* variable, int value);
  // Moves the variable's literals to the new value and re-examines the
  // equations it occurs in.
  void _ChangeValueOfVariable(VORNVariable* variable, int value);
  // An undecided internal variable takes the guess of its equation (stacked).
  void _ChangeGuessOfVariable(VORNVariable* variable, int guess);
  void _UpdateStatusOfLeftMemberOfEquation(VORNEquation* equation);
  void _PushFaninsOntoUnitStack(VORNEquation* equation, int value);
  VORNVariable* _SelectCutoffVariableInResolvant();
  // Whether the cutoff admits the current cutset with the input added: the
  // test of every input made true (by propagation, by a choice or by a
  // choice's alternative).
  bool _MayBecomeTrue(const VORNVariable* input) const;
  bool _SelectVariable(VORNVariable*& variable, int& value);
  void _CollectInputsBelowNegations();
  // The position in inputsBelowNegations_ of the input to choose, or -1.
  int _SelectUndecidedInputBelowNegation() const;
  bool _ChangesTheValuation(const VORNVariable* input) const;
  VORNVariable* _SelectShortestEquationInResolvant();
  void _SelectVariableInRightHandSideOfEquationAssignedMost(VORNVariable* fanout,
                                                            VORNVariable*& variable, int& value);
  void _RestoreCandidateValueOfVariable(VORNVariable* variable, int value);
  void _Backtrack();
  // The first literal at the right member's value, when no undecided
  // literal of the equation was assigned before (all candidates tie).
  void _SelectFirstUndecidedLiteral(VORNEquation* equation, int right, VORNVariable*& variable,
                                    bool& polarity);
  bool _StoreMinimalCutset(VORNMCSNode* root);
  // Forgets the kept path of the last storing.
  void _ForgetStoringPath();
  // AddMinimalCutsets below the node, whose path holds the indices of
  // elements (each marked 1 in members). path and expanded are scratch
  // arrays of the insertion, kept from one cutset to the next.
  void _AddMinimalCutsets(VORNMCSNode* root, VORNMCSNode* node, std::vector<int>& elements,
                          std::vector<char>& members, std::vector<int>& path,
                          std::vector<VORNMCSNode*>& expanded);
  void _InsertMinimalCutset(VORNMCSNode* root, const std::vector<int>& elements,
                            std::vector<char>& members, std::vector<int>& path,
                            std::vector<VORNMCSNode*>& expanded);

  // ---- Module expansion -------------------------------------------------------------------
  // The copy of the tree below node, for the paths that come there with
  // order elements of the product of probabilities product.
  VORNMCSNode* _ExpandMinimalCutsets(VORNMCSNode* node, int order, double product);
  VORNMCSNode* _ExpandMinimalCutsets(VORNMCSNode* node, bool onElseChain, VORNMCSNode* thenSon,
                                     VORNMCSNode* elseSon, int order, double product);
  VORNMCSNode* _CombineExpandedSons(int index, VORNMCSNode* thenSon, VORNMCSNode* elseSon);
  // Combines the chain entries above base, the last first, over the tail.
  VORNMCSNode* _CombineChain(std::size_t base, VORNMCSNode* tail);
  // The product of a path that takes the node of that index: times its
  // probability when the expansion weighs its paths, as is otherwise.
  double _Weigh(double product, int index) const;

  VORNMCSManager* manager_ = nullptr;       // borrowed
  VORNStack* stack_ = nullptr;              // owned: the assignments of the branch
  VORNResolvant* resolvant_ = nullptr;      // owned: equations still to resolve
  VORNUnitStack* unitStack_ = nullptr;      // owned: implied values waiting
  VORNCutset* cutset_ = nullptr;            // owned: the true inputs of the branch
  VORNSystem* system_ = nullptr;            // borrowed during a walk
  VORNCutoff* cutoff_ = nullptr;            // borrowed during a walk
  // The limits in force during a walk or an expansion: the cutoff given,
  // or unlimited_ for none; null otherwise.
  const VORNCutoff* limits_ = nullptr;
  VORNCutoff* unlimited_ = nullptr;         // owned: no limit at all
  VORNMCSNode* root_ = nullptr;             // root of the target tree during a walk
  VORNVariable* top_ = nullptr;             // the system's top variable during a walk
  int foldMask_ = FOLD_MASK;                // folding of the expanded nodes
  VORNWalkObserver* observer_ = nullptr;    // owned: statistics of the last walk
  int status_ = COMPLETED;                  // BranchStatus of the current branch
  bool inheritedContradiction_ = false;     // the next branch starts falsified
  bool inheritedCutoff_ = false;            // the next branch starts pruned
  std::vector<VORNVariable*> inputsBelowNegations_;  // of the current walk
  bool negations_ = false;                  // whether the walk's system has a negative literal
  // The choices of inputs below negations on the stack: (stack entry,
  // position in inputsBelowNegations_), the deepest last.
  std::vector<std::pair<int, int>> negationChoices_;
  double highestInputProbability_ = 1;      // highest cutset probability of the walk's inputs

  // Per-walk tables, sized at the walk's start.
  VORNVariable** variableOfIndex_ = nullptr;  // owned: the walk's input variable of each MCS index
  int variableOfIndexSize_ = 0;               // slots of variableOfIndex_
  VORNMCSNode** expanded_ = nullptr;          // owned: nodes expanded by one insertion
  int scratchSize_ = 0;                       // slots of expanded_
  // Moves of the equations' decided prefixes (see VORNEquation) and of the
  // resolvant's floor, undone when the stack falls below the order at which
  // they were made.
  struct PrefixMove {
    VORNEquation* equation;  // null for the resolvant's floor
    int previous;            // the prefix before the move
    int order;               // the stack's order when it moved
  };
  std::vector<PrefixMove> prefixMoves_;
  // The resolvant's entries below it have a decided right member.
  int resolvantFloor_ = 0;
  // A satisfied branch of one element is minimal without a check: the
  // system is monotone and its top is false with no input true.
  bool singletonsAreMinimal_ = false;
  // The path of the last storing: its nodes from the root to the leaf
  // reached, the first position on it of each MCS index of the walk (-1
  // when not on it), the MCS indices of the cutset stored.
  VORNMCSNode* pathRoot_ = nullptr;
  std::vector<VORNMCSNode*> pathNodes_;
  std::vector<int> pathPosition_;
  std::vector<int> pathCutset_;
  bool cutoffActive_ = false;                 // whether a cutoff variable can ever be found
  // Module expansion: (index, expanded then-son) of the else-chains in progress.
  std::vector<std::pair<int, VORNMCSNode*>> chain_;
  VORNExpansionBounds* expansionBounds_ = nullptr;  // owned: under a minimum probability
  bool weighed_ = false;  // whether the expansion multiplies the probabilities of its paths
};
