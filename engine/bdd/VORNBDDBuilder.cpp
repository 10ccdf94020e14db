#include "engine/bdd/VORNBDDBuilder.h"

#include <algorithm>
#include <cassert>

#include "engine/bdd/VORNBDDEvaluator.h"
#include "engine/bdd/VORNBDDOrder.h"
#include "engine/mcs/VORNEquation.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/mcs/VORNVariable.h"
#include "support/core/DRUVMemoryManager.h"

using Edge = VORNBDDManager::Edge;

namespace {
// A diagram whose build used at most this many nodes is cheap to build
// again: the other orders get as many.
constexpr std::uint32_t kSmallDiagram = 1u << 16;
// A trial is stopped when it made this many nodes more than the best build
// had at the same equation: small differences early say little.
constexpr std::uint32_t kProfileSlack = 1u << 12;
}  // namespace

VORNBDDBuilder::VORNBDDBuilder(std::uint32_t budget)
    : manager_(new VORNBDDManager(budget)), order_(new VORNBDDOrder()), budget_(budget) {
  DRUVMemoryManager::TraceNew(this, "VORNBDDBuilder");
}

VORNBDDBuilder::~VORNBDDBuilder() {
  delete manager_;
  delete order_;
  DRUVMemoryManager::TraceDelete(this, "VORNBDDBuilder");
}

void VORNBDDBuilder::Build(int& error, VORNSystem* system, const char* name,
                           VORNBDDEvaluator* evaluator) {
  failedModule_ = nullptr;
  failedNodes_ = 0;
  evaluator->Clear();
  manager_->Clear();
  int failed = 0;
  _BuildModule(failed, system, system->GetTopVariable() != nullptr
                                   ? system->GetTopVariable()->GetEvent()
                                   : nullptr,
               name, evaluator);
  manager_->Clear();
  if (failed != 0) {
    evaluator->Clear();
    error = 1;
    return;
  }
  evaluator->Finish();
  evaluator->LoadProbabilities();
}

