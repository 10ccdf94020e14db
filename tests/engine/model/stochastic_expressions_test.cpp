// Stochastic expressions: typed operators, reliability models at their edge
// cases, conditionals, failure rates and intensities, random deviates.

#include <cmath>
#include <functional>
#include <tuple>

#include "model_test_support.h"
#include "support/statistics/DRUVRandomizer.h"

namespace {

using S = VORNStochasticExpression;

// Hands out the uniform numbers it was given, in order.
class ScriptedRandomizer : public DRUVRandomizer {
 public:
  explicit ScriptedRandomizer(std::vector<double> uniforms) : uniforms_(std::move(uniforms)) {}
  ~ScriptedRandomizer() override = default;
  double UniformDraw() override { return uniforms_.at(next_++); }
  using DRUVRandomizer::UniformDraw;
  size_t Used() const { return next_; }

 private:
  std::vector<double> uniforms_;
  size_t next_ = 0;
};

class StochasticTest : public ModelTest {
 protected:
  // Evaluates at time t, deletes the expression and returns its value.
  struct Result {
    int type;
    double value;
  };
  Result Evaluate(S* expression, double t = 0) {
    DRUVConstant* value = expression->ComputeValue(t, false);
    Result result{value->GetType(), value->ToDouble()};
    model->DeleteStochasticExpression(expression);
    return result;
  }
  double ValueAt(S* expression, double t) { return Evaluate(expression, t).value; }
};

TEST_F(StochasticTest, OperatorsKeepTheTypesOfTheirOperands) {
  constexpr int kNil = DRUVConstant::TYPE_NIL;
  constexpr int kBool = DRUVConstant::TYPE_BOOL;
  constexpr int kInt = DRUVConstant::TYPE_INT;
  constexpr int kReal = DRUVConstant::TYPE_DOUBLE;
  struct Case {
    const char* name;
    std::function<S*()> build;
    int type;
    double value;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"add ints", [&] { return Expr(S::ADD, {Int(1), Int(2)}); }, kInt, 3},
      {"mean ints", [&] { return Expr(S::MEAN, {Int(1), Int(2)}); }, kReal, 1.5},
      {"max of negatives", [&] { return Expr(S::MAX, {Int(-3), Int(-5)}); }, kInt, -3},
      {"min keeps the smaller's type", [&] { return Expr(S::MIN, {Real(2.5), Int(1)}); }, kInt, 1},
      {"mul int real", [&] { return Expr(S::MUL, {Int(2), Real(1.5)}); }, kReal, 3},
      {"div ints truncates", [&] { return Expr(S::DIV, {Int(7), Int(2)}); }, kInt, 3},
      {"div by zero", [&] { return Expr(S::DIV, {Int(1), Int(0)}); }, kNil, 0},
      {"sub", [&] { return Expr(S::SUB, {Real(1), Int(3)}); }, kReal, -2},
      {"mod sign of dividend", [&] { return Expr(S::MOD, {Int(-7), Int(3)}); }, kInt, -1},
      {"pow is real", [&] { return Expr(S::POW, {Int(2), Int(10)}); }, kReal, 1024},
      {"neg int", [&] { return Expr(S::NEG, {Int(4)}); }, kInt, -4},
      {"log of negative", [&] { return Expr(S::LOG, {Real(-1)}); }, kNil, 0},
      {"sqrt", [&] { return Expr(S::SQRT, {Real(6.25)}); }, kReal, 2.5},
      {"floor", [&] { return Expr(S::FLOOR, {Real(-1.5)}); }, kReal, -2},
      {"and", [&] { return Expr(S::AND, {Bool(true), Bool(false)}); }, kBool, 0},
      {"or", [&] { return Expr(S::OR, {Bool(false), Bool(true)}); }, kBool, 1},
      {"and of a number", [&] { return Expr(S::AND, {Bool(true), Int(1)}); }, kNil, 0},
      {"not", [&] { return Expr(S::NOT, {Bool(true)}); }, kBool, 0},
      {"lt mixed numbers", [&] { return Expr(S::LT, {Int(1), Real(1.5)}); }, kBool, 1},
      {"eq int bool", [&] { return Expr(S::EQ, {Int(1), Bool(true)}); }, kNil, 0},
      {"ite false", [&] { return Expr(S::ITE, {Bool(false), Int(1), Real(2)}); }, kReal, 2},
      {"ite number as condition", [&] { return Expr(S::ITE, {Int(3), Int(1), Real(2)}); }, kInt, 1},
      {"pi", [&] { return Expr(S::PI, {}); }, kReal, 3.141592653589793},
      {"a nil argument makes a sum nil",
       [&] { return Expr(S::ADD, {Expr(S::LOG, {Int(0)}), Int(1)}); }, kNil, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result result = Evaluate(c.build());
    EXPECT_EQ(result.type, c.type);
    EXPECT_DOUBLE_EQ(result.value, c.value);
  }
}

// The stochastic model notes a division of integers that drops a remainder
// and an arithmetic operation given a Boolean; an exact or real division, a
// Boolean where a Boolean belongs, and a nil from a bad operand are not
// noted.
TEST_F(StochasticTest, DoubtfulArithmeticIsNoted) {
  constexpr int kNone = 0;
  constexpr int kDivision = VORNStochasticModel::TRUNCATING_DIVISION;
  constexpr int kBoolean = VORNStochasticModel::BOOLEAN_AS_NUMBER;
  struct Case {
    const char* name;
    std::function<S*()> build;
    int notes;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"1 / 1000 in integers", [&] { return Expr(S::DIV, {Int(1), Int(1000)}); }, kDivision},
      {"-7 / 2 in integers", [&] { return Expr(S::DIV, {Int(-7), Int(2)}); }, kDivision},
      {"6 / 3 in integers", [&] { return Expr(S::DIV, {Int(6), Int(3)}); }, kNone},
      {"1 / 1000 with a real", [&] { return Expr(S::DIV, {Real(1), Int(1000)}); }, kNone},
      {"division by 0", [&] { return Expr(S::DIV, {Int(1), Int(0)}); }, kNone},
      {"nested in a product",
       [&] { return Expr(S::MUL, {Real(0.5), Expr(S::DIV, {Int(1), Int(3)})}); }, kDivision},
      {"0.01 * (2 > 1)",
       [&] { return Expr(S::MUL, {Real(0.01), Expr(S::GT, {Int(2), Int(1)})}); }, kBoolean},
      {"-true", [&] { return Expr(S::NEG, {Bool(true)}); }, kBoolean},
      {"mean with a Boolean", [&] { return Expr(S::MEAN, {Real(1), Bool(false)}); }, kBoolean},
      {"exp of a Boolean", [&] { return Expr(S::EXP, {Bool(true)}); }, kBoolean},
      {"a Boolean as a condition",
       [&] { return Expr(S::ITE, {Expr(S::GT, {Int(2), Int(1)}), Real(0.1), Real(0.2)}); }, kNone},
      {"and of Booleans", [&] { return Expr(S::AND, {Bool(true), Bool(false)}); }, kNone},
      {"log of 0", [&] { return Expr(S::LOG, {Int(0)}); }, kNone},
  };
  // clang-format on
  VORNStochasticModel* stochastic = model->GetStochasticModel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stochastic->ClearArithmeticNotes();
    Evaluate(c.build());
    EXPECT_EQ(stochastic->GetArithmeticNotes(), c.notes);
  }
}

