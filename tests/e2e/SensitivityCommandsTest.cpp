// End-to-end runs of the uncertainty analysis (compute sensitivity): the
// tables it writes, the stream of random draws and its seeding, the
// statistics of a large sample against closed forms, and its errors. The
// expected draws are worked out from the generator's first raw numbers from
// seed 12345 (612281237, then 1758924121), not taken from a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/E2ECase.h"

namespace sensitivity_commands_test {

using vorntest::E2ECase;
using vorntest::ErrorAt;
using vorntest::G;
using vorntest::ModelAndScript;
using vorntest::ProgramResult;
using vorntest::ScratchDirectory;
using vorntest::Script;

const std::string& kHead = vorntest::kXmlHead;
constexpr double kModulus = 2147483647.0;
const double kFirstUniform = 612281237.0 / kModulus;
const double kSecondUniform = 1758924121.0 / kModulus;

// The moments row of a single sample x: mean x, deviation 0, both bounds x,
// error factor 0.
std::string SingleSampleRow(const std::string& name, double x) {
  return name + "\t" + G(x) + "\t0\t" + G(x) + "\t" + G(x) + "\t0\n";
}

std::string Report(int gates, int events) {
  return "Top-Event top\n  #Gates      " + std::to_string(gates) + "\n  #BE         " +
         std::to_string(events) + "\n  #Modules    0\n";
}

const std::string kMoments = "\tmean\tstandard-deviation\tconfidence-range\t\terror-factor\n";

// top = or(a, b), both of probability 1/4: every sample is exactly 1/2.
const std::string kCertain =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><basic-event name=\"a\"/><basic-event name=\"b\"/></or>"
    "</define-gate>\n"
    "  <define-basic-event name=\"a\"><float value=\"0.25\"/></define-basic-event>\n"
    "  <define-basic-event name=\"b\"><float value=\"0.25\"/></define-basic-event>\n"
    "</open-psa>\n";

// One uncertain parameter shared by two events: p(a) = lam / 2, p(b) = lam,
// so the top's rare-event sum is 1.5 lam. Drawn once per try, lam takes the
// first uniform number; a second draw would give it the next one.
const std::string kShared =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><basic-event name=\"a\"/><basic-event name=\"b\"/></or>"
    "</define-gate>\n"
    "  <define-basic-event name=\"a\"><mul><parameter name=\"lam\"/><float value=\"0.5\"/></mul>"
    "</define-basic-event>\n"
    "  <define-basic-event name=\"b\"><parameter name=\"lam\"/></define-basic-event>\n"
    "  <define-parameter name=\"lam\"><uniform-deviate><float value=\"0\"/><float value=\"1\"/>"
    "</uniform-deviate></define-parameter>\n"
    "</open-psa>\n";

// A single basic event of mean 1e-3 and error factor 3 at 95 %.
const std::string kLognormal =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><basic-event name=\"e\"/></or></define-gate>\n"
    "  <define-basic-event name=\"e\"><lognormal-deviate><float value=\"0.001\"/>"
    "<float value=\"3\"/><float value=\"0.95\"/></lognormal-deviate></define-basic-event>\n"
    "</open-psa>\n";

// The same uncertainty on the rate of an exponential: the deviate sits
// below the distribution, not at its top.
const std::string kUncertainRate =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><basic-event name=\"e\"/></or></define-gate>\n"
    "  <define-basic-event name=\"e\"><exponential><lognormal-deviate><float value=\"0.001\"/>"
    "<float value=\"3\"/><float value=\"0.95\"/></lognormal-deviate><mission-time/></exponential>"
    "</define-basic-event>\n"
    "</open-psa>\n";

// The lognormal deviate of the model: sigma = ln 3 / 1.9599 and a location
// that makes the mean 1e-3.
const double kSigma = std::log(3.0) / 1.9599;
const double kMu = std::log(1e-3) - kSigma * kSigma / 2;

// The pair of standard normal deviates that the polar method makes from the
// first two uniform numbers (their point lies inside the unit disc).
void FirstNormalPair(double& first, double& second) {
  double w1 = 2 * kFirstUniform - 1;
  double w2 = 2 * kSecondUniform - 1;
  double s = w1 * w1 + w2 * w2;
  double f = std::sqrt(-2 * std::log(s) / s);
  first = w1 * f;
  second = w2 * f;
}

std::string Bins(int n, const std::string& value) {
  std::string text = "bin\tvalue\n";
  for (int i = 1; i <= n; ++i) text += std::to_string(i) + "\t" + value + "\n";
  return text;
}

std::vector<E2ECase> Cases() {
  const std::string build = "  <build><minimal-cutsets top-event=\"top\"/></build>\n";
  double z1 = 0;
  double z2 = 0;
  FirstNormalPair(z1, z2);
  double lam = kFirstUniform;
  std::string first = G(std::exp(kMu + kSigma * z1));
  std::string second = G(std::exp(kMu + kSigma * z2));
  return {
      // The defaults: 1000 tries, every moment, no quantiles, 20 bins.
      {.name = "DefaultsOnACertainTree",
       .files =
           {{"m.xml", kCertain},
            {"s.xml",
             Script(
                 "m.xml",
                 build +
                     "  <compute><sensitivity top-event=\"top\" output=\"s.txt\"/></compute>\n")}},
       .out = Report(1, 2) + "bye\n",
       .produced = {{"s.txt",
                     "top-event" + kMoments + "top\t0.5\t0\t0.5\t0.5\t1\n" + Bins(20, "0.5")}}},
      // Fewer samples than quantiles or bins: each line still shows a sample.
      {.name = "ThreeTriesTwentyBinsFiveQuantiles",
       .files = ModelAndScript(kCertain, build + "  <compute><sensitivity top-event=\"top\" "
                                                 "number-of-tries=\"3\" number-of-quantiles=\"5\""
                                                 " output=\"s.txt\"/></compute>\n"),
       .out = Report(1, 2) + "bye\n",
       .produced = {{"s.txt", "top-event" + kMoments + "top\t0.5\t0\t0.5\t0.5\t1\n" +
                                  "quantile\tvalue\n1\t0.5\n2\t0.5\n3\t0.5\n4\t0.5\n5\t0.5\n" +
                                  Bins(20, "0.5")}}},
      // No try: every moment 0 and no sample to show.
      {.name = "NoTry",
       .files = ModelAndScript(kCertain, build + "  <compute><sensitivity top-event=\"top\" "
                                                 "number-of-tries=\"0\" number-of-quantiles=\"3\""
                                                 " output=\"s.txt\"/></compute>\n"),
       .out = Report(1, 2) + "bye\n",
       .produced = {{"s.txt", "top-event" + kMoments +
                                  "top\t0\t0\t0\t0\t0\nquantile\tvalue\nbin\tvalue\n"}}},
      // Every column off, and no table of quantiles or bins.
      {.name = "OnlyTheNames",
       .files = ModelAndScript(kCertain,
                               build + "  <compute><sensitivity top-event=\"top\" "
                                       "number-of-tries=\"2\" print-mean=\"off\""
                                       " print-standard-deviation=\"off\" "
                                       "print-confidence-range=\"off\" print-error-factor=\"off\""
                                       " number-of-bins=\"0\" output=\"s.txt\"/></compute>\n"),
       .out = Report(1, 2) + "bye\n",
       .produced = {{"s.txt", "top-event\ntop\n"}}},
      // One try: lam is drawn once for both events that use it, before
      // them; the parameter and basic-event tables come first.
      {.name = "ASharedParameterIsDrawnOnce",
       .files = ModelAndScript(
           kShared, build +
                        "  <compute><sensitivity top-event=\"top\" number-of-tries=\"1\" "
                        "number-of-bins=\"0\""
                        " print-parameter-sensitivity=\"on\" print-basic-event-sensitivity=\"on\""
                        " output=\"s.txt\"/></compute>\n"),
       .out = Report(1, 2) + "bye\n",
       .produced = {{"s.txt", "parameter" + kMoments + SingleSampleRow("lam", lam) + "basic-event" +
                                  kMoments + SingleSampleRow("a", lam / 2) +
                                  SingleSampleRow("b", lam) + "top-event" + kMoments +
                                  SingleSampleRow("top", 1.5 * lam)}}},
      // The first try takes the first normal deviate of the pair and keeps
      // the second. Reseeding forgets the kept one, so the next analysis
      // replays the first try; without a new seed the one after continues
      // with the kept deviate. A single-point computation afterwards uses
      // the central value again.
      {.name = "ReseedingReplaysTheStream",
       .files = ModelAndScript(
           kLognormal, build + "  <compute>\n"
                               "    <sensitivity top-event=\"top\" number-of-tries=\"1\" "
                               "number-of-bins=\"0\" output=\"1.txt\"/>\n"
                               "  </compute>\n"
                               "  <set><option name=\"randomizer-seed\" value=\"12345\"/></set>\n"
                               "  <compute>\n"
                               "    <sensitivity top-event=\"top\" number-of-tries=\"1\" "
                               "number-of-bins=\"0\" output=\"2.txt\"/>\n"
                               "    <sensitivity top-event=\"top\" number-of-tries=\"1\" "
                               "number-of-bins=\"0\" output=\"3.txt\"/>\n"
                               "    <probability top-event=\"top\" output=\"p.txt\"/>\n"
                               "  </compute>\n"),
       .out = Report(1, 1) + "bye\n",
       .produced = {{"1.txt", "top-event" + kMoments + "top\t" + first + "\t0\t" + first + "\t" +
                                  first + "\t0\n"},
                    {"2.txt", "top-event" + kMoments + "top\t" + first + "\t0\t" + first + "\t" +
                                  first + "\t0\n"},
                    {"3.txt", "top-event" + kMoments + "top\t" + second + "\t0\t" + second + "\t" +
                                  second + "\t0\n"},
                    {"p.txt", "top-event\tmission-time\tprobability\ntop\t0\t0.001\n"}}},
      // A deviate below the distribution is drawn too: 1 - exp(-x * 1000)
      // at mission time 1000 with x the first lognormal deviate.
      {.name = "ADeviateBelowTheDistributionIsDrawn",
       .files = ModelAndScript(kUncertainRate,
                               build + "  <compute><sensitivity top-event=\"top\" "
                                       "mission-time=\"1000\" number-of-tries=\"1\""
                                       " number-of-bins=\"0\" output=\"s.txt\"/></compute>\n"),
       .out = Report(1, 1) + "bye\n",
       .produced = {{"s.txt", "top-event" + kMoments +
                                  SingleSampleRow(
                                      "top", 1 - std::exp(-std::exp(kMu + kSigma * z1) * 1000))}}},
      // Errors.
      {.name = "TriesThatAreNotAnInteger",
       .files = ModelAndScript(kCertain,
                               build + "  <compute><sensitivity top-event=\"top\" "
                                       "number-of-tries=\"many\" output=\"s.txt\"/></compute>\n"),
       .out = Report(1, 2) + "bye\n",
       .err =
           ErrorAt(5, "<sensitivity top-event=\"top\" number-of-tries=\"many\" output=\"s.txt\" />",
                   "An integer was expected: many\n"),
       .status = 1,
       .absent = {"s.txt"}},
      {.name = "NegativeNumberOfQuantiles",
       .files = ModelAndScript(kCertain,
                               build + "  <compute><sensitivity top-event=\"top\" "
                                       "number-of-quantiles=\"-1\" output=\"s.txt\"/></compute>\n"),
       .out = Report(1, 2) + "bye\n",
       .err = ErrorAt(
           5, "<sensitivity top-event=\"top\" number-of-quantiles=\"-1\" output=\"s.txt\" />",
           "Out of range: number-of-quantiles must lie between 0 and 10000: -1\n"),
       .status = 1,
       .produced = {{"s.txt", ""}}},
      {.name = "HugeNumberOfBins",
       .files = ModelAndScript(
           kCertain, build + "  <compute><sensitivity top-event=\"top\" "
                             "number-of-bins=\"2000000000\" output=\"s.txt\"/></compute>\n"),
       .out = Report(1, 2) + "bye\n",
       .err = ErrorAt(
           5, "<sensitivity top-event=\"top\" number-of-bins=\"2000000000\" output=\"s.txt\" />",
           "Out of range: number-of-bins must lie between 0 and 10000: 2000000000\n"),
       .status = 1,
       .produced = {{"s.txt", ""}}},
      {.name = "UnsuitableHandle",
       .files =
           ModelAndScript(kCertain, build + "  <compute><sensitivity top-event=\"top\" "
                                            "handle=\"system\" output=\"s.txt\"/></compute>\n"),
       .out = Report(1, 2) + "bye\n",
       .err = ErrorAt(5, "<sensitivity top-event=\"top\" handle=\"system\" output=\"s.txt\" />",
                      "Unsuitable handle system\n"),
       .status = 1,
       .absent = {"s.txt"}},
      // The masked state of this seed is 0, where the generator would stay.
      {.name = "ASeedThatWouldStallTheGenerator",
       .files = ModelAndScript(
           kCertain, "  <set><option name=\"randomizer-seed\" value=\"123459876\"/></set>\n"),
       .out = "bye\n",
       .err = ErrorAt(4, "<option name=\"randomizer-seed\" value=\"123459876\" />",
                      "Unusable randomizer seed 123459876: the generator would repeat one value\n"),
       .status = 1},
  };
}

class SensitivityCommandsTest : public ::testing::TestWithParam<E2ECase> {};

TEST_P(SensitivityCommandsTest, GivesItsExactOutputs) {
  vorntest::RunE2ECase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Commands, SensitivityCommandsTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);

// The fields of the lines of a table, as reals (the first field of each
// line is kept as text in names).
std::vector<std::vector<double>> Rows(const std::string& text, std::vector<std::string>& names) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string field;
    std::getline(fields, field, '\t');
    names.push_back(field);
    std::vector<double> values;
    while (std::getline(fields, field, '\t')) values.push_back(field.empty() ? 0 : std::atof(field.c_str()));
    rows.push_back(values);
  }
  return rows;
}

