// The diagrams against the truth table: random small fault trees with "and",
// "or", "atleast", "xor", "iff", "imply", negated children, shared events
// and gates, independent subtrees (which module detection makes modules) and
// a beta-factor common cause group, rewritten and built into systems as
// `build system` does. The exact probability, and for every basic event of
// the systems the top-event probabilities with the event true and false and
// the marginal factor, equal the sums over the truth table to 1e-12
// relative, whichever order the builder keeps or is given, and whether the
// build collects its garbage or not.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/bdd/VORNBDDBuilder.h"
#include "engine/bdd/VORNBDDEvaluator.h"
#include "engine/bdd/VORNBDDOrder.h"
#include "engine/mcs/mcs_test_support.h"
#include "engine/model/VORNCCFGroup.h"
#include "engine/rewriter/VORNRewriter.h"

namespace bddpropertytest {

// A child c >= 0 is basic event c; c < 0 is gate -c - 1.
struct RandomGate {
  int type = VORNGate::OR;  // AND, OR, ATLEAST, XOR, IFF, IMPLY
  int k = 1;
  std::vector<int> children;
  std::vector<bool> negated;
};

struct Tree {
  int basics = 0;
  std::vector<double> p;
  std::vector<RandomGate> gates;  // gate 0 is the top; a gate refers to later gates only
  // A beta-factor group over the first `members` basic events (none below
  // 2): each member fails alone with probability (1 - beta) Q, all fail
  // together with probability beta Q, one more leaf of the truth table.
  int members = 0;
  double q = 0;
  double beta = 0;
};

Tree Generate(std::mt19937& rng) {
  auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  auto chance = [&](double x) { return std::uniform_real_distribution<double>(0, 1)(rng) < x; };
  Tree tree;
  tree.basics = uniform(2, 9);
  // Small probabilities in a third of the trees, where a lost digit shows.
  bool small = chance(0.33);
  for (int i = 0; i < tree.basics; ++i) {
    tree.p.push_back(small ? std::pow(10.0, std::uniform_real_distribution<double>(-7, -1)(rng))
                           : std::uniform_real_distribution<double>(0.01, 0.95)(rng));
  }
  if (tree.basics >= 3 && chance(0.3)) {
    tree.members = uniform(2, 3);
    tree.q = tree.p[0];
    tree.beta = std::uniform_real_distribution<double>(0.05, 0.3)(rng);
  }
  // Half the trees take fresh events while there are some, which leaves
  // subtrees that share nothing.
  double fresh = chance(0.5) ? 0.9 : 0.0;
  std::vector<int> unused;
  for (int e = 0; e < tree.basics; ++e) unused.push_back(e);
  int gates = uniform(1, 6);
  tree.gates.resize(gates);
  for (int i = 0; i < gates; ++i) {
    RandomGate& gate = tree.gates[i];
    int kind = uniform(0, 99);
    gate.type = kind < 30 ? VORNGate::AND
                : kind < 60 ? VORNGate::OR
                : kind < 75 ? VORNGate::ATLEAST
                : kind < 83 ? VORNGate::XOR
                : kind < 91 ? VORNGate::IFF
                            : VORNGate::IMPLY;
    bool binary = gate.type == VORNGate::XOR || gate.type == VORNGate::IFF ||
                  gate.type == VORNGate::IMPLY;
    int n = binary ? 2 : uniform(2, 4);
    if (gate.type == VORNGate::ATLEAST) n = uniform(3, 4);
    for (int attempts = 0; static_cast<int>(gate.children.size()) < n && attempts < 50; ++attempts) {
      int child = 0;
      if (i + 1 < gates && chance(0.4)) {
        child = -uniform(i + 1, gates - 1) - 1;
      } else if (!unused.empty() && chance(fresh)) {
        int j = uniform(0, static_cast<int>(unused.size()) - 1);
        child = unused[j];
        unused.erase(unused.begin() + j);
      } else {
        child = uniform(0, tree.basics - 1);
      }
      if (std::find(gate.children.begin(), gate.children.end(), child) == gate.children.end()) {
        gate.children.push_back(child);
      }
    }
    if (static_cast<int>(gate.children.size()) < n) {
      // Too few distinct children left: fall back to an "or" of what there is.
      gate.type = VORNGate::OR;
      if (gate.children.size() < 2) gate.children.push_back(gate.children[0] == 0 ? 1 : 0);
    }
    gate.k = gate.type == VORNGate::ATLEAST ? uniform(2, static_cast<int>(gate.children.size()) - 1)
             : gate.type == VORNGate::AND   ? static_cast<int>(gate.children.size())
                                            : 1;
    for (size_t c = 0; c < gate.children.size(); ++c) gate.negated.push_back(chance(0.2));
  }
  // Every gate but the top gets a parent (an "or" child of an earlier "and"
  // or "or" gate), so the cone is the whole tree.
  for (int j = 1; j < gates; ++j) {
    bool referenced = false;
    for (int i = 0; i < j; ++i) {
      for (int c : tree.gates[i].children) referenced = referenced || c == -j - 1;
    }
    if (referenced) continue;
    int parent = -1;
    for (int i = j - 1; i >= 0 && parent < 0; --i) {
      int type = tree.gates[i].type;
      if (type == VORNGate::AND || type == VORNGate::OR) parent = i;
    }
    if (parent < 0) {
      // Every earlier gate takes two children: the tree is deepened instead.
      tree.gates[j - 1].type = VORNGate::OR;
      tree.gates[j - 1].k = 1;
      parent = j - 1;
    }
    RandomGate& gate = tree.gates[parent];
    gate.children.push_back(-j - 1);
    gate.negated.push_back(false);
    if (gate.type == VORNGate::AND) gate.k = static_cast<int>(gate.children.size());
  }
  return tree;
}

// The leaves of the truth table: the basic events, then the group's common
// event when there is a group.
int Leaves(const Tree& tree) { return tree.basics + (tree.members >= 2 ? 1 : 0); }

double LeafProbability(const Tree& tree, int leaf) {
  if (leaf == tree.basics) return tree.beta * tree.q;
  if (leaf < tree.members) return (1 - tree.beta) * tree.q;
  return tree.p[leaf];
}

bool Evaluate(const Tree& tree, unsigned mask) {
  std::vector<bool> value(tree.gates.size());
  bool common = tree.members >= 2 && ((mask >> tree.basics) & 1u) != 0;
  auto basic = [&](int e) { return ((mask >> e) & 1u) != 0 || (e < tree.members && common); };
  for (int i = static_cast<int>(tree.gates.size()) - 1; i >= 0; --i) {
    const RandomGate& gate = tree.gates[i];
    std::vector<bool> children;
    for (size_t j = 0; j < gate.children.size(); ++j) {
      int c = gate.children[j];
      children.push_back((c >= 0 ? basic(c) : static_cast<bool>(value[-c - 1])) != gate.negated[j]);
    }
    int count = static_cast<int>(std::count(children.begin(), children.end(), true));
    switch (gate.type) {
      case VORNGate::XOR: value[i] = children[0] != children[1]; break;
      case VORNGate::IFF: value[i] = children[0] == children[1]; break;
      case VORNGate::IMPLY: value[i] = !children[0] || children[1]; break;
      default: value[i] = count >= gate.k;
    }
  }
  return value[0];
}

std::string Name(int c) { return (c >= 0 ? "e" : "g") + std::to_string(c >= 0 ? c : -c - 1); }

std::string Describe(const Tree& tree) {
  std::string text;
  if (tree.members >= 2) {
    text += "\ngroup of e0..e" + std::to_string(tree.members - 1) + " Q " +
            std::to_string(tree.q) + " beta " + std::to_string(tree.beta);
  }
  for (size_t g = 0; g < tree.gates.size(); ++g) {
    const RandomGate& gate = tree.gates[g];
    text += "\n" + Name(-static_cast<int>(g) - 1) + " := type " + std::to_string(gate.type) +
            " k " + std::to_string(gate.k);
    for (size_t j = 0; j < gate.children.size(); ++j) {
      text += (gate.negated[j] ? " -" : " ") + Name(gate.children[j]);
    }
  }
  return text;
}

VORNSystem* FindSystem(VORNEvent* module, const char* name) {
  VORNHandle* handle = module->GetHandle(name);
  return handle != nullptr ? handle->GetSystem() : nullptr;
}

class PropertyTest : public McsTest {
 protected:
  VORNEvent* Build(const Tree& tree) {
    for (int e = 0; e < tree.basics; ++e) {
      if (e < tree.members) {
        model->AddEvent(Name(e).c_str(), VORNEvent::BASIC_EVENT);
      } else {
        Basic(Name(e).c_str(), tree.p[e]);
      }
    }
    if (tree.members >= 2) {
      auto* group = new VORNCCFGroup(model, VORNCCFGroup::BETA_FACTOR, "G");
      for (int e = 0; e < tree.members; ++e) group->AddMember(model->LookForEvent(Name(e).c_str()));
      group->SetDistribution(model->NewStochasticExpression(tree.q));
      group->SetFactor(tree.members, model->NewStochasticExpression(tree.beta));
      model->AddCCFGroup(group);
    }
    int gates = static_cast<int>(tree.gates.size());
    for (int g = 0; g < gates; ++g) model->AddEvent(Name(-g - 1).c_str(), VORNEvent::GATE);
    for (int g = 0; g < gates; ++g) {
      const RandomGate& gate = tree.gates[g];
      DRUVList children;
      for (size_t j = 0; j < gate.children.size(); ++j) {
        VORNGate* child = model->NewEvent(model->LookForEvent(Name(gate.children[j]).c_str()));
        children.InsertItem(gate.negated[j] ? Not(child) : child);
      }
      VORNGate* definition = nullptr;
      switch (gate.type) {
        case VORNGate::AND: definition = model->NewAnd(&children); break;
        case VORNGate::OR: definition = model->NewOr(&children); break;
        case VORNGate::ATLEAST: definition = model->NewAtLeast(gate.k, &children); break;
        case VORNGate::XOR: definition = model->NewXor(&children); break;
        case VORNGate::IFF: definition = model->NewIff(&children); break;
        default: definition = model->NewImply(&children);
      }
      model->LookForEvent(Name(-g - 1).c_str())->SetDefinition(definition);
    }
    return model->LookForEvent("g0");
  }
};

TEST_F(PropertyTest, ExactProbabilityAndConditionalsEqualTheTruthTable) {
  std::mt19937 rng(17122026);
  const int trees = 600;
  int withModules = 0;
  int withGroups = 0;
  int withCollections = 0;
  for (int t = 0; t < trees; ++t) {
    Tree tree = Generate(rng);
    std::string context = "tree " + std::to_string(t) + Describe(tree) + "\n";

    // The truth table, in long double: P, and for each leaf the sums over
    // the rows where it is true and false of the other leaves' product.
    int leaves = Leaves(tree);
    std::vector<long double> ifTrue(leaves, 0);
    std::vector<long double> ifFalse(leaves, 0);
    long double exact = 0;
    long double complement = 0;  // summed apart: 1 - exact would lose its digits
    // The marginal factor as the sum over the rows where flipping the leaf
    // flips the top, rises and falls apart: ifTrue - ifFalse would lose
    // the digits of a small factor of a large probability.
    std::vector<long double> rises(leaves, 0);
    std::vector<long double> falls(leaves, 0);
    std::vector<bool> row(1u << leaves);
    for (unsigned mask = 0; mask < (1u << leaves); ++mask) row[mask] = Evaluate(tree, mask);
    for (unsigned mask = 0; mask < (1u << leaves); ++mask) {
      long double product = 1;
      for (int leaf = 0; leaf < leaves; ++leaf) {
        double p = LeafProbability(tree, leaf);
        product *= ((mask >> leaf) & 1u) != 0 ? p : 1.0L - p;
      }
      (row[mask] ? exact : complement) += product;
      for (int leaf = 0; leaf < leaves; ++leaf) {
        // The product of the other leaves (no probability is 0 or 1 here).
        bool set = ((mask >> leaf) & 1u) != 0;
        double p = LeafProbability(tree, leaf);
        long double others = product / (set ? p : 1.0L - p);
        if (row[mask]) (set ? ifTrue : ifFalse)[leaf] += others;
        bool flipped = row[mask ^ (1u << leaf)];
        if (set && row[mask] && !flipped) rises[leaf] += others;
        if (set && !row[mask] && flipped) falls[leaf] += others;
      }
    }

    Close();
    Open();
    VORNEvent* top = Build(tree);
    int error = 0;
    VORNRewriter rewriter(nullptr);
    rewriter.Normalize(error, model, top, false);
    rewriter.DetectModules(error, model, top);
    rewriter.GroupChildren(error, model, top);
    ASSERT_EQ(error, 0) << context;
    VORNSystem* system = BuildSystem(top, true);
    model->ComputeProbabilitiesOfBasicEvents(0);

    VORNBDDBuilder diagrams;
    diagrams.SetSystemFinder(FindSystem);
    // Every other tree is built under one order alone, in turn.
    if (t % 2 == 1) diagrams.SetOrders(1u << ((t / 2) % VORNBDDOrder::NUMBER_OF_KINDS));
    // Every third tree collects as soon as the arena doubles what the last
    // collection kept, inside the folds and the threshold tables too.
    if (t % 3 == 0) diagrams.SetCollectionThreshold(2);
    VORNBDDEvaluator evaluator;
    std::uint64_t collections = diagrams.GetManager()->GetNumberOfCollections();
    diagrams.Build(error, system, "S", &evaluator);
    ASSERT_EQ(error, 0) << context;
    withCollections += diagrams.GetManager()->GetNumberOfCollections() > collections ? 1 : 0;
    evaluator.ComputeImportance();
    withModules += evaluator.GetNumberOfModules() > 1 ? 1 : 0;
    withGroups += tree.members >= 2 ? 1 : 0;

    auto near = [](double got, long double want) {
      return std::fabs(static_cast<long double>(got) - want) <= 1e-12L * std::fabs(want) + 1e-300L;
    };
    EXPECT_TRUE(near(evaluator.GetProbability(), exact))
        << context << evaluator.GetProbability() << " against " << static_cast<double>(exact);
    EXPECT_TRUE(near(evaluator.GetComplementProbability(), complement)) << context;
    for (int leaf = 0; leaf < leaves; ++leaf) {
      std::string name = leaf == tree.basics ? "G-" + std::string(tree.members, '1') : Name(leaf);
      int at = evaluator.GetLeaf(model->LookForEvent(name.c_str()));
      if (at < 0) {
        // Not in the systems (rewritten away): it cannot matter.
        EXPECT_TRUE(near(exact, ifTrue[leaf])) << context << name;
        EXPECT_TRUE(near(exact, ifFalse[leaf])) << context << name;
        continue;
      }
      EXPECT_DOUBLE_EQ(evaluator.GetLeafProbability(at), LeafProbability(tree, leaf)) << context << name;
      EXPECT_TRUE(near(evaluator.GetProbabilityIfTrue(at), ifTrue[leaf]))
          << context << name << " true: " << evaluator.GetProbabilityIfTrue(at) << " against "
          << static_cast<double>(ifTrue[leaf]);
      EXPECT_TRUE(near(evaluator.GetProbabilityIfFalse(at), ifFalse[leaf]))
          << context << name << " false: " << evaluator.GetProbabilityIfFalse(at) << " against "
          << static_cast<double>(ifFalse[leaf]);
      // The marginal factor is a difference of the two cofactors' values at
      // each node of the leaf: exact to 1e-12 relative, or, when it is far
      // smaller than both conditionals, to a few units in the last place of
      // the smaller of them (probabilities of the top or of its complement).
      long double marginal = rises[leaf] - falls[leaf];
      long double scale = std::max(0.0L, std::min(ifTrue[leaf] + ifFalse[leaf],
                                                  2.0L - ifTrue[leaf] - ifFalse[leaf]));
      EXPECT_LE(std::fabs(evaluator.GetMarginalImportance(at) - marginal),
                1e-12L * std::fabs(marginal) + 1e-15L * scale)
          << context << name << " marginal: " << evaluator.GetMarginalImportance(at)
          << " against " << static_cast<double>(marginal);
    }
    if (HasFailure()) return;
  }
  // The generator reaches what the test is about.
  EXPECT_GT(withModules, trees / 10);
  EXPECT_GT(withGroups, trees / 10);
  EXPECT_GT(withCollections, trees / 10);
}

}  // namespace bddpropertytest
