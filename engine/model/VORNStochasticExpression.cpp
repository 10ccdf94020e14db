#include "engine/model/VORNStochasticExpression.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/model/VORNStochasticModel.h"
#include "engine/model/VORNStochasticVariable.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMath.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/statistics/DRUVRandomizer.h"

namespace {
const char* const kClassName = "VORNStochasticExpression";

using E = VORNStochasticExpression;

constexpr double kMax = E::MAX_REAL;
constexpr double kMin = E::MIN_REAL;
constexpr double kEpsilon = E::EPSILON;
// A Weibull scale of 0 stands for this one.
constexpr double kSmallestWeibullScale = 1e-10;
// Finite-difference steps of the failure intensity of models without a
// failure rate: a fixed step near 0 and for long times, a thousandth of the
// time in between.
constexpr double kFixedStep = 0.001;
constexpr double kLongTime = 100;
constexpr double kStepFraction = 1000;
// A date lies at a test date when it is within this many times the date's
// magnitude of it: a few units in the last place, more than the rounding of
// theta + k tau and of a decimal date, far below any duration that matters.
constexpr double kTestDateTolerance = 4 * kEpsilon;

// The derivative at time of the function value(x) by the finite difference
// of the models without a failure rate: central, with the step h = time/1000
// (0.001 at 0 and beyond 100); forward at the start, where time - h would
// fall below 0.
template <typename Value>
double FiniteDifference(double time, Value value) {
  double step = (time == 0 || time > kLongTime) ? kFixedStep : time / kStepFraction;
  double later = value(time + step);
  if (time >= step) return (later - value(time - step)) / (2 * step);
  return (later - value(time)) / step;
}

// Calls f on each argument, in order.
template <typename F>
void ForEachChild(const VORNStochasticExpression* expression, F f) {
  for (DRUVListCell* cell = expression->GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    f(static_cast<VORNStochasticExpression*>(cell->GetItem()));
  }
}

// How a dependence test treats a type: it answers yes, answers no, asks the
// arguments, or asks the definition of the referenced parameter.
enum class Dependence { kYes, kNo, kArguments, kParameter };

Dependence TimeDependence(int type) {
  if (type == E::MISSION_TIME || type == E::PERIODIC_TEST || type == E::BOUND_TIME) {
    return Dependence::kYes;
  }
  if (type >= E::AND && type <= E::STANDBY) return Dependence::kArguments;
  if (type == E::PARAMETER) return Dependence::kParameter;
  return Dependence::kNo;
}

Dependence RepairDependence(int type) {
  switch (type) {
    case E::EXPONENTIAL:
    case E::GLM:
    case E::DORMANT:
    case E::STANDBY:
    case E::PERIODIC_TEST:
      return Dependence::kYes;
    case E::MTT:
    case E::WEIBULL:
    case E::BOUND_TIME:
      return Dependence::kArguments;
    case E::PARAMETER:
      return Dependence::kParameter;
    default:
      return type >= E::AND && type <= E::PERIODIC ? Dependence::kArguments : Dependence::kNo;
  }
}

// Whether some node reachable through arguments and parameter definitions
// answers yes. Iterative, and each parameter's definition is searched once,
// so chains and heavily shared parameters cost their size only.
bool Reaches(const VORNStochasticExpression* start, Dependence (*classify)(int)) {
  std::vector<const VORNStochasticExpression*> pending{start};
  std::unordered_set<const VORNStochasticVariable*> searched;
  while (!pending.empty()) {
    const VORNStochasticExpression* expression = pending.back();
    pending.pop_back();
    switch (classify(expression->GetType())) {
      case Dependence::kYes:
        return true;
      case Dependence::kNo:
        break;
      case Dependence::kArguments:
        ForEachChild(expression,
                     [&pending](VORNStochasticExpression* child) { pending.push_back(child); });
        break;
      case Dependence::kParameter: {
        VORNStochasticVariable* parameter = expression->GetReferencedVariable();
        if (parameter != nullptr && parameter->GetDefinition() != nullptr &&
            searched.insert(parameter).second) {
          pending.push_back(parameter->GetDefinition());
        }
        break;
      }
    }
  }
  return false;
}

// Unavailability at time x of a component tested every tau from theta on,
// followed over three probabilities that sum to 1: A working, F failed and
// not detected, R under repair. Each cycle is a test phase of length
// testDuration (during which the component fails at rate lambdaStar, the
// test itself fails it with probability gamma, and the repair goes on) and
// an interval phase up to the next test; detected failures (a fraction
// sigma of them) go to repair at the end of the test, and a repair is
// completed at rate mu, except for a fraction omega of bad repairs. Once a
// cycle ends exactly where it began, the remaining whole cycles are skipped.
// The cycles are counted, and each starts at the test date of its count, so
// that x at a test date ends the interval before that test.
double PeriodicTestUnavailability(double lambda, double lambdaStar, double mu, double tau,
                                  double theta, double gamma, double testDuration,
                                  bool availableDuringTest, double sigma, double omega, double x) {
  if (theta >= x) return 1 - std::exp(-lambda * x);
  double a = std::exp(-lambda * theta);
  double f = 1 - a;
  double r = 0;
  if (tau == 0) return f;
  // A NaN interval would never reach x, nor would any cycle reach a NaN x.
  if (std::isnan(tau)) return tau;
  if (std::isnan(x)) return x;
  double cycle = 0;
  // Probability of having been repaired within d, starting under repair.
  auto repaired = [lambda, mu](double d) {
    if (lambda == mu) return mu * d * std::exp(-mu * d);
    return (mu / (mu - lambda)) * (std::exp(-lambda * d) - std::exp(-mu * d));
  };
  for (;;) {
    double t = E::GetTestDate(theta, tau, cycle);
    // Test phase.
    double d = testDuration;
    bool last = x == t + testDuration;
    if (t + testDuration > x) {
      d = x - t;
      last = true;
    }
    double a1 = (1 - gamma) * a;
    double e1 = std::exp(-lambdaStar * d);
    double e2 = std::exp(-mu * d);
    double b = (1 - omega) * r * repaired(d);
    double s = a1 * e1 + b;
    if (last) return availableDuringTest ? 1 - s : 1 - b;
    // Interval phase up to the next test.
    double t2 = E::GetTestDate(theta, tau, cycle + 1);
    double u = tau - testDuration;
    last = E::IsAtTestDate(theta, tau, cycle + 1, x);
    if (!last && t2 > x) {
      u = x - t - testDuration;
      last = true;
    }
    double e3 = std::exp(-lambda * u);
    double e4 = std::exp(-mu * u);
    double failedByTest = (1 - e1) * a1 + gamma * a;
    double r1 = sigma * (failedByTest + f) + r * e2;
    double repairedInInterval = (1 - omega) * r1 * repaired(u);
    double a2 = s * e3 + repairedInInterval;
    if (last) return 1 - a2;
    // Next cycle.
    double f2 = (1 - sigma) * (f + failedByTest) + (r - r * e2 - b) + (1 - e3) * s +
                (r1 - r1 * e4 - repairedInInterval);
    double r2 = r1 * e4;
    if (a2 == a && f2 == f && r2 == r) {
      // A steady cycle: on to the cycle that holds x.
      cycle = std::max(cycle + 1, E::GetTestCycle(theta, tau, x));
    } else {
      cycle = cycle + 1;
      a = a2;
      f = f2;
      r = r2;
    }
  }
}
}  // namespace

