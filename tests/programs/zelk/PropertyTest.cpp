// On random small cut-set lists, whose total order stays far below 500 so
// that every cut set is decomposed, the "exact" line of ZELK must be the
// probability of the union of the cut sets, computed here independently by
// enumerating every valuation of the events in double precision. The sum and
// the bound are checked against their definitions on the way.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ZelkRun.h"

namespace zelk_test {
namespace {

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
  for (int trial = 0; trial < 200; ++trial) {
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

}  // namespace
}  // namespace zelk_test
