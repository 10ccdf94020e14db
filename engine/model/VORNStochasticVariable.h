#pragma once
// A parameter: a named variable (VORNBaseVariable) whose definition is a
// stochastic expression, with the value last computed for it.
//
// Computing a parameter evaluates its definition only: references to other
// parameters inside it read their stored values, so callers compute
// parameters after those they refer to. The reader stores the string
// attributes "unit", "riskspectrum:type" and "label".
//
// Deleting a parameter deletes its measure but not its definition: the
// stochastic model clears definitions first. Counted as "VORNStochasticVariable".

#include "engine/model/VORNBaseVariable.h"
#include "support/core/DRUVConstant.h"

class DRUVMeasure;
class VORNStochasticExpression;
class VORNStochasticModel;

class VORNStochasticVariable : public VORNBaseVariable {
 public:
  // The model is not owned.
  VORNStochasticVariable(VORNStochasticModel* model, const char* name);
  ~VORNStochasticVariable() override;
  // Deleter for containers: clears the definition, then deletes.
  static void Delete(void* item);

  VORNStochasticModel* GetModel() const { return model_; }
  DRUVConstant* GetValue() { return &value_; }
  // Copies the constant (nil for null).
  void SetValue(DRUVConstant* value) { value_.Set(value); }

  VORNStochasticExpression* GetDefinition() const;
  // Deletes the former definition and adopts the new one (null for none).
  void SetDefinition(VORNStochasticExpression* expression);

  // The value becomes a copy of the definition's value at mission time t
  // (other parameters read as stored), or the real 0.0 without a definition.
  // Returns the value.
  DRUVConstant* ComputeValue(double t);

  // The sample measure of sensitivity analysis; null until created.
  DRUVMeasure* GetMeasure() const { return measure_; }
  // Creates the measure when absent (named after the parameter, referring
  // to it), resets it, then gives it a quantilizer sized for that many
  // quantiles, or none when the number is 0, and likewise a bin table.
  // Non-zero numbers must lie within 1..DRUVMeasure::MAXIMUM_SIZE.
  void ResetMeasure(int numberOfQuantiles, int numberOfBins);

 private:
  VORNStochasticModel* model_ = nullptr;  // not owned
  DRUVConstant value_;                    // last computed value; nil at first
  DRUVMeasure* measure_ = nullptr;        // owned; created on demand
};
