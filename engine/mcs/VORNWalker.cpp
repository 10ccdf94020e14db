#include "engine/mcs/VORNWalker.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

#include "engine/mcs/VORNCutoff.h"
#include "engine/mcs/VORNEquation.h"
#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSNode.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/mcs/VORNVariable.h"
#include "engine/model/VORNEvent.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVMemoryManager.h"

namespace {

// Shorter names for the candidate values in the search.
constexpr int kPossiblyFalse = VORNVariable::POSSIBLY_FALSE;
constexpr int kPossiblyTrue = VORNVariable::POSSIBLY_TRUE;
constexpr int kFalse = VORNVariable::DECIDED_FALSE;
constexpr int kTrue = VORNVariable::DECIDED_TRUE;

}  // namespace

VORNWalker::VORNWalker(VORNMCSManager* manager)
    : manager_(manager),
      stack_(new VORNStack(VORNStack::INITIAL_SIZE)),
      resolvant_(new VORNResolvant(VORNResolvant::INITIAL_SIZE)),
      unitStack_(new VORNUnitStack(VORNUnitStack::INITIAL_SIZE)),
      cutset_(new VORNCutset(VORNCutset::INITIAL_SIZE)),
      observer_(new VORNWalkObserver()),
      expansionBounds_(new VORNExpansionBounds(manager)) {
  DRUVMemoryManager::TraceNew(this, "VORNWalker");
  unlimited_ = new VORNCutoff();
}

VORNWalker::~VORNWalker() {
  delete stack_;
  delete resolvant_;
  delete unitStack_;
  delete cutset_;
  delete observer_;
  delete expansionBounds_;
  delete unlimited_;
  delete[] variableOfIndex_;
  delete[] expanded_;
  DRUVMemoryManager::TraceDelete(this, "VORNWalker");
}

const char* VORNWalker::GetBranchStatusString(int status) {
  switch (status) {
    case FALSIFIED:
      return "FALSIFIED";
    case SATISFIED:
      return "SATISFIED";
    case PRUNED:
      return "PRUNED";
    case COMPLETED:
      return "COMPLETED";
    case PARTIAL:
      return "PARTIAL";
    default:
      return nullptr;
  }
}

// ---- Driver ----------------------------------------------------------------------------------

void VORNWalker::BuildMinimalCutsetTree(VORNSystem* system, VORNCutoff* cutoff, VORNMCSSet* set) {
  _InitializeWalk(system, cutoff, set->GetRootNode());
  if (top_ == nullptr) {
    _TerminateWalk();
    return;
  }
  int former = top_->candidateValue_;
  if (top_->IsInternalVariable()) {
    // The top entry sits below the branch loop's choice point: the loop
    // never undoes it, the last backtrack does.
    status_ = PARTIAL;
    stack_->Push(top_, former, 0, VORNStack::IMPLIED);
    _SetCandidateValueOfVariable(top_, kTrue);
    stack_->SetLastChoicePoint(0);
    _BuildMinimalCutsetTree();
    _Backtrack();
    top_->candidateValue_ = former;
  } else if (_MayBecomeTrue(top_)) {
    // A system reduced to one input variable: its only cutset is itself.
    stack_->Push(top_, former, 0, VORNStack::IMPLIED);
    cutset_->Add(top_);
    top_->SatisfyInCutset();
    _SetCandidateValueOfVariable(top_, kTrue);
    _StoreMinimalCutset(root_);
    ++observer_->minimalCutsets_;
    top_->FalsifyInCutset();
    cutset_->Remove();
    _RestoreCandidateValueOfVariable(top_, former);
    stack_->Pop();
  } else {
    ++observer_->cutoffs_;
  }
  _TerminateWalk();
}

// ---- Walk ----------------------------------------------------------------------------------

void VORNWalker::_InitializeWalk(VORNSystem* system, VORNCutoff* cutoff, VORNMCSNode* root) {
  system_ = system;
  cutoff_ = cutoff;
  root_ = root;
  top_ = system->GetTopVariable();
  limits_ = cutoff != nullptr ? cutoff : unlimited_;

  _LoadVariablesInMinimalCutsetManager();

  int variables = system->GetNumberOfVariables();
  int inputs = system->GetNumberOfAtomicVariables();
  stack_->Resize(variables + 2);
  stack_->Empty();
  resolvant_->Resize(system->GetNumberOfEquations());
  resolvant_->Empty();
  unitStack_->Resize(variables);
  unitStack_->Empty();
  cutset_->Resize(inputs + 1);
  cutset_->Empty();
  cutset_->SetWalk(system);
  if (scratchSize_ < inputs + 1) {
    delete[] expanded_;
    scratchSize_ = inputs + 1;
    expanded_ = new VORNMCSNode*[scratchSize_];
  }
  // Every position is -1 between walks (see _ForgetStoringPath).
  if (pathPosition_.size() < static_cast<size_t>(variableOfIndexSize_)) {
    pathPosition_.resize(static_cast<size_t>(variableOfIndexSize_), -1);
  }
  pathNodes_.reserve(static_cast<size_t>(inputs) + 1);
  pathCutset_.reserve(static_cast<size_t>(inputs) + 1);
  prefixMoves_.clear();
  prefixMoves_.reserve(2 * static_cast<size_t>(variables) + 4);
  resolvantFloor_ = 0;

  observer_->Reset();
  observer_->SetSystem(system);

  _ResetVariableValues();
  system->ComputeHighestEventProbabilities();
  // Nothing is installed in the cutset valuation yet: the top's value there
  // is its value with no input true. In a monotone system where that is
  // false, removing the one element of a cutset leaves the top false.
  singletonsAreMinimal_ = system->IsMonotone() && top_->IsInternalVariable() && !top_->cutsetValue_;

  // A cutoff variable needs either a cutset of the system's inputs that the
  // order of the rule refuses, or a probability that its minimum can
  // refuse: a minimum probability of 0 admits every product of
  // probabilities that are not negative.
  bool orderCanStop = limits_->AdmitsOrder(0) && !limits_->AdmitsOrder(inputs + 1L);
  bool probabilityCanStop = limits_->GetMinimumProbability() != 0;
  for (int i = 0; i < variables && !probabilityCanStop; ++i) {
    probabilityCanStop = system->GetVariable(i)->highestEventProbability_ < 0;
  }
  cutoffActive_ = orderCanStop || probabilityCanStop;
  _CollectInputsBelowNegations();
  resolvant_->SetCounting(negations_);
  negationChoices_.clear();
  negationChoices_.reserve(inputsBelowNegations_.size());
}

