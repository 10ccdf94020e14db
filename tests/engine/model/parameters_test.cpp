// Parameters, the stochastic model, random deviates of the model, binomial
// coefficients.

#include "model_test_support.h"
#include "support/core/DRUVMath.h"
#include "support/statistics/DRUVRandomizer.h"

namespace {

using S = VORNStochasticExpression;

// Hands out the uniform numbers it was given, in order.
class SequenceRandomizer : public DRUVRandomizer {
 public:
  explicit SequenceRandomizer(std::vector<double> uniforms) : uniforms_(std::move(uniforms)) {}
  ~SequenceRandomizer() override = default;
  double UniformDraw() override { return uniforms_.at(next_++); }
  using DRUVRandomizer::UniformDraw;

 private:
  std::vector<double> uniforms_;
  size_t next_ = 0;
};

TEST_F(ModelTest, ParametersReadTheStoredValuesOfThoseTheyReferTo) {
  VORNStochasticVariable* a = model->AddParameter("a");
  a->SetDefinition(Expr(S::ADD, {Param("c"), Int(1)}));
  VORNStochasticVariable* c = model->LookForParameter("c");
  c->SetDefinition(Int(2));

  model->ComputeValuesOfParameters(0);  // name order: "a" reads "c" before it is computed
  EXPECT_TRUE(a->GetValue()->IsNil());
  EXPECT_EQ(c->GetValue()->ToInt(), 2);

  c->SetDefinition(Int(5));
  model->ComputeValuesOfParameters(0);
  EXPECT_EQ(c->GetValue()->ToInt(), 5);
  EXPECT_EQ(a->GetValue()->ToInt(), 3);
  EXPECT_EQ(a->GetValue()->GetType(), DRUVConstant::TYPE_INT);

  // A reference evaluated directly with the recompute flag computes its
  // parameter first; without it, it reads the stored value.
  S* reference = Param("a");
  EXPECT_EQ(reference->ComputeValue(0, false)->ToInt(), 3);
  EXPECT_EQ(reference->ComputeValue(0, true)->ToInt(), 6);
  model->DeleteStochasticExpression(reference);
}

TEST_F(ModelTest, UndefinedParametersComputeToZeroAndCompletionDefinesThem) {
  VORNStochasticVariable* p = model->AddParameter("p");
  EXPECT_EQ(p->ComputeValue(3)->GetType(), DRUVConstant::TYPE_DOUBLE);
  EXPECT_EQ(p->GetValue()->ToDouble(), 0.0);
  model->GetStochasticModel()->Complete();
  ASSERT_NE(p->GetDefinition(), nullptr);
  EXPECT_EQ(p->GetDefinition()->GetType(), S::FLOAT);
  EXPECT_EQ(p->GetDefinition()->GetValueAsDouble(), 0.0);
  EXPECT_EQ(
      p->GetDefinition()->GetAttributeAsVariable(VORNBaseExpression::DEFINED_VARIABLE, nullptr), p);
}

TEST_F(ModelTest, ParameterDictionaryIsOrderedByName) {
  for (const char* name : {"m", "b", "x", "a"}) model->AddParameter(name);
  DRUVList all;
  model->CollectParameters(VORNBaseVariable::CompareAsAnyVariable, nullptr, &all);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"a", "b", "m", "x"}));
  EXPECT_EQ(model->GetNumberOfParameters(), 4);

  VORNStochasticVariable* b = model->LookForParameter("b");
  b->SetDefinition(Param("x"));
  model->GetStochasticModel()->DeleteVariable(b);
  EXPECT_EQ(model->LookForParameter("b"), nullptr);
  EXPECT_EQ(model->LookForParameter("x")->GetNumberOfOccurrences(), 0);
  EXPECT_EQ(model->GetNumberOfParameters(), 3);
}

// Parameters reached by the basic events are drawn first, each once however
// many events use it, then the events' own distributions in name order.
TEST_F(ModelTest, ModelDeviatesAreDrawnParametersFirst) {
  model->AddParameter("p")->SetDefinition(Expr(S::UNIFORM_DEVIATE, {Real(0), Real(1)}));
  Event("A")->SetProbabilityDistribution(Expr(S::MUL, {Param("p"), Real(2)}));
  Event("B")->SetProbabilityDistribution(Expr(S::UNIFORM_DEVIATE, {Real(0), Real(10)}));
  Event("C")->SetProbabilityDistribution(Param("p"));
  Define("TOP", Or({Ref("A"), Ref("B"), Ref("C")}));

  model->Complete();  // every deviate at its centre
  model->ComputeProbabilitiesOfBasicEvents(0);
  EXPECT_DOUBLE_EQ(model->LookForEvent("A")->GetProbability(), 1.0);
  EXPECT_DOUBLE_EQ(model->LookForEvent("B")->GetProbability(), 5.0);

  // p is drawn once (0.3), then B's deviate (0.2); a third draw would
  // move p again for C.
  SequenceRandomizer randomizer({0.3, 0.2, 0.9});
  model->DrawRandomDeviatesOfModel(&randomizer);
  model->ComputeProbabilitiesOfBasicEvents(0);
  EXPECT_NEAR(model->LookForEvent("A")->GetProbability(), 0.6, 1e-15);
  EXPECT_NEAR(model->LookForEvent("B")->GetProbability(), 2.0, 1e-15);
  EXPECT_NEAR(model->LookForEvent("C")->GetProbability(), 0.3, 1e-15);

  model->ResetRandomDeviatesOfModel();
  model->ComputeProbabilitiesOfBasicEvents(0);
  EXPECT_DOUBLE_EQ(model->LookForEvent("C")->GetProbability(), 0.5);
  EXPECT_TRUE(AllFlagsClear());
}

TEST(DRUVMathTest, BinomialCoefficients) {
  EXPECT_EQ(DRUVMath::Binomial(2, 4), 6);
  EXPECT_EQ(DRUVMath::Binomial(5, 4), 0);
  EXPECT_EQ(DRUVMath::Binomial(-1, 4), 0);
  EXPECT_EQ(DRUVMath::Binomial(0, 0), 1);
  EXPECT_EQ(DRUVMath::Binomial(1, 7), 7);
  EXPECT_EQ(DRUVMath::Binomial(15, 30), 155117520);
  EXPECT_DOUBLE_EQ(DRUVMath::Degree() * 180, DRUVMath::Pi());
}

}  // namespace
