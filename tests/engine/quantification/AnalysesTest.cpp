// The analyses of a handle: each holds the figures of its own last
// computation, and all of them reach the top-event probability through the
// evaluator they are given, one evaluation per date or sampling try, so
// that another method of quantification plugs in under the same loops.

#include <vector>

#include "engine/mcs/mcs_test_support.h"
#include "engine/quantification/VORNCurveAnalysis.h"
#include "engine/quantification/VORNFailureIntensityCurve.h"
#include "engine/quantification/VORNImportanceAnalysis.h"
#include "engine/quantification/VORNProbabilityAnalysis.h"
#include "engine/quantification/VORNTopEventEvaluator.h"
#include "engine/quantification/VORNUncertaintyAnalysis.h"
#include "support/statistics/DRUVCongruentialRandomizer.h"
#include "support/statistics/DRUVCurve.h"
#include "support/statistics/DRUVMeasure.h"

namespace {

// A method of its own: fixed answers, and a count of the evaluations made
// inside and outside a bracket of repeated evaluations.
class FixedEvaluator final : public VORNTopEventEvaluator {
 public:
  double probability = 0.25;
  double derivative = 0.01;
  double factor = 0.5;  // every leaf's marginal importance factor
  int inside = 0;
  int outside = 0;
  int brackets = 0;

  // The leaves at their MCS indices, 64 of them.
  int GetLeafIndex(const VORNEvent* event) const override { return event->GetMCSIndex(); }
  int GetNumberOfLeafIndices() const override { return 64; }
  void BeginRepeatedEvaluations() override {
    repeating_ = true;
    ++brackets;
  }
  void EndRepeatedEvaluations() override { repeating_ = false; }
  bool IsRepeating() const override { return repeating_; }
  double ComputeProbability() override {
    ++(repeating_ ? inside : outside);
    return probability;
  }
  double ComputeProbabilityAndMarginalImportanceFactors(std::vector<double>& factors) override {
    ++(repeating_ ? inside : outside);
    factors.assign(64, factor);
    return probability;
  }
  double ComputeProbabilityAndDerivative(const double*, double& d) override {
    ++(repeating_ ? inside : outside);
    d = derivative;
    return probability;
  }