// The inputs reached from the top through at least one negative literal,
// each once (a search with an explicit stack: the equations may be chained
// deep). Without negations the list is empty.
void VORNWalker::_CollectInputsBelowNegations() {
  inputsBelowNegations_.clear();
  negations_ = false;
  int variables = system_->GetNumberOfVariables();
  // Per variable: bit 1 reached at all, bit 2 reached through a negation.
  std::vector<unsigned char> reached(static_cast<size_t>(variables), 0);
  std::vector<std::pair<VORNVariable*, bool>> pending = {{top_, false}};
  while (!pending.empty()) {
    auto [variable, negated] = pending.back();
    pending.pop_back();
    unsigned char bit = negated ? 2 : 1;
    unsigned char& seen = reached[static_cast<size_t>(variable->number_)];
    if (seen & bit) continue;
    seen |= bit;
    VORNEquation* equation = variable->definition_;
    if (equation == nullptr) {
      if (negated) inputsBelowNegations_.push_back(variable);
      continue;
    }
    const VORNLiteral* literal = equation->literals_;
    for (int i = 0, n = equation->size_; i < n; ++i, ++literal) {
      if (literal->GetVariable() == nullptr) continue;
      negations_ = negations_ || !literal->GetPolarity();
      pending.push_back({literal->GetVariable(), negated || !literal->GetPolarity()});
    }
  }
  // By decreasing probability, so that the choice of the next one to try
  // stops at the first that the probability cutoff rules out; ties in the
  // order of the walk above, which depends only on the system.
  std::stable_sort(inputsBelowNegations_.begin(), inputsBelowNegations_.end(),
                   [](const VORNVariable* a, const VORNVariable* b) {
                     return a->GetHighestCutsetProbability() > b->GetHighestCutsetProbability();
                   });
  highestInputProbability_ = 0;
  for (int i = 0; i < variables; ++i) {
    const VORNVariable* variable = system_->GetVariable(i);
    if (variable->IsInputVariable()) {
      highestInputProbability_ =
          std::max(highestInputProbability_, variable->GetHighestCutsetProbability());
    }
  }
}

// An input below a negation still undecided when the equations are settled:
// the branch must also try it true, since a cutset can hold inputs that the
// guesses do not need (with x true the literal "not x" falls, and another
// way of satisfying its equation may make a different minimal cutset).
//
// One that cannot be true within the cutoff is left as it is: guessed
// false, it is false in the cutset, and trying it true would only be
// pruned. Under a low order this is what keeps the work bounded.
//
// The scan starts after the input of the last such choice still on the
// stack: the inputs before it were decided, or could not be true within
// the cutoff, when it was chosen, and deeper in the branch (its
// alternative included) they still are, since values only get decided and
// the cutset only grows. Scanning from the front at every choice made a
// branch quadratic in the number of inputs below negations.
//
// And none is tried true when the cutoff leaves no room for two more
// inputs (the second one at most as probable as the most probable input of
// the system). Settled, the branch is a true valuation: the inputs decided true
// (S), all others false, make the top true. A cutset found with x true
// holds S and x; if it held nothing else, removing x would leave S, which
// makes the top true, so x would not be needed. A minimal cutset there has
// at least two inputs beyond S. Without this, a tree with n inputs below
// negations tried every pair of them at order |S| + 2 and every one at
// order |S| + 1, to store nothing.
//
// And when x true changes no gate's value, it needs three: with S, x and
// y, y would not be needed, S and x making the top true. Where the cutoff
// leaves no room for three, only an input that changes the valuation is
// tried; one that does not is passed over for the rest of the branch,
// which only adds inputs to S.
int VORNWalker::_SelectUndecidedInputBelowNegation() const {
  long order = cutset_->GetOrder();
  double product = cutset_->GetProduct();
  if (!limits_->AdmitsOrder(order + 2)) return -1;
  int start = negationChoices_.empty() ? 0 : negationChoices_.back().second + 1;
  for (int i = start, n = static_cast<int>(inputsBelowNegations_.size()); i < n; ++i) {
    const VORNVariable* input = inputsBelowNegations_[static_cast<size_t>(i)];
    if (VORNVariable::IsDecided(input->candidateValue_) || input->unitValue_ != 0) continue;
    // The inputs come by decreasing probability: past the first too
    // improbable one, all are.
    double p = input->GetHighestCutsetProbability() * highestInputProbability_;
    if (!limits_->AdmitsProbability(p * product)) return -1;
    // Room for two inputs beyond it, or it must change the valuation.
    if (!limits_->Admits(order + 3, p * highestInputProbability_ * product) &&
        !_ChangesTheValuation(input)) {
      continue;
    }
    return i;
  }
  return -1;
}

// Whether making the undecided input true would change the value of an
// equation it occurs in, the guesses of the others as they are. Without
// such a change every gate keeps its value. An input with several literals
// in one equation, or literals of both polarities there, is judged on the
// most literals it may move: the answer may be yes where it is no, never
// the reverse.
bool VORNWalker::_ChangesTheValuation(const VORNVariable* input) const {
  assert(input->candidateValue_ == kPossiblyFalse);
  for (int i = 0, n = input->positiveCount_; i < n; ++i) {
    const VORNEquation* equation = input->positiveOccurrences_[i];
    int trueLiterals = equation->counts_[kTrue] + equation->counts_[kPossiblyTrue];
    if (trueLiterals < equation->k_ && trueLiterals + n >= equation->k_) return true;
  }
  for (int i = 0, n = input->negativeCount_; i < n; ++i) {
    const VORNEquation* equation = input->negativeOccurrences_[i];
    int trueLiterals = equation->counts_[kTrue] + equation->counts_[kPossiblyTrue];
    if (trueLiterals >= equation->k_ && trueLiterals - n < equation->k_) return true;
  }
  return false;
}

// New events take the indices after the highest one in use, in the
// dictionary's name order, so that numbering does not depend on how the
// system was built. The walk keeps its own table from index to variable:
// storing a cutset reads it at every node, and it holds only this
// system's variables (an entry may still name a variable of a system
// deleted since).
void VORNWalker::_LoadVariablesInMinimalCutsetManager() {
  int next = manager_->GetIndexOfHighestEntry() + 1;
  DRUVAVLTreeCursor* cursor = system_->NewCursorOnDictionary();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    auto* variable = static_cast<VORNVariable*>(cursor->GetItem());
    if (!variable->IsInputVariable()) continue;
    VORNEvent* event = variable->GetEvent();
    int index = 0;
    if (event == nullptr) {
      index = next++;
    } else {
      if (event->GetMCSIndex() == 0) event->SetMCSIndex(next++);
      index = event->GetMCSIndex();
      manager_->SetEvent(index, event);
    }
    variable->mcsIndex_ = index;
    manager_->SetVariable(index, variable);
    manager_->SetProbability(index, variable->probability_);
  }

  int size = manager_->GetIndexOfHighestEntry() + 1;
  if (size > variableOfIndexSize_) {
    delete[] variableOfIndex_;
    variableOfIndexSize_ = size;
    variableOfIndex_ = new VORNVariable*[size];
  }
  for (int i = 0; i < variableOfIndexSize_; ++i) variableOfIndex_[i] = nullptr;
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    auto* variable = static_cast<VORNVariable*>(cursor->GetItem());
    if (variable->IsInputVariable()) variableOfIndex_[variable->mcsIndex_] = variable;
  }
  delete cursor;
}

