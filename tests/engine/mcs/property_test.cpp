// The cutset pipeline (the searches, and the module expansion where there
// are modules) against exhaustive enumeration: on random small fault trees
// ("and", "or", "atleast", shared gates, modules; then negated events and
// gates; then modules with a cutoff exactly on a cutset), the stored
// minimal cutsets are exactly those of the truth table, with and without an
// order cutoff and a probability cutoff, and the rare-event sum and the
// marginal importance factors agree with sums over those cutsets. A set S
// is a cutset when the top is true with exactly S true, and minimal when it
// is false with any one element of S removed.

#include <cmath>
#include <random>
#include <set>

#include "mcs_test_support.h"

namespace {

// A child c >= 0 is basic event c; c < 0 is gate -c - 1.
struct RandomGate {
  int type = VORNGate::OR;
  int k = 1;
  std::vector<int> children;
  std::vector<bool> negated;  // per child, when the tree has negations
};

struct RandomTree {
  int basics = 0;
  std::vector<double> p;
  std::vector<RandomGate> gates;  // gate 0 is the top; a gate refers to later gates only
};

// With negations, a child is negated with probability 0.3. With negations
// or when asked, the probabilities are powers of 2, so that products are
// exact and a cutoff can sit exactly on a cutset's probability.
RandomTree Generate(std::mt19937& rng, bool independent, bool negations = false,
                    bool powersOfTwo = false) {
  auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  auto chance = [&](double x) { return std::uniform_real_distribution<double>(0, 1)(rng) < x; };
  RandomTree tree;
  tree.basics = independent ? uniform(6, 10) : uniform(2, 10);
  for (int i = 0; i < tree.basics; ++i) {
    if (negations || powersOfTwo) {
      tree.p.push_back(std::ldexp(1.0, -uniform(1, 6)));
      continue;
    }
    tree.p.push_back(chance(0.5) ? std::uniform_real_distribution<double>(0.001, 0.3)(rng)
                                 : std::uniform_real_distribution<double>(0.3, 0.95)(rng));
  }
  // Independent trees take basic events and gates not used yet while there
  // are some, which leaves subtrees that share nothing: modules.
  double fresh = independent ? 0.95 : 0;
  std::vector<int> unused;
  for (int e = 0; e < tree.basics; ++e) unused.push_back(e);
  int gates = independent ? uniform(2, 6) : uniform(1, 7);
  std::vector<bool> referenced(gates);
  tree.gates.resize(gates);
  for (int i = 0; i < gates; ++i) {
    RandomGate& gate = tree.gates[i];
    int n = std::min(uniform(2, 4), tree.basics + gates - i - 1);
    while (static_cast<int>(gate.children.size()) < n) {
      int child = 0;
      if (i + 1 < gates && chance(0.4)) {
        int j = uniform(i + 1, gates - 1);
        for (int k = i + 1; k < gates && referenced[j] && chance(fresh); ++k) {
          if (!referenced[k]) j = k;
        }
        referenced[j] = true;
        child = -j - 1;
      } else if (!unused.empty() && chance(fresh)) {
        int j = uniform(0, static_cast<int>(unused.size()) - 1);
        child = unused[j];
        unused.erase(unused.begin() + j);
      } else {
        child = uniform(0, tree.basics - 1);
      }
      bool present = std::find(gate.children.begin(), gate.children.end(), child) !=
                     gate.children.end();
      if (!present) gate.children.push_back(child);
    }
  }
  // Every gate but the top gets a parent, so the cone is the whole tree.
  for (int j = 1; j < gates; ++j) {
    bool referenced = false;
    for (int i = 0; i < j; ++i) {
      for (int c : tree.gates[i].children) referenced = referenced || c == -j - 1;
    }
    if (!referenced) tree.gates[uniform(0, j - 1)].children.push_back(-j - 1);
  }
  for (RandomGate& gate : tree.gates) {
    int n = static_cast<int>(gate.children.size());
    int kind = uniform(0, 99);
    if (kind < 35) {
      gate.type = VORNGate::AND;
      gate.k = n;
    } else if (kind < 75 || n < 3) {
      gate.type = VORNGate::OR;
      gate.k = 1;
    } else {
      gate.type = VORNGate::ATLEAST;
      gate.k = uniform(2, n - 1);
      // A repeated child counts twice, as the normal form allows under "atleast".
      if (chance(0.15)) gate.children.push_back(gate.children[0]);
    }
    gate.negated.assign(gate.children.size(), false);
    if (negations) {
      for (size_t c = 0; c < gate.children.size(); ++c) gate.negated[c] = chance(0.3);
      // A repeated child keeps the polarity of its first occurrence.
      for (size_t c = 1; c < gate.children.size(); ++c) {
        if (gate.children[c] == gate.children[0]) gate.negated[c] = gate.negated[0];
      }
    }
  }
  return tree;
}

bool Evaluate(const RandomTree& tree, unsigned mask) {
  std::vector<bool> value(tree.gates.size());
  for (int i = static_cast<int>(tree.gates.size()) - 1; i >= 0; --i) {
    int count = 0;
    const RandomGate& gate = tree.gates[i];
    for (size_t j = 0; j < gate.children.size(); ++j) {
      int c = gate.children[j];
      bool child = c >= 0 ? (mask >> c) & 1 : value[-c - 1];
      count += child != gate.negated[j];
    }
    value[i] = count >= gate.k;
  }
  return value[0];
}

// Minimal cutsets by the truth table: a set is a cutset when the top is
// true with exactly its elements true, and minimal when removing any one
// element makes the top false.
std::vector<unsigned> MinimalCutsets(const RandomTree& tree) {
  unsigned size = 1u << tree.basics;
  std::vector<bool> top(size);
  for (unsigned mask = 0; mask < size; ++mask) top[mask] = Evaluate(tree, mask);
  std::vector<unsigned> cutsets;
  for (unsigned mask = 0; mask < size; ++mask) {
    bool minimal = top[mask];
    for (int e = 0; e < tree.basics && minimal; ++e) {
      if ((mask >> e) & 1) minimal = !top[mask & ~(1u << e)];
    }
    if (minimal) cutsets.push_back(mask);
  }
  return cutsets;
}

// Gates whose cone is reached from nowhere else: every event strictly below
// them has all its parents inside the cone.
std::vector<bool> Modules(const RandomTree& tree) {
  int gates = static_cast<int>(tree.gates.size());
  int events = tree.basics + gates;
  auto id = [&](int c) { return c >= 0 ? c : tree.basics + (-c - 1); };
  std::vector<std::vector<int>> parents(events);
  for (int i = 0; i < gates; ++i) {
    for (int c : tree.gates[i].children) parents[id(c)].push_back(i);
  }
  std::vector<bool> modules(gates);
  for (int g = 0; g < gates; ++g) {
    std::vector<bool> cone(events);
    std::vector<int> pending{-g - 1};
    cone[id(-g - 1)] = true;
    while (!pending.empty()) {
      int c = pending.back();
      pending.pop_back();
      if (c >= 0) continue;
      for (int child : tree.gates[-c - 1].children) {
        if (!cone[id(child)]) {
          cone[id(child)] = true;
          pending.push_back(child);
        }
      }
    }
    bool module = true;
    for (int e = 0; e < events && module; ++e) {
      if (!cone[e] || e == id(-g - 1)) continue;
      for (int parent : parents[e]) module = module && cone[tree.basics + parent];
    }
    modules[g] = module;
  }
  return modules;
}

std::string Name(int c) {
  std::string name(c >= 0 ? "e" : "g");
  return name += std::to_string(c >= 0 ? c : -c - 1);
}

// The gates, one per line, for failure messages.
std::string Describe(const RandomTree& tree) {
  static const char* const kinds[] = {"", "", "and", "or", "", "", "atleast"};
  std::vector<bool> modules = Modules(tree);
  std::string text;
  for (size_t g = 0; g < tree.gates.size(); ++g) {
    const RandomGate& gate = tree.gates[g];
    text += '\n';
    text += Name(-static_cast<int>(g) - 1);
    text += modules[g] ? " (module) := " : " := ";
    text += kinds[gate.type];
    if (gate.type == VORNGate::ATLEAST) text += ' ' + std::to_string(gate.k);
    for (size_t j = 0; j < gate.children.size(); ++j) {
      text += gate.negated[j] ? " -" : " ";
      text += Name(gate.children[j]);
    }
  }
  return text;
}

class PropertyTest : public McsTest {
 protected:
  VORNEvent* Build(const RandomTree& tree, bool modules) {
    for (int e = 0; e < tree.basics; ++e) Basic(Name(e).c_str(), tree.p[e]);
    int gates = static_cast<int>(tree.gates.size());
    for (int g = 0; g < gates; ++g) model->AddEvent(Name(-g - 1).c_str(), VORNEvent::GATE);
    for (int g = 0; g < gates; ++g) {
      const RandomGate& gate = tree.gates[g];
      DRUVList children;
      for (size_t j = 0; j < gate.children.size(); ++j) {
        VORNGate* child = Ref(Name(gate.children[j]).c_str());
        children.InsertItem(gate.negated[j] ? Not(child) : child);
      }
      VORNGate* definition = gate.type == VORNGate::AND  ? model->NewAnd(&children)
                             : gate.type == VORNGate::OR ? model->NewOr(&children)
                                                         : model->NewAtLeast(gate.k, &children);
      model->LookForEvent(Name(-g - 1).c_str())->SetDefinition(definition);
    }
    if (modules) {
      std::vector<bool> marks = Modules(tree);
      for (int g = 0; g < gates; ++g) {
        if (marks[g]) MarkModule(model->LookForEvent(Name(-g - 1).c_str()));
      }
    }
    return model->LookForEvent("g0");
  }

