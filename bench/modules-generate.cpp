// Deterministic generator of fault trees made of independent modules under
// one "and", whose minimal cutsets are all the products of the modules'
// events: the shape where a minimum probability keeps a few of a huge
// number of cutsets.
//
//   vorn-modules-generate --modules M --width W [--seed S]
//                         [--probabilities LOW HIGH] [--output FILE]
//
// The top gate "top" is the "and" of the gates "M1" .. "M<M>"; gate Mi is
// the "or" of the W basic events "Mi-E1" .. "Mi-E<W>", each failing with a
// probability drawn log-uniformly between LOW and HIGH (1e-7 and 1e-3 by
// default). The tree has W^M minimal cutsets of order M. The same
// arguments give the same file on every platform: the draws use the 32-bit
// Mersenne twister directly.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vorn-modules-generate --modules M --width W [--seed S] "
               "[--probabilities LOW HIGH] [--output FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long modules = -1;
  long width = -1;
  unsigned long seed = 1;
  double low = 1e-7;
  double high = 1e-3;
  const char* output = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--modules") == 0 && i + 1 < argc) {
      modules = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc) {
      width = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seed = std::strtoul(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--probabilities") == 0 && i + 2 < argc) {
      low = std::atof(argv[++i]);
      high = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc) {
      output = argv[++i];
    } else {
      return Usage();
    }
  }
  if (modules < 1 || width < 1 || !(low > 0) || !(high >= low) || !(high <= 1)) return Usage();
  std::FILE* file = output != nullptr ? std::fopen(output, "w") : stdout;
  if (file == nullptr) {
    std::fprintf(stderr, "vorn-modules-generate: cannot write %s\n", output);
    return 1;
  }
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  std::fprintf(file, "<?xml version=\"1.0\"?>\n<open-psa>\n<define-fault-tree name=\"modules\">\n");
  std::fprintf(file, "<define-gate name=\"top\"><and>\n");
  for (long m = 1; m <= modules; ++m) std::fprintf(file, "  <gate name=\"M%ld\"/>\n", m);
  std::fprintf(file, "</and></define-gate>\n");
  for (long m = 1; m <= modules; ++m) {
    std::fprintf(file, "<define-gate name=\"M%ld\"><or>\n", m);
    for (long e = 1; e <= width; ++e) std::fprintf(file, "  <basic-event name=\"M%ld-E%ld\"/>\n", m, e);
    std::fprintf(file, "</or></define-gate>\n");
  }
  std::fprintf(file, "</define-fault-tree>\n<model-data>\n");
  const double span = std::log10(high) - std::log10(low);
  for (long m = 1; m <= modules; ++m) {
    for (long e = 1; e <= width; ++e) {
      double u = random() / 4294967296.0;
      double p = std::pow(10.0, std::log10(low) + span * u);
      std::fprintf(file, "<define-basic-event name=\"M%ld-E%ld\"><float value=\"%.6g\"/></define-basic-event>\n",
                   m, e, p);
    }
  }
  std::fprintf(file, "</model-data>\n</open-psa>\n");
  if (output != nullptr) std::fclose(file);
  return 0;
}