void VORNWalker::_ResetVariableValues() {
  int n = system_->_CollectVariablesFromTop();
  VORNVariable** order = system_->_GetPostOrder();
  for (int i = 0; i < n; ++i) {
    VORNVariable* variable = order[i];
    VORNEquation* equation = variable->definition_;
    variable->assignmentCount_ = 0;
    variable->unitValue_ = 0;
    if (equation == nullptr) {
      variable->candidateValue_ = kPossiblyFalse;
      variable->cutsetValue_ = false;
    } else {
      equation->ResetCandidateCounts();
      variable->candidateValue_ = equation->GetRightMemberCandidateValue();
      equation->ResetCutsetCount();
      variable->cutsetValue_ = equation->cutsetCount_ <= 0;
    }
  }
}

void VORNWalker::_TerminateWalk() {
#ifndef NDEBUG
  // A walk leaves every visit mark, pending unit value and resolvant entry
  // cleared, and the stack down to its sentinel.
  for (int i = 0; i < system_->GetNumberOfVariables(); ++i) {
    const VORNVariable* variable = system_->GetVariable(i);
    assert(variable->flag_ == 0 && "visit mark left by the walk");
    assert(variable->unitValue_ == 0 || unitStack_->GetOrder() > 0);
  }
  assert(stack_->order_ == 0 && "stack not back to its sentinel");
  assert(negationChoices_.empty() && "choice below a negation left by the walk");
#endif
  assert(prefixMoves_.empty() && "decided prefix left moved by the walk");
  _ForgetStoringPath();
  cutset_->Uninstall();
  cutset_->Empty();
  unitStack_->Flush();
  cutset_->SetWalk(nullptr);
  system_ = nullptr;
  cutoff_ = nullptr;
  limits_ = nullptr;
  root_ = nullptr;
  top_ = nullptr;
}

// ---- Search --------------------------------------------------------------------------------

// A contradiction found by the assignment that opens the first branch (the
// top's) is inherited by that branch, as one found by an alternative is by
// the branch after it (see _Backtrack).
void VORNWalker::_BuildMinimalCutsetTree() {
  inheritedContradiction_ = status_ == FALSIFIED;
  inheritedCutoff_ = false;
  status_ = PARTIAL;
  int savedChoicePoint = stack_->lastChoicePoint_;
  stack_->lastChoicePoint_ = stack_->order_;
  do {
    _CompleteBranch();
    switch (status_) {
      case SATISFIED:
        // The shortcut leaves the valuation as the last check installed
        // it; the check compares with what is installed, and the storing
        // does not read the valuation. A chain of n gates finds n cutsets
        // of one element, each installed along its whole height.
        if ((singletonsAreMinimal_ && cutset_->GetOrder() == 1) || cutset_->CheckMinimality()) {
          if (_StoreMinimalCutset(root_)) {
            ++observer_->minimalCutsets_;
          } else {
            ++observer_->alreadyPresent_;
          }
        } else {
          ++observer_->nonMinimalCutsets_;
        }
        break;
      case PRUNED:
        ++observer_->cutoffs_;
        break;
      case FALSIFIED:
        ++observer_->deadEnds_;
        break;
      default:
        break;
    }
    _Backtrack();
  } while (status_ != COMPLETED);
  stack_->lastChoicePoint_ = savedChoicePoint;
}

void VORNWalker::_CompleteBranch() {
  status_ = inheritedContradiction_ ? FALSIFIED : (inheritedCutoff_ ? PRUNED : PARTIAL);
  inheritedContradiction_ = false;
  inheritedCutoff_ = false;
  while (status_ == PARTIAL) {
    _UnitPropagate();
    if (status_ != PARTIAL) break;
    VORNVariable* variable = _SelectCutoffVariableInResolvant();
    if (variable != nullptr) {
      ++observer_->cutoff_;
      stack_->Push(variable, variable->candidateValue_, resolvant_->order_, VORNStack::CUTOFF);
      _SetCandidateValueOfVariable(variable, kFalse);
      continue;
    }
    int value = 0;
    int belowNegation = -1;
    if (!_SelectVariable(variable, value)) {
      // Settled on the guesses; an input below a negation is then chosen
      // false, its alternative true.
      belowNegation = _SelectUndecidedInputBelowNegation();
      if (belowNegation < 0) {
        status_ = SATISFIED;
        break;
      }
      variable = inputsBelowNegations_[static_cast<size_t>(belowNegation)];
      value = kFalse;
    }
    ++observer_->branching_;
    // A choice that makes an input true passes the cutoff like any other
    // input made true: a negative literal to be falsified is not covered by
    // the cutoff variables. The choice is made all the same, so that its
    // alternative is open when the branch ends pruned.
    bool beyond = value == kTrue && variable->IsInputVariable() && !_MayBecomeTrue(variable);
    stack_->Push(variable, variable->candidateValue_, resolvant_->order_, VORNStack::OPEN_CHOICE);
    if (belowNegation >= 0) negationChoices_.push_back({stack_->order_, belowNegation});
    if (value == kTrue && variable->IsInputVariable()) cutset_->Add(variable);
    _SetCandidateValueOfVariable(variable, value);
    if (beyond && status_ == PARTIAL) status_ = PRUNED;
  }
  unitStack_->Flush();
}

void VORNWalker::_UnitPropagate() {
  while (!unitStack_->IsEmpty() && status_ == PARTIAL) {
    ++observer_->unit_;
    int value = 0;
    VORNVariable* variable = unitStack_->Pop(value);
    bool input = variable->IsInputVariable();
    if (input && value == kTrue && !_MayBecomeTrue(variable)) {
      status_ = PRUNED;
      break;
    }
    stack_->Push(variable, variable->candidateValue_, resolvant_->order_, VORNStack::IMPLIED);
    if (input && value == kTrue) cutset_->Add(variable);
    _SetCandidateValueOfVariable(variable, value);
  }
  unitStack_->Flush();
}

