#include "support/statistics/DRUVRandomizer.h"

#include <cmath>

DRUVRandomizer::~DRUVRandomizer() = default;

double DRUVRandomizer::UniformDraw(double low, double high) {
  return low + (high - low) * UniformDraw();
}

double DRUVRandomizer::NormalDraw() {
  if (normalDrawValue_ != 0) {
    double kept = normalDrawValue_;
    normalDrawValue_ = 0;
    return kept;
  }
  // Polar method: a point drawn uniformly in the unit disc (the centre
  // excluded) gives two independent deviates.
  double w1, w2, s;
  do {
    double u1 = UniformDraw();
    double u2 = UniformDraw();
    w1 = 2 * u1 - 1;
    w2 = 2 * u2 - 1;
    s = w1 * w1 + w2 * w2;
  } while (!(s > 0 && s < 1));
  double f = std::sqrt(-2 * std::log(s) / s);
  normalDrawValue_ = w2 * f;
  return w1 * f;
}

double DRUVRandomizer::NormalDraw(double mean, double deviation) {
  return mean + deviation * NormalDraw();
}

double DRUVRandomizer::GammaDraw(double shape) {
  double logarithm = 0;
  return _GammaDraw(shape, logarithm);
}

double DRUVRandomizer::_GammaDraw(double shape, double& logarithm) {
  if (shape < 1) {
    // Boost the shape above 1 and correct with a uniform power; the uniform
    // is drawn first so that the sequence of draws is fixed.
    double u = UniformDraw();
    double boosted = 0;
    double g = _GammaDraw(shape + 1, boosted);
    logarithm = std::log(u) / shape + boosted;
    return std::pow(u, 1 / shape) * g;
  }
  // Marsaglia and Tsang's squeeze and rejection.
  double d = shape - 1.0 / 3.0;
  double h = (1.0 / 3.0) / std::sqrt(d);
  for (;;) {
    double x, v;
    do {
      x = NormalDraw();
      v = 1 + h * x;
    } while (v <= 0);
    v = v * v * v;
    double u = UniformDraw();
    double x2 = x * x;
    if (u < 1 - 0.0331 * x2 * x2 || std::log(u) < 0.5 * x2 + d * (1 - v + std::log(v))) {
      logarithm = std::log(d) + std::log(v);
      return d * v;
    }
  }
}

double DRUVRandomizer::GammaDraw(double shape, double scale) { return scale * GammaDraw(shape); }

double DRUVRandomizer::BetaDraw(double alpha, double beta) {
  double lx = 0;
  double ly = 0;
  double x = _GammaDraw(alpha, lx);
  double y = _GammaDraw(beta, ly);
  double sum = x + y;
  if (sum > 0 && std::isfinite(sum)) return x / sum;
  // Both deviates underflowed to 0 (shapes far below 1): x / (x + y) is
  // 1 / (1 + exp(ly - lx)), computed on the logarithms.
  if (std::isfinite(lx) && std::isfinite(ly)) return 1 / (1 + std::exp(ly - lx));
  if (lx > ly) return 1;
  if (lx < ly) return 0;
  // Both logarithms are equally unbounded: no draw separates them, so the
  // deviate takes its mean.
  double shapes = alpha + beta;
  return shapes > 0 && std::isfinite(shapes) ? alpha / shapes : 0.5;
}

double DRUVRandomizer::LognormalDraw(double mean, double errorFactor, double level) {
  double sigma = std::log(errorFactor) / StandardScore(level);
  // The location makes the mean of the deviate, not its median, equal mean.
  double mu = std::log(mean) - sigma * sigma / 2;
  return std::exp(NormalDraw(mu, sigma));
}

double DRUVRandomizer::StandardScore(double level) {
  static const double kTable[][2] = {
      {0.5, 0.6745},   {0.68269, 1},    {0.9, 1.6449},    {0.95, 1.9599},
      {0.9545, 2},     {0.99, 2.5759},  {0.9973, 3},      {0.999, 3.2905},
      {0.9999, 3.8906}, {0.99993, 4},
  };
  for (const auto& row : kTable) {
    if (level <= row[0]) return row[1];  // false for NaN: falls to the end
  }
  return 4.4172;
}
