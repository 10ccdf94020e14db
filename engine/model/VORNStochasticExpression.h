#pragma once
// A probability or parameter formula: a typed constant, a reference to a
// parameter, the mission time, an arithmetic, logical or mathematical
// function, a conditional, a reliability model or a random deviate.
//
// Every expression holds the value it last computed (a typed DRUVConstant),
// so a parent reads its arguments' values right after evaluating them, and
// callers read a distribution's value after evaluating it at a mission time.
// Operators compute with the typed operations of DRUVConstant (integers stay
// integers where those do; bad operands give nil, which reads as 0 wherever
// a real is needed). Reliability models compute in reals and clamp their
// arguments as documented on each type in the source. Evaluation reports
// nothing; an expression must have the number of arguments its type accepts
// (CheckNumberOfChildren) before it is evaluated.
//
// Parameters are not evaluated by the expressions that refer to them: a
// reference reads the parameter's stored value, except when it is evaluated
// directly with the recompute flag on. Callers compute parameters first, each
// after those it refers to.
//
// Constants, "case", "bin", the deviates and "histogram" keep their stored
// value when evaluated; deviates change only when reset to their central
// value or drawn. Values of new expressions are nil.
//
// Created by the static factories (or VORNStochasticModel's forwards), which
// set the FUNCTOR attribute to the type's name. A type may have another name
// in the model format ("system-mission-time" for the mission time): an
// expression read under it keeps that name as its FUNCTOR, so that it is
// written back as it was read, and copies keep it too. A parameter
// reference registers in the
// parameter's occurrences and leaves them when deleted. Counted as
// "VORNStochasticExpression".

#include "engine/model/VORNBaseExpression.h"
#include "support/core/DRUVConstant.h"

class DRUVRandomizer;
class VORNStochasticModel;
class VORNStochasticVariable;

class VORNStochasticExpression : public VORNBaseExpression {
 public:
  enum Type : int {
    PARAMETER = 0,
    BOOL = 1,
    INT = 2,
    FLOAT = 3,
    PI = 4,
    MISSION_TIME = 5,
    AND = 6,
    OR = 7,
    NOT = 8,
    EQ = 9,
    DF = 10,
    LT = 11,
    GT = 12,
    LEQ = 13,
    GEQ = 14,
    NEG = 15,
    ADD = 16,
    SUB = 17,
    MUL = 18,
    DIV = 19,
    ABS = 20,
    ACOS = 21,
    ASIN = 22,
    ATAN = 23,
    COS = 24,
    COSH = 25,
    EXP = 26,
    LOG = 27,
    LOG10 = 28,
    MOD = 29,
    POW = 30,
    SIN = 31,
    SINH = 32,
    TAN = 33,
    TANH = 34,
    SQRT = 35,
    CEIL = 36,
    FLOOR = 37,
    MIN = 38,
    MAX = 39,
    MEAN = 40,
    ITE = 41,
    SWITCH = 42,
    CASE = 43,
    DIRAC = 44,
    PERIODIC = 45,
    EXPONENTIAL = 46,
    GLM = 47,
    MTT = 48,
    DORMANT = 49,
    WEIBULL = 50,
    STANDBY = 51,
    PERIODIC_TEST = 52,
    BOUND_TIME = 53,
    UNIFORM_DEVIATE = 54,
    NORMAL_DEVIATE = 55,
    LOGNORMAL_DEVIATE = 56,
    BETA_DEVIATE = 57,
    GAMMA_DEVIATE = 58,
    BIN = 59,
    HISTOGRAM = 60,
  };
  static constexpr int NUMBER_OF_TYPES = 61;

  // The type names of the model format, in code order, ended by null.
  static const char* const _FUNCTORS[NUMBER_OF_TYPES + 1];

  // Bounds of the clamps.
  static constexpr double MAX_REAL = 1.7976931348623157e308;   // largest finite
  static constexpr double MIN_REAL = 2.2250738585072014e-308;  // smallest normal
  static constexpr double EPSILON = 2.220446049250313e-16;

