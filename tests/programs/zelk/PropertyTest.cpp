// The "exact" line of ZELK must be the probability of the union of the cut
// sets, within the rounding of its six printed digits, whenever every cut
// set is decomposed (a total order of at most 500). It is computed here
// independently: on small lists by enumerating every valuation of the
// events, on lists of 100 to 500 elements by a Shannon expansion on the
// remaining cut sets, or, when the events are rare, by inclusion-exclusion
// to the third order, whose partial sums bound the union. On small lists the
// sum and the bound are checked against their definitions on the way. A list
// too hard for the quantifier's limits must print bounds that hold, checked
// against a Monte Carlo estimate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SanitizedShare.h"
#include "ZelkRun.h"

namespace property_test {

using zelk_test::Outcome;
using zelk_test::RunZelkOn;

struct Values {
  int events = -1;
  int cutSets = -1;
  double sum = -1;
  double bound = -1;
  double exact = -1;
  bool secondForm = false;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

Values ParseReport(const std::string& out) {
  Values values;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (EndsWith(line, " basic events")) values.events = std::atoi(line.c_str());
    if (EndsWith(line, " minimal cut sets")) values.cutSets = std::atoi(line.c_str());
    std::sscanf(line.c_str(), "SumOfProduct = %lf", &values.sum);
    std::sscanf(line.c_str(), "MinCutUpperBound = %lf", &values.bound);
    if (std::sscanf(line.c_str(), "Exact probability = %lf", &values.exact) == 1) {
      values.secondForm = true;
    }
  }
  return values;
}

// Probability texts as an analyst would write them, including the extremes.
std::string RandomProbabilityText(std::mt19937& random) {
  switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0:
      return "0";
    case 1:
      return "1";
    case 2: {
      char text[32];
      std::snprintf(text, sizeof text, "%de-%d", std::uniform_int_distribution<int>(1, 9)(random),
                    std::uniform_int_distribution<int>(1, 6)(random));
      return text;
    }
    default: {
      char text[32];
      std::snprintf(text, sizeof text, "0.%04d",
                    std::uniform_int_distribution<int>(0, 9999)(random));
      return text;
    }
  }
}

TEST(ZelkProperty, ExactLineIsTheProbabilityOfTheUnion) {
  std::mt19937 random(1234567);
  for (int trial = 0; trial < vorntest::Share(200); ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const int eventCount = std::uniform_int_distribution<int>(1, 10)(random);

    // Events, some of them declared twice: the first declaration must lose.
    std::string input;
    int declarations = 0;
    std::vector<double> p(eventCount);
    for (int i = 0; i < eventCount; ++i) {
      const std::string name = "event " + std::to_string(i);
      if (std::uniform_int_distribution<int>(0, 7)(random) == 0) {
        input += name + "\t0.999\n";
        ++declarations;
      }
      const std::string text = RandomProbabilityText(random);
      input += name + "\t" + text + "\n";
      ++declarations;
      p[i] = std::strtof(text.c_str(), nullptr);  // read in single precision
    }
    input += "\n";

    // Cut sets of order 1 to 5, an event possibly listed twice in one.
    std::vector<std::vector<int>> cutSets(std::uniform_int_distribution<int>(1, 12)(random));
    for (auto& cutSet : cutSets) {
      cutSet.resize(std::uniform_int_distribution<int>(1, 5)(random));
      std::string line;
      for (int& event : cutSet) {
        event = std::uniform_int_distribution<int>(0, eventCount - 1)(random);
        if (!line.empty()) line += "\t";
        line += "event ";
        line += std::to_string(event);
      }
      input += line + "\n";
    }

    // The oracle: sum over the valuations where some cut set holds.
    double exact = 0;
    for (unsigned valuation = 0; valuation < (1u << eventCount); ++valuation) {
      bool top = false;
      for (const auto& cutSet : cutSets) {
        bool all = true;
        for (int event : cutSet) all = all && ((valuation >> event) & 1u);
        top = top || all;
      }
      if (!top) continue;
      double weight = 1;
      for (int i = 0; i < eventCount; ++i) weight *= ((valuation >> i) & 1u) ? p[i] : 1 - p[i];
      exact += weight;
    }
    double sum = 0;
    double complement = 1;
    for (const auto& cutSet : cutSets) {
      double product = 1;
      for (int event : cutSet) product *= p[event];
      sum += product;
      complement *= 1 - product;
    }
    if (sum > 1) sum = 1;

    const Outcome run = RunZelkOn(input);
    ASSERT_EQ(run.status, 0) << input << run.out;
    ASSERT_EQ(run.err, "");
    const Values got = ParseReport(run.out);
    EXPECT_EQ(got.events, declarations);
    EXPECT_EQ(got.cutSets, static_cast<int>(cutSets.size()));
    ASSERT_TRUE(got.secondForm) << run.out;
    // Six printed digits and single-precision steps: a relative 1e-5.
    EXPECT_NEAR(got.exact, exact, 1e-5 * exact + 1e-30) << input;
    EXPECT_NEAR(got.sum, sum, 1e-5 * sum + 1e-30) << input;
    // 1 - prod(1 - p) in single precision loses digits below about 1e-7.
    EXPECT_NEAR(got.bound, 1 - complement, 1e-5 * (1 - complement) + 2e-6) << input;
  }
}