TEST_F(StochasticTest, SwitchTakesTheFirstTrueCaseOrTheDefault) {
  auto Case = [&](bool condition, double value) {
    return Expr(S::CASE, {Bool(condition), Real(value)});
  };
  EXPECT_DOUBLE_EQ(
      ValueAt(Expr(S::SWITCH, {Case(false, 1), Case(true, 2), Case(true, 3), Real(9)}), 0), 2);
  EXPECT_DOUBLE_EQ(ValueAt(Expr(S::SWITCH, {Case(false, 1), Real(9)}), 0), 9);
  // A default placed first hides every case.
  EXPECT_DOUBLE_EQ(ValueAt(Expr(S::SWITCH, {Real(7), Case(true, 2)}), 0), 7);
  // Nothing taken: the previous value stays.
  S* none = Expr(S::SWITCH, {Case(false, 1)});
  DRUVConstant previous(4.0);
  none->SetValue(&previous);
  EXPECT_DOUBLE_EQ(ValueAt(none, 0), 4);
}

TEST_F(StochasticTest, ReliabilityModelsAtTheirEdgeCases) {
  const double e = std::exp(1.0);
  struct Case {
    const char* name;
    std::function<S*()> build;
    double t;
    double expected;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"exponential", [&] { return Expr(S::EXPONENTIAL, {Real(0.001), Time()}); }, 1000, 1 - 1 / e},
      {"exponential, negative rate",
       [&] { return Expr(S::EXPONENTIAL, {Real(-0.001), Time()}); }, 1000, 0},
      {"Weibull, zero scale",
       [&] { return Expr(S::WEIBULL, {Real(0), Real(1), Time()}); }, 1e-10, 1 - 1 / e},
      {"Weibull",
       [&] { return Expr(S::WEIBULL, {Real(100), Real(2), Time()}); }, 50, 1 - std::exp(-0.25)},
      {"GLM",
       [&] { return Expr(S::GLM, {Real(0.1), Real(0.01), Real(0.5), Time()}); }, 10,
       0.01 / 0.51 - ((0.01 - 0.51 * 0.1) / 0.51) * std::exp(-5.1)},
      {"GLM, no rates",
       [&] { return Expr(S::GLM, {Real(0.3), Real(0), Real(0), Time()}); }, 10, 0.3},
      {"GLM, gamma above 1",
       [&] { return Expr(S::GLM, {Real(2), Real(0), Real(0), Time()}); }, 10, 1},
      {"MTT",
       [&] { return Expr(S::MTT, {Real(10), Real(5), Time()}); }, 2, (1 - std::exp(-0.6)) / 3},
      {"dormant",
       [&] { return Expr(S::DORMANT, {Real(0.01), Real(2), Real(10)}); }, 0, 0.06614773882879706},
      {"Dirac, at", [&] { return Expr(S::DIRAC, {Real(5), Time()}); }, 5, 1},
      {"Dirac, off", [&] { return Expr(S::DIRAC, {Real(5), Time()}); }, 4, 0},
      {"periodic, on", [&] { return Expr(S::PERIODIC, {Real(10), Real(5), Time()}); }, 20, 1},
      {"periodic, off", [&] { return Expr(S::PERIODIC, {Real(10), Real(5), Time()}); }, 21, 0},
      {"periodic, zero period",
       [&] { return Expr(S::PERIODIC, {Real(10), Real(0), Time()}); }, 10, 0},
      {"standby",
       [&] { return Expr(S::STANDBY, {Int(2), Int(1), Int(1), Real(0.1), Real(0.01), Real(1)}); },
       0, 0.011 / 1.121},
      {"standby, k = 0",
       [&] { return Expr(S::STANDBY, {Int(2), Int(0), Int(1), Real(0.1), Real(0.01), Real(1)}); },
       0, 0},
      // Without repair every unit ends failed; without failure none does;
      // rates far apart keep finite weights.
      {"standby, no repair crew",
       [&] { return Expr(S::STANDBY, {Int(2), Int(1), Int(0), Real(0.1), Real(0.01), Real(1)}); },
       0, 1},
      {"standby, no repair rate",
       [&] { return Expr(S::STANDBY, {Int(3), Int(2), Int(3), Real(0.1), Real(0.01), Real(0)}); },
       0, 1},
      {"standby, neither failure nor repair",
       [&] { return Expr(S::STANDBY, {Int(2), Int(1), Int(0), Real(0), Real(0), Real(1)}); },
       0, 0},
      {"standby, many units, failures far above repairs",
       [&] { return Expr(S::STANDBY, {Int(400), Int(1), Int(1), Real(1e300), Real(0), Real(1e-300)}); },
       0, 1},
      {"standby, k above n",
       [&] { return Expr(S::STANDBY, {Int(1), Int(5), Int(1), Real(0.1), Real(0), Real(1)}); },
       0, 0.1 / 1.1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result result = Evaluate(c.build(), c.t);
    EXPECT_EQ(result.type, DRUVConstant::TYPE_DOUBLE);
    EXPECT_NEAR(result.value, c.expected, 1e-14);
  }
}

