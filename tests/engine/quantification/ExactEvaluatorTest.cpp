// The exact method on a system handle with a module: the diagrams follow a
// module's system when a later build replaces it (the figures of the new
// system, not those kept from the old one), a module without system is a
// failure naming it, and the leaf indices address the events of the
// diagrams only; expected values are closed forms. Then the analyses
// under the exact method against the truth table of random small trees.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/mcs/mcs_test_support.h"
#include "engine/quantification/VORNExactEvaluator.h"
#include "engine/quantification/VORNHandle.h"
#include "engine/quantification/VORNImportanceAnalysis.h"
#include "engine/quantification/VORNProbabilityAnalysis.h"
#include "engine/rewriter/VORNRewriter.h"

namespace {

class ExactEvaluatorTest : public McsTest {
 protected:
  // top := or(G, d) with the module G := and(a, b); p = 0.1, 0.2, 0.5.
  VORNEvent* BuildTree() {
    Basic("a", 0.1);
    Basic("b", 0.2);
    Basic("d", 0.5);
    module_ = Gate("G", And({Ref("a"), Ref("b")}));
    MarkModule(module_);
    VORNEvent* top = Gate("top", Or({Ref(module_), Ref("d")}));
    BuildSystem(top, true);
    return top;
  }
  VORNEvent* module_ = nullptr;
};

TEST_F(ExactEvaluatorTest, FollowsAModuleWhoseSystemIsBuiltAgain) {
  VORNEvent* top = BuildTree();
  VORNHandle* handle = top->GetHandle("S");
  handle->UseProbabilityMethod(VORNHandle::EXACT);
  VORNExactEvaluator* exact = handle->GetExactEvaluator();
  ASSERT_NE(exact, nullptr);
  int error = 0;
  exact->Prepare(error, 1000);
  ASSERT_EQ(error, 0);
  EXPECT_DOUBLE_EQ(handle->GetProbabilityAnalysis()->Compute(0), 1 - 0.5 * (1 - 0.1 * 0.2));

  // d, a and b are leaves; the module and the top are not.
  std::vector<int> indices;
  for (const char* name : {"a", "b", "d"}) {
    indices.push_back(exact->GetLeafIndex(model->LookForEvent(name)));
  }
  EXPECT_EQ(exact->GetLeafIndex(module_), -1);
  EXPECT_EQ(exact->GetLeafIndex(top), -1);
  EXPECT_EQ(exact->GetNumberOfLeafIndices(), 3);
  for (int index : indices) EXPECT_TRUE(index >= 0 && index < 3);
  EXPECT_NE(indices[0], indices[1]);
  EXPECT_NE(indices[0], indices[2]);
  EXPECT_NE(indices[1], indices[2]);

  // G becomes or(a, b) and only its system is built again: the top's
  // diagram reads the new module, 1 - 0.5 (1 - (1 - 0.9 * 0.8)).
  module_->SetDefinition(Or({Ref("a"), Ref("b")}));
  MarkModule(module_);
  BuildSystem(module_, true);
  exact->Prepare(error, 1000);
  ASSERT_EQ(error, 0);
  EXPECT_DOUBLE_EQ(handle->GetProbabilityAnalysis()->Compute(0), 1 - 0.5 * 0.9 * 0.8);

  // Without its system, the module is named, with no node reached.
  module_->DeleteHandle("S");
  exact->Prepare(error, 1000);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(exact->GetFailedModule(), module_);
  EXPECT_EQ(exact->GetFailedNodes(), 0u);
  EXPECT_FALSE(exact->IsPrepared());
  EXPECT_EQ(handle->GetProbabilityAnalysis()->Compute(0), 0);
}

}  // namespace

// ---- Against the truth table -------------------------------------------------------------

namespace {

// A child c >= 0 is basic event c; c < 0 is gate -c - 1, a later gate.
struct RandomGate {
  int type = VORNGate::OR;  // AND, OR or ATLEAST
  int k = 1;
  std::vector<int> children;
  std::vector<bool> negated;
};

struct RandomTree {
  std::vector<double> p;
  std::vector<RandomGate> gates;  // gate 0 is the top, an "or"
};

RandomTree Generate(std::mt19937& rng) {
  auto uniform = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  auto chance = [&](double x) { return std::uniform_real_distribution<double>(0, 1)(rng) < x; };
  RandomTree tree;
  int basics = uniform(2, 7);
  for (int e = 0; e < basics; ++e) {
    tree.p.push_back(std::uniform_real_distribution<double>(0.05, 0.95)(rng));
  }
  int gates = uniform(1, 5);
  tree.gates.resize(static_cast<size_t>(gates));
  for (int g = 0; g < gates; ++g) {
    RandomGate& gate = tree.gates[static_cast<size_t>(g)];
    int kind = uniform(0, 2);
    gate.type = g == 0 || kind == 0 ? VORNGate::OR : kind == 1 ? VORNGate::AND : VORNGate::ATLEAST;
    int n = uniform(gate.type == VORNGate::ATLEAST ? 3 : 2, 4);
    for (int attempts = 0; static_cast<int>(gate.children.size()) < n && attempts < 20;
         ++attempts) {
      int child =
          g + 1 < gates && chance(0.3) ? -uniform(g + 1, gates - 1) - 1 : uniform(0, basics - 1);
      if (std::find(gate.children.begin(), gate.children.end(), child) != gate.children.end())
        continue;
      gate.children.push_back(child);
      gate.negated.push_back(chance(0.2));
    }
  }
  // Every gate under the top: an unreferenced one becomes a child of it.
  for (int g = 1; g < gates; ++g) {
    bool referenced = false;
    for (const RandomGate& gate : tree.gates) {
      for (int c : gate.children) referenced = referenced || c == -g - 1;
    }
    if (!referenced) {
      tree.gates[0].children.push_back(-g - 1);
      tree.gates[0].negated.push_back(false);
    }
  }
  for (RandomGate& gate : tree.gates) {
    int size = static_cast<int>(gate.children.size());
    if (size < 2) gate.type = VORNGate::OR;
    gate.k = gate.type == VORNGate::AND       ? size
             : gate.type == VORNGate::ATLEAST ? std::min(2, size)
                                              : 1;
  }
  return tree;
}

bool Evaluate(const RandomTree& tree, unsigned mask) {
  std::vector<bool> value(tree.gates.size());
  for (int g = static_cast<int>(tree.gates.size()) - 1; g >= 0; --g) {
    const RandomGate& gate = tree.gates[static_cast<size_t>(g)];
    int count = 0;
    for (size_t j = 0; j < gate.children.size(); ++j) {
      int c = gate.children[j];
      bool child =
          c >= 0 ? ((mask >> c) & 1u) != 0 : static_cast<bool>(value[static_cast<size_t>(-c - 1)]);
      count += child != gate.negated[j] ? 1 : 0;
    }
    value[static_cast<size_t>(g)] = count >= gate.k;
  }
  return value[0];
}

std::string Name(int c) {
  return (c >= 0 ? "e" : "g") + std::to_string(c >= 0 ? c : -c - 1);
}

}  // namespace

