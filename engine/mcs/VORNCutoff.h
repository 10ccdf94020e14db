#pragma once
// Truncation limits of a cutset search: cutsets longer than the maximum
// order or less probable than the minimum probability are not developed.
// The minimum contribution is carried along from the command's options;
// the search does not consult it. Counted as "VORNCutoff".

class VORNCutoff {
 public:
  VORNCutoff();
  ~VORNCutoff();

  int GetMaximumOrder() const { return maximumOrder_; }
  void SetMaximumOrder(int order) { maximumOrder_ = order; }
  double GetMinimumProbability() const { return minimumProbability_; }
  void SetMinimumProbability(double p) { minimumProbability_ = p; }
  double GetMinimumContribution() const { return minimumContribution_; }
  void SetMinimumContribution(double c) { minimumContribution_ = c; }

  static constexpr int UNLIMITED_ORDER = 2147483647;

 private:
  int maximumOrder_ = UNLIMITED_ORDER;
  double minimumProbability_ = 0;
  double minimumContribution_ = 0;
};
