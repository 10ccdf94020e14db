// Deterministic generator of random Open-PSA fault trees for benchmarks.
//
//   vorn-generate --gates N [--seed S] [--coherent] [--chain [--shared]]
//                 [--wide N [--groups G]] [--connective and|or] [--negated F]
//                 [--basics B] [--output FILE]
//
// The model has one top gate "top" (the only gate no other gate refers to),
// N gates in all, about as many basic events, shared subtrees (gates and
// basic events referred to from several parents) and parameters used by the
// basic events' distributions. Gate i refers only to gates of a higher
// index, so the graph is acyclic; every gate but the top has a parent of a
// lower index, so the top event's cone is the whole model.
//
// --coherent uses only and/or/atleast and constant probabilities, as the
// industrial benchmark trees do. Otherwise every connective appears (nand,
// nor, atmost, cardinality, negated leaves), with house events.
// --negated F writes the coherent connectives (and/or/atleast) with each
// basic-event reference of an "and" but its first negated with
// probability F: the shape of the non-coherent industrial trees, where a
// negation is the success of a function beside a failure (for instance
// --negated 0.6 --basics N/8: few basic events, each referred to from many
// gates, about a third of the references negated). No gate is true when no
// basic event has failed.
// --basics B sets the number of basic events (default 1.5 N).
// --chain writes a tall tree: a chain of N gates, each an or of the next gate
// and one basic event, to stress walks whose depth is the tree's height.
// With --shared every gate of the chain also refers to one basic event S,
// so that no gate is a singleton and each merges the next one: the "or"
// chain has N + 1 minimal cutsets of one element.
// --wide N writes one top gate over N basic events (one cutset of order N
// for "and", N of order 1 for "or"); with --groups G the events are dealt
// in turn under G gates of the same connective that the top gate refers
// to, each a module of its own.
// --connective sets the connective of the chain's and the wide tree's
// gates ("or" by default).
// Chains and wide trees use constant probabilities only.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Options {
  long gates = 1000;          // number of gates, top included
  unsigned long seed = 1;     // random seed; same seed, same model
  bool coherent = false;      // and/or/atleast only
  bool chain = false;         // a chain instead of a random graph
  bool shared = false;        // the chain's gates all refer to one more event
  long wide = 0;              // basic events under the wide top gate (0: not wide)
  long groups = 0;            // gates between the wide top gate and its events
  const char* connective = "or";  // of the chain and of the wide tree
  double negated = 0;         // fraction of negated basic-event references
  long basics = 0;            // number of basic events (0: 1.5 N)
  const char* output = nullptr;  // file, or standard output
};

int Usage() {
  std::fprintf(stderr,
               "usage: vorn-generate --gates N [--seed S] [--coherent] [--chain [--shared]]\n"
               "                     [--wide N [--groups G]] [--connective and|or] [--negated F]\n"
               "                     [--basics B] [--output FILE]\n");
  return 2;
}

std::string GateName(long i) {
  if (i == 0) return "top";
  std::string name = "G";
  return name.append(std::to_string(i));
}

void WriteBasicEvent(FILE* f, const char* name, double p) {
  std::fprintf(f, "    <define-basic-event name=\"%s\">\n      <float value=\"%g\"/>\n"
                  "    </define-basic-event>\n", name, p);
}

void WriteChain(FILE* f, long n, const Options& o) {
  for (long i = 0; i < n; ++i) {
    std::fprintf(f, "    <define-gate name=\"%s\">\n      <%s>\n", GateName(i).c_str(), o.connective);
    if (i + 1 < n) std::fprintf(f, "        <gate name=\"G%ld\"/>\n", i + 1);
    std::fprintf(f, "        <basic-event name=\"B%ld\"/>\n", i);
    if (o.shared) std::fprintf(f, "        <basic-event name=\"S\"/>\n");
    std::fprintf(f, "      </%s>\n    </define-gate>\n", o.connective);
  }
  std::fprintf(f, "  </define-fault-tree>\n  <model-data>\n");
  for (long i = 0; i < n; ++i) WriteBasicEvent(f, ("B" + std::to_string(i)).c_str(), 1e-3 * (1 + i % 7));
  if (o.shared) WriteBasicEvent(f, "S", 1e-4);
}