TEST_F(StochasticTest, ClampsWriteTheBoundBackIntoTheArgument) {
  S* exponential = Expr(S::EXPONENTIAL, {Real(-0.001), Time()});
  EXPECT_EQ(exponential->ComputeValue(1000, false)->ToDouble(), 0);
  EXPECT_EQ(exponential->GetValueOfChildAsDouble(1), 0);
  model->DeleteStochasticExpression(exponential);

  // A NaN passes every clamp: dormant without failure rate is 0/0.
  EXPECT_TRUE(std::isnan(ValueAt(Expr(S::DORMANT, {Real(0), Real(2), Real(10)}), 0)));

  S* value = Real(1.5);
  EXPECT_EQ(value->ComputeValueAsProbability(0, false), 1);
  EXPECT_EQ(value->GetValueAsDouble(), 1);
  model->DeleteStochasticExpression(value);
}

TEST_F(StochasticTest, BoundTimeEvaluatesItsFormulaAtTheElapsedTime) {
  auto build = [&] {
    return Expr(S::BOUND_TIME,
                {Real(10), Real(5), Expr(S::EXPONENTIAL, {Real(0.1), Time()}), Time()});
  };
  // Before the window nothing has elapsed, and the result is clamped into
  // [MIN, MAX].
  EXPECT_EQ(ValueAt(build(), 8), S::MIN_REAL);
  EXPECT_NEAR(ValueAt(build(), 12), 1 - std::exp(-0.2), 1e-15);
  EXPECT_NEAR(ValueAt(build(), 10), S::MIN_REAL, 1e-300);
  EXPECT_NEAR(ValueAt(build(), 30), 1 - std::exp(-0.5), 1e-15);
}

// lambda = 0.01, tau = 100, theta = 50.
TEST_F(StochasticTest, PeriodicTestWithFourArgumentsRenewsAtEachTest) {
  auto build = [&] { return Expr(S::PERIODIC_TEST, {Real(0.01), Real(100), Real(50), Time()}); };
  EXPECT_NEAR(ValueAt(build(), 30), 1 - std::exp(-0.3), 1e-15);   // before the first test
  EXPECT_NEAR(ValueAt(build(), 150), 1 - std::exp(-1.0), 1e-15);  // a test instant: a whole period
  EXPECT_NEAR(ValueAt(build(), 160), 1 - std::exp(-0.1), 1e-15);  // between tests
}

