#include "engine/mcs/VORNSystem.h"

#include <utility>
#include <vector>

#include "engine/mcs/VORNEquation.h"
#include "engine/mcs/VORNVariable.h"
#include "engine/model/VORNEvent.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {

// The serial number of the last system made in this process.
unsigned long long lastSerialNumber = 0;

// Pops pending fanouts until one whose equation's value (count <= 0 means
// true) differs from its own; null when none is left. An equation made
// without fanout pushes null, which is skipped.
inline VORNVariable* NextPending(VORNVariable** pending, int& order, bool& value) {
  while (order > 0) {
    VORNVariable* fanout = pending[--order];
    if (fanout == nullptr) continue;
    value = fanout->GetDefinition()->GetCutsetCount() <= 0;
    if (value != fanout->GetCutsetValue()) return fanout;
  }
  return nullptr;
}

}  // namespace

VORNSystem::VORNSystem(int variables, int equations)
    : dictionary_(new DRUVAVLTree(VORNVariable::CompareNames)),
      numberOfVariables_(variables > 0 ? variables : 0),
      numberOfEquations_(equations > 0 ? equations : 0) {
  DRUVMemoryManager::TraceNew(this, "VORNSystem");
  serialNumber_ = ++lastSerialNumber;
  if (numberOfVariables_ > 0) {
    variables_ = new VORNVariable[numberOfVariables_];
    postOrder_ = new VORNVariable*[numberOfVariables_];
  }
  if (numberOfEquations_ > 0) equations_ = new VORNEquation[numberOfEquations_];
  for (int i = 0; i < numberOfVariables_; ++i) variables_[i].SetSystem(this, i);
  for (int i = 0; i < numberOfEquations_; ++i) equations_[i].SetSystem(this, i);
  pendingCapacity_ = numberOfVariables_ + 1;
  pending_ = new VORNVariable*[pendingCapacity_];
  trailCapacity_ = numberOfVariables_ + 1;
  trail_ = new VORNVariable*[trailCapacity_];
}

VORNSystem::~VORNSystem() {
  delete dictionary_;
  delete[] equations_;
  delete[] variables_;
  delete[] postOrder_;
  delete[] pending_;
  delete[] trail_;
  DRUVRawString::Delete(name_);
  DRUVMemoryManager::TraceDelete(this, "VORNSystem");
}

void VORNSystem::SetName(const char* name) {
  DRUVRawString::Delete(name_);
  name_ = DRUVRawString::Copy(name);
}

VORNVariable* VORNSystem::GetVariable(int index) const {
  return index >= 0 && index < numberOfVariables_ ? variables_ + index : nullptr;
}

VORNVariable* VORNSystem::GetVariable(const char* name) const {
  return static_cast<VORNVariable*>(
      dictionary_->LookForItem(VORNVariable::CompareName, const_cast<char*>(name)));
}

// The tree finds items by name, so a variable being renamed leaves it under
// its old name before it comes back under the new one.
void VORNSystem::SetVariable(int index, const char* name) {
  VORNVariable* variable = GetVariable(index);
  if (variable == nullptr) return;
  if (variable->GetName() != nullptr) {
    DRUVAVLTreeCursor* cursor = dictionary_->NewCursor();
    cursor->ResetOnItem(variable);
    if (cursor->GetItem() == variable) cursor->RemoveItemAndIncrement();
    delete cursor;
  }
  variable->SetName(name);
  dictionary_->InsertItem(variable);
}

DRUVAVLTreeCursor* VORNSystem::NewCursorOnDictionary() const { return dictionary_->NewCursor(); }

int VORNSystem::GetNumberOfAtomicVariables() const {
  int n = 0;
  for (int i = 0; i < numberOfVariables_; ++i) n += variables_[i].IsInputVariable() ? 1 : 0;
  return n;
}

bool VORNSystem::IsModuleVariable(const VORNVariable* variable) {
  return variable->IsInputVariable() && variable->GetEvent() != nullptr &&
         variable->GetEvent()->GetDefinition() != nullptr;
}

int VORNSystem::GetNumberOfModules() const {
  int n = 0;
  for (int i = 0; i < numberOfVariables_; ++i) n += IsModuleVariable(variables_ + i) ? 1 : 0;
  return n;
}

VORNEquation* VORNSystem::GetEquation(int index) const {
  return index >= 0 && index < numberOfEquations_ ? equations_ + index : nullptr;
}

