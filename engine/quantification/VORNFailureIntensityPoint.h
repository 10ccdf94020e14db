#pragma once
// One date of a failure-intensity curve: the top event's probability Q and
// its unconditional failure intensity UFI (w) at that date.
//
// Points are ordered by date alone: CompareDate and CompareDates give -1
// when this point's date is the earlier, 1 when it is the later, 0 when both
// are equal. The static forms take untyped pointers for the containers:
// (point, key) with the key a double* for CompareDate, (point, point) for
// CompareDates.
//
// Counted as "VORNFailureIntensityPoint".

class VORNFailureIntensityPoint {
 public:
  VORNFailureIntensityPoint(double date, double q, double ufi);
  ~VORNFailureIntensityPoint();
  VORNFailureIntensityPoint(const VORNFailureIntensityPoint&) = delete;
  VORNFailureIntensityPoint& operator=(const VORNFailureIntensityPoint&) = delete;
  // Deleter for containers.
  static void Delete(void* point);

  double GetDate() const { return date_; }
  // Changing the date of a point held by a curve breaks the curve's order.
  void SetDate(double date) { date_ = date; }
  double GetQ() const { return q_; }
  void SetQ(double q) { q_ = q; }
  double GetUFI() const { return ufi_; }
  void SetUFI(double ufi) { ufi_ = ufi; }
  // Conditional failure intensity: UFI / (1 - Q), and 0 when Q is exactly 1.
  double GetCFI() const;

  int CompareDate(double date) const;
  int CompareDates(const VORNFailureIntensityPoint* other) const;
  static int CompareDate(void* point, void* date);
  static int CompareDates(void* a, void* b);

  // A new point with the same date, Q and UFI, owned by the caller.
  VORNFailureIntensityPoint* Copy() const;

 private:
  double date_ = 0;
  double q_ = 0;    // top-event probability at the date
  double ufi_ = 0;  // top-event unconditional failure intensity at the date
};