TEST_F(StochasticTest, PeriodicTestWithFiveArgumentsRepairsWhatTheTestFinds) {
  auto build = [&](double mu) {
    return Expr(S::PERIODIC_TEST, {Real(0.01), Real(mu), Real(100), Real(50), Time()});
  };
  // Never repaired: failed for good, as if never tested.
  EXPECT_NEAR(ValueAt(build(0), 160), 1 - std::exp(-1.6), 1e-15);
  // Repaired at once: as good as new after each test.
  EXPECT_NEAR(ValueAt(build(1e9), 160), 1 - std::exp(-0.1), 1e-9);
  EXPECT_NEAR(ValueAt(build(0.1), 160), 0.28504214307433995, 1e-15);
  EXPECT_NEAR(ValueAt(build(0.1), 30), 1 - std::exp(-0.3), 1e-15);
}

// lambda 0.01, lambda* 0.02, mu 0.1, tau 100, theta 50, gamma 0.01, test
// duration 2, sigma 0.9, omega 0.05; tests at 50, 150, 250, ...
TEST_F(StochasticTest, PeriodicTestWithElevenArgumentsFollowsTheTestCycle) {
  auto build = [&](bool available) {
    return Expr(S::PERIODIC_TEST,
                {Real(0.01), Real(0.02), Real(0.1), Real(100), Real(50), Real(0.01), Real(2),
                 Bool(available), Real(0.9), Real(0.05), Time()});
  };
  EXPECT_NEAR(ValueAt(build(true), 40), 1 - std::exp(-0.4), 1e-15);   // before the first test
  EXPECT_NEAR(ValueAt(build(true), 151), 0.6435233681578612, 1e-12);  // during a test
  EXPECT_NEAR(ValueAt(build(false), 151), 0.9999981008368913, 1e-12);
  EXPECT_NEAR(ValueAt(build(true), 152), 0.6505803412606708, 1e-12);   // the test's end
  EXPECT_NEAR(ValueAt(build(true), 175), 0.29327578969890866, 1e-12);  // between tests
  EXPECT_NEAR(ValueAt(build(false), 420), 0.5106591805186957, 1e-12);  // three cycles on
  // A NaN date passes through, as through the clamps, instead of being
  // followed over cycles that never reach it.
  EXPECT_TRUE(std::isnan(ValueAt(
      Expr(S::PERIODIC_TEST, {Real(0.01), Real(0.02), Real(0.1), Real(100), Real(50), Real(0.01),
                              Real(2), Bool(false), Real(0.9), Real(0.05), Real(std::nan(""))}),
      0)));
}

// Tests first at 0.3 and then every 730.1 hours: neither is a binary
// fraction, so theta + k tau, the decimal date and the remainder of the
// division by tau disagree in their last bits. Whatever the form, a test
// date reads as the end of the cycle before it, and a date 0.05 later as
// the start of the next one.
TEST_F(StochasticTest, PeriodicTestReadsEveryTestDateAsOneWhateverTheRounding) {
  const double lambda = 1e-3, tau = 730.1, theta = 0.3, duration = 2;
  struct Form {
    const char* name;
    std::function<S*()> build;
    double before, after;  // at a test date, and 0.05 after it
  };
  // 4 arguments: renewed by the test. 5: the test finds the failure, repaired
  // at once (mu 1e9). 11: the same, the component unavailable during a test
  // of 2 hours, so renewed at its end: tau - 2 hours of running before the
  // next test.
  const std::vector<Form> forms = {
      {"4 arguments",
       [&] { return Expr(S::PERIODIC_TEST, {Real(lambda), Real(tau), Real(theta), Time()}); },
       -std::expm1(-lambda * tau), -std::expm1(-lambda * 0.05)},
      {"5 arguments",
       [&] {
         return Expr(S::PERIODIC_TEST, {Real(lambda), Real(1e9), Real(tau), Real(theta), Time()});
       },
       -std::expm1(-lambda * tau), -std::expm1(-lambda * 0.05)},
      {"11 arguments",
       [&] {
         return Expr(S::PERIODIC_TEST,
                     {Real(lambda), Real(lambda), Real(1e9), Real(tau), Real(theta), Real(0),
                      Real(duration), Bool(false), Real(1), Real(0), Time()});
       },
       -std::expm1(-lambda * (tau - duration)), 1},
  };
  // The dates as a user writes them, and as the curves make them.
  const double written[] = {730.4,  1460.5, 2190.6, 2920.7, 3650.8, 4380.9,
                            5111.0, 5841.1, 6571.2, 7301.3, 8031.4, 8761.5};
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    for (int k = 1; k <= 12; ++k) {
      double made = S::GetTestDate(theta, tau, k);
      for (double date : {written[k - 1], made}) {
        EXPECT_NEAR(ValueAt(form.build(), date), form.before, 1e-9) << date;
      }
      EXPECT_NEAR(ValueAt(form.build(), made + 0.05), form.after, 1e-9) << made + 0.05;
    }
  }
}