// Two passes: sizes first, so that each table is allocated once at its exact
// size; then the tables are filled with a running position per variable
// (the counts are rebuilt as the positions advance).
void VORNSystem::BuildListsOfOccurrences() {
  for (int i = 0; i < numberOfVariables_; ++i) {
    variables_[i].positiveCount_ = 0;
    variables_[i].negativeCount_ = 0;
  }
  for (int e = 0; e < numberOfEquations_; ++e) {
    VORNEquation& equation = equations_[e];
    for (int i = 0; i < equation.size_; ++i) {
      VORNVariable* variable = equation.literals_[i].GetVariable();
      if (variable == nullptr) continue;
      if (equation.literals_[i].GetPolarity()) {
        ++variable->positiveCount_;
      } else {
        ++variable->negativeCount_;
      }
    }
  }
  topVariable_ = nullptr;
  monotone_ = true;
  for (int i = 0; i < numberOfVariables_; ++i) {
    if (variables_[i].negativeCount_ > 0) monotone_ = false;
    variables_[i].CreateOccurrenceTables();
    if (variables_[i].IsOutputVariable()) topVariable_ = variables_ + i;
    variables_[i].positiveCount_ = 0;
    variables_[i].negativeCount_ = 0;
  }
  for (int e = 0; e < numberOfEquations_; ++e) {
    VORNEquation& equation = equations_[e];
    for (int i = 0; i < equation.size_; ++i) {
      VORNVariable* variable = equation.literals_[i].GetVariable();
      if (variable == nullptr) continue;
      if (equation.literals_[i].GetPolarity()) {
        variable->positiveOccurrences_[variable->positiveCount_++] = &equation;
      } else {
        variable->negativeOccurrences_[variable->negativeCount_++] = &equation;
      }
    }
  }
}

// Depth first with an explicit stack of (variable, next literal) frames;
// a variable is flagged when entered and written out when its last literal
// is done.
int VORNSystem::_CollectVariablesFromTop() {
  if (topVariable_ == nullptr) return 0;
  int n = 0;
  std::vector<std::pair<VORNVariable*, int>> frames;
  topVariable_->flag_ = 1;
  frames.emplace_back(topVariable_, 0);
  while (!frames.empty()) {
    VORNVariable* variable = frames.back().first;
    VORNEquation* equation = variable->definition_;
    int& next = frames.back().second;
    VORNVariable* child = nullptr;
    while (equation != nullptr && next < equation->size_ && child == nullptr) {
      VORNVariable* candidate = equation->literals_[next++].GetVariable();
      if (candidate != nullptr && candidate->flag_ == 0) child = candidate;
    }
    if (child != nullptr) {
      child->flag_ = 1;
      frames.emplace_back(child, 0);
    } else {
      postOrder_[n++] = variable;
      frames.pop_back();
    }
  }
  for (int i = 0; i < n; ++i) postOrder_[i]->flag_ = 0;
  return n;
}

void VORNSystem::ResetWalkValuations() {
  int n = _CollectVariablesFromTop();
  for (int i = 0; i < n; ++i) {
    VORNVariable* variable = postOrder_[i];
    VORNEquation* equation = variable->definition_;
    variable->unitValue_ = 0;
    if (equation == nullptr) {
      variable->candidateValue_ = VORNVariable::POSSIBLY_FALSE;
      variable->cutsetValue_ = false;
    } else {
      equation->ResetCandidateCounts();
      variable->candidateValue_ = equation->GetRightMemberCandidateValue();
      equation->ResetCutsetCount();
      variable->cutsetValue_ = equation->cutsetCount_ <= 0;
    }
  }
}

void VORNSystem::ComputeHighestEventProbabilities() {
  int n = _CollectVariablesFromTop();
  for (int i = 0; i < n; ++i) {
    VORNVariable* variable = postOrder_[i];
    VORNEquation* equation = variable->definition_;
    if (equation == nullptr) {
      variable->highestEventProbability_ = variable->highestCutsetProbability_;
      continue;
    }
    double highest = 0;
    bool bounded = equation->min_ != 0;
    for (int j = 0; j < equation->size_ && bounded; ++j) {
      const VORNLiteral& literal = equation->literals_[j];
      if (!literal.GetPolarity()) {
        bounded = false;
      } else if (literal.GetVariable() != nullptr &&
                 literal.GetVariable()->highestEventProbability_ > highest) {
        highest = literal.GetVariable()->highestEventProbability_;
      }
    }
    variable->highestEventProbability_ = bounded ? highest : 1.0;
  }
}

bool VORNSystem::GetVariableCutsetValue(const VORNVariable* variable) const {
  return variable->cutsetValue_;
}

