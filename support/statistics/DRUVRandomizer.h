#pragma once
// Source of random numbers and of the deviates drawn from them.
//
// A concrete generator supplies Draw (the next raw integer) and UniformDraw
// (the next number in [0, 1]); this class turns the uniform numbers into
// normal, lognormal, gamma and beta deviates. Every transformation consumes
// the uniform numbers in a fixed order, so a sequence of deviates is
// reproducible exactly from the seed.
//
// The normal deviates come in pairs: the second one of a pair is kept and
// returned by the next NormalDraw (ResetNormalDrawValue forgets it).

class DRUVRandomizer {
 public:
  DRUVRandomizer() = default;
  virtual ~DRUVRandomizer() = 0;

  // A new generator in the same state; null here.
  virtual DRUVRandomizer* Copy() { return nullptr; }
  // The next raw integer; 0 here.
  virtual long Draw() { return 0; }
  // The next uniform number in [0, 1]; 0 here.
  virtual double UniformDraw() { return 0; }
  // Whether the generator keeps producing new numbers from this seed; a
  // generator with a degenerate state says no.
  virtual bool IsUsableSeed(long seed) const { return true; }

  long GetSeed() const { return seed_; }
  // Stores the value as it is; the kept normal deviate is not touched.
  void SetSeed(long seed) { seed_ = seed; }
  void ResetNormalDrawValue() { normalDrawValue_ = 0; }

  // low + (high - low) * UniformDraw().
  double UniformDraw(double low, double high);
  // A standard normal deviate (polar method).
  double NormalDraw();
  double NormalDraw(double mean, double deviation);
  // A gamma deviate of unit scale; shape > 0.
  double GammaDraw(double shape);
  double GammaDraw(double shape, double scale);
  // x / (x + y) with x of shape alpha drawn before y of shape beta. When
  // both deviates underflow (tiny shapes), the ratio is decided on their
  // logarithms, so the result is always a number in [0, 1].
  double BetaDraw(double alpha, double beta);
  // A lognormal deviate of the given mean whose error factor is the ratio of
  // the quantile of the given level to the median.
  double LognormalDraw(double mean, double errorFactor, double level);
  // The standard normal score of a two-sided confidence level, from a table
  // of usual levels: the first level not below the given one.
  static double StandardScore(double level);

 protected:
  // GammaDraw(shape) with the same draws, also giving the natural logarithm
  // of the deviate computed without underflow (-inf only for a uniform
  // number of exactly 0).
  double _GammaDraw(double shape, double& logarithm);

  long seed_ = 0;               // generator state as stored
  double normalDrawValue_ = 0;  // second deviate of the last pair; 0 = none
};