// The cycle k holds the dates in (theta + k tau, theta + (k + 1) tau].
TEST(PeriodicTestCycles, ATestDateEndsTheCycleBeforeIt) {
  const double tau = 730.1, theta = 0.3;
  const struct {
    double x, cycle;
  } cases[] = {
      {0.4, 0},    {730.4, 0},         {730.41, 1},          {2190.6, 2},
      {2190.5, 2}, {2190.6000001, 3},  {8761.5, 11},         {8761.49, 11},
      {8761.51, 12}, {std::nextafter(730.4, 0.0), 0}, {std::nextafter(730.4, 1e9), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(S::GetTestCycle(theta, tau, c.x), c.cycle) << c.x;
    EXPECT_EQ(S::IsAtLaterTestDate(theta, tau, c.x),
              S::IsAtTestDate(theta, tau, c.cycle + 1, c.x)) << c.x;
  }
  EXPECT_FALSE(S::IsAtLaterTestDate(theta, tau, theta));  // the first test
  EXPECT_FALSE(S::IsAtLaterTestDate(theta, 0, 730.4));    // no interval
}

TEST_F(StochasticTest, TimeAndRepairDependenceGoThroughArgumentsAndParameters) {
  model->AddParameter("rate")->SetDefinition(Expr(S::EXPONENTIAL, {Real(0.1), Time()}));
  struct Case {
    const char* name;
    std::function<S*()> build;
    bool time;
    bool repair;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"constant", [&] { return Real(0.1); }, false, false},
      {"mission time", [&] { return Time(); }, true, false},
      {"exponential", [&] { return Expr(S::EXPONENTIAL, {Real(0.1), Time()}); }, true, true},
      {"Weibull", [&] { return Expr(S::WEIBULL, {Real(1), Real(2), Time()}); }, true, false},
      {"exponential without time",
       [&] { return Expr(S::EXPONENTIAL, {Real(0.1), Real(2)}); }, false, true},
      {"through a parameter", [&] { return Expr(S::MUL, {Param("rate"), Real(2)}); }, true, true},
      {"undefined parameter", [&] { return Param("free"); }, false, false},
      {"deviate", [&] { return Expr(S::UNIFORM_DEVIATE, {Time(), Real(1)}); }, false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S* expression = c.build();
    EXPECT_EQ(expression->IsTimeDependent(), c.time);
    EXPECT_EQ(expression->IsRepairDependent(), c.repair);
    model->DeleteStochasticExpression(expression);
  }
}

TEST_F(StochasticTest, IntensityIsRateTimesSurvivalOrTheDensity) {
  S* exponential = Expr(S::EXPONENTIAL, {Real(0.001), Time()});
  EXPECT_NEAR(exponential->ComputeProbabilityAndUnconditionalFailureIntensity(50),
              0.001 * std::exp(-0.05), 1e-18);
  EXPECT_NEAR(exponential->GetValueAsDouble(), 1 - std::exp(-0.05), 1e-15);
  EXPECT_EQ(exponential->GetUnconditionalFailureIntensity(),
            exponential->ComputeProbabilityAndUnconditionalFailureIntensity(50));
  model->DeleteStochasticExpression(exponential);

  // Not repaired: the density of the failure date, (b/a)(t/a)^(b-1)
  // exp(-(t/a)^b) = 0.01 exp(-0.25) at t = 50 for a = 100, b = 2, by a
  // central difference of step 50 / 1000; the value holds P(50) afterwards.
  S* weibull = Expr(S::WEIBULL, {Real(100), Real(2), Time()});
  EXPECT_NEAR(weibull->ComputeProbabilityAndUnconditionalFailureIntensity(50),
              0.01 * std::exp(-0.25), 1e-6 * 0.01 * std::exp(-0.25));
  EXPECT_NEAR(weibull->GetValueAsDouble(), 1 - std::exp(-0.25), 1e-15);
  model->DeleteStochasticExpression(weibull);

  // A Weibull law of shape 1 and scale 1/lambda is the exponential law: the
  // same intensity lambda exp(-lambda t), at the start (a forward difference
  // of step 0.001), below and above 100 (steps t / 1000 and 0.001).
  S* shapeOne = Expr(S::WEIBULL, {Real(1000), Real(1), Time()});
  for (double t : {0.0, 50.0, 8760.0}) {
    double density = 0.001 * std::exp(-0.001 * t);
    EXPECT_NEAR(shapeOne->ComputeProbabilityAndUnconditionalFailureIntensity(t), density,
                1e-6 * density) << t;
  }
  model->DeleteStochasticExpression(shapeOne);

  // The same law on the age of the component, a parameter of the mission
  // time: the difference moves the parameter with the date, and leaves it
  // at its value at t. At t = 600 the age is 500: 0.001 exp(-0.5).
  model->AddParameter("age")->SetDefinition(Expr(S::SUB, {Time(), Real(100)}));
  VORNStochasticVariable* age = model->LookForParameter("age");
  S* aged = Expr(S::WEIBULL, {Real(1000), Real(1), Param("age")});
  age->ComputeValue(600);
  EXPECT_NEAR(aged->ComputeProbabilityAndUnconditionalFailureIntensity(600),
              0.001 * std::exp(-0.5), 1e-6 * 0.001);
  EXPECT_EQ(age->GetValue()->ToDouble(), 500);
  EXPECT_NEAR(aged->GetValueAsDouble(), 1 - std::exp(-0.5), 1e-15);
  model->DeleteStochasticExpression(aged);

  // Not time dependent: no intensity, probability clamped into [0, 1].
  S* constant = Real(1.5);
  EXPECT_EQ(constant->ComputeProbabilityAndUnconditionalFailureIntensity(50), 0);
  EXPECT_EQ(constant->GetValueAsDouble(), 1);
  model->DeleteStochasticExpression(constant);

  // The rate of a product is the repairable factor's rate times the others'
  // values; a parameter reference is recomputed first.
  model->AddParameter("q")->SetDefinition(
      Expr(S::MUL, {Real(0.5), Expr(S::EXPONENTIAL, {Real(0.002), Time()})}));
  S* reference = Param("q");
  double p = 0.5 * (1 - std::exp(-0.2));
  EXPECT_NEAR(reference->ComputeProbabilityAndUnconditionalFailureIntensity(100),
              0.5 * 0.002 * (1 - p), 1e-18);
  EXPECT_NEAR(reference->GetValueAsDouble(), p, 1e-15);
  model->DeleteStochasticExpression(reference);
}

// A time argument u(t) other than the mission time: the intensity is
// lambda u'(t) (1 - P), the derivative of 1 - exp(-lambda u(t)).
TEST_F(StochasticTest, IntensityFollowsTheTimeArgumentByTheChainRule) {
  const double lambda = 1e-3;
  model->AddParameter("half")->SetDefinition(Expr(S::MUL, {Real(0.5), Time()}));
  model->AddParameter("clock")->SetDefinition(Time());
  struct Case {
    const char* name;
    std::function<S*()> time;
    double t, slope, u;  // at t: u'(t) and u(t)
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"capped, before the cap", [&] { return Expr(S::MIN, {Time(), Real(500)}); }, 300, 1, 300},
      {"capped, after the cap", [&] { return Expr(S::MIN, {Time(), Real(500)}); }, 1000, 0, 500},
      {"half the time", [&] { return Expr(S::MUL, {Real(0.5), Time()}); }, 1000, 0.5, 500},
      {"half the time near 0", [&] { return Expr(S::MUL, {Real(0.5), Time()}); }, 0, 0.5, 0},
      {"a parameter of the time", [&] { return Param("half"); }, 60, 0.5, 30},
      {"a parameter inside", [&] { return Expr(S::MIN, {Param("clock"), Real(500)}); }, 1000, 0,
       500},
      {"a parameter that is the time", [&] { return Param("clock"); }, 1000, 1, 1000},
      {"a constant", [&] { return Real(500); }, 1000, 0, 500},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S* exponential = Expr(S::EXPONENTIAL, {Real(lambda), c.time()});
    // The parameters are computed at t first, as the curves do.
    VORNStochasticVariable* half = model->LookForParameter("half");
    VORNStochasticVariable* clock = model->LookForParameter("clock");
    half->ComputeValue(c.t);
    clock->ComputeValue(c.t);
    double w = exponential->ComputeProbabilityAndUnconditionalFailureIntensity(c.t);
    double expected = lambda * c.slope * std::exp(-lambda * c.u);
    EXPECT_NEAR(w, expected, 1e-6 * lambda);
    // The differences leave the value and the parameters as they are at t.
    EXPECT_NEAR(exponential->GetValueAsDouble(), -std::expm1(-lambda * c.u), 1e-15);
    EXPECT_EQ(half->GetValue()->ToDouble(), 0.5 * c.t);
    EXPECT_EQ(clock->GetValue()->ToDouble(), c.t);
    model->DeleteStochasticExpression(exponential);
  }
}

