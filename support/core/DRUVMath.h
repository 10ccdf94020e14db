#pragma once
// Small mathematical helpers: three constants and binomial coefficients.

class DRUVMath {
 public:
  static double Pi() { return 3.141592653589793; }
  static double E() { return 2.718281828459045; }
  // One degree in radians.
  static double Degree() { return 3.141592653589793 / 180; }
  // The number of ways to choose k items among n, as a real: 0 when k < 0 or
  // k > n. Exact for the small arguments it is meant for (group sizes).
  static double Binomial(int k, int n);
};
