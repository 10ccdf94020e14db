#include "support/core/DRUVMath.h"

#include <cstddef>
#include <vector>

// Pascal's triangle built row by row up to row n, keeping only the first
// k + 1 entries: every entry is a sum of two exact integers, so the result is
// exact as long as it fits the 53-bit mantissa, and the cost is n * k instead
// of the exponential cost of the plain recursive rule.
double DRUVMath::Binomial(int k, int n) {
  if (k < 0 || k > n) return 0;
  if (k > n - k) k = n - k;  // symmetry: fewer columns
  std::vector<double> row(static_cast<std::size_t>(k) + 1, 0.0);
  row[0] = 1;
  for (int i = 1; i <= n; ++i) {
    for (int j = (i < k ? i : k); j > 0; --j) row[j] += row[j - 1];
  }
  return row[k];
}
