// The cutset search: cutsets found, the cutoff, the single-input system,
// cutsets found again, module expansion, the state a walk leaves behind,
// and negations.

#include <algorithm>
#include <cmath>
#include <functional>
#include "mcs_test_support.h"

namespace {

using Names = std::vector<std::string>;

// After a walk the cutset valuation is all false again and no mark is left.
void ExpectWalkStateCleared(VORNSystem* system) {
  for (int i = 0; i < system->GetNumberOfVariables(); ++i) {
    VORNVariable* variable = system->GetVariable(i);
    if (variable->IsInputVariable()) {
      EXPECT_FALSE(variable->GetCutsetValue()) << variable->GetName();
    }
    EXPECT_EQ(variable->GetFlag(), 0) << variable->GetName();
    EXPECT_EQ(variable->GetUnitValue(), 0) << variable->GetName();
  }
}

TEST_F(McsTest, SearchFindsExactlyTheMinimalCutsets) {
  struct Case {
    const char* title;
    std::vector<std::string> expected;
  };
  // top := or(a, and(b, d))
  Gate("G1", And({Ref("b"), Ref("d")}));
  VORNEvent* t1 = Gate("T1", Or({Ref("a"), Ref("G1")}));
  // top := or(a, and(a, b)): {a, b} is never stored.
  Gate("G2", And({Ref("a"), Ref("b")}));
  VORNEvent* t2 = Gate("T2", Or({Ref("a"), Ref("G2")}));
  // top := atleast 2 of (a, or(b, d), d): {a, d} contains {d}.
  Gate("G3", Or({Ref("b"), Ref("d")}));
  VORNEvent* t3 = Gate("T3", AtLeast(2, {Ref("a"), Ref("G3"), Ref("d")}));

  EXPECT_EQ(Cutsets(ComputeCutsets(t1, Cutoff())), (Names{"a", "b d"}));
  EXPECT_EQ(Cutsets(ComputeCutsets(t2, Cutoff())), (Names{"a"}));
  EXPECT_EQ(walker->GetObserver()->GetNumberOfMinimalCutsets(), 1);
  EXPECT_EQ(Cutsets(ComputeCutsets(t3, Cutoff())), (Names{"a b", "d"}));
  ExpectWalkStateCleared(t3->GetHandle("S")->GetSystem());
}

// A variable with several literals in one equation moves several counters
// in one assignment; a contradiction it causes when a choice is reversed
// must end the next branch, and no equation may be judged half moved.
TEST_F(McsTest, RepeatedLiteralsUnderAtLeastGiveExactCutsets) {
  // Reversing the choice x = []T falsifies the top at once.
  VORNEvent* t1 = Gate("T1", AtLeast(2, {Ref("x"), Ref("x"), Ref("y")}));
  EXPECT_EQ(Cutsets(ComputeCutsets(t1, Cutoff())), (Names{"x"}));
  // With a falsified, G half moved would force b and c false as well.
  Gate("G", AtLeast(2, {Ref("a"), Ref("b"), Ref("c"), Ref("a")}));
  VORNEvent* t2 = Gate("T2", Or({Ref("G"), Ref("a"), Ref("c"), Ref("d")}));
  EXPECT_EQ(Cutsets(ComputeCutsets(t2, Cutoff())), (Names{"a", "c", "d"}));
  // A top whose threshold exceeds its literals is never true.
  VORNEvent* t3 = Gate("T3", AtLeast(3, {Ref("a"), Ref("b")}));
  EXPECT_EQ(Cutsets(ComputeCutsets(t3, Cutoff())), Names{});
}

TEST_F(McsTest, CutoffPrunesLongAndImprobableCutsets) {
  Basic("a", 0.05);
  Basic("b", 0.05);
  VORNEvent* both = Gate("AB", And({Ref("a"), Ref("b")}));
  VORNEvent* either = Gate("OB", Or({Ref("a"), Ref("b")}));

  // Maximum order 1: nothing stored, one pruned branch.
  EXPECT_EQ(Cutsets(ComputeCutsets(both, Cutoff(1))), Names{});
  EXPECT_EQ(walker->GetObserver()->GetNumberOfCutoffs(), 1);
  EXPECT_EQ(walker->GetObserver()->GetNumberOfMinimalCutsets(), 0);

  // Minimum probability 0.01: 0.05 * 0.05 is below, each event alone above.
  EXPECT_EQ(Cutsets(ComputeCutsets(both, Cutoff(VORNCutoff::UNLIMITED_ORDER, 0.01), false, "P")),
            Names{});
  EXPECT_EQ(Cutsets(ComputeCutsets(either, Cutoff(VORNCutoff::UNLIMITED_ORDER, 0.01))),
            (Names{"a", "b"}));
}

TEST_F(McsTest, ASystemReducedToOneInputHasItselfAsOnlyCutset) {
  VORNEvent* b = Basic("b", 0.2);
  EXPECT_EQ(Cutsets(ComputeCutsets(b, Cutoff())), (Names{"b"}));
  EXPECT_EQ(walker->GetObserver()->GetNumberOfMinimalCutsets(), 1);
  EXPECT_EQ(Cutsets(ComputeCutsets(b, Cutoff(VORNCutoff::UNLIMITED_ORDER, 0.5), false, "P")),
            Names{});
  EXPECT_EQ(walker->GetObserver()->GetNumberOfCutoffs(), 1);
  EXPECT_EQ(Cutsets(ComputeCutsets(b, Cutoff(0), false, "O")), Names{});
  ExpectWalkStateCleared(b->GetHandle("S")->GetSystem());
}

TEST_F(McsTest, ACutsetFoundAgainIsStoredOnce) {
  Gate("G", And({Ref("b"), Ref("d")}));
  VORNEvent* top = Gate("top", Or({Ref("a"), Ref("G")}));
  VORNSystem* system = BuildSystem(top);
  VORNMCSSet* set = Search(top, system, Cutoff());
  int size = 0;
  manager->ComputeSizeOfTree(set->GetRootNode(), size);
  EXPECT_EQ(walker->GetObserver()->GetNumberOfMinimalCutsets(), 2);

  Search(top, system, Cutoff());
  EXPECT_EQ(walker->GetObserver()->GetNumberOfMinimalCutsets(), 0);
  EXPECT_EQ(walker->GetObserver()->GetNumberOfAlreadyPresentCutsets(), 2);
  int again = 0;
  manager->ComputeSizeOfTree(set->GetRootNode(), again);
  EXPECT_EQ(again, size);
  EXPECT_EQ(Cutsets(set), (Names{"a", "b d"}));
}

TEST_F(McsTest, ModuleCutsetsAreSubstitutedIntoTheTopTree) {
  // top := and(M, x), M := or(a, b)
  VORNEvent* m = Gate("M", Or({Ref("a"), Ref("b")}));
  VORNEvent* top = Gate("top", And({Ref("M"), Ref("x")}));
  MarkModule(m);
  EXPECT_EQ(Cutsets(ComputeCutsets(top, Cutoff(), true)), (Names{"a x", "b x"}));
  // The module keeps its own cutsets; the entry no longer holds its tree.
  EXPECT_EQ(Cutsets(m->GetHandle("MCS")->GetMCSSet()), (Names{"a", "b"}));
  EXPECT_EQ(manager->GetModuleTree(m->GetMCSIndex()), nullptr);

  // With maximum order 2 and M := and(a, b), {a, b, x} is dropped by the
  // expansion (the top's own cutset {M, x} has order 2).
  m->SetDefinition(And({Ref("a"), Ref("b")}));
  EXPECT_EQ(Cutsets(ComputeCutsets(top, Cutoff(2), true, "O2")), Names{});
  EXPECT_EQ(Cutsets(ComputeCutsets(top, Cutoff(3), true, "O3")), (Names{"a b x"}));
}

TEST_F(McsTest, ModuleExpansionKeepsTheCutsetsWithoutTheModule) {
  // top := or(and(M, x), y, and(M, z)), M := atleast 2 of (a, b, c)
  Basic("a", 0.5);
  Basic("b", 0.4);
  Basic("c", 0.1);
  Basic("x", 0.3);
  Basic("y", 0.01);
  Basic("z", 0.2);
  VORNEvent* m = Gate("M", AtLeast(2, {Ref("a"), Ref("b"), Ref("c")}));
  Gate("X", And({Ref("M"), Ref("x")}));
  Gate("Z", And({Ref("M"), Ref("z")}));
  VORNEvent* top = Gate("top", Or({Ref("X"), Ref("y"), Ref("Z")}));
  MarkModule(m);
  Names all{"a b x", "a b z", "a c x", "a c z", "b c x", "b c z", "y"};
  EXPECT_EQ(Cutsets(ComputeCutsets(top, Cutoff(), true)), all);
  EXPECT_EQ(Cutsets(ComputeCutsets(top, Cutoff(), false, "flat")), all);
  // Minimum probability 0.009: b c z (0.008) goes, a c z and y (0.01) stay.
  Names probable{"a b x", "a b z", "a c x", "a c z", "b c x", "y"};
  EXPECT_EQ(Cutsets(ComputeCutsets(top, Cutoff(VORNCutoff::UNLIMITED_ORDER, 0.009), true, "P")),
            probable);
  EXPECT_EQ(Cutsets(ComputeCutsets(top, Cutoff(VORNCutoff::UNLIMITED_ORDER, 0.009), false, "Q")),
            probable);
}

// top := and(M1, ..., M6), each Mi an or of 60 basic events: 60^6 (about
// 4.7e10) cutsets, of which a minimum probability keeps thousands. The
// expansion must work on those, not on the products it drops: expanding
// the modules one at a time while the product stays above the threshold
// would go through the 7.8e8 products of M1 to M5 (minutes).
TEST_F(McsTest, UnderAMinimumProbabilityTheExpansionWorksOnTheCutsetsKept) {
  const int modules = 6;
  const int width = 60;
  std::vector<std::vector<double>> probabilities(modules);
  DRUVList children;
  unsigned seed = 12345;
  for (int m = 0; m < modules; ++m) {
    DRUVList events;
    for (int e = 0; e < width; ++e) {
      seed = seed * 1103515245u + 12345u;
      // M0's events 1e-9 to 1e-8, the others' 1e-3 to 1e-1: every product
      // of the cutsets of M1 to M5 is above the threshold, hardly any stays
      // above it with one of M0's.
      double u = ((seed >> 8) % 10000) / 10000.0;
      double p = m > 0 ? std::pow(10.0, -1 - 2 * u) : std::pow(10.0, -8 - u);
      std::string name = "e" + std::to_string(m) + "_" + std::to_string(e);
      Basic(name.c_str(), p);
      probabilities[static_cast<std::size_t>(m)].push_back(p);
      events.InsertItem(Ref(name.c_str()));
    }
    std::string gate = "M" + std::to_string(m);
    MarkModule(Gate(gate.c_str(), model->NewOr(&events)));
    children.InsertItem(Ref(gate.c_str()));
  }
  VORNEvent* top = Gate("top", model->NewAnd(&children));

  // The products above the threshold, counted and summed by a walk of the
  // probabilities sorted in decreasing order, which stops each level at the
  // first product that the most probable rest cannot lift above it.
  const double threshold = 5e-14;
  for (auto& list : probabilities) std::sort(list.rbegin(), list.rend());
  std::vector<double> bestRest(modules + 1, 1.0);
  for (int m = modules - 1; m >= 0; --m) bestRest[m] = bestRest[m + 1] * probabilities[m][0];
  long count = 0;
  double sum = 0;
  std::function<void(int, double)> enumerate = [&](int m, double x) {
    if (m == modules || count > 1000000) {
      ++count;
      sum += x;
      return;
    }
    for (double p : probabilities[static_cast<std::size_t>(m)]) {
      if (x * p * bestRest[m + 1] < threshold) break;
      enumerate(m + 1, x * p);
    }
  };
  enumerate(0, 1.0);
  ASSERT_GT(count, 100);
  ASSERT_LT(count, 100000);

  VORNMCSSet* set =
      ComputeCutsets(top, Cutoff(VORNCutoff::UNLIMITED_ORDER, threshold), true);
  int found = 0;
  manager->ComputeNumberOfMinimalCutsets(set->GetRootNode(), found);
  EXPECT_EQ(found, count);
  double total = 0;
  manager->ComputeSumOfMinimalCutsetProbabilities(set->GetRootNode(), total);
  EXPECT_NEAR(total, sum, 1e-9 * sum);
}

TEST_F(McsTest, NegatedLiteralsFollowTheSearchSemantics) {
  // Cutsets list the inputs set true; inputs left false are not part of them.
  // and(a, not b) -> {a}.
  VORNEvent* t1 = Gate("T1", And({Ref("a"), Not(Ref("b"))}));
  EXPECT_EQ(Cutsets(ComputeCutsets(t1, Cutoff())), (Names{"a"}));
  // or(a, not a) is always true: the empty cutset.
  VORNEvent* t2 = Gate("T2", Or({Ref("a"), Not(Ref("a"))}));
  EXPECT_EQ(Cutsets(ComputeCutsets(t2, Cutoff())), (Names{""}));
  // and(a, not a) never is: no cutset, the contradiction is a dead end.
  VORNEvent* t3 = Gate("T3", And({Ref("a"), Not(Ref("a"))}));
  EXPECT_EQ(Cutsets(ComputeCutsets(t3, Cutoff())), Names{});
  EXPECT_GE(walker->GetObserver()->GetNumberOfDeadEnds(), 1);
  // or(and(a, not b), and(b, c)): {a, c} makes the top true but {a} alone
  // already does, so it is not minimal.
  Gate("P", And({Ref("a"), Not(Ref("b"))}));
  Gate("Q", And({Ref("b"), Ref("c")}));
  VORNEvent* t4 = Gate("T4", Or({Ref("P"), Ref("Q")}));
  EXPECT_EQ(Cutsets(ComputeCutsets(t4, Cutoff())), (Names{"a", "b c"}));
  // not(or(a, b)) as "not" gates over an internal gate: the top is true
  // with every input false.
  Gate("O", Or({Ref("a"), Ref("b")}));
  VORNEvent* t5 = Gate("T5", Not(Ref("O")));
  EXPECT_EQ(Cutsets(ComputeCutsets(t5, Cutoff())), (Names{""}));
  ExpectWalkStateCleared(t5->GetHandle("S")->GetSystem());
}

// A low cutoff bounds the work under negations as it does without them.
// top := and(a, or(not x1, ..., not xn)) has one minimal cutset, {a}: with
// a true the top holds, and an x true beside it is never needed. The x are
// below a negation, so a branch settled on {a} also tries them true, but a
// minimal cutset found that way would need two inputs beyond {a}: none is
// tried at order 2, each once at order 3 (never two together), and the
// probability cutoff stops the same way. Each choice takes the next x
// instead of scanning them all again.
TEST_F(McsTest, UnderNegationsALowCutoffBoundsTheWork) {
  const int n = 20000;
  Basic("a", 0.1);
  DRUVList negated;
  for (int i = 0; i < n; ++i) {
    std::string name = "x" + std::to_string(i);
    Basic(name.c_str(), 0.01);
    negated.InsertItem(Not(Ref(name.c_str())));
  }
  Gate("O", model->NewOr(&negated));
  VORNEvent* top = Gate("T", And({Ref("a"), Ref("O")}));
  struct Case {
    int order;
    double probability;
    long mostBranchings;
  };
  // 0.1 * 0.01 * 0.1 reaches 1e-4: one x beside a may be tried, not two.
  for (Case c : {Case{2, 0, 0}, Case{3, 0, n}, Case{VORNCutoff::UNLIMITED_ORDER, 1e-4, n}}) {
    std::string handle = "H" + std::to_string(c.order);
    EXPECT_EQ(Cutsets(ComputeCutsets(top, Cutoff(c.order, c.probability), false, handle.c_str())),
              Names{"a"}) << c.order;
    EXPECT_LE(walker->GetObserver()->GetNumberOfBranchings(), c.mostBranchings) << c.order;
  }
}

TEST_F(McsTest, ObserverCountsTheLastWalk) {
  Gate("G", And({Ref("b"), Ref("d")}));
  Gate("H", And({Ref("a"), Ref("b")}));
  VORNEvent* top = Gate("top", Or({Ref("a"), Ref("G"), Ref("H")}));
  ComputeCutsets(top, Cutoff());
  VORNWalkObserver* observer = walker->GetObserver();
  EXPECT_EQ(observer->GetSystem(), top->GetHandle("S")->GetSystem());
  EXPECT_EQ(observer->GetNumberOfMinimalCutsets(), 2);
  EXPECT_GT(observer->GetNumberOfBranchings(), 0);
  EXPECT_GT(observer->GetNumberOfAssignments(), 0);
  EXPECT_GT(observer->GetNumberOfUnitPropagations(), 0);
  EXPECT_STREQ(observer->GetTopEventName(), "?");
  EXPECT_STREQ(observer->GetRunningTime(), "0.0");
  long assignments = 0;
  VORNSystem* system = top->GetHandle("S")->GetSystem();
  for (int i = 0; i < system->GetNumberOfVariables(); ++i) {
    assignments += system->GetVariable(i)->GetAssignmentCount();
  }
  EXPECT_EQ(assignments, observer->GetNumberOfAssignments());
  EXPECT_STREQ(VORNWalker::GetBranchStatusString(VORNWalker::PRUNED), "PRUNED");
  EXPECT_EQ(VORNWalker::GetBranchStatusString(9), nullptr);
}

TEST_F(McsTest, EventsKeepTheirIndicesAcrossSystems) {
  Gate("G", Or({Ref("b"), Ref("a")}));
  VORNEvent* top = Gate("top", And({Ref("G"), Ref("c")}));
  ComputeCutsets(top, Cutoff());
  // Numbered in name order within the first system.
  EXPECT_EQ(model->LookForEvent("a")->GetMCSIndex(), 1);
  EXPECT_EQ(model->LookForEvent("b")->GetMCSIndex(), 2);
  EXPECT_EQ(model->LookForEvent("c")->GetMCSIndex(), 3);
  // A second system keeps those and numbers the new event after them.
  VORNEvent* other = Gate("other", Or({Ref("c"), Ref("aa")}));
  ComputeCutsets(other, Cutoff());
  EXPECT_EQ(model->LookForEvent("aa")->GetMCSIndex(), 4);
  EXPECT_EQ(model->LookForEvent("c")->GetMCSIndex(), 3);
  EXPECT_EQ(manager->GetEvent(4), model->LookForEvent("aa"));
  EXPECT_EQ(manager->GetVariable(3), other->GetHandle("S")->GetSystem()->GetVariable("c"));
}

}  // namespace