// clang-format off
const char* const VORNStochasticExpression::_FUNCTORS[NUMBER_OF_TYPES + 1] = {
    "parameter", "bool", "int", "float", "pi", "mission-time",
    "and", "or", "not", "eq", "df", "lt", "gt", "leq", "geq",
    "neg", "add", "sub", "mul", "div",
    "abs", "acos", "asin", "atan", "cos", "cosh", "exp", "log", "log10",
    "mod", "pow",
    "sin", "sinh", "tan", "tanh", "sqrt", "ceil", "floor",
    "min", "max", "mean", "ite", "switch", "case", "Dirac", "periodic",
    "exponential", "GLM", "MTT", "dormant", "Weibull", "standby", "periodic-test", "bound-time",
    "uniform-deviate", "normal-deviate", "lognormal-deviate", "beta-deviate", "gamma-deviate",
    "bin", "histogram",
    nullptr,
};
// clang-format on

VORNStochasticExpression::VORNStochasticExpression(VORNStochasticModel* model, int type)
    : VORNBaseExpression(type), model_(model) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

// A parameter reference leaves the parameter's occurrences; the base
// destructor then deletes the arguments.
VORNStochasticExpression::~VORNStochasticExpression() {
  VORNStochasticVariable* parameter = GetReferencedVariable();
  if (parameter != nullptr) parameter->RemoveOccurrence(this);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

// ---- Factories ---------------------------------------------------------------------------------

VORNStochasticExpression* VORNStochasticExpression::_New(VORNStochasticModel* model, int type) {
  auto* expression = new VORNStochasticExpression(model, type);
  expression->SetStaticFunctor(GetFunctor(type));
  return expression;
}

VORNStochasticExpression* VORNStochasticExpression::New(VORNStochasticModel* model, int type,
                                                        VORNStochasticExpression* a,
                                                        VORNStochasticExpression* b,
                                                        VORNStochasticExpression* c) {
  VORNStochasticExpression* expression = New(model, type, a, b);
  expression->AddChild(c);
  return expression;
}

VORNStochasticExpression* VORNStochasticExpression::New(VORNStochasticModel* model, int type,
                                                        VORNStochasticExpression* a,
                                                        VORNStochasticExpression* b) {
  VORNStochasticExpression* expression = New(model, type, a);
  expression->AddChild(b);
  return expression;
}

VORNStochasticExpression* VORNStochasticExpression::New(VORNStochasticModel* model, int type,
                                                        VORNStochasticExpression* a) {
  VORNStochasticExpression* expression = _New(model, type);
  expression->AddChild(a);
  return expression;
}

VORNStochasticExpression* VORNStochasticExpression::New(VORNStochasticModel* model, int type,
                                                        DRUVContainer* list) {
  VORNStochasticExpression* expression = _New(model, type);
  expression->AddChildren(list);
  return expression;
}

VORNStochasticExpression* VORNStochasticExpression::New(VORNStochasticModel* model, double value) {
  VORNStochasticExpression* expression = _New(model, FLOAT);
  expression->value_.Set(value);
  return expression;
}

VORNStochasticExpression* VORNStochasticExpression::New(VORNStochasticModel* model, int value) {
  VORNStochasticExpression* expression = _New(model, INT);
  expression->value_.Set(value);
  return expression;
}

VORNStochasticExpression* VORNStochasticExpression::New(VORNStochasticModel* model, bool value) {
  VORNStochasticExpression* expression = _New(model, BOOL);
  expression->value_.Set(value);
  return expression;
}

VORNStochasticExpression* VORNStochasticExpression::New(VORNStochasticModel* model,
                                                        VORNStochasticVariable* parameter) {
  VORNStochasticExpression* expression = _New(model, PARAMETER);
  expression->SetAttribute(REFERENCED_VARIABLE, parameter);
  if (parameter != nullptr) parameter->AddOccurrence(expression);
  return expression;
}

VORNStochasticExpression* VORNStochasticExpression::Copy(VORNStochasticModel* model,
                                                         VORNStochasticExpression* expression) {
  if (expression == nullptr) return nullptr;
  switch (expression->GetType()) {
    case PARAMETER:
      return New(model, expression->GetReferencedVariable());
    case BOOL:
      return New(model, expression->value_.ToBool());
    case INT:
      return New(model, expression->value_.ToInt());
    case FLOAT:
      return New(model, expression->value_.ToDouble());
    default: {
      VORNStochasticExpression* copy = _New(model, expression->GetType());
      // The name it was read under, when that is another name of its type.
      const char* name = expression->GetAttributeAsString(FUNCTOR, nullptr);
      if (name != nullptr && std::strcmp(name, GetFunctor(expression->GetType())) != 0) {
        copy->SetAttribute(FUNCTOR, name);
      }
      ForEachChild(expression, [model, copy](VORNStochasticExpression* child) {
        copy->AddChild(Copy(model, child));
      });
      return copy;
    }
  }
}

void VORNStochasticExpression::Delete(VORNStochasticModel*, VORNStochasticExpression* expression) {
  delete expression;
}

void VORNStochasticExpression::Delete(void* item) {
  delete static_cast<VORNStochasticExpression*>(item);
}

void VORNStochasticExpression::DeleteChild(VORNStochasticModel*,
                                           VORNStochasticExpression* expression,
                                           VORNStochasticExpression* child) {
  expression->VORNBaseExpression::DeleteChild(child);
}

// ---- Types
// ---------------------------------------------------------------------------------------

int VORNStochasticExpression::GetType(const char* name) {
  if (name == nullptr) return -1;
  for (int type = 0; type < NUMBER_OF_TYPES; ++type) {
    if (std::strcmp(_FUNCTORS[type], name) == 0) return type;
  }
  if (std::strcmp(name, SYSTEM_MISSION_TIME) == 0) return MISSION_TIME;
  return -1;
}

const char* VORNStochasticExpression::GetFunctor(int type) {
  if (type < 0 || type >= NUMBER_OF_TYPES) return nullptr;
  return _FUNCTORS[type];
}

bool VORNStochasticExpression::CheckNumberOfChildren(int type, int n) {
  switch (type) {
    case PARAMETER:
    case BOOL:
    case INT:
    case FLOAT:
    case PI:
    case MISSION_TIME:
      return n == 0;
    case AND:
    case OR:
    case ADD:
    case MUL:
    case MIN:
    case MAX:
    case MEAN:
    case HISTOGRAM:
      return n >= 2;
    case SWITCH:
      return n >= 1;
    case NOT:
    case NEG:
    case ABS:
    case ACOS:
    case ASIN:
    case ATAN:
    case COS:
    case COSH:
    case EXP:
    case LOG:
    case LOG10:
    case SIN:
    case SINH:
    case TAN:
    case TANH:
    case SQRT:
    case CEIL:
    case FLOOR:
      return n == 1;
    case EQ:
    case DF:
    case LT:
    case GT:
    case LEQ:
    case GEQ:
    case SUB:
    case DIV:
    case MOD:
    case POW:
    case CASE:
    case DIRAC:
    case EXPONENTIAL:
    case UNIFORM_DEVIATE:
    case NORMAL_DEVIATE:
    case BETA_DEVIATE:
    case GAMMA_DEVIATE:
    case BIN:
      return n == 2;
    case ITE:
    case PERIODIC:
    case MTT:
    case DORMANT:
    case WEIBULL:
    case LOGNORMAL_DEVIATE:
      return n == 3;
    case GLM:
    case BOUND_TIME:
      return n == 4;
    case STANDBY:
      return n == 6;
    case PERIODIC_TEST:
      return n == 4 || n == 5 || n == 11;
    default:
      return false;
  }
}

// ---- Accessors
// -------------------------------------------------------------------------------------

VORNStochasticVariable* VORNStochasticExpression::GetReferencedVariable() const {
  if (GetType() != PARAMETER) return nullptr;
  return static_cast<VORNStochasticVariable*>(GetAttributeAsVariable(REFERENCED_VARIABLE, nullptr));
}

double VORNStochasticExpression::GetValueOfChildAsDouble(int n) const {
  VORNStochasticExpression* child = GetChild(n);
  return child != nullptr ? child->value_.ToDouble() : 0;
}

// ---- Evaluation
// ------------------------------------------------------------------------------------
//
// Evaluation, copies and deviates recurse over the nesting of one formula
// only (references read their parameter's stored value, they do not enter
// it); distributions and parameter definitions are shallow. The dependence
// tests, which do follow parameters, keep an explicit stack.

DRUVConstant* VORNStochasticExpression::ComputeValue(double t, bool recompute) {
  switch (GetType()) {
    case PARAMETER: {
      VORNStochasticVariable* parameter = GetReferencedVariable();
      if (parameter == nullptr) {
        value_.Set(0.0);
      } else {
        if (recompute) parameter->ComputeValue(t);
        value_.Set(parameter->GetValue());
      }
      break;
    }
    case BOOL:
    case INT:
    case FLOAT:
    case CASE:
    case BIN:
    case UNIFORM_DEVIATE:
    case NORMAL_DEVIATE:
    case LOGNORMAL_DEVIATE:
    case BETA_DEVIATE:
    case GAMMA_DEVIATE:
    case HISTOGRAM:
      break;  // stored values
    case PI:
      value_.Set(DRUVMath::Pi());
      break;
    case MISSION_TIME:
      value_.Set(t);
      break;
    case ITE: {
      value_.Set(ComputeValueOfChild(1, t, false));
      value_.Set(ComputeValueOfChild(value_.ToBool() ? 2 : 3, t, false));
      break;
    }
    case SWITCH:
      _ComputeSwitch(t);
      break;
    case STANDBY:
      _ComputeStandby(t);
      break;
    case PERIODIC_TEST:
      _ComputePeriodicTest(t);
      break;
    default:
      if (GetType() >= DIRAC && GetType() <= BOUND_TIME) {
        _ComputeReliabilityModel(t);
      } else {
        _ComputeOperator(t);
      }
      break;
  }
  return &value_;
}

// The typed operations of DRUVConstant: integers stay integers where those
// do, unsuitable operands give nil. A missing argument reads as nil.
void VORNStochasticExpression::_ComputeOperator(double t) {
  DRUVConstant nil;
  auto argument = [this, t, &nil](int n) {
    DRUVConstant* value = ComputeValueOfChild(n, t, false);
    return value != nullptr ? value : &nil;
  };
  // n-ary operators fold the arguments into a start value.
  auto fold = [this, t](auto apply) {
    ForEachChild(this, [t, &apply](VORNStochasticExpression* child) {
      apply(child->ComputeValue(t, false));
    });
  };
  switch (GetType()) {
    case AND:
      value_.Set(true);
      fold([this](DRUVConstant* x) { value_.SetAnd(x); });
      break;
    case OR:
      value_.Set(false);
      fold([this](DRUVConstant* x) { value_.SetOr(x); });
      break;
    case ADD:
      value_.Set(0);
      fold([this](DRUVConstant* x) { value_.SetAdd(x); });
      break;
    case MUL:
      value_.Set(1);
      fold([this](DRUVConstant* x) { value_.SetMul(x); });
      break;
    case MIN:
      value_.Set(kMax);
      fold([this](DRUVConstant* x) { value_.SetInf(x); });
      break;
    case MAX:
      value_.Set(-kMax);
      fold([this](DRUVConstant* x) { value_.SetSup(x); });
      break;
    case MEAN:
      value_.Set(0.0);
      fold([this](DRUVConstant* x) { value_.SetAdd(x); });
      value_.SetDiv(GetNumberOfChildren());
      break;
    case NOT:
      value_.Not(argument(1));
      break;
    case NEG:
      value_.Neg(argument(1));
      break;
    case ABS:
      value_.Abs(argument(1));
      break;
    case ACOS:
      value_.Acos(argument(1));
      break;
    case ASIN:
      value_.Asin(argument(1));
      break;
    case ATAN:
      value_.Atan(argument(1));
      break;
    case COS:
      value_.Cos(argument(1));
      break;
    case COSH:
      value_.Cosh(argument(1));
      break;
    case EXP:
      value_.Exp(argument(1));
      break;
    case LOG:
      value_.Log(argument(1));
      break;
    case LOG10:
      value_.Log10(argument(1));
      break;
    case SIN:
      value_.Sin(argument(1));
      break;
    case SINH:
      value_.Sinh(argument(1));
      break;
    case TAN:
      value_.Tan(argument(1));
      break;
    case TANH:
      value_.Tanh(argument(1));
      break;
    case SQRT:
      value_.Sqrt(argument(1));
      break;
    case CEIL:
      value_.Ceil(argument(1));
      break;
    case FLOOR:
      value_.Floor(argument(1));
      break;
    default: {
      DRUVConstant* a = argument(1);
      DRUVConstant* b = argument(2);
      switch (GetType()) {
        case EQ:
          value_.Eq(a, b);
          break;
        case DF:
          value_.Df(a, b);
          break;
        case LT:
          value_.Lt(a, b);
          break;
        case GT:
          value_.Gt(a, b);
          break;
        case LEQ:
          value_.Leq(a, b);
          break;
        case GEQ:
          value_.Geq(a, b);
          break;
        case SUB:
          value_.Sub(a, b);
          break;
        case DIV:
          value_.Div(a, b);
          // An integer quotient (both operands integers) drops the remainder.
          if (value_.IsInt() && static_cast<long long>(a->ToInt()) % b->ToInt() != 0 &&
              model_ != nullptr) {
            model_->NoteArithmetic(VORNStochasticModel::TRUNCATING_DIVISION);
          }
          break;
        case MOD:
          value_.Mod(a, b);
          break;
        case POW:
          value_.Pow(a, b);
          break;
        default:
          value_.Set();
          break;
      }
      break;
    }
  }
  // An arithmetic operation given a Boolean yields nil, which reads as 0:
  // noted, so that the value can be traced back. Only the nil result is
  // looked into, which keeps the common case at one test.
  if (value_.IsNil() && GetType() >= NEG && GetType() <= MEAN && model_ != nullptr) {
    ForEachChild(this, [this](VORNStochasticExpression* child) {
      if (child->value_.IsBool()) model_->NoteArithmetic(VORNStochasticModel::BOOLEAN_AS_NUMBER);
    });
  }
}

// Arguments in order: a case is taken when its condition is true and gives
// its value argument; the first argument that is not a case is the default.
// Nothing taken and no default: the previous value stays.
void VORNStochasticExpression::_ComputeSwitch(double t) {
  for (DRUVListCell* cell = GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    auto* argument = static_cast<VORNStochasticExpression*>(cell->GetItem());
    if (argument->GetType() != CASE) {
      value_.Set(argument->ComputeValue(t, false));
      return;
    }
    DRUVConstant* condition = argument->ComputeValueOfChild(1, t, false);
    if (condition != nullptr && condition->ToBool()) {
      value_.Set(argument->ComputeValueOfChild(2, t, false));
      return;
    }
  }
}

// The same choice as _ComputeSwitch, read from the stored values.
VORNStochasticExpression* VORNStochasticExpression::_GetSwitchTaken() const {
  for (DRUVListCell* cell = GetChildren()->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    auto* argument = static_cast<VORNStochasticExpression*>(cell->GetItem());
    if (argument->GetType() != CASE) return argument;
    VORNStochasticExpression* condition = argument->GetChild(1);
    if (condition != nullptr && condition->value_.ToBool()) return argument->GetChild(2);
  }
  return nullptr;
}

// Reliability models compute in reals from arguments clamped into [0, MAX]
// (except where noted); a NaN passes every clamp and the formulas follow
// floating-point arithmetic.
void VORNStochasticExpression::_ComputeReliabilityModel(double t) {
  auto argument = [this, t](int n) { return ComputeValueOfChildAsDouble(n, t, 0, kMax, false); };
  double result = 0;
  switch (GetType()) {
    case DIRAC: {
      double a = argument(1);
      double x = argument(2);
      result = a == x ? 1 : 0;
      break;
    }
    case PERIODIC: {
      // A zero period gives a NaN remainder, hence 0.
      double a = argument(1);
      double period = argument(2);
      double x = argument(3);
      result = std::fmod(x - a, period) == 0 ? 1 : 0;
      break;
    }
    case EXPONENTIAL: {
      double lambda = argument(1);
      double x = argument(2);
      result = 1 - std::exp(-lambda * x);
      break;
    }
    case GLM: {
      double gamma = ComputeValueOfChildAsDouble(1, t, 0, 1, false);
      double lambda = argument(2);
      double mu = argument(3);
      double x = argument(4);
      double s = lambda + mu;
      if (s == 0) s = kEpsilon;
      result = lambda / s - ((lambda - s * gamma) / s) * std::exp(-s * x);
      break;
    }
    case MTT: {
      double a = argument(1);
      double b = argument(2);
      double x = argument(3);
      if (a == 0) a = kEpsilon;
      if (b == 0) b = kEpsilon;
      double p = 1 / a;
      double s = 1 / a + 1 / b;
      if (s == 0) s = kEpsilon;
      result = (1 - std::exp(-s * x)) * (p / s);
      break;
    }
    case DORMANT: {
      double lambda = argument(1);
      double b = argument(2);
      double c = argument(3);
      double q = 1 - std::exp(-lambda * c);
      double y = lambda * b * q;
      result = (lambda * c - q + y) / (y + lambda * c);
      if (result < 0) result = 0;
      if (result > 1) result = 1;
      break;
    }
    case WEIBULL: {
      double alpha = argument(1);
      double beta = argument(2);
      double x = argument(3);
      if (alpha == 0) alpha = kSmallestWeibullScale;
      result = 1 - std::exp(-std::pow(x / alpha, beta));
      break;
    }
    case BOUND_TIME: {
      // Argument 3 evaluated at the time elapsed within [a, a + d].
      double a = argument(1);
      double d = argument(2);
      double x = argument(4);
      double elapsed = d;
      if (a > x) {
        elapsed = 0;
      } else if (x <= a + d) {
        elapsed = x - a;
      }
      result = ComputeValueOfChildAsDouble(3, elapsed, kMin, kMax, false);
      break;
    }
    default:
      break;
  }
  value_.Set(result);
}

// States j = 0..n of failed units, weighted by the ratio of the failure rate
// out of state j - 1 to the repair rate back into it; the value is the share
// of the states where fewer than k units work. The weights are summed as
// they are produced, so no array of n + 1 reals is needed (n may be large).
void VORNStochasticExpression::_ComputeStandby(double t) {
  int n = ComputeValueOfChildAsInt(1, t, 0, INT_MAX, false);
  int k = ComputeValueOfChildAsInt(2, t, 0, n, false);
  int r = ComputeValueOfChildAsInt(3, t, 0, n, false);
  double lambda = ComputeValueOfChildAsDouble(4, t, 0, kMax, false);
  double lambdaStandby = ComputeValueOfChildAsDouble(5, t, 0, kMax, false);
  double mu = ComputeValueOfChildAsDouble(6, t, 0, kMax, false);
  double result = 0;
  if (k != 0) {
    double weight = 1;  // p[0]
    double total = 1;
    double failed = 0;  // states n - k + 1 .. n (never state 0: k <= n)
    for (int j = 1; j <= n; ++j) {
      double working = static_cast<double>(n) - j + 1;
      double failureRate =
          j <= n - k + 1 ? k * lambda + (working - k) * lambdaStandby : working * lambda;
      double repairRate = j < r ? j * mu : r * mu;
      if (weight == 0) {
        // State j - 1 is never reached, nor is any state beyond it.
      } else if (repairRate == 0) {
        // Without repair out of state j, a failure into it is for good: the
        // states below weigh nothing beside it in the long run (the ratio of
        // the weights would be infinite), and it is never reached when
        // nothing fails out of state j - 1 either.
        if (failureRate > 0) {
          total = 0;
          failed = 0;
          weight = 1;
        } else {
          weight = 0;
        }
      } else {
        weight = weight * failureRate / repairRate;
      }
      // Only the ratios of the weights matter: they are scaled down before
      // they could overflow.
      if (weight > 1e250) {
        total /= weight;
        failed /= weight;
        weight = 1;
      }
      total += weight;
      if (j >= n - k + 1) failed += weight;
    }
    result = failed / total;
  }
  if (result < 0) result = 0;
  if (result > 1) result = 1;
  value_.Set(result);
}

bool VORNStochasticExpression::IsAtTestDate(double theta, double tau, double k, double x) {
  double date = GetTestDate(theta, tau, k);
  return std::fabs(x - date) <= kTestDateTolerance * std::fabs(date);
}

// The nearest test date is the only candidate: dates are tau apart, and
// tau is far above the tolerance wherever the dates are told apart at all.
bool VORNStochasticExpression::IsAtLaterTestDate(double theta, double tau, double x) {
  if (!(tau > 0) || !(x > theta)) return false;
  double k = std::nearbyint((x - theta) / tau);
  return k >= 1 && IsAtTestDate(theta, tau, k, x);
}

// The quotient (x - theta) / tau is rounded and may put x one cycle off
// near a test date: the dates themselves settle it.
double VORNStochasticExpression::GetTestCycle(double theta, double tau, double x) {
  assert(tau > 0 && x > theta);
  double k = std::floor((x - theta) / tau);
  if (!(k >= 0)) return 0;
  if (k >= 1 && (x <= GetTestDate(theta, tau, k) || IsAtTestDate(theta, tau, k, x))) return k - 1;
  if (x > GetTestDate(theta, tau, k + 1) && !IsAtTestDate(theta, tau, k + 1, x)) return k + 1;
  return k;
}

// 4 arguments (lambda, tau, theta, x): as good as new after each test.
// 5 arguments (lambda, mu, tau, theta, x): instantaneous tests, detected
// failures repaired at rate mu. 11 arguments: see PeriodicTestUnavailability.
void VORNStochasticExpression::_ComputePeriodicTest(double t) {
  auto argument = [this, t](int n) { return ComputeValueOfChildAsDouble(n, t, 0, kMax, false); };
  double result = 0;
  int count = GetNumberOfChildren();
  if (count == 4) {
    double lambda = argument(1);
    double tau = argument(2);
    double theta = argument(3);
    double x = argument(4);
    double u = x;
    if (theta < x && tau == 0) {
      // Without an interval the test never comes back: the component stays
      // as the first test left it, as the full form of the test has it
      // (the remainder of a division by 0 would be a NaN).
      u = theta;
    } else if (IsAtLaterTestDate(theta, tau, x)) {
      u = tau;
    } else if (theta < x) {
      double remainder = std::fmod(x - theta, tau);
      u = remainder == 0 ? tau : remainder;
    }
    result = 1 - std::exp(-lambda * u);
  } else if (count == 5) {
    double lambda = argument(1);
    double mu = argument(2);
    double tau = argument(3);
    double theta = argument(4);
    double x = ComputeValueOfChildAsDouble(5, t, kMin, kMax, false);
    result = PeriodicTestUnavailability(lambda, lambda, mu, tau, theta, 0, 0, false, 1, 0, x);
  } else {
    double lambda = argument(1);
    double lambdaStar = argument(2);
    double mu = argument(3);
    double tau = argument(4);
    double theta = argument(5);
    double gamma = ComputeValueOfChildAsDouble(6, t, 0, 1, false);
    double testDuration = argument(7);
    DRUVConstant* available = ComputeValueOfChild(8, t, false);
    double sigma = ComputeValueOfChildAsDouble(9, t, 0, 1, false);
    double omega = ComputeValueOfChildAsDouble(10, t, 0, 1, false);
    double x = argument(11);
    result =
        PeriodicTestUnavailability(lambda, lambdaStar, mu, tau, theta, gamma, testDuration,
                                   available != nullptr && available->ToBool(), sigma, omega, x);
  }
  value_.Set(result);
}

DRUVConstant* VORNStochasticExpression::ComputeValueOfChild(int n, double t, bool recompute) {
  VORNStochasticExpression* child = GetChild(n);
  return child != nullptr ? child->ComputeValue(t, recompute) : nullptr;
}

double VORNStochasticExpression::ComputeValueOfChildAsDouble(int n, double t, double low,
                                                             double high, bool recompute) {
  VORNStochasticExpression* child = GetChild(n);
  if (child == nullptr) return 0;
  return child->ComputeValueAsDouble(t, low, high, recompute);
}

int VORNStochasticExpression::ComputeValueOfChildAsInt(int n, double t, int low, int high,
                                                       bool recompute) {
  VORNStochasticExpression* child = GetChild(n);
  if (child == nullptr) return 0;
  int x = child->ComputeValue(t, recompute)->ToInt();
  if (x < low) {
    child->value_.Set(low);
    return low;
  }
  if (x > high) {
    child->value_.Set(high);
    return high;
  }
  return x;
}

double VORNStochasticExpression::ComputeValueAsDouble(double t, double low, double high,
                                                      bool recompute) {
  double x = ComputeValue(t, recompute)->ToDouble();
  if (x < low) {
    value_.Set(low);
    return low;
  }
  if (x > high) {
    value_.Set(high);
    return high;
  }
  return x;
}

// ---- Time and repair dependence, failure rates, intensities
// -----------------------------------------

bool VORNStochasticExpression::IsTimeDependent() const {
  return Reaches(this, TimeDependence);
}

bool VORNStochasticExpression::IsRepairDependent() const {
  return Reaches(this, RepairDependence);
}

double VORNStochasticExpression::_ComputeFailureRate(double t) {
  switch (GetType()) {
    case PARAMETER: {
      VORNStochasticVariable* parameter = GetReferencedVariable();
      VORNStochasticExpression* definition =
          parameter != nullptr ? parameter->GetDefinition() : nullptr;
      return definition != nullptr ? definition->_ComputeFailureRate(t) : 0;
    }
    case MUL: {
      double rate = 1;
      ForEachChild(this, [&rate, t](VORNStochasticExpression* child) {
        rate *=
            child->IsRepairDependent() ? child->_ComputeFailureRate(t) : child->GetValueAsDouble();
      });
      return rate;
    }
    case ITE: {
      VORNStochasticExpression* condition = GetChild(1);
      VORNStochasticExpression* taken =
          GetChild(condition != nullptr && condition->GetValueAsBool() ? 2 : 3);
      return taken != nullptr ? taken->_ComputeFailureRate(t) : 0;
    }
    case SWITCH: {
      VORNStochasticExpression* taken = _GetSwitchTaken();
      return taken != nullptr ? taken->_ComputeFailureRate(t) : 0;
    }
    case EXPONENTIAL:
      return GetValueOfChildAsDouble(1) * _ComputeTimeDerivativeOfChild(2, t);
    case DORMANT:
      return GetValueOfChildAsDouble(1);
    case GLM:
      return GetValueOfChildAsDouble(2) * _ComputeTimeDerivativeOfChild(4, t);
    case MTT: {
      double a = GetValueOfChildAsDouble(1);
      return (a == 0 ? kMax : 1 / a) * _ComputeTimeDerivativeOfChild(3, t);
    }
    case BOUND_TIME: {
      // The expression was evaluated at the time elapsed within [a, a + d],
      // which runs at the pace of the time argument inside the window and
      // stands still outside it (entered at a, left at a + d).
      double a = GetValueOfChildAsDouble(1);
      double d = GetValueOfChildAsDouble(2);
      double x = GetValueOfChildAsDouble(4);
      VORNStochasticExpression* law = GetChild(3);
      if (!(a <= x && x < a + d) || law == nullptr || !law->IsRepairDependent()) return 0;
      return law->_ComputeFailureRate(x - a) * _ComputeTimeDerivativeOfChild(4, t);
    }
    case PERIODIC_TEST: {
      int count = GetNumberOfChildren();
      double lambda = GetValueOfChildAsDouble(1);
      if (count == 11) {
        // During a test, from just after a test date to the test's end, the
        // component fails at the test's own rate. The end is the test's date
        // plus its duration, as the value and the curves' dates compute it.
        double theta = GetValueOfChildAsDouble(5);
        double tau = GetValueOfChildAsDouble(4);
        double x = GetValueOfChildAsDouble(11);
        if (theta < x && tau > 0) {
          double testStart = GetTestDate(theta, tau, GetTestCycle(theta, tau, x));
          if (x <= testStart + GetValueOfChildAsDouble(7)) lambda = GetValueOfChildAsDouble(2);
        }
      }
      return lambda * _ComputeTimeDerivativeOfChild(count, t);
    }
    default:
      return 0;
  }
}

// The probability is computed last in every branch, so that the value holds
// P(t) on return.
double VORNStochasticExpression::ComputeProbabilityAndUnconditionalFailureIntensity(double t) {
  double intensity = 0;
  if (!IsTimeDependent()) {
    ComputeValueAsProbability(std::max(t, 0.0), true);
  } else if (IsRepairDependent()) {
    double time = std::max(t, 0.0);
    double p = ComputeValueAsProbability(time, true);
    intensity = _ComputeFailureRate(time) * (1 - p);
  } else {
    // A component that is not repaired fails at most once: its intensity is
    // the density of its failure date, dP/dt, here a central difference
    // (a forward one at the start), so that a Weibull law of shape 1 gives
    // the intensity of the exponential law of the same rate. The parameters
    // the law reads are computed at each date too: a parameter of the
    // mission time would otherwise keep its value at t on both sides.
    double time = t < 0 ? 0 : t;
    intensity = FiniteDifference(time, [this](double x) {
      _ComputeReachedParameters(x);
      return ComputeValueAsProbability(x, true);
    });
    _ComputeReachedParameters(time);
    ComputeValueAsProbability(time, true);
  }
  unconditionalFailureIntensity_ = intensity;
  return intensity;
}

bool VORNStochasticExpression::_IsMissionTime() const {
  const VORNStochasticExpression* expression = this;
  // A chain of parameters each defined as the next; a cycle of them is not
  // the mission time (the bound on the length ends the walk).
  for (int hops = 0; hops < 64; ++hops) {
    if (expression->GetType() == MISSION_TIME) return true;
    if (expression->GetType() != PARAMETER) return false;
    VORNStochasticVariable* parameter = expression->GetReferencedVariable();
    if (parameter == nullptr || parameter->GetDefinition() == nullptr) return false;
    expression = parameter->GetDefinition();
  }
  return false;
}

// The mission time itself keeps the plain rate, and its cost. Any other
// time argument is evaluated on both sides of t, the parameters it reads
// computed afresh at each date (they hold their values at t otherwise), then
// once more at t, so that the argument and those parameters are as the
// evaluation at t left them.
double VORNStochasticExpression::_ComputeTimeDerivativeOfChild(int n, double t) {
  VORNStochasticExpression* child = GetChild(n);
  if (child == nullptr || child->_IsMissionTime()) return 1;
  if (!child->IsTimeDependent()) return 0;
  auto valueAt = [child](double x) {
    child->_ComputeReachedParameters(x);
    return child->ComputeValueAsDouble(x, 0, kMax, false);
  };
  double time = t < 0 ? 0 : t;
  double derivative = FiniteDifference(time, valueAt);
  valueAt(time);
  return derivative;
}

void VORNStochasticExpression::_ComputeReachedParameters(double t) const {
  std::unordered_set<const VORNStochasticVariable*> computed;
  // Depth first: a parameter is computed once the parameters of its
  // definition are; one entered twice (a cycle) is not entered again.
  auto visit = [&computed, t](const VORNStochasticExpression* expression, auto& self) -> void {
    if (expression->GetType() == PARAMETER) {
      VORNStochasticVariable* parameter = expression->GetReferencedVariable();
      if (parameter == nullptr || !computed.insert(parameter).second) return;
      if (parameter->GetDefinition() != nullptr) self(parameter->GetDefinition(), self);
      parameter->ComputeValue(t);
      return;
    }
    ForEachChild(expression, [&self](VORNStochasticExpression* child) { self(child, self); });
  };
  visit(this, visit);
}

// ---- Random deviates
// ---------------------------------------------------------------------------------

bool VORNStochasticExpression::_IsDeviate() const {
  return (GetType() >= UNIFORM_DEVIATE && GetType() <= GAMMA_DEVIATE) || GetType() == HISTOGRAM;
}

void VORNStochasticExpression::ResetRandomDeviates() {
  ForEachChild(this, [](VORNStochasticExpression* child) { child->ResetRandomDeviates(); });
  if (_IsDeviate()) _ResetDeviate();
}

// Nested deviates are drawn as well: leaving them at their central value
// would report no spread for an event whose uncertainty sits in its rate.
void VORNStochasticExpression::DrawRandomDeviates(DRUVRandomizer* randomizer) {
  ForEachChild(this, [randomizer](VORNStochasticExpression* child) {
    child->DrawRandomDeviates(randomizer);
  });
  if (_IsDeviate()) _DrawDeviate(randomizer);
}

// The arguments of a deviate are evaluated at time 0, clamped into
// [MIN, MAX].
void VORNStochasticExpression::_ResetDeviate() {
  auto argument = [this](int n) { return ComputeValueOfChildAsDouble(n, 0, kMin, kMax, false); };
  double result = 0;
  switch (GetType()) {
    case UNIFORM_DEVIATE: {
      double a = argument(1);
      double b = argument(2);
      result = a + (b - a) * 0.5;
      break;
    }
    case NORMAL_DEVIATE:
      result = argument(1);
      argument(2);
      break;
    case LOGNORMAL_DEVIATE:
      result = argument(1);
      argument(2);
      argument(3);
      break;
    case BETA_DEVIATE: {
      double alpha = argument(1);
      double beta = argument(2);
      double sum = alpha + beta;
      result = alpha / (sum == 0 ? kEpsilon : sum);
      break;
    }
    case GAMMA_DEVIATE: {
      double shape = argument(1);
      double scale = argument(2);
      result = shape * scale;
      break;
    }
    case HISTOGRAM: {
      double low = 0;
      double high = 0;
      if (!_ReadHistogram(low, high)) {
        result = low;
        break;
      }
      // The mean: each bin's value weighted by its width.
      double sum = 0;
      double previous = low;
      for (int i = 2; i <= GetNumberOfChildren(); ++i) {
        double upper = GetChild(i)->GetValueOfChildAsDouble(1);
        sum += GetChild(i)->GetValueOfChildAsDouble(2) * (upper - previous);
        previous = upper;
      }
      double width = high - low;
      result = sum / (width == 0 ? kEpsilon : width);
      break;
    }
    default:
      return;
  }
  value_.Set(result);
}

void VORNStochasticExpression::_DrawDeviate(DRUVRandomizer* randomizer) {
  auto argument = [this](int n) { return ComputeValueOfChildAsDouble(n, 0, kMin, kMax, false); };
  double result = 0;
  switch (GetType()) {
    case UNIFORM_DEVIATE: {
      double a = argument(1);
      double b = argument(2);
      result = randomizer->UniformDraw(a, b);
      break;
    }
    case NORMAL_DEVIATE: {
      double mean = argument(1);
      double deviation = argument(2);
      result = randomizer->NormalDraw(mean, deviation);
      break;
    }
    case LOGNORMAL_DEVIATE: {
      double mean = argument(1);
      double errorFactor = argument(2);
      double level = argument(3);
      result = randomizer->LognormalDraw(mean, errorFactor, level);
      break;
    }
    case BETA_DEVIATE: {
      double alpha = argument(1);
      double beta = argument(2);
      result = randomizer->BetaDraw(alpha, beta);
      break;
    }
    case GAMMA_DEVIATE: {
      double shape = argument(1);
      double scale = argument(2);
      result = randomizer->GammaDraw(shape, scale);
      break;
    }
    case HISTOGRAM: {
      double low = 0;
      double high = 0;
      if (!_ReadHistogram(low, high)) {
        result = low;
        break;
      }
      // The first bin whose upper bound reaches the drawn point; the last
      // bin when none does.
      double x = randomizer->UniformDraw(low, high);
      int count = GetNumberOfChildren();
      int taken = count;
      for (int i = 2; i <= count; ++i) {
        if (GetChild(i)->GetValueOfChildAsDouble(1) >= x) {
          taken = i;
          break;
        }
      }
      result = GetChild(taken)->GetValueOfChildAsDouble(2);
      break;
    }
    default:
      return;
  }
  value_.Set(result);
}

// Evaluates the lower bound and every bin's bounds and values (time 0,
// clamped into [MIN, MAX]), leaving them in the arguments' values; gives the
// lower bound and the last bin's upper bound.
bool VORNStochasticExpression::_ReadHistogram(double& low, double& high) {
  low = ComputeValueOfChildAsDouble(1, 0, kMin, kMax, false);
  int count = GetNumberOfChildren();
  if (count < 2 || GetChild(count)->GetType() != BIN) return false;
  for (int i = 2; i <= count; ++i) {
    VORNStochasticExpression* bin = GetChild(i);
    high = bin->ComputeValueOfChildAsDouble(1, 0, kMin, kMax, false);
    bin->ComputeValueOfChildAsDouble(2, 0, kMin, kMax, false);
  }
  return true;
}