// bound-time(500, 1000, exponential(lambda, t), t): the law runs on the
// time spent within [500, 1500], so its intensity is lambda exp(-lambda u)
// there, u = t - 500, and 0 before and after, where that time stands still.
TEST_F(StochasticTest, ABoundTimeFailsOnlyWithinItsWindow) {
  const double lambda = 1e-3;
  for (auto [t, u, inside] : std::vector<std::tuple<double, double, bool>>{
           {300, 0, false}, {500, 0, true}, {1000, 500, true}, {2000, 1000, false}}) {
    S* late = Expr(S::BOUND_TIME, {Real(500), Real(1000),
                                   Expr(S::EXPONENTIAL, {Real(lambda), Time()}), Time()});
    double expected = inside ? lambda * std::exp(-lambda * u) : 0;
    EXPECT_NEAR(late->ComputeProbabilityAndUnconditionalFailureIntensity(t), expected, 1e-15)
        << t;
    EXPECT_NEAR(late->GetValueAsDouble(), -std::expm1(-lambda * u), 1e-15) << t;
    model->DeleteStochasticExpression(late);
  }
}

TEST_F(StochasticTest, PeriodicTestRateDependsOnTheTestPhase) {
  S* test = Expr(S::PERIODIC_TEST, {Real(0.01), Real(0.02), Real(0.1), Real(100), Real(50), Real(0),
                                    Real(2), Bool(true), Real(1), Real(0), Time()});
  for (auto [t, rate] :
       std::vector<std::pair<double, double>>{{40, 0.01}, {151, 0.02}, {175, 0.01}}) {
    test->ComputeValue(t, false);
    EXPECT_EQ(test->_ComputeFailureRate(t), rate) << t;
  }
  model->DeleteStochasticExpression(test);

  // Tests of 0.7 hours every 730.1 from 0.3, dates that binary arithmetic
  // cannot write exactly: a test date is still before its test, and the
  // test's end, as the curves make it, still within it.
  S* rounded = Expr(S::PERIODIC_TEST, {Real(0.01), Real(0.02), Real(0.1), Real(730.1), Real(0.3),
                                       Real(0), Real(0.7), Bool(true), Real(1), Real(0), Time()});
  for (int k = 1; k <= 12; ++k) {
    double g = S::GetTestDate(0.3, 730.1, k);
    for (auto [t, rate] : std::vector<std::pair<double, double>>{
             {g, 0.01}, {g + 0.05, 0.02}, {g + 0.7, 0.02}, {g + 0.75, 0.01}}) {
      rounded->ComputeValue(t, false);
      EXPECT_EQ(rounded->_ComputeFailureRate(t), rate) << t;
    }
  }
  model->DeleteStochasticExpression(rounded);
}