  // ---- Periodic tests: dates and cycles ---------------------------------------------
  // A test first done at theta and then every tau (tau > 0) is done at the
  // dates GetTestDate(theta, tau, k), k = 0, 1, 2, ... The curves' dates and
  // the value of a "periodic-test" at a date both go through these, so that
  // a date made as a test date is read as one, whatever the rounding.
  static double GetTestDate(double theta, double tau, double k) { return theta + k * tau; }
  // Whether x lies within rounding (a few units in the last place) of the
  // test date k.
  static bool IsAtTestDate(double theta, double tau, double k, double x);
  // Whether x is the date of a test after the first (k >= 1), within rounding.
  static bool IsAtLaterTestDate(double theta, double tau, double x);
  // The cycle that holds x (x > theta): the k >= 0 with
  // GetTestDate(k) < x <= GetTestDate(k + 1), where a date within rounding of
  // a test date is that date. A test date thus ends the cycle before it: the
  // value there is the one just before the test.
  static double GetTestCycle(double theta, double tau, double x);

  // ---- Factories (the model is not owned; arguments must be non-null) ------------
  static VORNStochasticExpression* New(VORNStochasticModel* model, int type,
                                       VORNStochasticExpression* a, VORNStochasticExpression* b,
                                       VORNStochasticExpression* c);
  static VORNStochasticExpression* New(VORNStochasticModel* model, int type,
                                       VORNStochasticExpression* a, VORNStochasticExpression* b);
  static VORNStochasticExpression* New(VORNStochasticModel* model, int type,
                                       VORNStochasticExpression* a);
  // The items of the list (none when null) become the arguments, in order.
  static VORNStochasticExpression* New(VORNStochasticModel* model, int type, DRUVContainer* list);
  // Constants: FLOAT, INT, BOOL.
  static VORNStochasticExpression* New(VORNStochasticModel* model, double value);
  static VORNStochasticExpression* New(VORNStochasticModel* model, int value);
  static VORNStochasticExpression* New(VORNStochasticModel* model, bool value);
  // A reference to the parameter, registered in its occurrences.
  static VORNStochasticExpression* New(VORNStochasticModel* model,
                                       VORNStochasticVariable* parameter);
  // A new tree of the same shape: a reference to the same parameter, a
  // constant of the same value (converted to its type), copies of the
  // arguments. The copy's values are nil.
  static VORNStochasticExpression* Copy(VORNStochasticModel* model,
                                        VORNStochasticExpression* expression);
  static void Delete(VORNStochasticModel* model, VORNStochasticExpression* expression);
  static void Delete(void* item);
  static void DeleteChild(VORNStochasticModel* model, VORNStochasticExpression* expression,
                          VORNStochasticExpression* child);
  // The member form: DeleteChild(child).
  using VORNBaseExpression::DeleteChild;

  ~VORNStochasticExpression() override;

  // ---- Types -------------------------------------------------------------------------
  int GetType() const { return VORNBaseExpression::GetType(); }
  // The code of a type name, or of another name of a type
  // (SYSTEM_MISSION_TIME); -1 when absent.
  static int GetType(const char* name);
  // The other name of MISSION_TIME.
  static constexpr const char* SYSTEM_MISSION_TIME = "system-mission-time";
  // The name of a code; null outside the table.
  static const char* GetFunctor(int type);
  // Whether the type accepts n arguments.
  static bool CheckNumberOfChildren(int type, int n);

  // ---- Accessors -------------------------------------------------------------------
  VORNStochasticModel* GetModel() const { return model_; }
  VORNStochasticExpression* GetParent() const {
    return static_cast<VORNStochasticExpression*>(VORNBaseExpression::GetParent());
  }
  VORNStochasticExpression* GetChild(int n) const {
    return static_cast<VORNStochasticExpression*>(VORNBaseExpression::GetChild(n));
  }
  // The parameter of a PARAMETER expression; null for other types.
  VORNStochasticVariable* GetReferencedVariable() const;

  DRUVConstant* GetValue() { return &value_; }
  // Copies the constant (nil for null).
  void SetValue(DRUVConstant* value) { value_.Set(value); }
  double GetValueAsDouble() const { return value_.ToDouble(); }
  bool GetValueAsBool() const { return value_.ToBool(); }
  // The stored value of the n-th argument as a real; 0 without one.
  double GetValueOfChildAsDouble(int n) const;
  double GetUnconditionalFailureIntensity() const { return unconditionalFailureIntensity_; }