// Lists of 100 to 500 elements.

using CutSets = std::vector<std::vector<int>>;  // increasing event numbers

struct Input {
  std::string text;       // the file
  std::vector<double> p;  // each event's probability as ZELK reads it
  CutSets cutSets;        // each cut set's events, once each
};

// `events` events drawn log-uniformly between `low` and `high` (equal bounds
// give each that probability), then random cut sets of orders `lowOrder` to
// `highOrder` while the total order stays within 500.
Input MakeInput(std::mt19937& random, int events, int lowOrder, int highOrder, double low,
                double high) {
  Input input;
  std::uniform_real_distribution<double> unit(0, 1);
  for (int e = 0; e < events; ++e) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", low * std::pow(high / low, unit(random)));
    input.text += "E" + std::to_string(e) + "\t" + text + "\n";
    input.p.push_back(std::strtof(text, nullptr));
  }
  input.text += "\n";
  std::vector<int> pool(events);
  std::iota(pool.begin(), pool.end(), 0);
  for (int total = 0;;) {
    const int order = std::uniform_int_distribution<int>(lowOrder, highOrder)(random);
    if (total + order > 500) break;
    total += order;
    std::shuffle(pool.begin(), pool.end(), random);
    std::vector<int> cutSet(pool.begin(), pool.begin() + order);
    std::string line;
    for (int e : cutSet) line += (line.empty() ? "E" : "\tE") + std::to_string(e);
    input.text += line + "\n";
    std::sort(cutSet.begin(), cutSet.end());
    input.cutSets.push_back(cutSet);
  }
  return input;
}

// The probability of the union of `cutSets` (a sorted list of minimal cut
// sets) by Shannon expansion on the event found in most of them, each list
// of remaining cut sets computed once. Lists that share no event are
// expanded apart and combined as independent events.
class ShannonExpansion {
 public:
  explicit ShannonExpansion(const std::vector<double>& p) : p_(p) {}

  double Union(const CutSets& cutSets) {
    if (cutSets.empty()) return 0;
    if (cutSets.front().empty()) return 1;  // the empty cut set sorts first
    const auto known = memo_.find(cutSets);
    if (known != memo_.end()) return known->second;

    double result;
    const std::vector<CutSets> groups = Groups(cutSets);
    if (groups.size() > 1) {
      double none = 1;
      for (const CutSets& group : groups) none *= 1 - Union(group);
      result = 1 - none;
    } else {
      std::map<int, int> count;
      for (const auto& cutSet : cutSets) {
        for (int e : cutSet) ++count[e];
      }
      int pivot = count.begin()->first;
      for (const auto& [e, n] : count) {
        if (n > count[pivot]) pivot = e;
      }
      // False: the cut sets without the pivot. True: the pivot taken out of
      // the others, which then absorb the cut sets that hold one of them.
      // (The list being minimal, no cut set is equal to or held by one of
      // them.)
      CutSets without;
      CutSets shortened;
      for (const auto& cutSet : cutSets) {
        if (std::binary_search(cutSet.begin(), cutSet.end(), pivot)) {
          std::vector<int> rest;
          for (int e : cutSet) {
            if (e != pivot) rest.push_back(e);
          }
          shortened.push_back(rest);
        } else {
          without.push_back(cutSet);
        }
      }
      const auto absorbed = [&shortened](const std::vector<int>& cutSet) {
        for (const auto& s : shortened) {
          if (s.size() < cutSet.size() &&
              std::includes(cutSet.begin(), cutSet.end(), s.begin(), s.end())) {
            return true;
          }
        }
        return false;
      };
      CutSets ifTrue;
      for (const CutSets* list : {&shortened, &without}) {
        for (const auto& cutSet : *list) {
          if (!absorbed(cutSet)) ifTrue.push_back(cutSet);
        }
      }
      std::sort(ifTrue.begin(), ifTrue.end());
      result = p_[pivot] * Union(ifTrue) + (1 - p_[pivot]) * Union(without);
    }
    memo_[cutSets] = result;
    return result;
  }

