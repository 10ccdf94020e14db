#include "engine/quantification/VORNMCUBEvaluator.h"

#include <cassert>
#include <cmath>

#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSNode.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/model/VORNEvent.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "VORNMCUBEvaluator";
}  // namespace

VORNMCUBEvaluator::VORNMCUBEvaluator(VORNMCSSet* set) : set_(set) {
  assert(set != nullptr);
  DRUVMemoryManager::TraceNew(this, kClassName);
}

// Index 0 is no entry: an event gets its index from the cutset search.
int VORNMCUBEvaluator::GetLeafIndex(const VORNEvent* event) const {
  int index = event->GetMCSIndex();
  return index > 0 ? index : -1;
}

int VORNMCUBEvaluator::GetNumberOfLeafIndices() const {
  int highest = set_->GetManager()->GetIndexOfHighestEntry();
  return highest < 0 ? 1 : highest + 1;
}

VORNMCUBEvaluator::~VORNMCUBEvaluator() { DRUVMemoryManager::TraceDelete(this, kClassName); }

// Neumaier's form of the compensated sum: the rounding error of each
// addition is exact in doubles and kept apart, whichever term is larger.
void VORNMCUBEvaluator::Sum::Add(double x) {
  double t = high + x;
  if (std::fabs(high) >= std::fabs(x)) {
    low += (high - t) + x;
  } else {
    low += (x - t) + high;
  }
  high = t;
}

void VORNMCUBEvaluator::_Load() {
  const VORNMCSManager* manager = set_->GetManager();
  int highest = manager->GetIndexOfHighestEntry();
  size_t size = static_cast<size_t>(highest < 0 ? 1 : highest + 1);
  probabilities_.resize(size);
  for (size_t i = 0; i < size; ++i) probabilities_[i] = manager->GetProbability(static_cast<int>(i));
  log_ = Sum();
  certain_ = 0;
}

// Every index of the tree is an active entry, so it lies within the arrays.
template <typename Visit>
void VORNMCUBEvaluator::_Walk(const VORNMCSNode* node, int depth, double product, Visit& visit) {
  for (; node != nullptr && node->IsInternal(); node = node->GetElseSon()) {
    int index = node->GetIndex();
    assert(index >= 0 && static_cast<size_t>(index) < probabilities_.size());
    if (static_cast<size_t>(depth) == path_.size()) path_.resize(path_.size() * 2 + 8);
    path_[static_cast<size_t>(depth)] = {index, product};
    _Walk(node->GetThenSon(), depth + 1, product * probabilities_[static_cast<size_t>(index)],
          visit);
  }
  if (node != nullptr && node->IsMinimalCutsetLeaf()) visit(depth, product);
}

// A probability that is not a number is not below 1: it goes through the
// logarithm and reaches P.
void VORNMCUBEvaluator::_AddCutset(double product) {
  if (product >= 1) {
    ++certain_;
  } else {
    log_.Add(std::log1p(-product));
  }
}

double VORNMCUBEvaluator::_Probability() const {
  return certain_ > 0 ? 1 : _FromLog(log_.Value());
}

// A sum of logarithms above 0 comes of a probability below 0 among the
// leaves, or of the last rounding of a difference that is 0; a sum of 0
// gives -0, written as such: both read 0.
double VORNMCUBEvaluator::_FromLog(double logOfComplement) {
  double p = -std::expm1(logOfComplement);
  return p <= 0 ? 0 : p;
}

double VORNMCUBEvaluator::_Derivative(double slope, double certainSlope) const {
  if (certain_ == 0) return std::exp(log_.Value()) * slope;
  if (certain_ == 1) return std::exp(log_.Value()) * certainSlope;
  return 0;
}

double VORNMCUBEvaluator::ComputeProbability() {
  _Load();
  auto visit = [this](int, double product) { _AddCutset(product); };
  _Walk(set_->GetRootNode(), 0, 1.0, visit);
  return _Probability();
}

double VORNMCUBEvaluator::ComputeProbabilityAndMarginalImportanceFactors(
    std::vector<double>& factors) {
  return ComputeProbabilityAndConditionalProbabilities(factors, ifTrue_, ifFalse_);
}

// Per cutset, the derivative of its own term along the rates is
// sum_{j in C} rates[j] Q_j(C): the products of the others come from the
// prefix on the path and a suffix built backwards.
double VORNMCUBEvaluator::ComputeProbabilityAndDerivative(const double* rates,
                                                          double& derivative) {
  _Load();
  double slope = 0;
  double certainSlope = 0;
  auto visit = [&](int depth, double product) {
    double suffix = 1;
    double d = 0;
    for (int j = depth - 1; j >= 0; --j) {
      const Step& step = path_[static_cast<size_t>(j)];
      d += rates[step.index] * (step.before * suffix);
      suffix *= probabilities_[static_cast<size_t>(step.index)];
    }
    if (product >= 1) {
      certainSlope += d;
    } else {
      slope += d / (1 - product);
    }
    _AddCutset(product);
  };
  _Walk(set_->GetRootNode(), 0, 1.0, visit);
  derivative = _Derivative(slope, certainSlope);
  return _Probability();
}

double VORNMCUBEvaluator::ComputeProbabilityAndConditionalProbabilities(
    std::vector<double>& factors, std::vector<double>& ifTrue, std::vector<double>& ifFalse) {
  _Load();
  size_t size = probabilities_.size();
  leaves_.assign(size, Leaf());
  auto visit = [&](int depth, double product) {
    bool certain = product >= 1;
    double logOfCutset = certain ? 0 : std::log1p(-product);
    double suffix = 1;
    for (int j = depth - 1; j >= 0; --j) {
      const Step& step = path_[static_cast<size_t>(j)];
      Leaf& leaf = leaves_[static_cast<size_t>(step.index)];
      double others = step.before * suffix;
      suffix *= probabilities_[static_cast<size_t>(step.index)];
      if (certain) {
        ++leaf.certainWith;
        leaf.certainSlope += others;
      } else {
        leaf.logWith.Add(logOfCutset);
        leaf.slope += others / (1 - product);
      }
      if (others >= 1) {
        ++leaf.certainIfTrue;
      } else {
        leaf.logIfTrue += std::log1p(-others);
      }
    }
    _AddCutset(product);
  };
  _Walk(set_->GetRootNode(), 0, 1.0, visit);
  double probability = _Probability();
  factors.assign(size, 0.0);
  ifTrue.assign(size, probability);
  ifFalse.assign(size, probability);
  for (size_t i = 0; i < size; ++i) {
    const Leaf& leaf = leaves_[i];
    factors[i] = _Derivative(leaf.slope, leaf.certainSlope);
    if (certain_ > leaf.certainWith) {
      // A certain cutset without the leaf: nothing the leaf does matters.
      ifTrue[i] = 1;
      ifFalse[i] = 1;
      continue;
    }
    // The cutsets without the leaf: L less the terms of those holding it,
    // both compensated, the large parts first.
    double without = (log_.high - leaf.logWith.high) + (log_.low - leaf.logWith.low);
    ifFalse[i] = _FromLog(without);
    ifTrue[i] = leaf.certainIfTrue > 0 ? 1 : _FromLog(without + leaf.logIfTrue);
  }
  set_->DeleteBasicEventTable();
  set_->CreateBasicEventTable();
  return probability;
}