int VORNBDDBuilder::_BuildModule(int& error, VORNSystem* system, VORNEvent* event,
                                 const char* name, VORNBDDEvaluator* evaluator) {
  // The modules read by this system first: their numbers become this
  // diagram's inputs. The post-order is copied, since building a module
  // walks another system.
  std::vector<VORNVariable*> reachable;
  int n = system->_CollectVariablesFromTop();
  reachable.assign(system->_GetPostOrder(), system->_GetPostOrder() + n);
  std::vector<int> moduleNumbers(static_cast<std::size_t>(system->GetNumberOfVariables()), -1);
  for (VORNVariable* variable : reachable) {
    if (!VORNSystem::IsModuleVariable(variable)) continue;
    VORNSystem* moduleSystem = finder_ != nullptr ? finder_(variable->GetEvent(), name) : nullptr;
    if (moduleSystem == nullptr) {
      failedModule_ = variable->GetEvent();
      failedNodes_ = 0;
      error = 1;
      return -1;
    }
    int number = _BuildModule(error, moduleSystem, variable->GetEvent(), name, evaluator);
    if (error != 0) return -1;
    moduleNumbers[variable->GetNumber()] = number;
  }

  // The shared-first order, which gives the smallest diagrams on most
  // trees, goes first under a budget that grows eightfold up to the whole
  // budget. The other orders then only get a quarter of the nodes it made
  // (all of them for a small diagram): building is what costs, and an
  // order that needs as many nodes to build is most unlikely to end much
  // smaller. Among those that fit, the smallest diagram is kept. When the
  // first order does not fit at all, the others get the whole budget.
  // Since every order builds the same equations in the same post-order, a
  // trial is also stopped after an equation when it has made more nodes
  // than the best build had at that point (past a small slack): an order
  // that loses early seldom wins at the end, and most trials that cannot
  // fit are stopped at a few thousand nodes instead of at their budget.
  int best = -1;
  std::uint32_t bestSize = 0;
  std::uint32_t bestWork = 0;  // the nodes its build made
  std::uint32_t bestPeak = 0;   // the most its arena held
  std::uint32_t reached = 0;
  const int kinds[VORNBDDOrder::NUMBER_OF_KINDS] = {
      VORNBDDOrder::SHARED_FIRST, VORNBDDOrder::GATES_FIRST, VORNBDDOrder::DEPTH_FIRST,
      VORNBDDOrder::LIGHT_FIRST, VORNBDDOrder::SHARED_LAST};
  bool first = true;
  for (int kind : kinds) {
    if ((kinds_ & (1u << kind)) == 0) continue;
    order_->Compute(system, kind, orderInputs_);
    std::uint32_t trial = first ? std::min(TRIAL_BUDGET, budget_) : budget_;
    if (best >= 0) trial = bestWork <= kSmallDiagram ? bestWork : bestWork / 4;
    first = false;
    manager_->Clear();
    profile_.assign(static_cast<std::size_t>(n), 0);
    for (;;) {
      manager_->SetBudget(trial);
      Edge edge = _BuildDiagram(system, orderInputs_, best >= 0);
      if (stopped_) break;
      if (manager_->IsOverflowed()) {
        reached = std::max(reached, manager_->GetNumberOfNodesMadeSinceClear());
        if (best < 0 && trial < budget_) {
          // Under a larger budget, the build goes on from what it made.
          trial = trial > budget_ / 8 ? budget_ : trial * 8;
          manager_->Resume();
          continue;
        }
        break;
      }
      std::uint32_t size = manager_->CountNodes(edge);
      if (best < 0 || size < bestSize) {
        best = kind;
        bestSize = size;
        bestWork = manager_->GetNumberOfNodesMadeSinceClear();
        bestPeak = manager_->GetPeakNodes();
        bestInputs_ = orderInputs_;
        bestProfile_.swap(profile_);
        // Copied now: the next order's trial clears the manager, and
        // building this diagram again would cost as much as the trial did.
        bestRoot_ = _CopyDiagram(edge, size);
        assert(bestNodes_.size() == size);
      }
      break;
    }
  }
  if (best < 0) {
    failedModule_ = event;
    failedNodes_ = reached;
    error = 1;
    return -1;
  }
  inputs_.clear();
  for (VORNVariable* variable : bestInputs_) {
    int number = moduleNumbers[variable->GetNumber()];
    inputs_.push_back(number >= 0 ? -number - 1 : evaluator->AddLeaf(variable->GetEvent()));
  }
  int number = evaluator->AddModule(event, inputs_, bestNodes_, bestRoot_, best, bestPeak);
  manager_->Clear();
  return number;
}

// The nodes reachable from the root in post-order, high branch first, into
// bestNodes_ (the terminal first), numbered through the marks (local number
// + 1). The numbering depends on the diagram alone, not on where its nodes
// sit in the arena.
std::uint32_t VORNBDDBuilder::_CopyDiagram(Edge root, std::uint32_t size) {
  bestNodes_.clear();
  bestNodes_.reserve(size);
  bestNodes_.push_back(VORNBDDEvaluator::Node{0, 0, 0});
  manager_->SetMark(0, 1);
  auto local = [this](Edge edge) {
    return ((manager_->GetNode(VORNBDDManager::IndexOf(edge)).mark - 1) << 1) | (edge & 1u);
  };
  stack_.clear();
  if (manager_->GetNode(VORNBDDManager::IndexOf(root)).mark == 0) {
    stack_.push_back(VORNBDDManager::IndexOf(root));
  }
  while (!stack_.empty()) {
    std::uint32_t index = stack_.back();
    const VORNBDDManager::Node& node = manager_->GetNode(index);
    std::uint32_t high = VORNBDDManager::IndexOf(node.high);
    std::uint32_t low = VORNBDDManager::IndexOf(node.low);
    if (manager_->GetNode(high).mark == 0) {
      stack_.push_back(high);
    } else if (manager_->GetNode(low).mark == 0) {
      stack_.push_back(low);
    } else {
      bestNodes_.push_back(VORNBDDEvaluator::Node{node.level, local(node.high), local(node.low)});
      manager_->SetMark(index, static_cast<std::uint32_t>(bestNodes_.size()));
      stack_.pop_back();
    }
  }
  std::uint32_t result = local(root);
  // The marks back to 0 for the walks that follow on this arena.
  for (std::uint32_t i = 0; i < manager_->GetNumberOfNodes(); ++i) manager_->SetMark(i, 0);
  return result;
}