TEST_F(StochasticTest, DeviatesResetToTheirCentralValues) {
  struct Case {
    const char* name;
    std::function<S*()> build;
    double expected;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"uniform", [&] { return Expr(S::UNIFORM_DEVIATE, {Real(2), Real(4)}); }, 3},
      {"normal", [&] { return Expr(S::NORMAL_DEVIATE, {Real(5), Real(1)}); }, 5},
      {"lognormal",
       [&] { return Expr(S::LOGNORMAL_DEVIATE, {Real(1e-3), Real(3), Real(0.95)}); }, 1e-3},
      {"beta", [&] { return Expr(S::BETA_DEVIATE, {Real(1), Real(3)}); }, 0.25},
      {"gamma", [&] { return Expr(S::GAMMA_DEVIATE, {Real(2), Real(1.5)}); }, 3},
      {"histogram",
       [&] {
         return Expr(S::HISTOGRAM, {Real(1), Expr(S::BIN, {Real(2), Real(2)}),
                                    Expr(S::BIN, {Real(4), Real(4)})});
       },
       10.0 / 3},
      {"histogram without bins", [&] { return Expr(S::HISTOGRAM, {Real(1), Real(7)}); }, 1},
      // Arguments are clamped into [MIN, MAX]: a negative mean is lifted.
      {"normal, negative mean",
       [&] { return Expr(S::NORMAL_DEVIATE, {Real(-5), Real(1)}); }, S::MIN_REAL},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S* deviate = c.build();
    EXPECT_TRUE(deviate->GetValue()->IsNil());
    deviate->ResetRandomDeviates();
    EXPECT_NEAR(deviate->GetValueAsDouble(), c.expected, 1e-15);
    // Evaluation keeps the value.
    EXPECT_NEAR(deviate->ComputeValue(0, false)->ToDouble(), c.expected, 1e-15);
    model->DeleteStochasticExpression(deviate);
  }
}

