// Diagrams built from systems and quantified: small trees whose
// probabilities and conditional probabilities have a closed form, small
// values that a difference would lose, modules chained into their parent,
// new leaf probabilities without a rebuild, and a budget that no order fits.

#include <cmath>
#include <string>
#include <vector>

#include "engine/bdd/VORNBDDBuilder.h"
#include "engine/bdd/VORNBDDEvaluator.h"
#include "engine/bdd/VORNBDDOrder.h"
#include "engine/mcs/mcs_test_support.h"

namespace bdddiagramtest {

VORNSystem* FindSystem(VORNEvent* module, const char* name) {
  VORNHandle* handle = module->GetHandle(name);
  return handle != nullptr ? handle->GetSystem() : nullptr;
}

class DiagramTest : public McsTest {
 public:
  // For the trees of the table below.
  using McsTest::And;
  using McsTest::AtLeast;
  using McsTest::Gate;
  using McsTest::Not;
  using McsTest::Or;
  using McsTest::Ref;

 protected:
  void SetUp() override {
    McsTest::SetUp();
    diagrams = new VORNBDDBuilder();
    diagrams->SetSystemFinder(FindSystem);
    evaluator = new VORNBDDEvaluator();
  }
  void TearDown() override {
    delete evaluator;
    delete diagrams;
    McsTest::TearDown();
  }
  // The diagrams of the top's systems (modules as input variables).
  void Build(VORNEvent* top, unsigned orders = ~0u) {
    VORNSystem* system = BuildSystem(top, true);
    diagrams->SetOrders(orders);
    int error = 0;
    diagrams->Build(error, system, "S", evaluator);
    ASSERT_EQ(error, 0);
    evaluator->ComputeImportance();
  }
  int Leaf(const char* name) { return evaluator->GetLeaf(model->LookForEvent(name)); }