// Moves the variable's literals between the value counters of the
// equations that use it, then re-examines each of those equations' left
// member; then, for an internal variable on a live branch, its own
// equation. All the literals move before any equation is examined: a
// variable with several literals in one equation (as "atleast" allows)
// would otherwise be judged on counters that hold it half moved, and force
// literals that are in fact free.
void VORNWalker::_SetCandidateValueOfVariable(VORNVariable* variable, int value) {
  ++observer_->assignments_;
  ++variable->assignmentCount_;
  _ChangeValueOfVariable(variable, value);

  VORNEquation* equation = variable->definition_;
  if (status_ != PARTIAL || equation == nullptr) return;
  const int* count = equation->counts_;
  if (value == kFalse) {
    if (count[kTrue] >= equation->k_) {
      status_ = FALSIFIED;
    } else if (count[kFalse] < equation->kbar_) {
      // Still short of the false literals the value needs: when the
      // literals not yet true are exactly enough, all of them must be
      // false; otherwise, if the current guess does not falsify the
      // equation, it waits for a choice.
      if (equation->kbar_ == equation->size_ - count[kTrue]) {
        _PushFaninsOntoUnitStack(equation, kFalse);
      } else if (count[kFalse] + count[kPossiblyFalse] < equation->kbar_) {
        resolvant_->Push(variable);
      }
    }
  } else {
    if (count[kFalse] >= equation->kbar_) {
      status_ = FALSIFIED;
    } else if (count[kTrue] < equation->k_) {
      if (equation->k_ == equation->size_ - count[kFalse]) {
        _PushFaninsOntoUnitStack(equation, kTrue);
      } else if (count[kTrue] + count[kPossiblyTrue] < equation->k_) {
        resolvant_->Push(variable);
      }
    }
  }
}

// Inlined in both callers: it is the inner step of every assignment.
//
// A variable that was assigned before (its count is already above 1 when
// an assignment brings it here) and leaves the undecided ones is no longer
// reassignable in its equations (see _SelectFirstUndecidedLiteral); a
// guess changes no count and keeps it undecided.
[[gnu::always_inline]] inline void VORNWalker::_ChangeValueOfVariable(VORNVariable* variable,
                                                                     int value) {
  int old = variable->candidateValue_;
  variable->candidateValue_ = value;
  int leaving = !VORNVariable::IsDecided(old) && VORNVariable::IsDecided(value) &&
                variable->assignmentCount_ > 1;
  VORNEquation** positive = variable->positiveOccurrences_;
  VORNEquation** negative = variable->negativeOccurrences_;
  int positives = variable->positiveCount_;
  int negatives = variable->negativeCount_;
  for (int i = 0; i < positives; ++i) {
    --positive[i]->counts_[old];
    ++positive[i]->counts_[value];
    positive[i]->reassignable_ -= leaving;
  }
  for (int i = 0; i < negatives; ++i) {
    --negative[i]->counts_[old ^ 1];
    ++negative[i]->counts_[value ^ 1];
    negative[i]->reassignable_ -= leaving;
  }
  for (int i = 0; i < positives; ++i) _UpdateStatusOfLeftMemberOfEquation(positive[i]);
  for (int i = 0; i < negatives; ++i) _UpdateStatusOfLeftMemberOfEquation(negative[i]);
}

// The guess of an undecided internal variable follows its equation, so that
// a branch that ends satisfied is a true valuation: the inputs it decided
// true, all others false, and every gate at the value of its equation. A
// negative literal makes a gate guessed true at first (its input is guessed
// false); when that input is decided true, the gate's guess falls, and the
// equations above that counted on it see it fall. The change is stacked so
// that backtracking restores it. A tree without negative literals never
// needs it: its gates are guessed false until decided.
void VORNWalker::_ChangeGuessOfVariable(VORNVariable* variable, int guess) {
  stack_->Push(variable, variable->candidateValue_, resolvant_->order_, VORNStack::GUESS);
  _ChangeValueOfVariable(variable, guess);
}

void VORNWalker::_UpdateStatusOfLeftMemberOfEquation(VORNEquation* equation) {
  VORNVariable* fanout = equation->fanout_;
  const int* count = equation->counts_;
  // The four value counters share the literals between them.
  assert(count[kPossiblyFalse] >= 0 && count[kPossiblyTrue] >= 0 && count[kFalse] >= 0 &&
         count[kTrue] >= 0 &&
         count[kPossiblyFalse] + count[kPossiblyTrue] + count[kFalse] + count[kTrue] <=
             equation->size_);
  // A decided fanout whose equation the guesses no longer settle waits in
  // the resolvant for a choice (once: it stays there until backtracking).
  // Without negative literals the guesses never settle an equation that its
  // decided literals do not: none of this is needed.
  switch (fanout->candidateValue_) {
    case kFalse:
      if (count[kTrue] >= equation->k_) {
        status_ = FALSIFIED;
      } else if (count[kFalse] < equation->kbar_) {
        if (count[kTrue] + equation->kbar_ == equation->size_) {
          _PushFaninsOntoUnitStack(equation, kFalse);
        } else if (negations_ && count[kFalse] + count[kPossiblyFalse] < equation->kbar_ &&
                   !VORNResolvant::Holds(fanout)) {
          resolvant_->Push(fanout);
        }
      }
      break;
    case kTrue:
      if (count[kFalse] >= equation->kbar_) {
        status_ = FALSIFIED;
      } else if (count[kTrue] < equation->k_) {
        if (equation->k_ + count[kFalse] == equation->size_) {
          _PushFaninsOntoUnitStack(equation, kTrue);
        } else if (negations_ && count[kTrue] + count[kPossiblyTrue] < equation->k_ &&
                   !VORNResolvant::Holds(fanout)) {
          resolvant_->Push(fanout);
        }
      }
      break;
    default: {
      // Undecided: the equation decides its fanout once its false (true)
      // literals reach kbar (k). Counted one literal at a time the count
      // meets the threshold exactly; a variable with several literals in
      // the equation can step over it. Otherwise the fanout's guess
      // follows the equation's, unless a decision is already pending.
      if (count[kFalse] >= equation->kbar_) {
        if (unitStack_->Push(fanout, kFalse)) status_ = FALSIFIED;
      } else if (count[kTrue] >= equation->k_) {
        if (unitStack_->Push(fanout, kTrue)) status_ = FALSIFIED;
      } else if (negations_ && fanout->unitValue_ == 0) {
        int guess = count[kTrue] + count[kPossiblyTrue] >= equation->k_ ? kPossiblyTrue
                                                                          : kPossiblyFalse;
        if (guess != fanout->candidateValue_) _ChangeGuessOfVariable(fanout, guess);
      }
      break;
    }
  }
}

