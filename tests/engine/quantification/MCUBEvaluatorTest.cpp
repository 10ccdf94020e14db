// The min-cut upper bound P = 1 - prod_C (1 - P(C)) of small sets of
// cutsets, against closed forms worked out by hand: the probability, each
// event's marginal importance factor (the derivative of P), its conditional
// probabilities (P with the event certain and impossible), the derivative
// along rates, and the numbers of occurrences read beside them. The cases
// hold what a careless form gets wrong: events shared by cutsets (P is then
// not linear in them), a cutset of probability 1 (a factor 1 - 1 = 0), an
// event of probability 0 (never divide by it), probabilities whose sum
// passes 1, and figures too small for 1 - (1 - x).

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/mcs/mcs_test_support.h"
#include "engine/quantification/VORNMCUBEvaluator.h"
#include "engine/quantification/VORNTopEventEvaluator.h"

namespace {

struct Figures {
  const char* event;
  int occurrences;
  double m;        // dP/dp
  double ifTrue;   // P with p = 1
  double ifFalse;  // P with p = 0
};

struct Case {
  const char* name;
  std::vector<std::pair<const char*, double>> events;
  std::vector<std::vector<const char*>> cutsets;
  double probability;  // the bound
  double sum;          // the rare-event sum, clamped to [0, 1]
  std::vector<Figures> figures;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Disjoint cutsets: the bound is the probability of the union, and
      // the event's factor is the probability that the other cutset fails.
      {"disjoint",
       {{"a", 0.3}, {"b", 0.4}},
       {{"a"}, {"b"}},
       1 - 0.7 * 0.6,
       0.7,
       {{"a", 1, 0.6, 1, 0.4}, {"b", 1, 0.7, 1, 0.3}}},
      // {a, b}, {a, c}: P(C) = 0.1 and 0.2.
      //   M(a) = p(b)(1 - 0.2) + p(c)(1 - 0.1) = 0.16 + 0.36;
      //   Pr|1(a) = 1 - (1 - 0.2)(1 - 0.4); Pr|0(a) = 0;
      //   M(b) = p(a)(1 - 0.2); Pr|1(b) = 1 - (1 - 0.5)(1 - 0.2); Pr|0(b) = 0.2.
      // Linear forms would give Pr|1(a) = P - p M + M = 0.28 + 0.26 = 0.54.
      {"shared",
       {{"a", 0.5}, {"b", 0.2}, {"c", 0.4}},
       {{"a", "b"}, {"a", "c"}},
       1 - 0.9 * 0.8,
       0.3,
       {{"a", 2, 0.2 * 0.8 + 0.4 * 0.9, 1 - 0.8 * 0.6, 0},
        {"b", 1, 0.5 * 0.8, 1 - 0.5 * 0.8, 0.2},
        {"c", 1, 0.5 * 0.9, 1 - 0.5 * 0.9, 0.1}}},
      // {a} certain beside {b, c}: P = 1 exactly. Only a's cutset has a
      // derivative: M(a) = 1 - p(b)p(c), the others' factors hold 1 - 1.
      // Without a, P = p(b)p(c) = 0.06; with or without b or c, P = 1.
      {"certain",
       {{"a", 1}, {"b", 0.2}, {"c", 0.3}},
       {{"a"}, {"b", "c"}},
       1,
       1,
       {{"a", 1, 1 - 0.06, 1, 0.06}, {"b", 1, 0, 1, 1}, {"c", 1, 0, 1, 1}}},
      // Two certain cutsets: removing either leaves the other, so nothing
      // moves P and every factor is 0.
      {"two certain",
       {{"a", 1}, {"d", 1}, {"b", 0.2}},
       {{"a"}, {"d"}, {"b"}},
       1,
       1,
       {{"a", 1, 0, 1, 1}, {"d", 1, 0, 1, 1}, {"b", 1, 0, 1, 1}}},
      // p(a) = 0 in {a, b}, beside {c}: P = p(c). M(a) = p(b)(1 - p(c)),
      // from the product of the others, not P(C) / p(a) = 0 / 0;
      // Pr|1(a) = 1 - (1 - 0.4)(1 - 0.3); M(b) = p(a)(1 - p(c)) = 0.
      {"impossible event",
       {{"a", 0}, {"b", 0.4}, {"c", 0.3}},
       {{"a", "b"}, {"c"}},
       0.3,
       0.3,
       {{"a", 1, 0.4 * 0.7, 1 - 0.6 * 0.7, 0.3},
        {"b", 1, 0, 0.3, 0.3},
        {"c", 1, 1, 1, 0}}},
      // Three cutsets of 0.6: the sum is 1.8, clamped to 1; the bound is
      // 1 - 0.4^3 and M(a) = 0.4^2.
      {"sum above 1",
       {{"a", 0.6}, {"b", 0.6}, {"c", 0.6}},
       {{"a"}, {"b"}, {"c"}},
       1 - 0.4 * 0.4 * 0.4,
       1,
       {{"a", 1, 0.16, 1, 1 - 0.16}}},
      // 1 - (1 - 1e-20)^2 is 0 in doubles; the bound is 2e-20 - 1e-40.
      {"tiny",
       {{"a", 1e-20}, {"b", 1e-20}},
       {{"a"}, {"b"}},
       2e-20,
       2e-20,
       {{"a", 1, 1 - 1e-20, 1, 1e-20}}},
  };
  return cases;
}

void ExpectClose(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-13 * std::fabs(expected) + 1e-300) << what;
}