TEST_F(StochasticTest, EveryDeviateOfATreeIsDrawnArgumentsFirst) {
  S* histogram = Expr(
      S::HISTOGRAM, {Real(1), Expr(S::BIN, {Real(2), Real(2)}), Expr(S::BIN, {Real(4), Real(4)})});
  ScriptedRandomizer randomizer({0.5 / 3, 2.0 / 3, 1.0});
  histogram->DrawRandomDeviates(&randomizer);  // x = 1.5
  EXPECT_DOUBLE_EQ(histogram->GetValueAsDouble(), 2);
  histogram->DrawRandomDeviates(&randomizer);  // x = 3
  EXPECT_DOUBLE_EQ(histogram->GetValueAsDouble(), 4);
  histogram->DrawRandomDeviates(&randomizer);  // x = 4, the last upper bound
  EXPECT_DOUBLE_EQ(histogram->GetValueAsDouble(), 4);
  model->DeleteStochasticExpression(histogram);

  // The nested deviate is drawn first (0.5 -> 1), then the top one from
  // that new lower bound (0.25 -> 1 + 2 * 0.25).
  S* top = Expr(S::UNIFORM_DEVIATE, {Expr(S::UNIFORM_DEVIATE, {Real(0), Real(2)}), Real(3)});
  ScriptedRandomizer draws({0.5, 0.25, 0.75});
  top->DrawRandomDeviates(&draws);
  EXPECT_EQ(draws.Used(), 2u);
  EXPECT_DOUBLE_EQ(top->GetValueOfChildAsDouble(1), 1);
  EXPECT_DOUBLE_EQ(top->GetValueAsDouble(), 1.5);
  // An uncertain factor below an operator moves too (0.75 -> 1.5).
  S* product = Expr(S::MUL, {Expr(S::UNIFORM_DEVIATE, {Real(0), Real(2)}), Real(3)});
  product->DrawRandomDeviates(&draws);
  EXPECT_EQ(draws.Used(), 3u);
  EXPECT_DOUBLE_EQ(product->ComputeValue(0, false)->ToDouble(), 4.5);
  // Resetting brings every level back to its centre.
  top->ResetRandomDeviates();
  EXPECT_DOUBLE_EQ(top->GetValueAsDouble(), 2);
  model->DeleteStochasticExpression(top);
  model->DeleteStochasticExpression(product);
}

TEST_F(StochasticTest, CopiesHaveTheSameShapeAndNilValues) {
  VORNStochasticVariable* p = model->AddParameter("p");
  S* original =
      Expr(S::ADD, {Param("p"), Int(3), Expr(S::NORMAL_DEVIATE, {Real(1), Real(2)}), Time()});
  original->ComputeValue(0, false);
  S* copy = model->CopyStochasticExpression(original);
  EXPECT_EQ(p->GetNumberOfOccurrences(), 2);
  ASSERT_EQ(copy->GetNumberOfChildren(), 4);
  EXPECT_TRUE(copy->GetValue()->IsNil());
  EXPECT_EQ(copy->GetChild(1)->GetReferencedVariable(), p);
  EXPECT_EQ(copy->GetChild(2)->GetValue()->GetType(), DRUVConstant::TYPE_INT);
  EXPECT_EQ(copy->GetChild(2)->GetValueAsDouble(), 3);
  EXPECT_TRUE(copy->GetChild(3)->GetValue()->IsNil());
  EXPECT_STREQ(copy->GetChild(4)->GetAttributeAsString(S::FUNCTOR, nullptr), "mission-time");
  model->DeleteStochasticExpression(copy);
  model->DeleteStochasticExpression(original);
  EXPECT_EQ(p->GetNumberOfOccurrences(), 0);
}

// "system-mission-time" is the mission time under another name: the same
// type and value, and the name it was given is kept by copies.
TEST_F(StochasticTest, TheSystemMissionTimeIsTheMissionTimeUnderItsOwnName) {
  EXPECT_EQ(S::GetType("system-mission-time"), S::MISSION_TIME);
  EXPECT_STREQ(S::GetFunctor(S::MISSION_TIME), "mission-time");
  S* time = Time();
  time->SetAttribute(S::FUNCTOR, S::SYSTEM_MISSION_TIME);
  S* original = Expr(S::EXPONENTIAL, {Real(0.5), time});
  S* copy = model->CopyStochasticExpression(original);
  EXPECT_STREQ(copy->GetChild(2)->GetAttributeAsString(S::FUNCTOR, nullptr), "system-mission-time");
  EXPECT_STREQ(copy->GetAttributeAsString(S::FUNCTOR, nullptr), "exponential");
  EXPECT_TRUE(copy->IsTimeDependent());
  EXPECT_DOUBLE_EQ(ValueAt(copy, 2), 1 - std::exp(-1.0));
  model->DeleteStochasticExpression(original);
}

TEST(StochasticTypes, NamesAndArgumentCounts) {
  for (int type = 0; type < S::NUMBER_OF_TYPES; ++type) {
    ASSERT_NE(S::GetFunctor(type), nullptr) << type;
    EXPECT_EQ(S::GetType(S::GetFunctor(type)), type);
  }
  EXPECT_EQ(S::_FUNCTORS[S::NUMBER_OF_TYPES], nullptr);
  EXPECT_STREQ(S::GetFunctor(S::HISTOGRAM), "histogram");
  EXPECT_STREQ(S::GetFunctor(S::DIRAC), "Dirac");
  EXPECT_EQ(S::GetType("gate"), -1);

  EXPECT_FALSE(S::CheckNumberOfChildren(S::EXPONENTIAL, 3));
  EXPECT_TRUE(S::CheckNumberOfChildren(S::MOD, 2));
  EXPECT_FALSE(S::CheckNumberOfChildren(S::ADD, 1));
  EXPECT_TRUE(S::CheckNumberOfChildren(S::SWITCH, 1));
  for (int n = 0; n <= 12; ++n) {
    EXPECT_EQ(S::CheckNumberOfChildren(S::PERIODIC_TEST, n), n == 4 || n == 5 || n == 11) << n;
  }
}

}  // namespace
