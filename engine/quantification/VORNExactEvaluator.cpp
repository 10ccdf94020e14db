#include "engine/quantification/VORNExactEvaluator.h"

#include <cassert>
#include <cmath>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

#include "engine/bdd/VORNBDDBuilder.h"
#include "engine/bdd/VORNBDDEvaluator.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/model/VORNEvent.h"
#include "engine/quantification/VORNHandle.h"
#include "support/core/DRUVMemoryManager.h"

namespace {

const char* const kClassName = "VORNExactEvaluator";

// The largest budget the builder takes, and the memory one node of the
// budget costs at the peak of a build: the node itself (16 bytes), its
// slots in the unique and computed tables, the tables reserved ahead as
// they grow and the nodes made again after a collection. About 47 bytes
// were measured on a diagram that passed every budget; 64 keeps the peak
// of the default budget near a quarter of the memory, not three quarters.
constexpr std::uint64_t kLargestBudget = std::uint64_t{1} << 30;
constexpr std::uint64_t kBytesPerNode = 64;

// The system kept on the module event under the name, as the build
// commands keep them.
VORNSystem* FindSystem(VORNEvent* module, const char* name) {
  VORNHandle* handle = module->GetHandle(name);
  return handle != nullptr ? handle->GetSystem() : nullptr;
}

}  // namespace

VORNExactEvaluator::VORNExactEvaluator(VORNSystem* system, const char* name)
    : system_(system), name_(name), diagrams_(new VORNBDDEvaluator()) {
  assert(system != nullptr);
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNExactEvaluator::~VORNExactEvaluator() {
  delete diagrams_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

std::uint32_t VORNExactEvaluator::GetDefaultNodeBudget() {
  std::uint64_t memory = 0;
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGE_SIZE)
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) {
    memory = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
  }
#endif
  if (memory == 0) return VORNBDDBuilder::DEFAULT_BUDGET;
  std::uint64_t nodes = memory / 4 / kBytesPerNode;
  if (nodes > kLargestBudget) nodes = kLargestBudget;
  if (nodes < 2) nodes = 2;
  return static_cast<std::uint32_t>(nodes);
}

// The builder and its manager live for one build only: their tables are
// the largest memory of the method, and the evaluator keeps what it needs.
void VORNExactEvaluator::Prepare(int& error, std::uint32_t budget) {
  if (prepared_ && _IsCurrent()) return;
  prepared_ = false;
  sources_.clear();
  failedModule_ = nullptr;
  failedNodes_ = 0;
  auto* builder = new VORNBDDBuilder(budget < 2 ? 2 : budget);
  builder->SetSystemFinder(FindSystem);
  int failed = 0;
  builder->Build(failed, system_, name_, diagrams_);
  if (failed != 0) {
    failedModule_ = builder->GetFailedModule();
    failedNodes_ = builder->GetFailedNodes();
    delete builder;
    error = 1;
    return;
  }
  delete builder;
  // The last diagram is the top system's, which the handle owns.
  int modules = diagrams_->GetNumberOfModules();
  for (int m = 0; m + 1 < modules; ++m) {
    VORNEvent* event = diagrams_->GetModuleEvent(m);
    VORNSystem* system = event != nullptr ? FindSystem(event, name_) : nullptr;
    assert(system != nullptr);  // the builder found it a moment ago
    sources_.push_back({event, system != nullptr ? system->GetSerialNumber() : 0});
  }
  prepared_ = true;
}

bool VORNExactEvaluator::_IsCurrent() const {
  for (const Source& source : sources_) {
    VORNSystem* system = FindSystem(source.event, name_);
    if (system == nullptr || system->GetSerialNumber() != source.serialNumber) return false;
  }
  return true;
}

int VORNExactEvaluator::GetLeafIndex(const VORNEvent* event) const {
  return prepared_ ? diagrams_->GetLeaf(event) : -1;
}

int VORNExactEvaluator::GetNumberOfLeafIndices() const {
  int leaves = prepared_ ? diagrams_->GetNumberOfLeaves() : 0;
  return leaves > 0 ? leaves : 1;
}

double VORNExactEvaluator::_Bounded(double p) {
  if (p > 1) return 1;
  if (p < 0) return 0;
  return p;
}

double VORNExactEvaluator::_Evaluate() {
  if (!prepared_) return 0;
  diagrams_->LoadProbabilities();
  return _Bounded(diagrams_->ComputeProbability());
}

double VORNExactEvaluator::_EvaluateImportance() {
  if (!prepared_) return 0;
  diagrams_->LoadProbabilities();
  diagrams_->ComputeImportance();
  return _Bounded(diagrams_->GetProbability());
}

double VORNExactEvaluator::ComputeProbability() {
  return _Evaluate();
}

double VORNExactEvaluator::ComputeProbabilityAndMarginalImportanceFactors(
    std::vector<double>& factors) {
  double probability = _EvaluateImportance();
  int leaves = GetNumberOfLeafIndices();
  factors.assign(static_cast<size_t>(leaves), 0.0);
  if (!prepared_) return probability;
  for (int leaf = 0; leaf < diagrams_->GetNumberOfLeaves(); ++leaf) {
    factors[static_cast<size_t>(leaf)] = diagrams_->GetMarginalImportance(leaf);
  }
  return probability;
}

double VORNExactEvaluator::ComputeProbabilityAndDerivative(const double* rates,
                                                           double& derivative) {
  double probability = _EvaluateImportance();
  derivative = 0;
  if (!prepared_) return probability;
  for (int leaf = 0; leaf < diagrams_->GetNumberOfLeaves(); ++leaf) {
    derivative += rates[leaf] * diagrams_->GetMarginalImportance(leaf);
  }
  return probability;
}

double VORNExactEvaluator::ComputeProbabilityAndConditionalProbabilities(
    std::vector<double>& factors, std::vector<double>& ifTrue, std::vector<double>& ifFalse) {
  double probability = ComputeProbabilityAndMarginalImportanceFactors(factors);
  size_t leaves = factors.size();
  ifTrue.assign(leaves, probability);
  ifFalse.assign(leaves, probability);
  if (!prepared_) return probability;
  for (int leaf = 0; leaf < diagrams_->GetNumberOfLeaves(); ++leaf) {
    ifTrue[static_cast<size_t>(leaf)] = _Bounded(diagrams_->GetProbabilityIfTrue(leaf));
    ifFalse[static_cast<size_t>(leaf)] = _Bounded(diagrams_->GetProbabilityIfFalse(leaf));
  }
  return probability;
}
