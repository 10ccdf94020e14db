#pragma once
// The parameters of a model, the current mission time, and the factory of
// stochastic expressions.
//
// Parameters are kept in a balanced tree ordered by name (look-ups
// logarithmic); "in name order" below is that order. AddVariable does not
// check for an existing name. Computing all parameters in name order lets a
// parameter that refers to one with a later name read that parameter's value
// from the previous computation; callers that need consistent values compute
// parameters in post-order (see VORNModel).
//
// Deleting the model clears every definition first, then deletes the
// parameters. Counted as "VORNStochasticModel".

#include "support/core/DRUVContainer.h"

class DRUVAVLTree;
class DRUVAVLTreeCursor;
class DRUVRandomizer;
class VORNStochasticExpression;
class VORNStochasticVariable;

class VORNStochasticModel {
 public:
  VORNStochasticModel();
  ~VORNStochasticModel();
  VORNStochasticModel(const VORNStochasticModel&) = delete;
  VORNStochasticModel& operator=(const VORNStochasticModel&) = delete;

  // ---- Parameters --------------------------------------------------------------------
  VORNStochasticVariable* AddVariable(const char* name);
  // Null when absent.
  VORNStochasticVariable* LookForVariable(const char* name) const;
  // Takes the parameter out and deletes it with its definition.
  void DeleteVariable(VORNStochasticVariable* variable);
  int GetNumberOfVariables() const;
  // Name order; the caller deletes the cursor.
  DRUVAVLTreeCursor* NewCursorOnVariables() const;
  // Inserts the parameters for which the filter returns 0, in name order.
  void CollectVariables(DRUVCompareFunction filter, void* data, DRUVContainer* target) const;
  DRUVAVLTree* GetVariables() const { return variables_; }

  double GetMissionTime() const { return missionTime_; }
  void SetMissionTime(double t) { missionTime_ = t; }

  // ---- Values and deviates -----------------------------------------------------------
  // Sets the mission time to t, then computes each parameter of the
  // container in its order (every parameter in name order).
  void ComputeValuesOfVariables(double t, DRUVContainer* parameters);
  void ComputeValuesOfVariables(double t);
  // Draws (resets) the deviates of each parameter's definition, in container
  // order (every parameter in name order). Parameters without definition are
  // passed over.
  void DrawRandomDeviatesOfVariables(DRUVRandomizer* randomizer, DRUVContainer* parameters);
  void DrawRandomDeviatesOfModel(DRUVRandomizer* randomizer);
  void ResetRandomDeviatesOfVariables(DRUVContainer* parameters);
  void ResetRandomDeviatesOfModel();

  // Each parameter without definition is defined as the real constant.
  void SetDefaultValueToVariables(double value);
  // SetDefaultValueToVariables(0), then every deviate to its central value.
  void Complete();

  // ---- Arithmetic notes ----------------------------------------------------------------
  // Evaluations note here, as bits, what a model writer seldom means inside
  // a probability: a division of two integers that dropped a non-zero
  // remainder (div(1, 1000) is 0), and an arithmetic operation given a
  // Boolean, which yields no number and so reads as 0. The bits stay set
  // until cleared: a caller clears them, computes, and reads them to learn
  // whether the computation did either.
  enum ArithmeticNote : int {
    TRUNCATING_DIVISION = 1,
    BOOLEAN_AS_NUMBER = 2,
  };
  void NoteArithmetic(ArithmeticNote note) { arithmeticNotes_ |= note; }
  int GetArithmeticNotes() const { return arithmeticNotes_; }
  void ClearArithmeticNotes() { arithmeticNotes_ = 0; }

  // ---- Expressions (see VORNStochasticExpression) ------------------------------------
  VORNStochasticExpression* NewExpression(int type, VORNStochasticExpression* a,
                                          VORNStochasticExpression* b, VORNStochasticExpression* c);
  VORNStochasticExpression* NewExpression(int type, VORNStochasticExpression* a,
                                          VORNStochasticExpression* b);
  VORNStochasticExpression* NewExpression(int type, VORNStochasticExpression* a);
  VORNStochasticExpression* NewExpression(int type, DRUVContainer* list);
  VORNStochasticExpression* NewExpression(double value);
  VORNStochasticExpression* NewExpression(int value);
  VORNStochasticExpression* NewExpression(bool value);
  VORNStochasticExpression* NewExpression(VORNStochasticVariable* parameter);
  VORNStochasticExpression* CopyExpression(VORNStochasticExpression* expression);
  void DeleteExpression(VORNStochasticExpression* expression);
  void DeleteChildOfExpression(VORNStochasticExpression* expression,
                               VORNStochasticExpression* child);

 private:
  DRUVAVLTree* variables_ = nullptr;  // owned, with its parameters
  double missionTime_ = 0;
  int arithmeticNotes_ = 0;  // ArithmeticNote bits
};