 private:
  // The cut sets split into lists that share no event, each sorted.
  std::vector<CutSets> Groups(const CutSets& cutSets) const {
    std::vector<int> root(p_.size());
    std::iota(root.begin(), root.end(), 0);
    const auto find = [&root](int e) {
      while (root[e] != e) e = root[e] = root[root[e]];
      return e;
    };
    for (const auto& cutSet : cutSets) {
      for (int e : cutSet) root[find(e)] = find(cutSet.front());
    }
    std::map<int, CutSets> byRoot;
    for (const auto& cutSet : cutSets) byRoot[find(cutSet.front())].push_back(cutSet);
    std::vector<CutSets> groups;
    for (auto& [r, group] : byRoot) groups.push_back(std::move(group));
    return groups;
  }

  const std::vector<double>& p_;
  std::map<CutSets, double> memo_;
};

// The cut sets without duplicates and without those that hold another.
CutSets Minimal(CutSets cutSets) {
  std::sort(cutSets.begin(), cutSets.end());
  cutSets.erase(std::unique(cutSets.begin(), cutSets.end()), cutSets.end());
  CutSets minimal;
  for (const auto& cutSet : cutSets) {
    bool holdsAnother = false;
    for (const auto& other : cutSets) {
      holdsAnother =
          holdsAnother || (other.size() < cutSet.size() &&
                           std::includes(cutSet.begin(), cutSet.end(), other.begin(), other.end()));
    }
    if (!holdsAnother) minimal.push_back(cutSet);
  }
  return minimal;
}

// The exact line, either form: "Exact probability = V" gives the value, the
// other form the number of decomposed cut sets, the percentage and R + B.
struct ExactLine {
  bool secondForm = false;
  bool firstForm = false;
  int decomposed = -1;
  double percent = -1;
  double value = -1;
};

ExactLine ParseExactLine(const std::string& out) {
  ExactLine line;
  std::istringstream lines(out);
  std::string text;
  while (std::getline(lines, text)) {
    if (std::sscanf(text.c_str(), "Exact probability = %lf", &line.value) == 1) {
      line.secondForm = true;
    }
    if (std::sscanf(text.c_str(), "Exact probability (BDD on %d first min cuts, %lf%%)= %lf",
                    &line.decomposed, &line.percent, &line.value) == 3) {
      line.firstForm = true;
    }
  }
  return line;
}

// The six digits printed: half a unit of the sixth digit, relative, and the
// float's own rounding.
constexpr double kPrinted = 5.1e-6;

struct Shape {
  const char* name;
  int events;
  int lowOrder;
  int highOrder;
  double low;
  double high;
};

TEST(ZelkProperty, LargeListsAgainstShannonExpansion) {
  // Events from rare to likely, on shapes whose expansion stays small: many
  // pairs over few events, long cut sets over fewer, and a sparse mix that
  // falls apart into groups.
  const std::vector<Shape> shapes = {
      {"250 pairs over 50 events", 50, 2, 2, 1e-3, 0.9},
      {"80 of order 5 over 20 events", 20, 5, 5, 1e-3, 0.9},
      {"62 of order 8 over 16 events", 16, 8, 8, 1e-2, 0.9},
      {"orders 1 to 4 over 400 events", 400, 1, 4, 1e-3, 0.9},
  };
  std::mt19937 random(424242);
  for (const Shape& shape : shapes) {
    for (int trial = 0; trial < vorntest::Share(2); ++trial) {
      SCOPED_TRACE(std::string(shape.name) + ", trial " + std::to_string(trial));
      const Input input =
          MakeInput(random, shape.events, shape.lowOrder, shape.highOrder, shape.low, shape.high);
      ShannonExpansion expansion(input.p);
      const double exact = expansion.Union(Minimal(input.cutSets));

      const Outcome run = RunZelkOn(input.text);
      ASSERT_EQ(run.status, 0) << run.out;
      const ExactLine line = ParseExactLine(run.out);
      ASSERT_TRUE(line.secondForm) << run.out;
      EXPECT_NEAR(line.value, exact, kPrinted * exact) << run.out;
    }
  }
}

// Inclusion-exclusion to the third order over at most 64 events:
// S1 - S2 <= P(union) <= S1 - S2 + S3, where Sk sums the probabilities that
// k given cut sets all hold.
struct Bonferroni {
  double lower = 0;
  double third = 0;
};