// 10^5 tries of the single lognormal event against the closed forms of the
// lognormal law: mean 1e-3, standard deviation 1e-3 sqrt(exp(sigma^2) - 1),
// median exp(mu), and the quantile of 97.5 % exp(mu + 1.96 sigma), which is
// the median times the error factor 3. The error factor column is exp(1.96
// times the standard deviation of the samples).
TEST(SensitivityCommandsStatistics, ALognormalEventAgreesWithItsLaw) {
  ScratchDirectory work;
  work.Write("m.xml", kLognormal);
  work.Write("s.xml",
             Script("m.xml",
                    "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                    "  <compute><sensitivity top-event=\"top\" number-of-tries=\"100000\""
                    " number-of-quantiles=\"1000\" number-of-bins=\"10\" output=\"s.txt\"/></compute>\n"));
  ProgramResult result =
      vorntest::RunProgram(vorntest::BinDirectory() / "vorn", {"s.xml"}, work.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  std::vector<std::string> names;
  std::vector<std::vector<double>> rows = Rows(work.Read("s.txt"), names);
  ASSERT_EQ(rows.size(), 2u + 1001u + 11u);
  ASSERT_EQ(names[1], "top");
  const std::vector<double>& moments = rows[1];
  double deviation = 1e-3 * std::sqrt(std::exp(kSigma * kSigma) - 1);
  EXPECT_NEAR(moments[0], 1e-3, 0.01e-3);
  EXPECT_NEAR(moments[1], deviation, 0.03 * deviation);
  EXPECT_LT(moments[2], moments[0]);
  EXPECT_GT(moments[3], moments[0]);
  EXPECT_NEAR(moments[4], std::exp(1.96 * deviation), 1e-4);
  double median = std::exp(kMu);
  EXPECT_EQ(names[2], "quantile");
  // With 1000 quantiles the summary keeps buffers of 4000 values, few
  // enough merges for the ranks to stay within a few tenths of a percent.
  EXPECT_NEAR(rows[3 + 499][0], median, 0.03 * median);      // line 500
  EXPECT_NEAR(rows[3 + 974][0], 3 * median, 0.06 * 3 * median);  // line 975
  // Ten bins of equal weight in increasing order, from the low tail to the
  // high one; their mean is the sample mean.
  EXPECT_EQ(names[1003], "bin");
  double sum = 0;
  for (int i = 0; i < 10; ++i) {
    sum += rows[1004 + i][0];
    if (i > 0) {
      EXPECT_LT(rows[1003 + i][0], rows[1004 + i][0]);
    }
  }
  EXPECT_NEAR(sum / 10, moments[0], 1e-3 * moments[0]);
}

}  // namespace sensitivity_commands_test