// An equation whose fanins must all take their value is met again each time
// one of them is decided; the fanins pushed by the first time are then all
// pending or decided as pushed, so the same push in the same unit-stack
// generation is skipped: scanning a wide equation once per fanin would be
// quadratic in its width.
void VORNWalker::_PushFaninsOntoUnitStack(VORNEquation* equation, int value) {
  long generation = unitStack_->GetGeneration();
  if (equation->pushedGeneration_ == generation && equation->pushedValue_ == value) return;
  const VORNLiteral* literal = equation->literals_;
  for (int i = 0, n = equation->size_; i < n; ++i, ++literal) {
    VORNVariable* variable = literal->GetVariable();
    if (VORNVariable::IsDecided(variable->candidateValue_)) continue;
    if (unitStack_->Push(variable, literal->GetPolarity() ? value : value ^ 1)) {
      status_ = FALSIFIED;
      return;
    }
  }
  equation->pushedGeneration_ = generation;
  equation->pushedValue_ = value;
}

// The cutset with the input added, its highest cutset probability standing
// for what the input and whatever it brings along can give.
bool VORNWalker::_MayBecomeTrue(const VORNVariable* input) const {
  return limits_->Admits(cutset_->GetOrder() + 1L,
                         input->GetHighestCutsetProbability() * cutset_->GetProduct());
}

// The literals that the resolution of an equation can make true: positive
// ones of an equation to be satisfied, negative ones of an equation to be
// falsified. An undecided variable there that cannot be true within the
// cutoff is set false for good: an input that fails the test of the inputs
// made true, or (positive literals only) a gate whose every cutset would be
// too improbable. A gate under a negative literal is left alone: it may be
// false with no input true.
VORNVariable* VORNWalker::_SelectCutoffVariableInResolvant() {
  if (!cutoffActive_) return nullptr;
  VORNVariable** resolvant = resolvant_->variables_;
  for (int r = resolvant_->order_ - 1; r >= resolvantFloor_; --r) {
    VORNVariable* fanout = resolvant[r];
    VORNEquation* equation = fanout->definition_;
    int right = equation->GetRightMemberCandidateValue();
    bool positive = fanout->candidateValue_ == kTrue && right == kPossiblyFalse;
    bool negative = fanout->candidateValue_ == kFalse && right == kPossiblyTrue;
    if (!positive && !negative) continue;
    const VORNLiteral* literal = equation->literals_;
    for (int i = 0, n = equation->size_; i < n; ++i, ++literal) {
      if (literal->GetPolarity() != positive) continue;
      VORNVariable* variable = literal->GetVariable();
      if (VORNVariable::IsDecided(variable->candidateValue_)) continue;
      if (variable->IsInputVariable()) {
        if (!_MayBecomeTrue(variable)) return variable;
      } else if (positive && !limits_->AdmitsProbability(variable->highestEventProbability_ *
                                                         cutset_->GetProduct())) {
        return variable;
      }
    }
  }
  return nullptr;
}

bool VORNWalker::_SelectVariable(VORNVariable*& variable, int& value) {
  VORNVariable* fanout = _SelectShortestEquationInResolvant();
  if (fanout == nullptr) return false;
  _SelectVariableInRightHandSideOfEquationAssignedMost(fanout, variable, value);
  return variable != nullptr;
}

// The most recent of the equations with the fewest literals at the value
// their right member must leave.
//
// No such equation has fewer than two: one to be satisfied (decided true,
// guessed false) has fewer than k literals true or possibly true, and
// more than k not false, or propagation would have forced them all (and
// symmetrically for one to be falsified). So the scan, from the most
// recent entry, stops at the first with two.
//
// The resolvant keeps the equations already resolved until backtracking:
// down a chain of n gates it holds one per level, and scanning it whole at
// each choice, or at the end of each branch to find nothing, made the chain
// quadratic. Entries whose right member is decided stay so until the stack
// falls below the current order: the floor is moved over those at the
// bottom (and put back by backtracking), and scans stop at it.
VORNVariable* VORNWalker::_SelectShortestEquationInResolvant() {
  constexpr int kFewestPossible = 2;
  VORNVariable* best = nullptr;
  int fewest = 0;
  VORNVariable** resolvant = resolvant_->variables_;
  int floor = resolvantFloor_;
  assert(floor <= resolvant_->order_ && "backtracking popped the resolvant below its floor");
  while (floor < resolvant_->order_ &&
         VORNVariable::IsDecided(resolvant[floor]->definition_->GetRightMemberCandidateValue())) {
    ++floor;
  }
  if (floor != resolvantFloor_) {
    prefixMoves_.push_back({nullptr, resolvantFloor_, stack_->order_});
    resolvantFloor_ = floor;
  }
  for (int r = resolvant_->order_ - 1; r >= floor; --r) {
    VORNVariable* fanout = resolvant[r];
    VORNEquation* equation = fanout->definition_;
    int left = fanout->candidateValue_;
    int right = equation->GetRightMemberCandidateValue();
    int count = 0;
    if (left == kFalse && right == kPossiblyTrue) {
      count = equation->counts_[kPossiblyTrue];
    } else if (left == kTrue && right == kPossiblyFalse) {
      count = equation->counts_[kPossiblyFalse];
    } else {
      continue;
    }
    assert(count >= kFewestPossible);
    if (best == nullptr || count < fewest) {
      best = fanout;
      fewest = count;
      if (count <= kFewestPossible) break;
    }
  }
#ifndef NDEBUG
  // The entries left unscanned have two or more as well (checked on small
  // resolvants: the check is the quadratic scan).
  for (int r = resolvant_->order_ <= 256 ? resolvant_->order_ - 1 : -1; r >= 0; --r) {
    VORNVariable* fanout = resolvant[r];
    VORNEquation* equation = fanout->definition_;
    int right = equation->GetRightMemberCandidateValue();
    if (fanout->candidateValue_ == kFalse && right == kPossiblyTrue) {
      assert(equation->counts_[kPossiblyTrue] >= kFewestPossible);
    } else if (fanout->candidateValue_ == kTrue && right == kPossiblyFalse) {
      assert(equation->counts_[kPossiblyFalse] >= kFewestPossible);
    }
  }
#endif
  return best;
}

// Among the literals at the right member's value, the one whose variable
// has been assigned most; the value makes that literal take the side of
// the left member.
void VORNWalker::_SelectVariableInRightHandSideOfEquationAssignedMost(VORNVariable* fanout,
                                                                     VORNVariable*& variable,
                                                                     int& value) {
  VORNEquation* equation = fanout->definition_;
  int right = equation->GetRightMemberCandidateValue();
  variable = nullptr;
  bool polarity = true;
  long most = -1;
  if (equation->reassignable_ == 0) {
    _SelectFirstUndecidedLiteral(equation, right, variable, polarity);
  } else {
    const VORNLiteral* literal = equation->literals_;
    for (int i = 0, n = equation->size_; i < n; ++i, ++literal) {
      VORNVariable* candidate = literal->GetVariable();
      int literalValue =
          literal->GetPolarity() ? candidate->candidateValue_ : candidate->candidateValue_ ^ 1;
      if (literalValue != right || candidate->assignmentCount_ <= most) continue;
      variable = candidate;
      polarity = literal->GetPolarity();
      most = candidate->assignmentCount_;
    }
  }
  if (right == kPossiblyTrue) {
    value = polarity ? kFalse : kTrue;
  } else {
    value = polarity ? kTrue : kFalse;
  }
}

