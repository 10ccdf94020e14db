// Handles: their lists of basic events and parameters, the probabilities
// they compute at a mission time, and the importance factors derived from
// the minimal cutsets.

#include "engine/mcs/mcs_test_support.h"
#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticVariable.h"
#include "support/core/DRUVListCursor.h"

namespace {

using Names = std::vector<std::string>;

// Collects the names of a list's items in list order, casting each item to VORNBaseVariable.
Names NamesOf(DRUVList* list) {
  Names names;
  for (DRUVListCell* cell = list->GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
    names.push_back(static_cast<VORNBaseVariable*>(cell->GetItem())->GetName());
  }
  return names;
}

class HandleTest : public McsTest {
 protected:
  // Creates the parameter on first use, so repeated names share one parameter; each call returns a
  // new expression referring to it.
  VORNStochasticExpression* Param(const char* name) {
    VORNStochasticVariable* parameter = model->LookForParameter(name);
    if (parameter == nullptr) parameter = model->AddParameter(name);
    return model->NewStochasticExpression(parameter);
  }
  VORNStochasticExpression* Times(VORNStochasticExpression* a, VORNStochasticExpression* b) {
    return model->NewStochasticExpression(VORNStochasticExpression::MUL, a, b);
  }
  // The factors of one basic event through the handle.
  struct Factors {
    // The field order matches the order of the getters in FactorsOf, and the brace-initialised
    // expectations below rely on it.
    double pr1, pr0, cif, dif, raw, rrw, fv;
  };
  static Factors FactorsOf(VORNHandle* handle, VORNEvent* e) {
    return {handle->GetConditionalProbabilityOfBasicEvent(e, true),
            handle->GetConditionalProbabilityOfBasicEvent(e, false),
            handle->GetCriticalImportanceFactorOfBasicEvent(e),
            handle->GetDiagnosisImportanceFactorOfBasicEvent(e),
            handle->GetRiskAchievementWorthOfBasicEvent(e),
            handle->GetRiskReductionWorthOfBasicEvent(e),
            handle->GetFusselVeselyImportanceFactorOfBasicEvent(e)};
  }
};

TEST_F(HandleTest, ListsEachBasicEventAndParameterOnce) {
  // p(a) = lambda * t, p(b) = lambda * mu, where t := mu * 2.
  VORNStochasticVariable* t = model->AddParameter("t");
  // Param creates mu here as a side effect; mu is given its definition on the next line.
  t->SetDefinition(Times(Param("mu"), model->NewStochasticExpression(2.0)));
  model->LookForParameter("mu")->SetDefinition(model->NewStochasticExpression(0.5));
  model->AddParameter("lambda")->SetDefinition(model->NewStochasticExpression(0.1));
  VORNEvent* a = model->AddEvent("a", VORNEvent::BASIC_EVENT);
  a->SetProbabilityDistribution(Times(Param("lambda"), Param("t")));
  VORNEvent* b = model->AddEvent("b", VORNEvent::BASIC_EVENT);
  b->SetProbabilityDistribution(Times(Param("lambda"), Param("mu")));
  VORNEvent* c = model->AddEvent("c", VORNEvent::BASIC_EVENT);  // no distribution
  Gate("G", Or({Ref(b), Ref(a)}));
  VORNEvent* top = Gate("top", And({Ref("G"), Ref(c), Ref(a)}));

  VORNHandle* handle = top->NewHandle("S", static_cast<VORNSystem*>(nullptr));
  // Each event appears once even though a is reached twice: b and a come from G, then c.
  EXPECT_EQ(NamesOf(handle->GetBasicEvents()), (Names{"b", "a", "c"}));
  // b brings lambda and mu, and a adds t; the mu inside t's definition is not listed again.
  EXPECT_EQ(NamesOf(handle->GetParameters()), (Names{"lambda", "mu", "t"}));
  DRUVListCursor* cursor = handle->NewCursorOnParameters();
  cursor->ResetOnFirstItem();
  EXPECT_EQ(cursor->GetItem(), model->LookForParameter("lambda"));
  delete cursor;

  handle->ComputeProbabilitiesOfBasicEvents(0);
  // a = 0.1 * (0.5 * 2) = 0.1 and b = 0.1 * 0.5 = 0.05. The expectation below is that c, which has
  // no distribution, gets 1.
  EXPECT_DOUBLE_EQ(a->GetProbability(), 0.1);
  EXPECT_DOUBLE_EQ(b->GetProbability(), 0.05);
  EXPECT_EQ(c->GetProbability(), 1.0);
  // A system handle has no cutsets to quantify.
  top->SetProbability(0.7);
  // The 0.7 set on top does not come back: the system handle reports 0.
  handle->ComputeTopEventProbability(0);
  EXPECT_EQ(handle->GetTopEventProbability(), 0);
  EXPECT_EQ(handle->GetNumberOfOccurrencesOfBasicEvent(a), 0);
  EXPECT_EQ(handle->GetType(), VORNHandle::SYSTEM);
  EXPECT_EQ(handle->GetMCSSet(), nullptr);
}

TEST_F(HandleTest, ImportanceFactorsOfTwoCutsetsSharingAnEvent) {
  // {x, y}, {x, z}; {x, y, w} is not minimal, so w occurs in no cutset.
  VORNEvent* x = Basic("x", 0.1);
  VORNEvent* y = Basic("y", 0.2);
  VORNEvent* z = Basic("z", 0.3);
  VORNEvent* w = Basic("w", 0.5);
  Gate("XY", And({Ref(x), Ref(y)}));
  Gate("XZ", And({Ref(x), Ref(z)}));
  Gate("XYW", And({Ref(x), Ref(y), Ref(w)}));
  VORNEvent* top = Gate("top", Or({Ref("XY"), Ref("XZ"), Ref("XYW")}));
  ComputeCutsets(top, Cutoff());
  VORNHandle* handle = top->GetHandle("MCS");
  // Probabilities come from the distributions at the mission time, not from
  // what the events held before.
  x->SetProbability(0.9);
  handle->ComputeImportanceFactorsOfBasicEvents(0);
  // The expected P is the sum of the cutsets, 0.1 * 0.2 + 0.1 * 0.3 = 0.05.
  EXPECT_DOUBLE_EQ(handle->GetTopEventProbability(), 0.05);
  EXPECT_DOUBLE_EQ(top->GetProbability(), 0.05);
  EXPECT_DOUBLE_EQ(handle->GetProbabilityOfBasicEvent(x), 0.1);

  // Worked for y: M = p(x) = 0.1; Pr|1 = 0.1 + 0.03 = 0.13; Pr|0 = 0.03; CIF = 0.2 * 0.1 / 0.05 =
  // 0.4; DIF = 0.2 * 0.13 / 0.05 = 0.52; RAW = 0.13 / 0.05 = 2.6; RRW = 0.05 / 0.03; FV = (0.05 -
  // 0.03) / 0.05 = 0.4. For x, Pr|0 = 0 and the expected RRW is 0. For w, which is in no cutset,
  // RAW = RRW = 1.
  struct Case {
    VORNEvent* event;
    double mif;
    int occurrences;
    Factors factors;
  } cases[] = {
      {x, 0.5, 2, {0.5, 0, 1, 1, 10, 0, 1}},
      {y, 0.1, 1, {0.13, 0.03, 0.4, 0.52, 2.6, 5.0 / 3, 0.4}},
      {z, 0.1, 1, {0.12, 0.02, 0.6, 0.72, 2.4, 2.5, 0.6}},
      {w, 0, 0, {0.05, 0.05, 0, 0.5, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    const char* name = c.event->GetName();
    EXPECT_NEAR(handle->GetMarginalImportanceFactorOfBasicEvent(c.event), c.mif, 1e-12) << name;
    EXPECT_EQ(handle->GetNumberOfOccurrencesOfBasicEvent(c.event), c.occurrences) << name;
    Factors f = FactorsOf(handle, c.event);
    EXPECT_NEAR(f.pr1, c.factors.pr1, 1e-12) << name;
    EXPECT_NEAR(f.pr0, c.factors.pr0, 1e-12) << name;
    EXPECT_NEAR(f.cif, c.factors.cif, 1e-12) << name;
    EXPECT_NEAR(f.dif, c.factors.dif, 1e-12) << name;
    EXPECT_NEAR(f.raw, c.factors.raw, 1e-12) << name;
    EXPECT_NEAR(f.rrw, c.factors.rrw, 1e-12) << name;
    EXPECT_NEAR(f.fv, c.factors.fv, 1e-12) << name;
  }
}

TEST_F(HandleTest, OneCutsetAndACertainlyImpossibleTop) {
  VORNEvent* x = Basic("x", 0.3);
  VORNEvent* top = Gate("top", Ref(x));
  ComputeCutsets(top, Cutoff());
  VORNHandle* handle = top->GetHandle("MCS");
  handle->ComputeImportanceFactorsOfBasicEvents(0);
  Factors f = FactorsOf(handle, x);
  EXPECT_DOUBLE_EQ(handle->GetTopEventProbability(), 0.3);
  EXPECT_DOUBLE_EQ(x->GetMarginalImportanceFactor(), 1);
  EXPECT_DOUBLE_EQ(f.pr1, 1);
  EXPECT_DOUBLE_EQ(f.pr0, 0);
  EXPECT_DOUBLE_EQ(f.cif, 1);
  EXPECT_DOUBLE_EQ(f.dif, 1);
  // RAW = Pr|1 / P = 1 / 0.3. RRW = P / Pr|0 would divide by 0, and 0 is expected instead.
  EXPECT_DOUBLE_EQ(f.raw, 1 / 0.3);
  EXPECT_EQ(f.rrw, 0);  // Pr|0 = 0
  EXPECT_DOUBLE_EQ(f.fv, 1);

  // Every cutset of probability 0: P = 0 and the guarded factors are 0.
  x->SetProbabilityDistribution(model->NewStochasticExpression(0.0));
  // With p(x) = 0 the recomputation gives P = 0. Every factor that would divide by P is expected
  // to be 0, while Pr|1 stays 1.
  handle->ComputeImportanceFactorsOfBasicEvents(0);
  f = FactorsOf(handle, x);
  EXPECT_EQ(handle->GetTopEventProbability(), 0);
  EXPECT_EQ(f.pr1, 1);  // M
  EXPECT_EQ(f.pr0, 0);
  EXPECT_EQ(f.cif, 0);
  EXPECT_EQ(f.dif, 0);
  EXPECT_EQ(f.raw, 0);
  EXPECT_EQ(f.rrw, 0);
  EXPECT_EQ(f.fv, 0);
}

// Two cutset handles, "MCS" and "other", are made, plus a system handle.
TEST_F(HandleTest, ReplacingAHandleDeletesItsResult) {
  VORNEvent* top = Gate("top", Or({Ref("a"), Ref("b")}));
  ComputeCutsets(top, Cutoff());
  ComputeCutsets(top, Cutoff(), false, "other");
  BuildSystem(top);
  // This replaces the "MCS" handle with one over a new cutset set. The former handle and its
  // result must go, or the fixture's leak check fails.
  top->NewHandle("MCS", new VORNMCSSet(manager, manager->NewUndevelopedLeaf()));
  EXPECT_EQ(top->GetHandle("MCS")->GetType(), VORNHandle::MINIMAL_CUTSETS);
  top->DeleteHandle("other");
  EXPECT_EQ(top->GetHandle("other"), nullptr);
  // The fixture checks that nothing is left alive.
}

}  // namespace