namespace sensitivity_commands_test {

// Laws whose parameters are out of range (a negative error factor, shapes
// of 0, a negative deviation) are sampled without hanging, and nothing that
// is not a number reaches a table: the beta law of shapes 0 is decided on
// logarithms, the others are bounded to the smallest positive double.
TEST(SensitivityCommandsRobustness, OutOfRangeLawsGiveNumbers) {
  const std::string model =
      "<?xml version=\"1.0\"?>\n<open-psa>\n"
      "  <define-gate name=\"top\"><or><basic-event name=\"a\"/><basic-event name=\"b\"/>"
      "<basic-event name=\"c\"/><basic-event name=\"d\"/></or></define-gate>\n"
      "  <define-basic-event name=\"a\"><lognormal-deviate><float value=\"0.001\"/>"
      "<float value=\"-3\"/><float value=\"0.95\"/></lognormal-deviate></define-basic-event>\n"
      "  <define-basic-event name=\"b\"><gamma-deviate><float value=\"0\"/><float value=\"0.01\"/>"
      "</gamma-deviate></define-basic-event>\n"
      "  <define-basic-event name=\"c\"><beta-deviate><float value=\"0\"/><float value=\"0\"/>"
      "</beta-deviate></define-basic-event>\n"
      "  <define-basic-event name=\"d\"><normal-deviate><float value=\"0.001\"/>"
      "<float value=\"-1\"/></normal-deviate></define-basic-event>\n"
      "</open-psa>\n";
  ScratchDirectory work;
  work.Write("m.xml", model);
  work.Write("s.xml", Script("m.xml",
                             "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                             "  <compute><sensitivity top-event=\"top\" number-of-tries=\"2000\""
                             " number-of-quantiles=\"5\" number-of-bins=\"5\""
                             " print-basic-event-sensitivity=\"on\" output=\"s.txt\"/></compute>\n"));
  ProgramResult result =
      vorntest::RunProgram(vorntest::BinDirectory() / "vorn", {"s.xml"}, work.Path());
  EXPECT_EQ(result.status, 0) << result.err;
  std::string text = work.Read("s.txt");
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  // The beta law of shapes 0 gives 0 or 1, about half of the time each.
  std::vector<std::string> names;
  std::vector<std::vector<double>> rows = Rows(text, names);
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(names[3], "c");
  EXPECT_NEAR(rows[3][0], 0.5, 0.05);
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

}  // namespace sensitivity_commands_test

namespace sensitivity_commands_test {

// The example of the uncertainty analysis runs cleanly and writes the
// tables of the parameters, the basic events and the top event with its 20
// quantiles and 20 bins.
TEST(SensitivityCommandsExample, TheUncertaintyAnalysisRunsCleanly) {
  ScratchDirectory work;
  ProgramResult result = vorntest::RunExample(work, {"uncertainty.xml", "uncertain-cooling.xml"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  std::vector<std::string> names;
  Rows(work.Read("uncertainty-results.txt"), names);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0], "parameter");
  EXPECT_EQ(names.back(), "20");
  EXPECT_EQ(std::count(names.begin(), names.end(), "quantile"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "bin"), 1);
  EXPECT_TRUE(work.Has("uncertainty-point.txt"));
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

}  // namespace sensitivity_commands_test
