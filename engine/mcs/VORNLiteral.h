#pragma once
// A literal of an equation: a variable of the system taken with a polarity
// (true for the variable itself, false for its negation).
//
// Literals live in the literal table of their equation; the variable is
// borrowed. A new literal has no variable and negative polarity.
// Counted as "VORNLiteral".

class VORNVariable;

class VORNLiteral {
 public:
  VORNLiteral();
  ~VORNLiteral();
  VORNLiteral(const VORNLiteral&) = delete;
  VORNLiteral& operator=(const VORNLiteral&) = delete;

  VORNVariable* GetVariable() const { return variable_; }
  bool GetPolarity() const { return polarity_; }
  void Set(VORNVariable* variable, bool polarity) {
    variable_ = variable;
    polarity_ = polarity;
  }
  // The candidate value of the literal: its variable's value, or the
  // opposite value for a negative literal (VORNVariable::Value).
  int GetCandidateValue() const;

 private:
  VORNVariable* variable_ = nullptr;  // borrowed; null until set
  bool polarity_ = false;             // true: positive literal
};