// A gate's diagram is garbage once the last equation reading it is built,
// and so is every intermediate result of a fold once the next step is made:
// when the arena passes the threshold, between two steps of an equation or
// after it, only the diagrams still to be read are kept (_CollectIfFull),
// and the threshold becomes twice what is kept, so that the collections
// cost a bounded share of the build.
Edge VORNBDDBuilder::_BuildDiagram(VORNSystem* system, const std::vector<VORNVariable*>& order,
                                   bool bounded) {
  stopped_ = false;
  edges_.assign(static_cast<std::size_t>(system->GetNumberOfVariables()), VORNBDDManager::ZERO);
  for (std::size_t level = 0; level < order.size(); ++level) {
    edges_[order[level]->GetNumber()] = manager_->Variable(static_cast<std::uint32_t>(level));
  }
  int n = system->_CollectVariablesFromTop();
  post_ = system->_GetPostOrder();
  postSize_ = n;
  VORNVariable* top = system->GetTopVariable();
  // The post-order position of the last equation reading each variable.
  lastUse_.assign(static_cast<std::size_t>(system->GetNumberOfVariables()), -1);
  for (int i = 0; i < n; ++i) {
    VORNEquation* equation = post_[i]->GetDefinition();
    if (equation == nullptr) continue;
    for (int j = 0; j < equation->GetSize(); ++j) {
      VORNVariable* variable = equation->GetFaninVariable(j);
      if (variable != nullptr) lastUse_[variable->GetNumber()] = i;
    }
  }
  if (top != nullptr) lastUse_[top->GetNumber()] = n;
  literals_.clear();
  memo_.clear();
  threshold_ = std::max(collectionThreshold_, 2 * manager_->GetNumberOfNodes());
  assert(profile_.size() == static_cast<std::size_t>(n));
  assert(!bounded || bestProfile_.size() == profile_.size());
  std::uint32_t budget = manager_->GetBudget();
  for (int i = 0; i < n && !manager_->IsOverflowed(); ++i) {
    VORNEquation* equation = post_[i]->GetDefinition();
    if (equation == nullptr) continue;
    position_ = i;
    // The count of nodes made only grows: a build that passes the best
    // one's count for this equation within it is stopped below anyway, so
    // the budget stops it there and then.
    if (bounded && bestProfile_[i] + kProfileSlack + 1 < budget) {
      manager_->SetBudget(bestProfile_[i] + kProfileSlack + 1);
    }
    Edge edge = _BuildEquation(equation);
    manager_->SetBudget(budget);
    if (bounded && manager_->IsOverflowed()) {
      stopped_ = true;
      return VORNBDDManager::ZERO;
    }
    literals_.clear();
    memo_.clear();
    edges_[post_[i]->GetNumber()] = edge;
    // A build resumed after an overflow finds again what the cut-short run
    // made: the figure of the first run to pass the equation is kept, that
    // of a build from nothing.
    if (profile_[i] == 0) profile_[i] = manager_->GetNumberOfNodesMadeSinceClear();
    if (bounded && profile_[i] > bestProfile_[i] + kProfileSlack) {
      stopped_ = true;
      return VORNBDDManager::ZERO;
    }
    _CollectIfFull(nullptr);
  }
  return top != nullptr ? edges_[top->GetNumber()] : VORNBDDManager::ZERO;
}