// The candidates are literals of undecided variables; with none of them
// assigned before in the walk, all have count 0 and the scan above would
// keep the first. It starts after the equation's decided prefix, which it
// extends over the decided literals it meets first (a move undone when
// the stack falls below the current order, before any of them can be
// undone). A wide "or" is chosen in once per input, each choice deciding
// the next literal: scanning from the front made it quadratic.
void VORNWalker::_SelectFirstUndecidedLiteral(VORNEquation* equation, int right,
                                              VORNVariable*& variable, bool& polarity) {
  const VORNLiteral* literals = equation->literals_;
  int n = equation->size_;
  int i = equation->decidedPrefix_;
  while (i < n && VORNVariable::IsDecided(literals[i].GetVariable()->candidateValue_)) ++i;
  if (i != equation->decidedPrefix_) {
    prefixMoves_.push_back({equation, equation->decidedPrefix_, stack_->order_});
    equation->decidedPrefix_ = i;
  }
  for (; i < n; ++i) {
    const VORNVariable* candidate = literals[i].GetVariable();
    assert(VORNVariable::IsDecided(candidate->candidateValue_) || candidate->assignmentCount_ == 0);
    int literalValue =
        literals[i].GetPolarity() ? candidate->candidateValue_ : candidate->candidateValue_ ^ 1;
    if (literalValue == right) {
      variable = literals[i].GetVariable();
      polarity = literals[i].GetPolarity();
      return;
    }
  }
}

// Undoing an assignment moves the literals back between the counters
// without re-examining any equation: the state it returns to was consistent.
// A decided variable that becomes undecided again was assigned: it is
// reassignable in its equations from now on.
void VORNWalker::_RestoreCandidateValueOfVariable(VORNVariable* variable, int value) {
  unitStack_->NewGeneration();
  int current = variable->candidateValue_;
  int entering = VORNVariable::IsDecided(current) && !VORNVariable::IsDecided(value);
  assert(!entering || variable->assignmentCount_ > 0);
  VORNEquation** occurrences = variable->positiveOccurrences_;
  for (int i = 0, n = variable->positiveCount_; i < n; ++i) {
    --occurrences[i]->counts_[current];
    ++occurrences[i]->counts_[value];
    occurrences[i]->reassignable_ += entering;
  }
  occurrences = variable->negativeOccurrences_;
  for (int i = 0, n = variable->negativeCount_; i < n; ++i) {
    --occurrences[i]->counts_[current ^ 1];
    ++occurrences[i]->counts_[value ^ 1];
    occurrences[i]->reassignable_ += entering;
  }
  variable->candidateValue_ = value;
}

// Pops entries down to the last choice point; an open choice is turned
// into its alternative and ends the backtrack. The alternative is set
// outside any branch, so its own equation is not examined; what it pushes
// on the unit stack is propagated by the next branch. A contradiction that
// its updates find is kept for the next branch, which is then a dead end:
// dropped, it would let that branch complete on contradictory values and
// store a set that is not a cutset (a variable with several literals in
// one equation, as "atleast" allows, moves several counters at once and can
// contradict a decided fanout in a single assignment).
void VORNWalker::_Backtrack() {
  VORNStack::Entry* entries = stack_->entries_;
  assert(stack_->order_ >= stack_->lastChoicePoint_ && "backtracking below the last choice point");
  while (stack_->order_ != stack_->lastChoicePoint_) {
    VORNStack::Entry entry = entries[stack_->order_--];
    resolvant_->Pop(entry.resolvantSize);
    // A decided prefix moved at this order or above may hold the literal
    // about to be undone.
    while (!prefixMoves_.empty() && prefixMoves_.back().order > stack_->order_) {
      const PrefixMove& move = prefixMoves_.back();
      (move.equation != nullptr ? move.equation->decidedPrefix_ : resolvantFloor_) = move.previous;
      prefixMoves_.pop_back();
    }
    VORNVariable* variable = entry.variable;
    int current = variable->candidateValue_;
    if (entry.branching == VORNStack::OPEN_CHOICE) {
      stack_->Push(variable, entry.value, entry.resolvantSize, VORNStack::ALTERNATIVE);
      // An alternative that makes an input true passes the same cutoff as
      // every input made true; beyond it, the next branch ends pruned.
      bool beyond = false;
      if (variable->IsInputVariable()) {
        if (current == kTrue) {
          cutset_->Remove();
        } else {
          beyond = !_MayBecomeTrue(variable);
          cutset_->Add(variable);
        }
      }
      status_ = COMPLETED;
      _SetCandidateValueOfVariable(variable, current ^ 1);
      inheritedContradiction_ = status_ == FALSIFIED;
      inheritedCutoff_ = beyond && !inheritedContradiction_;
      status_ = PARTIAL;
      return;
    }
    if (current == kTrue && variable->IsInputVariable()) cutset_->Remove();
    _RestoreCandidateValueOfVariable(variable, entry.value);
    // The alternative of a choice of an input below a negation leaves.
    if (!negationChoices_.empty() && negationChoices_.back().first > stack_->order_) {
      negationChoices_.pop_back();
    }
  }
  status_ = COMPLETED;
}

