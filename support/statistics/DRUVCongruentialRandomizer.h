#pragma once
// Multiplicative congruential generator (Park and Miller's minimal standard
// family) computed without overflow in Schrage's form, on a state that is
// stored XOR-ed with a mask.
//
// Draw: s = seed ^ mask; t = a * (s % q) - r * (s / q), plus m when negative;
// the new seed and the result are t ^ mask. UniformDraw is Draw() / m.
//
// Multipliers by index: 1 -> 16807, 2 -> 48271, 3 -> 69621, anything else
// -> 16807; the index constructor uses m = 2^31 - 1 and mask 123459876.
// Every initialization sets the seed to 12345. Counted as
// "DRUVCongruentialRandomizer".

#include "support/statistics/DRUVRandomizer.h"

class DRUVCongruentialRandomizer : public DRUVRandomizer {
 public:
  explicit DRUVCongruentialRandomizer(int index);
  DRUVCongruentialRandomizer(long modulus, long multiplier, long mask);
  ~DRUVCongruentialRandomizer() override;

  // Stores the three values, derives q and r, seed 12345, no kept deviate.
  void Initialize(long modulus, long multiplier, long mask);

  long GetModulus() const { return modulus_; }
  long GetMultiplier() const { return multiplier_; }
  long GetMask() const { return mask_; }

  // False for a seed whose masked state is a multiple of the modulus: the
  // step maps such a state to 0 and 0 to itself, so Draw would return the
  // mask forever (and a normal deviate would never be found). Every other
  // seed runs through the whole cycle of the generator.
  bool IsUsableSeed(long seed) const override;

  long Draw() override;
  double UniformDraw() override;
  using DRUVRandomizer::UniformDraw;
  // Same modulus, multiplier, mask and seed; the kept normal deviate is not
  // copied. Owned by the caller.
  DRUVRandomizer* Copy() override;

  static constexpr long DEFAULT_MODULUS = 2147483647;
  static constexpr long DEFAULT_MASK = 123459876;
  static constexpr long INITIAL_SEED = 12345;

 private:
  long modulus_ = 0;     // m
  long multiplier_ = 0;  // a
  long mask_ = 0;        // XOR-ed with the state on the way in and out
  long quotient_ = 0;    // q = m / a
  long remainder_ = 0;   // r = m % a
};
