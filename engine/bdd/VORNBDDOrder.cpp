/*
 * Builds the static input orders: Compute clears the output, sizes the per-number table seen_ (and
 * weights_ for LIGHT_FIRST) to the system's variable count, and starts _Walk at the top variable.
 * _Walk marks each variable once and appends undefined ones as inputs. For a gate, it stacks its
 * non-null fanins on children_, sorts that segment by the kind's key, and recurses into it.
 * _Weight fills weights_ with memoized subtree sizes.
 */
#include "engine/bdd/VORNBDDOrder.h"

#include <algorithm>

#include "engine/mcs/VORNEquation.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/mcs/VORNVariable.h"
#include "support/core/DRUVMemoryManager.h"

VORNBDDOrder::VORNBDDOrder() { DRUVMemoryManager::TraceNew(this, "VORNBDDOrder"); }

VORNBDDOrder::~VORNBDDOrder() { DRUVMemoryManager::TraceDelete(this, "VORNBDDOrder"); }

const char* VORNBDDOrder::GetName(int kind) {
  switch (kind) {
    case DEPTH_FIRST: return "depth-first";
    case SHARED_FIRST: return "shared-first";
    case SHARED_LAST: return "shared-last";
    case LIGHT_FIRST: return "light-first";
    case GATES_FIRST: return "gates-first";
    default: return "?";
  }
}

void VORNBDDOrder::Compute(VORNSystem* system, int kind, std::vector<VORNVariable*>& inputs) {
  inputs.clear();
  VORNVariable* top = system->GetTopVariable();
  if (top == nullptr) return;
  auto n = static_cast<std::size_t>(system->GetNumberOfVariables());
  // Tables are indexed by GetNumber, so every reachable variable's number must be below n.
  seen_.assign(n, 0);
  if (kind == LIGHT_FIRST) weights_.assign(n, -1.0);
  // SHARED_LAST walks as SHARED_FIRST, and the reversal below puts the last-met input first.
  _Walk(top, kind == SHARED_LAST ? SHARED_FIRST : kind, inputs);
  if (kind == SHARED_LAST) std::reverse(inputs.begin(), inputs.end());
}

// Gates are the height of the tree, a few hundred levels at most in the
// systems built from models; the walk recurses.
void VORNBDDOrder::_Walk(VORNVariable* variable, int kind, std::vector<VORNVariable*>& inputs) {
  // A variable shared by several gates is walked once, so each input appears once in the output.
  if (seen_[variable->GetNumber()] != 0) return;
  seen_[variable->GetNumber()] = 1;
  VORNEquation* equation = variable->GetDefinition();
  if (equation == nullptr) {
    inputs.push_back(variable);
    return;
  }
  // The literals of this equation go on the shared scratch stack, above
  // those of the equations still being walked.
  std::size_t base = children_.size();
  for (int i = 0; i < equation->GetSize(); ++i) {
    VORNVariable* child = equation->GetFaninVariable(i);
    if (child != nullptr) children_.push_back(child);
  }
  auto first = children_.begin() + static_cast<std::ptrdiff_t>(base);
  if (kind == SHARED_FIRST) {
    // The sort is stable, so literals with equal keys keep their equation order.
    std::stable_sort(first, children_.end(), [](VORNVariable* a, VORNVariable* b) {
      return a->GetNumberOfOccurrences() > b->GetNumberOfOccurrences();
    });
  } else if (kind == GATES_FIRST) {
    std::stable_sort(first, children_.end(), [](VORNVariable* a, VORNVariable* b) {
      bool gateA = a->GetDefinition() != nullptr;
      bool gateB = b->GetDefinition() != nullptr;
      // When exactly one is a gate, it goes first; otherwise occurrences decide.
      if (gateA != gateB) return gateA;
      return a->GetNumberOfOccurrences() > b->GetNumberOfOccurrences();
    });
  } else if (kind == LIGHT_FIRST) {
    for (auto it = first; it != children_.end(); ++it) _Weight(*it);
    std::stable_sort(first, children_.end(), [this](VORNVariable* a, VORNVariable* b) {
      return weights_[a->GetNumber()] < weights_[b->GetNumber()];
    });
  }
  std::size_t end = children_.size();
  // The end index is taken before recursing, because nested calls push above it and cut children_
  // back to their own base before returning.
  for (std::size_t i = base; i < end; ++i) _Walk(children_[i], kind, inputs);
  children_.resize(base);
}

double VORNBDDOrder::_Weight(VORNVariable* variable) {
  double& weight = weights_[variable->GetNumber()];
  // Inputs are counted with multiplicity: for gate (x, g) with g = (x, y), x counts twice, giving
  // 1 + 2 = 3.
  if (weight >= 0) return weight;
  VORNEquation* equation = variable->GetDefinition();
  double sum = equation == nullptr ? 1.0 : 0.0;
  if (equation != nullptr) {
    for (int i = 0; i < equation->GetSize(); ++i) {
      VORNVariable* child = equation->GetFaninVariable(i);
      if (child != nullptr) sum += _Weight(child);
    }
  }
  weights_[variable->GetNumber()] = sum;
  return sum;
}