// Goes down the tree with the current cutset: a then-son when the node's
// event is an element, else the else-son. At an undeveloped leaf the
// elements not met on the way are inserted in cutset order, each expansion
// folded afterwards from the deepest up; any other leaf is a stored cutset
// contained in this one.
//
// Marks: flag 1 on the elements, 2 once met on the path, 4 on the elements
// of the last cutset stored while the two are compared; all cleared before
// returning.
//
// The path of the last storing is kept. Every node on it before the first
// that tests an element of one cutset and not of the other decides alike
// for both, so the new path follows the kept one up to there and goes on
// from that node. Between two storings only the leaf of the kept path
// changes (expanded, muted, or folded back), so its nodes are still in the
// tree. Cutsets of one element stored in turn along one else-chain (a wide
// "or", a tall chain of them) each walked the whole chain from the root,
// which made storing them quadratic.
bool VORNWalker::_StoreMinimalCutset(VORNMCSNode* root) {
  constexpr int kElement = 1;
  constexpr int kMet = 2;
  constexpr int kFormer = 4;
  int order = cutset_->GetOrder();
  for (int i = 1; i <= order; ++i) cutset_->GetVariable(i)->flag_ = kElement;
  if (pathRoot_ != root) {
    _ForgetStoringPath();
    pathRoot_ = root;
    pathNodes_.push_back(root);
  } else {
    std::size_t resume = pathNodes_.size() - 1;
    auto leaveAt = [this, &resume](int index) {
      int at = pathPosition_[static_cast<std::size_t>(index)];
      if (at >= 0 && static_cast<std::size_t>(at) < resume) resume = static_cast<std::size_t>(at);
    };
    for (int index : pathCutset_) variableOfIndex_[index]->flag_ |= kFormer;
    for (int index : pathCutset_) {
      if ((variableOfIndex_[index]->flag_ & kElement) == 0) leaveAt(index);
    }
    for (int i = 1; i <= order; ++i) {
      VORNVariable* element = cutset_->GetVariable(i);
      if ((element->flag_ & kFormer) == 0) leaveAt(element->mcsIndex_);
    }
    for (int index : pathCutset_) variableOfIndex_[index]->flag_ &= ~kFormer;
    // The nodes from the resuming one on are walked again.
    for (std::size_t at = resume; at + 1 < pathNodes_.size(); ++at) {
      int index = pathNodes_[at]->GetIndex();
      if (index < variableOfIndexSize_ && pathPosition_[static_cast<std::size_t>(index)] ==
                                              static_cast<int>(at)) {
        pathPosition_[static_cast<std::size_t>(index)] = -1;
      }
    }
    pathNodes_.resize(resume + 1);
    // The elements tested on the part kept went to then-sons there.
    for (int i = 1; i <= order; ++i) {
      VORNVariable* element = cutset_->GetVariable(i);
      if (pathPosition_[static_cast<std::size_t>(element->mcsIndex_)] >= 0) element->flag_ = kMet;
    }
  }
  VORNMCSNode* node = pathNodes_.back();
  while (node->IsInternal()) {
    int index = node->GetIndex();
    VORNVariable* variable = index < variableOfIndexSize_ ? variableOfIndex_[index] : nullptr;
    if (variable != nullptr && pathPosition_[static_cast<std::size_t>(index)] < 0) {
      pathPosition_[static_cast<std::size_t>(index)] = static_cast<int>(pathNodes_.size()) - 1;
    }
    if (variable != nullptr && variable->flag_ != 0) {
      variable->flag_ = kMet;
      node = node->then_;
    } else {
      node = node->else_;
    }
    pathNodes_.push_back(node);
  }
  bool stored = false;
  // A stored cutset on the path is contained in this one. Under negations a
  // cutset may hold another and still be minimal (each element is needed:
  // with x and y true the top may need both where it needed neither), so
  // the stored one's leaf is developed on the new elements and stays a
  // cutset on the else side. Without negations a minimal cutset never
  // holds another: reaching a cutset leaf means this one is already there.
  bool holdsStored = false;
  if (node->GetType() == VORNMCSNode::MINIMAL_CUTSET_LEAF) {
    for (int i = 1; i <= order && !holdsStored; ++i) {
      holdsStored = cutset_->GetVariable(i)->flag_ == kElement;
    }
  }
  if (node->GetType() == VORNMCSNode::UNDEVELOPED_LEAF || holdsStored) {
    int expandedLength = 0;
    for (int i = 1; i <= order; ++i) {
      VORNVariable* element = cutset_->GetVariable(i);
      if (element->flag_ == kMet) continue;
      VORNMCSNode* thenSon = nullptr;
      VORNMCSNode* elseSon = nullptr;
      manager_->ExpandLeaf(node, element->mcsIndex_, thenSon, elseSon);
      if (holdsStored && expandedLength == 0) {
        manager_->MuteLeaf(elseSon, VORNMCSNode::MINIMAL_CUTSET_LEAF);
      }
      expanded_[expandedLength++] = node;
      node = thenSon;
    }
    manager_->MuteLeaf(node, VORNMCSNode::MINIMAL_CUTSET_LEAF);
    while (expandedLength > 0) manager_->FoldInternalNode(expanded_[--expandedLength], foldMask_);
    stored = true;
  }
  pathCutset_.clear();
  for (int i = 1; i <= order; ++i) {
    VORNVariable* element = cutset_->GetVariable(i);
    pathCutset_.push_back(element->mcsIndex_);
    element->flag_ = 0;
  }
  return stored;
}

// Every position back to -1, visiting only the nodes of the kept path.
void VORNWalker::_ForgetStoringPath() {
  for (VORNMCSNode* node : pathNodes_) {
    if (!node->IsInternal()) continue;
    int index = node->GetIndex();
    if (index < static_cast<int>(pathPosition_.size())) pathPosition_[static_cast<std::size_t>(index)] = -1;
  }
  pathNodes_.clear();
  pathCutset_.clear();
  pathRoot_ = nullptr;
}

void VORNWalker::AddMinimalCutsets(VORNMCSNode* root, VORNMCSNode* tree) {
  if (root == nullptr || tree == nullptr) return;
  std::vector<int> elements;
  std::vector<char> members(static_cast<std::size_t>(manager_->GetIndexOfHighestEntry()) + 1, 0);
  std::vector<int> path;
  std::vector<VORNMCSNode*> expanded;
  _AddMinimalCutsets(root, tree, elements, members, path, expanded);
}

// Recurses into then-sons only and follows else-chains in a loop, so the
// depth is the order of the cutsets.
void VORNWalker::_AddMinimalCutsets(VORNMCSNode* root, VORNMCSNode* node,
                                    std::vector<int>& elements, std::vector<char>& members,
                                    std::vector<int>& path, std::vector<VORNMCSNode*>& expanded) {
  while (node->IsInternal()) {
    int index = node->GetIndex();
    elements.push_back(index);
    members[static_cast<std::size_t>(index)] = 1;
    _AddMinimalCutsets(root, node->then_, elements, members, path, expanded);
    members[static_cast<std::size_t>(index)] = 0;
    elements.pop_back();
    node = node->else_;
  }
  if (node->IsMinimalCutsetLeaf()) _InsertMinimalCutset(root, elements, members, path, expanded);
}