  static std::string Text(const RandomTree& tree, unsigned mask) {
    std::vector<std::string> names;
    for (int e = 0; e < tree.basics; ++e) {
      if ((mask >> e) & 1) names.push_back(Name(e));
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) {
      if (!text.empty()) text += ' ';
      text += name;
    }
    return text;
  }

  static double Product(const RandomTree& tree, unsigned mask, int except = -1) {
    double product = 1;
    for (int e = 0; e < tree.basics; ++e) {
      if (((mask >> e) & 1) && e != except) product *= tree.p[e];
    }
    return product;
  }

  // Compares one search under a cutoff with the oracle's cutsets that pass
  // it, then the quantification of the stored cutsets.
  void Check(const RandomTree& tree, const std::vector<unsigned>& oracle, VORNEvent* top,
             bool modules, int order, double probability, const char* handle,
             const std::string& context) {
    std::vector<unsigned> passing;
    for (unsigned mask : oracle) {
      if (__builtin_popcount(mask) <= order && Product(tree, mask) >= probability) {
        passing.push_back(mask);
      }
    }
    std::vector<std::string> expected;
    for (unsigned mask : passing) expected.push_back(Text(tree, mask));
    std::sort(expected.begin(), expected.end());

    VORNMCSSet* set = ComputeCutsets(top, Cutoff(order, probability), modules, handle);
    ASSERT_EQ(Cutsets(set), expected) << context;
    VORNSystem* system = top->GetHandle("S")->GetSystem();
    for (int i = 0; i < system->GetNumberOfVariables(); ++i) {
      ASSERT_FALSE(system->GetVariable(i)->GetCutsetValue() &&
                   system->GetVariable(i)->IsInputVariable())
          << context;
    }

    top->GetHandle(handle)->ComputeImportanceFactorsOfBasicEvents(0);
    double sum = 0;
    for (unsigned mask : passing) sum += Product(tree, mask);
    double clamped = sum > 1 ? 1 : sum;
    EXPECT_NEAR(top->GetProbability(), clamped, 1e-12 + 1e-9 * clamped) << context;
    DRUVList* events = top->GetHandle(handle)->GetBasicEvents();
    for (DRUVListCell* cell = events->GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
      auto* event = static_cast<VORNEvent*>(cell->GetItem());
      int e = std::stoi(event->GetName() + 1);
      double factor = 0;
      for (unsigned mask : passing) {
        if ((mask >> e) & 1) factor += Product(tree, mask, e);
      }
      EXPECT_NEAR(event->GetMarginalImportanceFactor(), factor, 1e-12 + 1e-9 * factor)
          << context << " " << event->GetName();
    }
  }
};

TEST_F(PropertyTest, StoredCutsetsAreTheMinimalCutsetsOfTheTruthTable) {
  std::mt19937 rng(20261216);
  const int trees = 1200;
  for (int t = 0; t < trees; ++t) {
    RandomTree tree = Generate(rng, t % 4 == 1);
    std::vector<unsigned> oracle = MinimalCutsets(tree);
    bool modules = t % 2 == 1;
    std::string context = "tree " + std::to_string(t);
    context += modules ? " with modules" : "";
    context += Describe(tree);
    context += '\n';

    int highest = 0;
    std::vector<double> products;
    for (unsigned mask : oracle) {
      highest = std::max(highest, __builtin_popcount(mask));
      products.push_back(Product(tree, mask));
    }
    std::sort(products.begin(), products.end());
    products.erase(std::unique(products.begin(), products.end()), products.end());
    int order = std::uniform_int_distribution<int>(1, std::max(highest, 1))(rng);
    // A minimum probability between two cutset probabilities far enough
    // apart that rounding cannot put a cutset on the other side.
    double probability = 0;
    if (products.size() >= 2) {
      size_t j = std::uniform_int_distribution<size_t>(1, products.size() - 1)(rng);
      if (products[j] > products[j - 1] * (1 + 1e-6)) {
        probability = std::sqrt(products[j] * products[j - 1]);
      }
    }

    Close();
    Open();
    VORNEvent* top = Build(tree, modules);
    Check(tree, oracle, top, modules, VORNCutoff::UNLIMITED_ORDER, 0, "all", context);
    Check(tree, oracle, top, modules, order, 0, "order", context + " order " + std::to_string(order));
    Check(tree, oracle, top, modules, VORNCutoff::UNLIMITED_ORDER, probability, "probability",
          context + " probability " + std::to_string(probability));
    Check(tree, oracle, top, modules, order, probability, "both", context + " both");
    if (HasFailure()) return;
  }
}

// The min-cut upper bound of the oracle's cutsets, without cutoff: never
// below the exact probability of the tree (summed over its truth table) nor
// above the rare-event sum; with negations too, since a cutset holds only
// the events that must occur, so that the union of the cutsets covers the
// top event and each cutset is an event that only grows with its events.
// Each event's marginal importance factor and conditional probabilities are
// those of 1 - prod_C (1 - P(C)) by its closed forms: the derivative
// sum_{C holding e} Q_e(C) prod_{C' != C} (1 - P(C')), and the bound with
// p(e) set to 1 and to 0.
TEST_F(PropertyTest, MinCutUpperBoundLiesBetweenTheExactProbabilityAndTheSum) {
  std::mt19937 rng(17122027);
  const int trees = 400;
  for (int t = 0; t < trees; ++t) {
    bool negations = t % 3 == 2;
    RandomTree tree = Generate(rng, t % 4 == 1, negations);
    std::vector<unsigned> oracle = MinimalCutsets(tree);
    bool modules = t % 2 == 1;
    std::string context = "tree " + std::to_string(t) + Describe(tree) + '\n';
    double exact = 0;
    for (unsigned mask = 0; mask < (1u << tree.basics); ++mask) {
      if (!Evaluate(tree, mask)) continue;
      double product = 1;
      for (int e = 0; e < tree.basics; ++e) product *= (mask >> e) & 1 ? tree.p[e] : 1 - tree.p[e];
      exact += product;
    }
    double sum = 0;
    for (unsigned mask : oracle) sum += Product(tree, mask);
    // The bound with p(e) replaced by x (e = -1: none replaced).
    auto bound = [&](int e, double x) {
      double survival = 1;
      for (unsigned mask : oracle) {
        double p = Product(tree, mask, e) * (e >= 0 && ((mask >> e) & 1) ? x : 1);
        survival *= 1 - p;
      }
      return 1 - survival;
    };

    Close();
    Open();
    VORNEvent* top = Build(tree, modules);
    ComputeCutsets(top, Cutoff(), modules);
    VORNHandle* handle = top->GetHandle("MCS");
    handle->UseProbabilityMethod(VORNHandle::MCUB);
    handle->ComputeImportanceFactorsOfBasicEvents(0);
    double P = top->GetProbability();
    EXPECT_NEAR(P, bound(-1, 0), 1e-12) << context;
    EXPECT_LE(exact, P + 1e-12) << context;
    EXPECT_LE(P, sum + 1e-12) << context;
    for (VORNEvent* event : handle->GetBasicEventArray()) {
      int e = std::stoi(event->GetName() + 1);
      double factor = 0;
      for (unsigned mask : oracle) {
        if (!((mask >> e) & 1)) continue;
        double others = 1;
        for (unsigned other : oracle) others *= other == mask ? 1 : 1 - Product(tree, other);
        factor += Product(tree, mask, e) * others;
      }
      std::string what = context + " " + event->GetName();
      EXPECT_NEAR(handle->GetMarginalImportanceFactorOfBasicEvent(event), factor, 1e-12) << what;
      EXPECT_NEAR(handle->GetConditionalProbabilityOfBasicEvent(event, true), bound(e, 1), 1e-12)
          << what;
      EXPECT_NEAR(handle->GetConditionalProbabilityOfBasicEvent(event, false), bound(e, 0), 1e-12)
          << what;
    }
    if (HasFailure()) return;
  }
}

// With negated events and gates, every input made true (by propagation,
// by a choice or by its alternative) passes the cutoff: orders 0 and 1 and
// a random one, and minimum probabilities placed exactly on a cutset's
// probability (kept: the test is inclusive) and just above it.
TEST_F(PropertyTest, WithNegationsTheCutoffKeepsExactlyTheCutsetsThatPassIt) {
  std::mt19937 rng(16122026);
  const int trees = 1000;
  for (int t = 0; t < trees; ++t) {
    RandomTree tree = Generate(rng, t % 4 == 1, true);
    std::vector<unsigned> oracle = MinimalCutsets(tree);
    std::string context = "tree " + std::to_string(t) + " with negations" + Describe(tree) + '\n';
    int highest = 0;
    std::vector<double> products;
    for (unsigned mask : oracle) {
      highest = std::max(highest, __builtin_popcount(mask));
      products.push_back(Product(tree, mask));
    }
    int order = std::uniform_int_distribution<int>(0, std::max(highest, 1))(rng);
    double on = 0;
    double above = 0;
    if (!products.empty()) {
      on = products[std::uniform_int_distribution<size_t>(0, products.size() - 1)(rng)];
      // Between two powers of 2, where no product is; not above 1, where
      // even the empty cutset would fail.
      above = on < 1 ? on * 1.5 : 0.75;
    }
    Close();
    Open();
    VORNEvent* top = Build(tree, false);
    Check(tree, oracle, top, false, VORNCutoff::UNLIMITED_ORDER, 0, "all", context);
    Check(tree, oracle, top, false, 0, 0, "zero", context + " order 0");
    Check(tree, oracle, top, false, 1, 0, "one", context + " order 1");
    Check(tree, oracle, top, false, order, 0, "order", context + " order " + std::to_string(order));
    Check(tree, oracle, top, false, VORNCutoff::UNLIMITED_ORDER, on, "on",
          context + " probability " + std::to_string(on));
    Check(tree, oracle, top, false, VORNCutoff::UNLIMITED_ORDER, above, "above",
          context + " probability " + std::to_string(above));
    Check(tree, oracle, top, false, order, on, "both", context + " both");
    if (HasFailure()) return;
  }
}

// The module expansion drops the cutsets it makes by the cutoff of the
// search: on trees of independent subtrees (modules) whose probabilities
// are powers of 2, a minimum probability exactly on a cutset's probability
// and a maximum order exactly on its order keep it, and a minimum just
// above it (between two powers of 2) drops it.
TEST_F(PropertyTest, ModuleExpansionKeepsTheCutsetsExactlyOnTheCutoff) {
  std::mt19937 rng(17122026);
  const int trees = 600;
  for (int t = 0; t < trees; ++t) {
    RandomTree tree = Generate(rng, true, false, true);
    std::vector<unsigned> oracle = MinimalCutsets(tree);
    std::string context = "tree " + std::to_string(t) + " with modules" + Describe(tree) + '\n';
    if (oracle.empty()) continue;
    unsigned chosen = oracle[std::uniform_int_distribution<size_t>(0, oracle.size() - 1)(rng)];
    int order = __builtin_popcount(chosen);
    double on = Product(tree, chosen);
    double above = on < 1 ? on * 1.5 : 0.75;
    Close();
    Open();
    VORNEvent* top = Build(tree, true);
    Check(tree, oracle, top, true, order, 0, "order", context + " order " + std::to_string(order));
    Check(tree, oracle, top, true, VORNCutoff::UNLIMITED_ORDER, on, "on",
          context + " probability " + std::to_string(on));
    Check(tree, oracle, top, true, order, on, "both", context + " both");
    Check(tree, oracle, top, true, VORNCutoff::UNLIMITED_ORDER, above, "above",
          context + " probability " + std::to_string(above));
    if (HasFailure()) return;
  }
}

}  // namespace