// The roots are the edges of the variables read after the equation being
// built, its literals, the threshold table and the fold's partial result.
// The literals hold the edges of the variables this equation reads last.
void VORNBDDBuilder::_CollectIfFull(Edge* partial) {
  if (manager_->GetNumberOfNodes() <= threshold_ || manager_->IsOverflowed()) return;
  roots_.clear();
  liveNumbers_.clear();
  for (int j = 0; j < postSize_; ++j) {
    int number = post_[j]->GetNumber();
    if (lastUse_[number] > position_) {
      roots_.push_back(edges_[number]);
      liveNumbers_.push_back(number);
    } else {
      edges_[number] = VORNBDDManager::ZERO;  // read no more: its nodes may go
    }
  }
  std::size_t variables = roots_.size();
  roots_.insert(roots_.end(), literals_.begin(), literals_.end());
  roots_.insert(roots_.end(), memo_.begin(), memo_.end());
  if (partial != nullptr) roots_.push_back(*partial);
  manager_->Collect(roots_);
  const Edge* moved = roots_.data();
  for (std::size_t j = 0; j < variables; ++j) edges_[liveNumbers_[j]] = *moved++;
  for (Edge& literal : literals_) literal = *moved++;
  for (Edge& entry : memo_) entry = *moved++;
  if (partial != nullptr) *partial = *moved;
  threshold_ = std::max(collectionThreshold_, 2 * manager_->GetNumberOfNodes());
}

// The literals are taken from the one whose diagram starts lowest to the
// one that starts highest: each step then adds a function on top of what is
// built, and the recursion stops where the two meet. The threshold takes
// them the other way, so that each row tests its literal above the rows
// below it.
Edge VORNBDDBuilder::_BuildEquation(VORNEquation* equation) {
  literals_.clear();
  for (int i = 0; i < equation->GetSize(); ++i) {
    VORNVariable* variable = equation->GetFaninVariable(i);
    assert(variable != nullptr && "a literal without variable");
    if (variable == nullptr) continue;
    Edge edge = edges_[variable->GetNumber()];
    literals_.push_back(equation->GetFaninPolarity(i) ? edge : VORNBDDManager::Not(edge));
  }
  int size = static_cast<int>(literals_.size());
  int k = equation->GetMin();
  if (k <= 0) return VORNBDDManager::ONE;
  if (k > size) return VORNBDDManager::ZERO;
  std::sort(literals_.begin(), literals_.end(), [this](Edge a, Edge b) {
    return manager_->GetLevel(a) < manager_->GetLevel(b);
  });
  if (k == 1) {
    Edge result = VORNBDDManager::ZERO;
    for (int i = size; i-- > 0;) {
      result = manager_->Or(literals_[i], result);
      _CollectIfFull(&result);
    }
    return result;
  }
  if (k == size) {
    Edge result = VORNBDDManager::ONE;
    for (int i = size; i-- > 0;) {
      result = manager_->And(literals_[i], result);
      _CollectIfFull(&result);
    }
    return result;
  }
  return _Threshold(k);
}

// At least k of the literals: row i of the table holds, for j = 0..k, the
// diagram of "at least j of literals i..n-1"; each row is made from the one
// below, so two rows suffice.
Edge VORNBDDBuilder::_Threshold(int k) {
  int n = static_cast<int>(literals_.size());
  auto width = static_cast<std::size_t>(k + 1);
  memo_.assign(2 * width, VORNBDDManager::ZERO);
  Edge* below = memo_.data();
  Edge* row = memo_.data() + width;
  below[0] = VORNBDDManager::ONE;  // row n: at least 0 of nothing
  for (int i = n - 1; i >= 0; --i) {
    row[0] = VORNBDDManager::ONE;
    for (int j = 1; j <= k; ++j) {
      row[j] = j > n - i ? VORNBDDManager::ZERO : manager_->Ite(literals_[i], below[j - 1], below[j]);
    }
    std::swap(row, below);
    _CollectIfFull(nullptr);
  }
  return below[k];
}
