/*
 * Implements the randomizer with a Schrage-form congruential step. Both constructors go through
 * Initialize, which derives q and r once, so each Draw needs only divisions by q. Copy rebuilds
 * the parameters and passes the current seed on.
 */
#include "support/statistics/DRUVCongruentialRandomizer.h"

#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVCongruentialRandomizer";

long MultiplierOfIndex(int index) {
  switch (index) {
    case 2: return 48271;
    case 3: return 69621;
    // Index 1 and any unlisted index both give 16807.
    default: return 16807;
  }
}
}  // namespace

DRUVCongruentialRandomizer::DRUVCongruentialRandomizer(int index) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  Initialize(DEFAULT_MODULUS, MultiplierOfIndex(index), DEFAULT_MASK);
}

DRUVCongruentialRandomizer::DRUVCongruentialRandomizer(long modulus, long multiplier, long mask) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  Initialize(modulus, multiplier, mask);
}

DRUVCongruentialRandomizer::~DRUVCongruentialRandomizer() {
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVCongruentialRandomizer::Initialize(long modulus, long multiplier, long mask) {
  modulus_ = modulus;
  multiplier_ = multiplier;
  mask_ = mask;
  // With r < q, as holds for each listed multiplier with m = 2^31 − 1, Schrage's form keeps every
  // intermediate product within a long.
  quotient_ = modulus / multiplier;
  remainder_ = modulus % multiplier;
  seed_ = INITIAL_SEED;
  ResetNormalDrawValue();
}

bool DRUVCongruentialRandomizer::IsUsableSeed(long seed) const {
  // A zero modulus is rejected before it could divide.
  return modulus_ != 0 && (seed ^ mask_) % modulus_ != 0;
}

long DRUVCongruentialRandomizer::Draw() {
  long s = seed_ ^ mask_;
  // Schrage: a * s mod m without forming the product a * s.
  long t = multiplier_ * (s % quotient_) - remainder_ * (s / quotient_);
  // Schrage's difference lies in (−m, m); adding m brings a negative one into [0, m).
  if (t < 0) t += modulus_;
  // The state is stored XOR-ed with the mask, and the next Draw removes it first.
  seed_ = t ^ mask_;
  return seed_;
}

double DRUVCongruentialRandomizer::UniformDraw() {
  return static_cast<double>(Draw()) / static_cast<double>(modulus_);
}

DRUVRandomizer* DRUVCongruentialRandomizer::Copy() {
  auto* copy = new DRUVCongruentialRandomizer(modulus_, multiplier_, mask_);
  copy->SetSeed(seed_);
  return copy;
}