// Event i goes under group i mod G. Probabilities small enough that the sum
// over a million events stays below 1.
void WriteWide(FILE* f, const Options& o) {
  std::fprintf(f, "    <define-gate name=\"top\">\n      <%s>\n", o.connective);
  if (o.groups > 0) {
    for (long g = 0; g < o.groups; ++g) std::fprintf(f, "        <gate name=\"G%ld\"/>\n", g + 1);
    std::fprintf(f, "      </%s>\n    </define-gate>\n", o.connective);
    for (long g = 0; g < o.groups; ++g) {
      std::fprintf(f, "    <define-gate name=\"G%ld\">\n      <%s>\n", g + 1, o.connective);
      for (long i = g; i < o.wide; i += o.groups) {
        std::fprintf(f, "        <basic-event name=\"B%ld\"/>\n", i);
      }
      std::fprintf(f, "      </%s>\n    </define-gate>\n", o.connective);
    }
  } else {
    for (long i = 0; i < o.wide; ++i) std::fprintf(f, "        <basic-event name=\"B%ld\"/>\n", i);
    std::fprintf(f, "      </%s>\n    </define-gate>\n", o.connective);
  }
  std::fprintf(f, "  </define-fault-tree>\n  <model-data>\n");
  for (long i = 0; i < o.wide; ++i) WriteBasicEvent(f, ("B" + std::to_string(i)).c_str(), 1e-7 * (1 + i % 7));
}