Bonferroni InclusionExclusion(const CutSets& cutSets, const std::vector<double>& p) {
  std::vector<uint64_t> masks;
  for (const auto& cutSet : cutSets) {
    uint64_t mask = 0;
    for (int e : cutSet) mask |= uint64_t{1} << e;
    masks.push_back(mask);
  }
  const auto all = [&p](uint64_t events) {
    double product = 1;
    for (int e = 0; events != 0; ++e, events >>= 1) {
      if (events & 1) product *= p[e];
    }
    return product;
  };
  Bonferroni b;
  const std::size_t n = masks.size();
  for (std::size_t i = 0; i < n; ++i) {
    b.lower += all(masks[i]);
    for (std::size_t j = i + 1; j < n; ++j) {
      b.lower -= all(masks[i] | masks[j]);
      for (std::size_t k = j + 1; k < n; ++k) b.third += all(masks[i] | masks[j] | masks[k]);
    }
  }
  return b;
}

TEST(ZelkProperty, RareEventListsAgainstInclusionExclusion) {
  // Dense lists, where the quantifier leaves the least probable branches of
  // its diagram to bounds: 100 cut sets of order 5 over 50 events, and
  // order 4 over 60, at most a few percent each.
  const std::vector<Shape> shapes = {
      {"100 of order 5 over 50 events", 50, 5, 5, 1e-4, 1e-1},
      {"125 of order 4 over 60 events", 60, 4, 4, 1e-4, 3e-2},
  };
  std::mt19937 random(1357);
  for (const Shape& shape : shapes) {
    for (int trial = 0; trial < vorntest::Share(2); ++trial) {
      SCOPED_TRACE(std::string(shape.name) + ", trial " + std::to_string(trial));
      const Input input =
          MakeInput(random, shape.events, shape.lowOrder, shape.highOrder, shape.low, shape.high);
      const Bonferroni b = InclusionExclusion(Minimal(input.cutSets), input.p);
      // Otherwise the sums would not pin the union down to the printed digits.
      ASSERT_LE(b.third, 1e-6 * b.lower);

      const Outcome run = RunZelkOn(input.text);
      ASSERT_EQ(run.status, 0) << run.out;
      const ExactLine line = ParseExactLine(run.out);
      ASSERT_TRUE(line.secondForm) << run.out;
      EXPECT_GE(line.value, b.lower * (1 - kPrinted)) << run.out;
      EXPECT_LE(line.value, (b.lower + b.third) * (1 + kPrinted)) << run.out;
    }
  }
}

TEST(ZelkProperty, BoundsOfAListBeyondTheLimits) {
  // 100 cut sets of order 5 over 50 events that all fail half the time: the
  // diagram outgrows its limits, so the exact line gives its lower bound B
  // and the gap R up to its upper bound, in the first form, with every cut
  // set decomposed. A Monte Carlo estimate of the union (200,000 draws, a
  // standard deviation below 0.0012) must lie between them.
  std::mt19937 random(97531);
  const Input input = MakeInput(random, 50, 5, 5, 0.5, 0.5);
  ASSERT_EQ(input.cutSets.size(), 100u);

  const Outcome run = RunZelkOn(input.text);
  ASSERT_EQ(run.status, 0) << run.out;
  const ExactLine line = ParseExactLine(run.out);
  ASSERT_TRUE(line.firstForm) << run.out;
  EXPECT_EQ(line.decomposed, 100);
  EXPECT_GT(line.percent, 0);
  const double upper = line.value;
  // The percentage is 100 R / B to a tenth.
  const double lower = upper / (1 + (line.percent - 0.05) / 100);

  std::vector<uint64_t> masks;
  for (const auto& cutSet : input.cutSets) {
    uint64_t mask = 0;
    for (int e : cutSet) mask |= uint64_t{1} << e;
    masks.push_back(mask);
  }
  std::mt19937_64 draws(8642);
  const int n = 200000;
  int hits = 0;
  for (int i = 0; i < n; ++i) {
    const uint64_t failed = draws();  // each event fails with probability 1/2
    bool top = false;
    for (uint64_t mask : masks) top = top || (failed & mask) == mask;
    hits += top;
  }
  const double estimate = static_cast<double>(hits) / n;
  const double deviation = std::sqrt(estimate * (1 - estimate) / n);
  EXPECT_LE(lower, estimate + 6 * deviation) << run.out;
  EXPECT_GE(upper, estimate - 6 * deviation) << run.out;
}

}  // namespace property_test
