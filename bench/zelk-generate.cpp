// Deterministic generator of random input files for the cut-set quantifier.
//
//   vorn-zelk-generate --cutsets N --order K --events E [--seed S]
//                      [--probabilities LOW HIGH] [--output FILE]
//
// Writes E events "E1" .. "E<E>", each with a probability drawn
// log-uniformly between LOW and HIGH (1e-4 and 1e-1 by default; equal
// bounds give every event that probability), an empty line, then N cut sets of K
// distinct events each, drawn uniformly among the E events (two cut sets may
// be equal). The same arguments give the same file on every platform: the
// draws use the 32-bit Mersenne twister directly, not the library's
// distributions, whose algorithms are left to each implementation.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vorn-zelk-generate --cutsets N --order K --events E [--seed S] "
               "[--probabilities LOW HIGH] [--output FILE]\n");
  return 2;
}

// A draw in [0, bound); the modulo bias is negligible for the bounds used.
unsigned Below(std::mt19937& random, unsigned bound) {
  return static_cast<unsigned>(random() % bound);
}

}  // namespace

int main(int argc, char** argv) {
  long cutsets = -1;
  long order = -1;
  long events = -1;
  unsigned long seed = 1;
  double low = 1e-4;
  double high = 1e-1;
  const char* output = nullptr;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--cutsets") == 0 && hasValue) {
      cutsets = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--order") == 0 && hasValue) {
      order = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--events") == 0 && hasValue) {
      events = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
      seed = std::strtoul(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--probabilities") == 0 && i + 2 < argc) {
      low = std::strtod(argv[++i], nullptr);
      high = std::strtod(argv[++i], nullptr);
    } else if (std::strcmp(argv[i], "--output") == 0 && hasValue) {
      output = argv[++i];
    } else {
      return Usage();
    }
  }
  if (cutsets < 0 || order < 1 || events < order || events > 1000000) return Usage();
  if (!(low > 0 && low <= high && high <= 1)) return Usage();

  std::FILE* f = output != nullptr ? std::fopen(output, "w") : stdout;
  if (f == nullptr) {
    std::perror(output);
    return 1;
  }
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  for (long e = 1; e <= events; ++e) {
    // 2^32 steps between the logarithms of the bounds.
    const double u = static_cast<double>(random()) / 4294967296.0;
    std::fprintf(f, "E%ld\t%.4g\n", e, low * std::pow(high / low, u));
  }
  std::fprintf(f, "\n");

  // Each cut set takes the first K places of a partial shuffle of the events.
  std::vector<long> pool(static_cast<std::size_t>(events));
  for (long c = 0; c < cutsets; ++c) {
    for (long e = 0; e < events; ++e) pool[static_cast<std::size_t>(e)] = e + 1;
    for (long k = 0; k < order; ++k) {
      const long pick = k + static_cast<long>(Below(random, static_cast<unsigned>(events - k)));
      std::swap(pool[static_cast<std::size_t>(k)], pool[static_cast<std::size_t>(pick)]);
      std::fprintf(f, k == 0 ? "E%ld" : "\tE%ld", pool[static_cast<std::size_t>(k)]);
    }
    std::fprintf(f, "\n");
  }
  if (output != nullptr && std::fclose(f) != 0) {
    std::perror(output);
    return 1;
  }
  return 0;
}