void WriteRandom(FILE* f, const Options& o, std::mt19937_64& rng) {
  const long gates = o.gates;
  const long basics = o.basics > 0 ? o.basics : gates + gates / 2 + 2;
  const long parameters = basics / 10 + 1;
  const long houses = o.coherent ? 0 : gates / 50 + 1;
  auto uniform = [&](long lo, long hi) {  // inclusive range
    return std::uniform_int_distribution<long>(lo, hi)(rng);
  };

  // Each gate but the top gets one parent among the gates of lower index
  // close to it, so that trees are reasonably deep and every gate is used.
  std::vector<std::vector<long>> gateChildren(gates);
  for (long j = 1; j < gates; ++j) {
    long parent = j - uniform(1, std::min<long>(j, 8));
    gateChildren[parent].push_back(j);
  }
  // Shared subtrees: a few extra references to gates of higher index.
  for (long k = 0; k < gates / 10; ++k) {
    long parent = uniform(0, gates - 2);
    long child = uniform(parent + 1, gates - 1);
    gateChildren[parent].push_back(child);
  }

  static const char* const kCoherent[] = {"and", "or", "atleast"};
  static const char* const kAll[] = {"and", "or", "atleast", "nand", "nor", "atmost", "cardinality", "not"};
  long nextBasic = 0;
  for (long i = 0; i < gates; ++i) {
    std::vector<long>& gs = gateChildren[i];
    // Basic events: fresh ones first so that every one is used, then shared.
    long fresh = uniform(1, 3);
    std::vector<std::string> leaves;
    for (long k = 0; k < fresh; ++k) {
      long b = nextBasic < basics ? nextBasic++ : uniform(0, basics - 1);
      leaves.push_back("<basic-event name=\"B" + std::to_string(b) + "\"/>");
    }
    if (uniform(0, 3) == 0) leaves.push_back("<basic-event name=\"B" + std::to_string(uniform(0, basics - 1)) + "\"/>");
    if (houses > 0 && uniform(0, 20) == 0) leaves.push_back("<house-event name=\"H" + std::to_string(uniform(0, houses - 1)) + "\"/>");
    long n = static_cast<long>(gs.size() + leaves.size());
    const char* op = o.coherent ? kCoherent[uniform(0, 2)] : kAll[uniform(0, 7)];
    std::fprintf(f, "    <define-gate name=\"%s\">\n", GateName(i).c_str());
    const char* close = op;
    const bool negated = std::strcmp(op, "not") == 0;
    if (o.negated > 0 && std::strcmp(op, "and") == 0) {
      // Negations as success branches: "this fails and that works". The
      // first leaf stays positive, so that no gate is true when nothing
      // has failed.
      for (size_t k = 1; k < leaves.size(); ++k) {
        if (std::uniform_real_distribution<double>(0, 1)(rng) < o.negated) leaves[k] = "<not> " + leaves[k] + " </not>";
      }
    }
    if (negated) {
      // An or over the gates and the negations of the leaves.
      std::fprintf(f, "      <or>\n");
      close = "or";
    } else if (std::strcmp(op, "atleast") == 0) {
      std::fprintf(f, "      <atleast min=\"%ld\">\n", n < 2 ? 1 : uniform(2, std::max<long>(2, n - 1)));
    } else if (std::strcmp(op, "atmost") == 0) {
      std::fprintf(f, "      <atmost max=\"%ld\">\n", uniform(1, std::max<long>(1, n - 1)));
    } else if (std::strcmp(op, "cardinality") == 0) {
      long lo = uniform(1, std::max<long>(1, n - 1));
      std::fprintf(f, "      <cardinality min=\"%ld\" max=\"%ld\">\n", lo, uniform(lo, n));
    } else {
      std::fprintf(f, "      <%s>\n", op);
    }
    for (long c : gs) std::fprintf(f, "        <gate name=\"%s\"/>\n", GateName(c).c_str());
    for (const std::string& leaf : leaves) {
      std::fprintf(f, negated ? "        <not> %s </not>\n" : "        %s\n", leaf.c_str());
    }
    std::fprintf(f, "      </%s>\n", close);
    std::fprintf(f, "    </define-gate>\n");
  }
  std::fprintf(f, "  </define-fault-tree>\n  <model-data>\n");
  std::uniform_real_distribution<double> exponent(-5.0, -1.0);
  for (long b = 0; b < basics; ++b) {
    std::fprintf(f, "    <define-basic-event name=\"B%ld\">\n", b);
    if (o.coherent || b % 3 != 0) {
      std::fprintf(f, "      <float value=\"%.4g\"/>\n", std::pow(10.0, exponent(rng)));
    } else {
      std::fprintf(f, "      <exponential>\n        <parameter name=\"lambda%ld\"/>\n"
                      "        <mission-time/>\n      </exponential>\n", uniform(0, parameters - 1));
    }
    std::fprintf(f, "    </define-basic-event>\n");
  }
  if (!o.coherent) {
    for (long p = 0; p < parameters; ++p) {
      std::fprintf(f, "    <define-parameter name=\"lambda%ld\" unit=\"hours-1\">\n"
                      "      <float value=\"%.4g\"/>\n    </define-parameter>\n",
                   p, std::pow(10.0, exponent(rng) - 2));
    }
    for (long h = 0; h < houses; ++h) {
      std::fprintf(f, "    <define-house-event name=\"H%ld\">\n      <constant value=\"%s\"/>\n"
                      "    </define-house-event>\n", h, h % 2 ? "true" : "false");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--gates" && i + 1 < argc) o.gates = std::atol(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) o.seed = std::strtoul(argv[++i], nullptr, 10);
    else if (a == "--coherent") o.coherent = true;
    else if (a == "--chain") o.chain = true;
    else if (a == "--shared") o.shared = true;
    else if (a == "--wide" && i + 1 < argc) o.wide = std::atol(argv[++i]);
    else if (a == "--groups" && i + 1 < argc) o.groups = std::atol(argv[++i]);
    else if (a == "--connective" && i + 1 < argc) o.connective = argv[++i];
    else if (a == "--negated" && i + 1 < argc) o.negated = std::atof(argv[++i]), o.coherent = true;
    else if (a == "--basics" && i + 1 < argc) o.basics = std::atol(argv[++i]);
    else if (a == "--output" && i + 1 < argc) o.output = argv[++i];
    else return Usage();
  }
  bool connective = std::strcmp(o.connective, "or") == 0 || std::strcmp(o.connective, "and") == 0;
  if (o.wide < 0 || o.groups < 0 || !connective || (o.shared && !o.chain)) return Usage();
  if (o.wide == 0 && o.gates < 1) return Usage();
  FILE* f = o.output ? std::fopen(o.output, "w") : stdout;
  if (f == nullptr) {
    std::fprintf(stderr, "vorn-generate: cannot write %s\n", o.output);
    return 1;
  }
  std::mt19937_64 rng(o.seed);
  std::fprintf(f, "<?xml version=\"1.0\"?>\n<open-psa>\n  <define-fault-tree name=\"generated\">\n");
  if (o.wide > 0) WriteWide(f, o);
  else if (o.chain) WriteChain(f, o.gates, o);
  else WriteRandom(f, o, rng);
  std::fprintf(f, "  </model-data>\n</open-psa>\n");
  if (f != stdout) std::fclose(f);
  return 0;
}
