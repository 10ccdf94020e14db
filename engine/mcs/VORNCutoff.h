#pragma once
// Truncation limits of a cutset search: cutsets longer than the maximum
// order or less probable than the minimum probability are not developed.
// The minimum contribution is carried along from the command's options;
// the search does not consult it. Counted as "VORNCutoff".
//
// The rule of the limits is written here once, and everything that drops a
// cutset for them asks it: the search for each input it makes true, the
// choice of inputs below negations, the module expansion for each element
// it adds and its bounds for each part of the tree they drop. It reads a
// cutset that is still being made: `order` is the number of elements it
// would have, `bound` the product of the probabilities of the elements
// taken so far times the most that the elements still to come can give
// (their highest cutset probabilities, or 1 when nothing better is known).
// Such a cutset can still be kept iff
//
//   order <= maximum order   and   minimum probability <= bound.
//
// So a cutset whose probability is exactly the minimum is kept, and a bound
// that is not a number (a probability that is not one) is not admitted,
// whatever the minimum. The products are always built by multiplying, in
// the order the elements are taken, never by dividing the minimum.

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

  // The rule (see above), and its two halves for the places that know one
  // of the two figures only.
  bool Admits(long order, double bound) const {
    return AdmitsOrder(order) && AdmitsProbability(bound);
  }
  bool AdmitsOrder(long order) const { return order <= maximumOrder_; }
  bool AdmitsProbability(double bound) const { return minimumProbability_ <= bound; }

  static constexpr int UNLIMITED_ORDER = 2147483647;

 private:
  int maximumOrder_ = UNLIMITED_ORDER;
  double minimumProbability_ = 0;
  double minimumContribution_ = 0;
};