// Random trees of "and", "or" and "atleast" with negated children, shared
// events and gates, rewritten as build system rewrites them (modules
// included): the importance analysis of the system handle under the exact
// method gives P, and for every basic event Pr|1, Pr|0 and M, as the sums
// over the truth table of the original tree.
TEST_F(ExactEvaluatorTest, TheAnalysesEqualTheTruthTable) {
  std::mt19937 rng(20261217);
  for (int t = 0; t < 200; ++t) {
    RandomTree tree = Generate(rng);
    int basics = static_cast<int>(tree.p.size());
    for (int e = 0; e < basics; ++e) Basic(Name(e).c_str(), tree.p[static_cast<size_t>(e)]);
    int gates = static_cast<int>(tree.gates.size());
    for (int g = 0; g < gates; ++g) model->AddEvent(Name(-g - 1).c_str(), VORNEvent::GATE);
    for (int g = 0; g < gates; ++g) {
      const RandomGate& gate = tree.gates[static_cast<size_t>(g)];
      DRUVList children;
      for (size_t j = 0; j < gate.children.size(); ++j) {
        VORNGate* child = model->NewEvent(model->LookForEvent(Name(gate.children[j]).c_str()));
        children.InsertItem(gate.negated[j] ? Not(child) : child);
      }
      VORNGate* definition = gate.type == VORNGate::AND  ? model->NewAnd(&children)
                             : gate.type == VORNGate::OR ? model->NewOr(&children)
                                                         : model->NewAtLeast(gate.k, &children);
      model->LookForEvent(Name(-g - 1).c_str())->SetDefinition(definition);
    }
    VORNEvent* top = model->LookForEvent("g0");
    int error = 0;
    VORNRewriter rewriter(nullptr);
    rewriter.Normalize(error, model, top, false);
    rewriter.DetectModules(error, model, top);
    rewriter.GroupChildren(error, model, top);
    ASSERT_EQ(error, 0);
    BuildSystem(top, true);
    VORNHandle* handle = top->GetHandle("S");
    handle->UseProbabilityMethod(VORNHandle::EXACT);
    handle->GetExactEvaluator()->Prepare(error, 100000);
    ASSERT_EQ(error, 0);
    handle->ComputeImportanceFactorsOfBasicEvents(0);
    VORNImportanceAnalysis* analysis = handle->GetImportanceAnalysis();

    double P = 0;
    std::vector<double> ifTrue(static_cast<size_t>(basics), 0);
    std::vector<double> ifFalse(static_cast<size_t>(basics), 0);
    for (unsigned mask = 0; mask < (1u << basics); ++mask) {
      if (!Evaluate(tree, mask)) continue;
      double product = 1;
      for (int e = 0; e < basics; ++e) {
        double p = tree.p[static_cast<size_t>(e)];
        product *= ((mask >> e) & 1u) != 0 ? p : 1 - p;
      }
      P += product;
      for (int e = 0; e < basics; ++e) {
        double p = tree.p[static_cast<size_t>(e)];
        (((mask >> e) & 1u) != 0 ? ifTrue : ifFalse)[static_cast<size_t>(e)] +=
            product / (((mask >> e) & 1u) != 0 ? p : 1 - p);
      }
    }
    std::string context = "tree " + std::to_string(t);
    EXPECT_NEAR(analysis->GetTopEventProbability(), P, 1e-12) << context;
    for (int e = 0; e < basics; ++e) {
      VORNEvent* event = model->LookForEvent(Name(e).c_str());
      int row = analysis->FindBasicEvent(event);
      if (row < 0) continue;  // rewritten away: the tree does not depend on it
      double t1 = ifTrue[static_cast<size_t>(e)];
      double t0 = ifFalse[static_cast<size_t>(e)];
      EXPECT_NEAR(analysis->GetConditionalProbabilityOfBasicEvent(row, true), t1, 1e-12)
          << context << " " << Name(e);
      EXPECT_NEAR(analysis->GetConditionalProbabilityOfBasicEvent(row, false), t0, 1e-12)
          << context << " " << Name(e);
      EXPECT_NEAR(analysis->GetMarginalImportanceFactorOfBasicEvent(row), t1 - t0, 1e-12)
          << context << " " << Name(e);
    }
    Close();
    Open();
  }
}