// The storing of _StoreMinimalCutset, with the cutset given by its MCS
// indices: members marks the elements (1), and those met on the path (2)
// until the insertion is done.
void VORNWalker::_InsertMinimalCutset(VORNMCSNode* root, const std::vector<int>& elements,
                                      std::vector<char>& members, std::vector<int>& path,
                                      std::vector<VORNMCSNode*>& expanded) {
  auto isMember = [&members](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < members.size() &&
           members[static_cast<std::size_t>(index)] != 0;
  };
  path.clear();
  VORNMCSNode* node = root;
  while (node->IsInternal()) {
    int index = node->GetIndex();
    if (isMember(index)) {
      members[static_cast<std::size_t>(index)] = 2;
      path.push_back(index);
      node = node->then_;
    } else {
      node = node->else_;
    }
  }
  if (node->GetType() == VORNMCSNode::UNDEVELOPED_LEAF) {
    expanded.clear();
    for (int index : elements) {
      if (members[static_cast<std::size_t>(index)] == 2) continue;
      VORNMCSNode* thenSon = nullptr;
      VORNMCSNode* elseSon = nullptr;
      manager_->ExpandLeaf(node, index, thenSon, elseSon);
      expanded.push_back(node);
      node = thenSon;
    }
    manager_->MuteLeaf(node, VORNMCSNode::MINIMAL_CUTSET_LEAF);
    while (!expanded.empty()) {
      manager_->FoldInternalNode(expanded.back(), foldMask_);
      expanded.pop_back();
    }
  }
  for (int index : path) members[static_cast<std::size_t>(index)] = 1;
}

// ---- Module expansion ----------------------------------------------------------------------

void VORNWalker::ExpandMinimalCutsets(VORNMCSSet* set,
                                      const std::vector<std::pair<int, VORNMCSNode*>>& modules,
                                      VORNCutoff* cutoff) {
  if (modules.empty()) return;
  for (const auto& [index, tree] : modules) manager_->SetModuleTree(index, tree);
  if (set != nullptr && set->GetRootNode() != nullptr) {
    limits_ = cutoff != nullptr ? cutoff : unlimited_;
    // A minimum probability of 0 admits the product of any probabilities
    // that are not negative, as those of the cutsets the searches kept are:
    // the paths then all carry 1, and the probabilities are not read.
    weighed_ = limits_->GetMinimumProbability() != 0;
    // Under a minimum probability, most of the products of the modules'
    // cutsets may fall below it: bounding what each part of the top tree
    // can still give keeps the work to the cutsets kept.
    if (!limits_->AdmitsProbability(0)) expansionBounds_->Start(limits_);
    set->SetRootNode(_ExpandMinimalCutsets(set->GetRootNode(), 0, 1));
    expansionBounds_->Reset();
    limits_ = nullptr;
  }
  for (const auto& module : modules) manager_->SetModuleTree(module.first, nullptr);
}

double VORNWalker::_Weigh(double product, int index) const {
  return weighed_ ? product * manager_->GetProbability(index) : product;
}

VORNMCSNode* VORNWalker::_CombineExpandedSons(int index, VORNMCSNode* thenSon,
                                              VORNMCSNode* elseSon) {
  if (thenSon->GetType() == VORNMCSNode::UNDEVELOPED_LEAF) {
    manager_->FreeNode(thenSon);
    return elseSon;
  }
  return manager_->NewInternalNode(index, thenSon, elseSon);
}

// A copy of the tree in which each node whose index has a module tree is
// replaced by the module's cutsets, each followed by the rest of the
// cutsets that contained the module. Along a path, order counts the basic
// events taken and product multiplies their probabilities, in the order of
// the path (1 throughout when not weighed). A part of the tree is dropped
// as soon as the cutoff refuses them, the events still to come counted at
// 1 at the most (as the search counts them), or as soon as its bounds show
// that no cutset below can pass.
//
// Both expansions follow an else-chain in a loop (the order and the
// product do not change along it) and recurse only into then-sons, whose
// depth is bounded by the order of the cutsets: a tree of many short
// cutsets is a long else-chain. The chain's expanded then-sons wait on the
// chain stack until the end of the chain is expanded, then combine from
// the bottom up, in the order a recursion on both sons would combine them.
VORNMCSNode* VORNWalker::_ExpandMinimalCutsets(VORNMCSNode* node, int order, double product) {
  if (!limits_->Admits(order, product) || expansionBounds_->CannotReach(node, product)) {
    return manager_->NewUndevelopedLeaf();
  }
  std::size_t base = chain_.size();
  VORNMCSNode* tail = nullptr;
  while (node->IsInternal()) {
    int index = node->GetIndex();
    VORNMCSNode* module = manager_->GetModuleTree(index);
    if (module != nullptr) {
      tail = _ExpandMinimalCutsets(module, true, node->then_, node->else_, order, product);
      break;
    }
    VORNMCSNode* thenSon = _ExpandMinimalCutsets(node->then_, order + 1, _Weigh(product, index));
    chain_.emplace_back(index, thenSon);
    node = node->else_;
  }
  if (tail == nullptr) {
    tail = node->IsMinimalCutsetLeaf() ? manager_->NewMinimalCutsetLeaf()
                                       : manager_->NewUndevelopedLeaf();
  }
  return _CombineChain(base, tail);
}

// Walks a module tree: each of its cutsets (a minimal-cutset leaf) goes on
// with the expansion of the then-son of the module's node; the end of the
// module's else-chain (no module cutset at all) goes on with its else-son.
VORNMCSNode* VORNWalker::_ExpandMinimalCutsets(VORNMCSNode* node, bool onElseChain,
                                               VORNMCSNode* thenSon, VORNMCSNode* elseSon,
                                               int order, double product) {
  // What remains of a module cutset weighs at most 1: the cutsets made here
  // are bounded by those of the then-son, and by those of the else-son at
  // the end of the module's else-chain.
  if (!limits_->Admits(order, product) ||
      (expansionBounds_->CannotReach(thenSon, product) &&
       (!onElseChain || expansionBounds_->CannotReach(elseSon, product)))) {
    return manager_->NewUndevelopedLeaf();
  }
  std::size_t base = chain_.size();
  while (node->IsInternal()) {
    int index = node->GetIndex();
    VORNMCSNode* expanded = _ExpandMinimalCutsets(node->then_, false, thenSon, elseSon, order + 1,
                                                  _Weigh(product, index));
    chain_.emplace_back(index, expanded);
    node = node->else_;
  }
  VORNMCSNode* tail = nullptr;
  if (node->IsMinimalCutsetLeaf()) {
    tail = _ExpandMinimalCutsets(thenSon, order, product);
  } else if (onElseChain) {
    tail = _ExpandMinimalCutsets(elseSon, order, product);
  } else {
    tail = manager_->NewUndevelopedLeaf();
  }
  return _CombineChain(base, tail);
}

VORNMCSNode* VORNWalker::_CombineChain(std::size_t base, VORNMCSNode* tail) {
  while (chain_.size() > base) {
    tail = _CombineExpandedSons(chain_.back().first, chain_.back().second, tail);
    chain_.pop_back();
  }
  return tail;
}