  // ---- Evaluation at mission time t --------------------------------------------------
  // Evaluates the expression (its arguments with the recompute flag off) and
  // returns its stored value. The flag matters only for a parameter
  // reference: on, the parameter is computed first; off, its stored value is
  // read.
  DRUVConstant* ComputeValue(double t, bool recompute);
  // ComputeValue of the n-th argument (null without one).
  DRUVConstant* ComputeValueOfChild(int n, double t, bool recompute);
  // Evaluates the n-th argument and clamps its value into [low, high]: a
  // value outside is replaced, in the argument too, by the bound; a NaN passes.
  // 0 without such an argument.
  double ComputeValueOfChildAsDouble(int n, double t, double low, double high, bool recompute);
  int ComputeValueOfChildAsInt(int n, double t, int low, int high, bool recompute);
  // The same clamp on this expression's own value.
  double ComputeValueAsDouble(double t, double low, double high, bool recompute);
  double ComputeValueAsProbability(double t, bool recompute) {
    return ComputeValueAsDouble(t, 0, 1, recompute);
  }

  // Whether the value depends on the mission time (the mission time,
  // "periodic-test", "bound-time", through arguments and parameters).
  bool IsTimeDependent() const;
  // Whether the value comes from a model with a failure rate that the
  // component is repaired from ("exponential", "GLM", "dormant", "standby",
  // "periodic-test", through arguments and parameters).
  bool IsRepairDependent() const;
  // The failure rate at t, read from the values of the last evaluation. A
  // model whose time argument is not the mission time itself has its rate
  // multiplied by that argument's derivative with respect to t (the chain
  // rule): 0 once the argument stops changing, 0.5 for half the mission time.
  double _ComputeFailureRate(double t);
  // Evaluates the probability at t (left in the value, clamped into [0, 1])
  // and returns the unconditional failure intensity, which is also stored:
  // rate * (1 - P) for repairable models (0 where no rate is defined, as for
  // sums of distributions), the derivative dP/dt by finite differences for
  // other time-dependent ones, 0 for the rest.
  double ComputeProbabilityAndUnconditionalFailureIntensity(double t);

  // ---- Random deviates ---------------------------------------------------------------
  // Every deviate of the tree is drawn with the randomizer, arguments
  // before the expression that uses them (depth first, in argument order),
  // so a deviate nested in a distribution (an uncertain rate) moves too and
  // the deviate above it is drawn from the new value. A tree with one
  // deviate at its top draws exactly that deviate.
  void DrawRandomDeviates(DRUVRandomizer* randomizer);
  // Every deviate of the tree, this one included, takes its central value.
  void ResetRandomDeviates();

 private:
  VORNStochasticExpression(VORNStochasticModel* model, int type);
  static VORNStochasticExpression* _New(VORNStochasticModel* model, int type);

  // Evaluation by family of types.
  void _ComputeOperator(double t);
  void _ComputeReliabilityModel(double t);
  void _ComputeStandby(double t);
  void _ComputePeriodicTest(double t);
  void _ComputeSwitch(double t);
  // The expression a switch took in its last evaluation, or null.
  VORNStochasticExpression* _GetSwitchTaken() const;

  // Whether this is the mission time itself, directly or through
  // parameters defined as it.
  bool _IsMissionTime() const;
  // The derivative at t of the n-th argument, a time argument read as a real
  // in [0, MAX]: 1 for the mission time itself, 0 when it does not depend on
  // time, else the finite difference of the models without a rate. The
  // argument and the parameters it reads are left with their values at t.
  double _ComputeTimeDerivativeOfChild(int n, double t);
  // Computes at t every parameter that this expression reaches, each after
  // the parameters its definition refers to.
  void _ComputeReachedParameters(double t) const;

  bool _IsDeviate() const;
  // Sets a deviate to its central value / to a draw; the arguments must have
  // been reset.
  void _ResetDeviate();
  void _DrawDeviate(DRUVRandomizer* randomizer);
  // Lower bound and bins of a histogram: false when the last argument is not
  // a bin (the histogram then stands for its lower bound).
  bool _ReadHistogram(double& low, double& high);

  VORNStochasticModel* model_ = nullptr;  // not owned
  DRUVConstant value_;                    // last computed value
  double unconditionalFailureIntensity_ = 0;
};
