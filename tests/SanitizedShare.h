#pragma once
// The share of a test's random cases, or of an input sized to show speed,
// that runs in the sanitizer build.
//
// Under AddressSanitizer every run of a program pays about 0.1 s of start-up
// and leak check, and the engine itself runs several times slower. There the
// search for memory faults gains little from the hundredth random case of a
// kind or from the two-hundred-thousandth input of a gate, while the suite's
// time grows by minutes: those tests take a quarter (at least one). The
// release suite runs the whole count.

namespace vorntest {

#if defined(VORN_SANITIZED)
inline constexpr int kSanitizedDivisor = 4;
#else
inline constexpr int kSanitizedDivisor = 1;
#endif

inline constexpr int Share(int count) {
  return count / kSanitizedDivisor > 0 ? count / kSanitizedDivisor : 1;
}

}  // namespace vorntest