void VORNSystem::SetVariableCutsetValue(VORNVariable* variable, bool value) {
  if (variable->IsInputVariable()) variable->SetCutsetValue(value);
}

void VORNSystem::Reset() {
  for (int i = 0; i < numberOfVariables_; ++i) variables_[i].Reset();
  for (int i = 0; i < numberOfEquations_; ++i) equations_[i].Reset();
}

// A literal that becomes true lowers the count of its equation, one that
// becomes false raises it; the fanout changes when the count crosses
// between 1 and 0 (from `from` to `from + step`), and then waits on the
// pending stack. Returns whether the top's equation fell in a system
// without negative literals.
inline bool VORNSystem::_ApplyCutsetValue(VORNVariable* variable, bool value, int& order) {
  variable->cutsetValue_ = value;
  int step = value ? -1 : 1;
  int from = value ? 1 : 0;
  bool fell = false;
  VORNEquation** occurrences = variable->positiveOccurrences_;
  for (int i = 0, n = variable->positiveCount_; i < n; ++i) {
    VORNEquation* equation = occurrences[i];
    int count = equation->cutsetCount_;
    equation->cutsetCount_ = count + step;
    if (count == from) {
      if (order == pendingCapacity_) _GrowPending();
      pending_[order++] = equation->fanout_;
      fell = fell || (monotone_ && equation->fanout_ == topVariable_);
    }
  }
  occurrences = variable->negativeOccurrences_;
  for (int i = 0, n = variable->negativeCount_; i < n; ++i) {
    VORNEquation* equation = occurrences[i];
    int count = equation->cutsetCount_;
    equation->cutsetCount_ = count - step;
    if (count == 1 - from) {
      if (order == pendingCapacity_) _GrowPending();
      pending_[order++] = equation->fanout_;
    }
  }
  return fell;
}

// The changes of one variable are applied at once; the fanouts whose
// equations cross their threshold wait on the pending stack. When a pending
// fanout comes out, it takes the value its equation has by then, which may
// already be its own: the valuation is a function of the inputs, so the
// order of the updates does not change the result.
void VORNSystem::_ChangeCutsetValue(VORNVariable* variable, bool value) {
  int order = 0;
  do {
    _ApplyCutsetValue(variable, value, order);
    variable = NextPending(pending_, order, value);
  } while (variable != nullptr);
}

// The same propagation towards false, recording each variable it changes on
// the trail, which then undoes the changes in reverse order: each undo
// moves the counts back without examining any equation, cheaper than
// propagating the value true again. Without negative literals a variable
// that falls never rises again during one propagation, so the answer is
// known as soon as the top's equation falls, and the rest of the
// propagation is skipped.
bool VORNSystem::IsTopTrueWithout(VORNVariable* variable) {
  if (!variable->cutsetValue_) return topVariable_->cutsetValue_;
  int order = 0;
  int trail = 0;
  bool value = false;
  bool fell = false;
  do {
    if (trail == trailCapacity_) _GrowTrail();
    trail_[trail++] = variable;
    fell = _ApplyCutsetValue(variable, value, order);
    variable = fell ? nullptr : NextPending(pending_, order, value);
  } while (variable != nullptr);
  bool result = !fell && topVariable_->cutsetValue_;
  while (trail > 0) {
    VORNVariable* changed = trail_[--trail];
    int step = changed->cutsetValue_ ? -1 : 1;
    VORNEquation** occurrences = changed->positiveOccurrences_;
    for (int i = 0, n = changed->positiveCount_; i < n; ++i) occurrences[i]->cutsetCount_ -= step;
    occurrences = changed->negativeOccurrences_;
    for (int i = 0, n = changed->negativeCount_; i < n; ++i) occurrences[i]->cutsetCount_ += step;
    changed->cutsetValue_ = !changed->cutsetValue_;
  }
  return result;
}

void VORNSystem::_GrowTrail() {
  int capacity = 2 * trailCapacity_;
  auto* trail = new VORNVariable*[capacity];
  for (int i = 0; i < trailCapacity_; ++i) trail[i] = trail_[i];
  delete[] trail_;
  trail_ = trail;
  trailCapacity_ = capacity;
}

// The stack is sized to the variables; a fanout may wait more than once
// when its equation crosses its threshold back and forth (a variable used
// with both polarities), which is when it grows.
void VORNSystem::_GrowPending() {
  int capacity = 2 * pendingCapacity_;
  auto* pending = new VORNVariable*[capacity];
  for (int i = 0; i < pendingCapacity_; ++i) pending[i] = pending_[i];
  delete[] pending_;
  pending_ = pending;
  pendingCapacity_ = capacity;
}
