// Fuzz target: the cut-set quantifier's input.
//
// The input is the file that ZELK reads: events with their probabilities,
// then cut sets. It goes through EvaluerFichier, everything the program
// does with an open file after its banner: the reading with all its
// failures, the counts, the sum of products, the min-cut upper bound and
// the exact decomposition.
//
// The decomposition is exponential by design: a cut set of k events whose
// first event is in no other cut set multiplies the work by up to k, so a
// few hundred bytes of distinct events can ask for more steps than there
// are atoms. Inputs whose decomposition could take more than kMostSteps
// (the product of the orders of the cut sets it takes, the first ones up to
// a total order of 500) are set aside: the entry returns -1 and libFuzzer
// keeps them out of the corpus.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz/FuzzHarness.h"
#include "programs/zelk/ZELK.h"

namespace {

constexpr double kMostSteps = 10000;

// An upper bound of the steps of the decomposition, read from the lines as
// the quantifier reads them: the events up to the first line without a
// tab, then one cut set per line, of one element more than its tabs.
double DecompositionSteps(const uint8_t* data, size_t size) {
  size_t at = 0;
  // Events.
  while (at < size) {
    bool tab = false;
    while (at < size && data[at] != '\n') tab |= data[at++] == '\t';
    ++at;
    if (!tab) break;
  }
  // Cut sets, as long as the decomposition takes them.
  double steps = 1;
  long totalOrder = 0;
  while (at < size && totalOrder < kLimiteOrdre) {
    long order = 1;
    while (at < size && data[at] != '\n') order += data[at++] == '\t';
    ++at;
    totalOrder += order;
    steps *= static_cast<double>(order);
    if (steps > kMostSteps) break;
  }
  return steps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (DecompositionSteps(data, size) > kMostSteps) return -1;
  FILE* input = FuzzHarness::OpenInput(data, size);
  int error = 0;
  EvaluerFichier(error, input);
  std::fclose(input);
  return 0;
}