  VORNBDDBuilder* diagrams = nullptr;
  VORNBDDEvaluator* evaluator = nullptr;
};

struct ClosedForm {
  const char* name;
  // Builds the tree over basic events a, b, c, d and returns the top.
  VORNEvent* (*tree)(DiagramTest*);
  double probability;
  const char* event;  // whose conditionals are checked
  double ifTrue;
  double ifFalse;
};

// a = 0.1, b = 0.2, c = 0.3, d = 0.4.
const std::vector<ClosedForm> kClosedForms = {
    // 2 of 3: ab + ac + bc - 2abc = 0.02 + 0.03 + 0.06 - 0.012; with a
    // true: b or c = 1 - 0.8 * 0.7; with a false: bc.
    {"atleast 2 of a b c", [](DiagramTest* t) {
       return t->Gate("top", t->AtLeast(2, {t->Ref("a"), t->Ref("b"), t->Ref("c")}));
     }, 0.098, "a", 0.44, 0.06},
    // a and not b: 0.1 * 0.8; with b true 0, false 0.1.
    {"and with a negation", [](DiagramTest* t) {
       return t->Gate("top", t->And({t->Ref("a"), t->Not(t->Ref("b"))}));
     }, 0.08, "b", 0.0, 0.1},
    // (a or b) and (a or c) = a + (1 - a) b c = 0.1 + 0.9 * 0.06: a shared
    // event; with c true: a or b = 0.28, false: a.
    {"shared event", [](DiagramTest* t) {
       t->Gate("g1", t->Or({t->Ref("a"), t->Ref("b")}));
       t->Gate("g2", t->Or({t->Ref("a"), t->Ref("c")}));
       return t->Gate("top", t->And({t->Ref("g1"), t->Ref("g2")}));
     }, 0.154, "c", 0.28, 0.1},
    // Not of a gate: not (a and b) or (c and d) = 1 - 0.02 + 0.02 * 0.12;
    // with d true: 1 - 0.02 * 0.7, false: 1 - 0.02.
    {"negated gate", [](DiagramTest* t) {
       t->Gate("g1", t->And({t->Ref("a"), t->Ref("b")}));
       t->Gate("g2", t->And({t->Ref("c"), t->Ref("d")}));
       return t->Gate("top", t->Or({t->Not(t->Ref("g1")), t->Ref("g2")}));
     }, 0.9824, "d", 0.986, 0.98},
};

TEST_F(DiagramTest, ProbabilitiesAndConditionalsOfSmallTrees) {
  for (const ClosedForm& c : kClosedForms) {
    Close();
    Open();
    Basic("a", 0.1);
    Basic("b", 0.2);
    Basic("c", 0.3);
    Basic("d", 0.4);
    VORNEvent* top = c.tree(this);
    for (unsigned orders : {~0u, 1u << VORNBDDOrder::SHARED_LAST}) {
      Build(top, orders);
      EXPECT_NEAR(evaluator->GetProbability(), c.probability, 1e-15) << c.name;
      EXPECT_NEAR(evaluator->GetComplementProbability(), 1 - c.probability, 1e-15) << c.name;
      int leaf = Leaf(c.event);
      ASSERT_GE(leaf, 0) << c.name;
      EXPECT_NEAR(evaluator->GetProbabilityIfTrue(leaf), c.ifTrue, 1e-15) << c.name;
      EXPECT_NEAR(evaluator->GetProbabilityIfFalse(leaf), c.ifFalse, 1e-15) << c.name;
      EXPECT_NEAR(evaluator->GetMarginalImportance(leaf), c.ifTrue - c.ifFalse, 1e-15) << c.name;
    }
  }
}

// top = a or (b and c) with p(a) = 0.5 and p(b) = p(c) = 1e-10: with a
// false the top is 1e-20, which P - p(a) M gives as 0 (P rounds to 0.5).
// The probability of the complement, (1 - 0.5)(1 - 1e-20), and the
// conditionals of b keep every digit as well.
TEST_F(DiagramTest, SmallConditionalsKeepTheirDigits) {
  Basic("a", 0.5);
  Basic("b", 1e-10);
  Basic("c", 1e-10);
  Gate("g", And({Ref("b"), Ref("c")}));
  Build(Gate("top", Or({Ref("a"), Ref("g")})));
  EXPECT_DOUBLE_EQ(evaluator->GetProbabilityIfFalse(Leaf("a")), 1e-20);
  EXPECT_DOUBLE_EQ(evaluator->GetProbabilityIfTrue(Leaf("a")), 1.0);
  EXPECT_DOUBLE_EQ(evaluator->GetComplementProbability(), 0.5 * (1 - 1e-20));
  // b: with it true, 0.5 + 0.5 * 1e-10; false, 0.5.
  EXPECT_DOUBLE_EQ(evaluator->GetProbabilityIfTrue(Leaf("b")), 0.5 + 0.5e-10);
  EXPECT_DOUBLE_EQ(evaluator->GetMarginalImportance(Leaf("b")), 0.5e-10);

  // The complement side: top = not a and not b with p = 1 - 1e-12 each,
  // probability 1e-24, which 1 - P(a or b) loses.
  Close();
  Open();
  delete evaluator;
  evaluator = new VORNBDDEvaluator();
  Basic("a", 1 - 1e-12);
  Basic("b", 1 - 1e-12);
  Build(Gate("top", And({Not(Ref("a")), Not(Ref("b"))})));
  double q = 1 - (1 - 1e-12);  // the complement as the probabilities hold it
  EXPECT_DOUBLE_EQ(evaluator->GetProbability(), q * q);
  EXPECT_DOUBLE_EQ(evaluator->GetProbabilityIfFalse(Leaf("a")), q);
}

// Modules are diagrams of their own, read as one variable by the parent:
// top = M and c, M = a or b, N = d or e (both modules). P = (1 - 0.9 * 0.8)
// * 0.3 * (1 - 0.6 * 0.5); a's conditionals go through M's variable.
TEST_F(DiagramTest, ModulesChainIntoTheirParent) {
  Basic("a", 0.1);
  Basic("b", 0.2);
  Basic("c", 0.3);
  Basic("d", 0.4);
  Basic("e", 0.5);
  VORNEvent* m = Gate("M", Or({Ref("a"), Ref("b")}));
  VORNEvent* n = Gate("N", Or({Ref("d"), Ref("e")}));
  MarkModule(m);
  MarkModule(n);
  VORNEvent* top = Gate("top", And({Ref("M"), Ref("c"), Ref("N")}));
  Build(top);
  ASSERT_EQ(evaluator->GetNumberOfModules(), 3);
  EXPECT_EQ(evaluator->GetModuleEvent(2), top);
  const double pm = 1 - 0.9 * 0.8;
  const double pn = 1 - 0.6 * 0.5;
  EXPECT_NEAR(evaluator->GetProbability(), pm * 0.3 * pn, 1e-16);
  EXPECT_NEAR(evaluator->GetProbabilityIfTrue(Leaf("a")), 0.3 * pn, 1e-16);
  EXPECT_NEAR(evaluator->GetProbabilityIfFalse(Leaf("a")), 0.2 * 0.3 * pn, 1e-16);
  EXPECT_NEAR(evaluator->GetProbabilityIfTrue(Leaf("e")), pm * 0.3, 1e-16);
  EXPECT_NEAR(evaluator->GetProbabilityIfFalse(Leaf("c")), 0.0, 1e-16);

  // New leaf probabilities, no rebuild: a = 0.5, e = 0.
  evaluator->SetLeafProbability(Leaf("a"), 0.5);
  evaluator->SetLeafProbability(Leaf("e"), 0.0);
  EXPECT_NEAR(evaluator->ComputeProbability(), (1 - 0.5 * 0.8) * 0.3 * 0.4, 1e-16);
  // And back to the events' own.
  evaluator->LoadProbabilities();
  EXPECT_NEAR(evaluator->ComputeProbability(), pm * 0.3 * pn, 1e-16);
}

// Under a budget of 10 nodes, the sum of 8 products of two events cannot be
// built (its smallest diagram, each product's events side by side, has 16
// nodes and the terminal): the builder names the top event, gives the nodes
// it reached and leaves nothing behind; the same builder then succeeds
// under a larger budget.
TEST_F(DiagramTest, ABudgetNoOrderFitsFailsCleanly) {
  std::vector<VORNGate*> products;
  for (int i = 0; i < 8; ++i) {
    std::string x = "x" + std::to_string(i);
    std::string y = "y" + std::to_string(i);
    Basic(x.c_str(), 0.5);
    Basic(y.c_str(), 0.5);
    std::string product = "p" + std::to_string(i);
    Gate(product.c_str(), And({Ref(x.c_str()), Ref(y.c_str())}));
    products.push_back(Ref(product.c_str()));
  }
  DRUVList children;
  for (VORNGate* product : products) children.InsertItem(product);
  VORNEvent* top = Gate("top", model->NewOr(&children));
  VORNSystem* system = BuildSystem(top, true);
  diagrams->SetBudget(10);
  int error = 0;
  diagrams->Build(error, system, "S", evaluator);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(diagrams->GetFailedModule(), top);
  EXPECT_EQ(diagrams->GetFailedNodes(), 10u);
  EXPECT_EQ(evaluator->GetNumberOfModules(), 0);
  EXPECT_EQ(evaluator->GetNumberOfLeaves(), 0);
  EXPECT_EQ(diagrams->GetManager()->GetNumberOfNodes(), 1u);

  diagrams->SetBudget(VORNBDDBuilder::DEFAULT_BUDGET);
  error = 0;
  diagrams->Build(error, system, "S", evaluator);
  ASSERT_EQ(error, 0);
  // 1 - (1 - 1/4)^8.
  EXPECT_NEAR(evaluator->ComputeProbability(), 1 - std::pow(0.75, 8), 1e-15);
}

}  // namespace bdddiagramtest