 private:
  bool repeating_ = false;
};

class AnalysesTest : public McsTest {};

// One cutset {x, y}: P = 0.02, M(x) = p(y) = 0.2, so RAW(x) = (P - p M + M)
// / P = 0.2 / 0.02 = 10. A later probability at other figures (p(y) = 0.5,
// P = 0.05) changes the events and the probability analysis, not the
// importance analysis: against the top event's new P, RAW(x) would read
// (0.05 - 0.02 + 0.2) / 0.05 = 4.6.
TEST_F(AnalysesTest, EachAnalysisKeepsTheFiguresOfItsOwnComputation) {
  VORNEvent* x = Basic("x", 0.1);
  VORNEvent* y = Basic("y", 0.2);
  VORNEvent* top = Gate("top", And({Ref(x), Ref(y)}));
  ComputeCutsets(top, Cutoff());
  VORNHandle* handle = top->GetHandle("MCS");
  handle->ComputeImportanceFactorsOfBasicEvents(1);
  Basic("y", 0.5);
  handle->ComputeTopEventProbability(2);

  VORNProbabilityAnalysis* probability = handle->GetProbabilityAnalysis();
  EXPECT_DOUBLE_EQ(probability->GetTopEventProbability(), 0.05);
  EXPECT_EQ(probability->GetMissionTime(), 2);
  EXPECT_DOUBLE_EQ(top->GetProbability(), 0.05);

  VORNImportanceAnalysis* importance = handle->GetImportanceAnalysis();
  EXPECT_DOUBLE_EQ(importance->GetTopEventProbability(), 0.02);
  EXPECT_EQ(importance->GetMissionTime(), 1);
  int row = importance->FindBasicEvent(x);
  ASSERT_GE(row, 0);
  EXPECT_DOUBLE_EQ(importance->GetProbabilityOfBasicEvent(row), 0.1);
  EXPECT_DOUBLE_EQ(importance->GetMarginalImportanceFactorOfBasicEvent(row), 0.2);
  EXPECT_DOUBLE_EQ(importance->GetRiskAchievementWorthOfBasicEvent(row), 10);
  EXPECT_DOUBLE_EQ(handle->GetRiskAchievementWorthOfBasicEvent(x), 10);
  EXPECT_EQ(importance->FindBasicEvent(top), -1);
}

// The sampling, both curves and the importance factors all go through the
// evaluator given: one evaluation per try or per date, the loops inside one
// bracket, and their figures are the evaluator's.
TEST_F(AnalysesTest, AnotherEvaluatorAnswersForEveryAnalysis) {
  VORNEvent* x = Basic("x", 0.1);
  VORNEvent* y = Basic("y", 0.2);
  VORNEvent* top = Gate("top", Or({Ref(x), Ref(y)}));
  ComputeCutsets(top, Cutoff());
  VORNHandle* handle = top->GetHandle("MCS");
  FixedEvaluator fixed;
  handle->UseEvaluator(&fixed);

  DRUVCongruentialRandomizer randomizer(1);
  handle->PerformSensitivityAnalysisOnTopEventProbability(0, 5, &randomizer, 0, 0, true, true);
  DRUVMeasure* measure = handle->GetUncertaintyAnalysis()->GetTopEventMeasure();
  EXPECT_EQ(measure->GetNumberOfValues(), 5);
  EXPECT_DOUBLE_EQ(measure->ComputeMean(), 0.25);
  EXPECT_EQ(handle->GetUncertaintyAnalysis()->GetNumberOfBasicEventMeasures(), 2);
  EXPECT_EQ(fixed.inside, 5);
  EXPECT_EQ(fixed.brackets, 1);

  // Dates 0, 2, ..., 10: six points.
  int error = 0;
  VORNCurveAnalysis* curves = handle->GetCurveAnalysis();
  curves->ComputeProbabilityCurve(error, 0, 10, 2, false, false, 0);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(curves->GetProbabilityCurve()->GetNumberOfPoints(), 6);
  EXPECT_EQ(curves->GetProbabilityCurve()->GetIntegral(), 0.25 * 10);
  curves->ComputeFailureIntensityCurve(error, 4, 2, false, false, 0);
  VORNFailureIntensityCurve* intensity = curves->GetFailureIntensityCurve();
  EXPECT_EQ(intensity->GetNumberOfPoints(), 3);
  EXPECT_DOUBLE_EQ(intensity->GetUFIIntegral(), 0.01 * 4);
  EXPECT_EQ(fixed.inside, 5 + 6 + 3);
  EXPECT_EQ(fixed.brackets, 3);
  EXPECT_EQ(fixed.outside, 0);
  curves->DeleteCurves();
  EXPECT_EQ(curves->GetProbabilityCurve(), nullptr);

  // P = 0.25, p(x) = 0.1, M = 0.5: Pr|0 = 0.2, FV = 0.05 / 0.25.
  handle->ComputeImportanceFactorsOfBasicEvents(0);
  EXPECT_EQ(fixed.outside, 1);
  EXPECT_DOUBLE_EQ(handle->GetMarginalImportanceFactorOfBasicEvent(x), 0.5);
  EXPECT_DOUBLE_EQ(x->GetMarginalImportanceFactor(), 0.5);
  EXPECT_DOUBLE_EQ(handle->GetConditionalProbabilityOfBasicEvent(x, false), 0.2);
  EXPECT_DOUBLE_EQ(handle->GetFusselVeselyImportanceFactorOfBasicEvent(x), 0.2);
  EXPECT_EQ(handle->GetNumberOfOccurrencesOfBasicEvent(y), 1);

  // Back to the rare-event sum: 0.1 + 0.2.
  handle->UseEvaluator(nullptr);
  handle->ComputeTopEventProbability(0);
  EXPECT_DOUBLE_EQ(handle->GetTopEventProbability(), 0.3);
}

}  // namespace