class MCUBEvaluatorTest : public McsTest {
 protected:
  // top := or of the cutsets, each of several events a gate of its own.
  VORNHandle* Build(const Case& c) {
    for (const auto& [name, p] : c.events) Basic(name, p);
    DRUVList terms;
    for (const std::vector<const char*>& cutset : c.cutsets) {
      if (cutset.size() == 1) {
        terms.InsertItem(Ref(cutset[0]));
        continue;
      }
      DRUVList events;
      for (const char* name : cutset) events.InsertItem(Ref(name));
      std::string gate = "C" + std::to_string(terms.GetNumberOfItems());
      terms.InsertItem(Ref(Gate(gate.c_str(), model->NewAnd(&events))));
    }
    VORNEvent* top = Gate("top", model->NewOr(&terms));
    ComputeCutsets(top, Cutoff());
    return top->GetHandle("MCS");
  }
};

TEST_F(MCUBEvaluatorTest, GivesTheClosedFormsOfItsCases) {
  for (const Case& c : Cases()) {
    Close();
    Open();
    VORNHandle* handle = Build(c);
    handle->UseProbabilityMethod(VORNHandle::MCUB);
    handle->ComputeTopEventProbability(0);
    ExpectClose(handle->GetTopEventProbability(), c.probability, c.name);

    handle->ComputeImportanceFactorsOfBasicEvents(0);
    ExpectClose(handle->GetTopEventProbability(), c.probability, c.name);
    for (const Figures& f : c.figures) {
      VORNEvent* e = model->LookForEvent(f.event);
      std::string what = std::string(c.name) + " " + f.event;
      EXPECT_EQ(handle->GetNumberOfOccurrencesOfBasicEvent(e), f.occurrences) << what;
      ExpectClose(handle->GetMarginalImportanceFactorOfBasicEvent(e), f.m, what + " M");
      ExpectClose(handle->GetConditionalProbabilityOfBasicEvent(e, true), f.ifTrue, what + " Pr|1");
      ExpectClose(handle->GetConditionalProbabilityOfBasicEvent(e, false), f.ifFalse,
                  what + " Pr|0");
    }

    // Along rates r(e) = 1 + the event's position: the sum of r(e) M(e),
    // for cases whose every factor the table gives.
    if (c.figures.size() == c.events.size()) {
      std::vector<double> rates(static_cast<size_t>(manager->GetIndexOfHighestEntry() + 1), 0.0);
      double expected = 0;
      for (size_t i = 0; i < c.figures.size(); ++i) {
        VORNEvent* e = model->LookForEvent(c.figures[i].event);
        rates[static_cast<size_t>(e->GetMCSIndex())] = 1.0 + static_cast<double>(i);
        expected += (1.0 + static_cast<double>(i)) * c.figures[i].m;
      }
      double derivative = -1;
      double probability =
          handle->GetEvaluator()->ComputeProbabilityAndDerivative(rates.data(), derivative);
      ExpectClose(probability, c.probability, c.name);
      ExpectClose(derivative, expected, std::string(c.name) + " derivative");
    }

    // The same handle back on the rare-event sum.
    handle->UseProbabilityMethod(VORNHandle::RARE_EVENT);
    handle->ComputeTopEventProbability(0);
    ExpectClose(handle->GetTopEventProbability(), c.sum, std::string(c.name) + " sum");
  }
}

// A method of its own for the conditional probabilities: where the
// evaluator gives none, the importance analysis takes the linear form, and
// the factors built on them follow. P = 0.28 and M(a) = 0.52 as in the
// shared case above, but Pr|1(a) = P - p M + M = 0.54, Pr|0(a) = 0.02.
TEST_F(MCUBEvaluatorTest, WithoutConditionalProbabilitiesTheLinearFormStands) {
  class Linear final : public VORNTopEventEvaluator {
   public:
    explicit Linear(VORNMCSSet* set) : bound_(set) {}
    int GetLeafIndex(const VORNEvent* event) const override { return bound_.GetLeafIndex(event); }
    int GetNumberOfLeafIndices() const override { return bound_.GetNumberOfLeafIndices(); }
    void BeginRepeatedEvaluations() override {}
    void EndRepeatedEvaluations() override {}
    bool IsRepeating() const override { return false; }
    double ComputeProbability() override { return bound_.ComputeProbability(); }
    double ComputeProbabilityAndMarginalImportanceFactors(std::vector<double>& factors) override {
      return bound_.ComputeProbabilityAndMarginalImportanceFactors(factors);
    }
    double ComputeProbabilityAndDerivative(const double* rates, double& derivative) override {
      return bound_.ComputeProbabilityAndDerivative(rates, derivative);
    }

   private:
    VORNMCUBEvaluator bound_;
  };
  VORNHandle* handle = Build(Cases()[1]);
  Linear linear(handle->GetMCSSet());
  handle->UseEvaluator(&linear);
  handle->ComputeImportanceFactorsOfBasicEvents(0);
  VORNEvent* a = model->LookForEvent("a");
  ExpectClose(handle->GetConditionalProbabilityOfBasicEvent(a, true), 0.28 - 0.5 * 0.52 + 0.52,
              "Pr|1");
  ExpectClose(handle->GetConditionalProbabilityOfBasicEvent(a, false), 0.28 - 0.5 * 0.52, "Pr|0");
  ExpectClose(handle->GetRiskReductionWorthOfBasicEvent(a), 0.28 / (0.28 - 0.5 * 0.52), "RRW");
  EXPECT_EQ(handle->GetNumberOfOccurrencesOfBasicEvent(a), 2);
  handle->UseEvaluator(nullptr);
}

}  // namespace
