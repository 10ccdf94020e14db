// End-to-end runs of the time curves: compute probability with a last
// date (unavailability, PFDavg, low-demand safety integrity) and compute
// failure-intensity (CFI, its average, unreliability, PFH, high-demand
// safety integrity), and their errors. Every figure is worked out from the
// closed form of the model's laws in the test, not taken from a run.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/E2ECase.h"

namespace curve_commands_test {

using vorntest::E2ECase;
using vorntest::ErrorAt;
using vorntest::G;
using vorntest::ModelAndScript;
using vorntest::ProgramResult;
using vorntest::ScratchDirectory;
using vorntest::Script;

const std::string& kHead = vorntest::kXmlHead;

// A one-gate model over basic events given as (name, distribution) pairs.
std::string Model(const std::string& gate,
                  const std::vector<std::pair<std::string, std::string>>& events) {
  std::string text = kHead + "<open-psa>\n  <define-gate name=\"top\"><" + gate + ">";
  for (const auto& [name, law] : events) text += "<basic-event name=\"" + name + "\"/>";
  text += "</" + gate + "></define-gate>\n";
  for (const auto& [name, law] : events) {
    text += "  <define-basic-event name=\"" + name + "\">" + law + "</define-basic-event>\n";
  }
  return text + "</open-psa>\n";
}

std::string Exponential(double rate) {
  return "<exponential><float value=\"" + G(rate) + "\"/><mission-time/></exponential>";
}

std::string PeriodicTest(double rate, double interval, double first) {
  return "<periodic-test><float value=\"" + G(rate) + "\"/><float value=\"" + G(interval) +
         "\"/><float value=\"" + G(first) + "\"/><mission-time/></periodic-test>";
}

const std::string kBuild = "  <build><minimal-cutsets top-event=\"top\"/></build>\n";

std::string Report(int events) {
  return "Top-Event top\n  #Gates      1\n  #BE         " + std::to_string(events) +
         "\n  #Modules    0\n";
}

// The unavailability table of q at the dates, with the running average of
// the piecewise-linear curve (trapezoids) when asked.
template <typename Q>
std::string Unavailability(const std::vector<double>& dates, Q q, bool average) {
  std::string text = std::string("date\tPr/PFD") + (average ? "\tPFDavg" : "") + "\n";
  double integral = 0;
  for (size_t i = 0; i < dates.size(); ++i) {
    double d = dates[i];
    if (i > 0) integral += (q(dates[i - 1]) + q(d)) * (d - dates[i - 1]) / 2;
    text += G(d) + "\t" + G(q(d));
    if (average) text += "\t" + G(i == 0 ? q(d) : integral / (d - dates[0]));
    text += "\n";
  }
  return text;
}

// Five bands of a safety-integrity table: bounds made by repeated
// multiplication by 0.1 from the first upper bound, sojourns given.
std::string Bands(double upper, const std::vector<double>& sojourns, double average) {
  std::string text = "SIL\tlower-bound\tupper-bound\tsojourn-time\tratio\n";
  double total = 0;
  for (double s : sojourns) total += s;
  double u = upper;
  for (int i = 0; i < 5; ++i) {
    double l = u * 0.1;
    text += std::to_string(i) + "\t" + G(l) + "\t" + G(i == 0 ? 1 : u) + "\t" + G(sojourns[i]) +
            "\t" + G(total > 0 ? sojourns[i] / total : 0) + "\n";
    u = l;
  }
  return text + "average\t" + G(average) + "\n";
}

std::vector<E2ECase> Cases() {
  const double lambda = 1e-3;
  auto unavailable = [lambda](double t) { return 1 - std::exp(-lambda * t); };
  auto both = [&](double t) { return unavailable(t) * unavailable(t); };
  // periodic-test(1e-4, 720, 100): 1 - exp(-1e-4 u), u the time since the
  // last test (the whole interval at a test date), or since 0 before 100.
  auto tested = [](double t) {
    double u = t <= 100 ? t : std::fmod(t - 100, 720);
    if (t > 100 && u == 0) u = 720;
    return 1 - std::exp(-1e-4 * u);
  };
  const std::string exponential = Model("or", {{"e", Exponential(lambda)}});
  const std::string plain = " add-singular-points=\"off\" smooth-curve=\"off\"";
  std::vector<E2ECase> cases = {
      {.name = "RegularSteps",
       .files = ModelAndScript(
           exponential,
           kBuild + "  <compute><probability top-event=\"top\" last-date=\"10\" step=\"2\"" +
               plain + " print-average-unavailability=\"on\" output=\"u.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .produced = {{"u.txt", Unavailability({0, 2, 4, 6, 8, 10}, unavailable, true)}}},
      {.name = "AStepThatDoesNotDivideTheRangeEndsAtTheLastDate",
       .files = ModelAndScript(
           exponential,
           kBuild + "  <compute><probability top-event=\"top\" first-date=\"0\" last-date=\"10\"" +
               " step=\"3\"" + plain + " output=\"u.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .produced = {{"u.txt", Unavailability({0, 3, 6, 9, 10}, unavailable, false)}}},
      // Tests at 100 and 820 renew the component; each test date is
      // followed by a point 0.1 later.
      {.name = "SingularDatesOfAPeriodicTest",
       .files = ModelAndScript(
           Model("or", {{"p", PeriodicTest(1e-4, 720, 100)}}),
           kBuild +
               "  <compute><probability top-event=\"top\" last-date=\"1000\" smooth-curve=\"off\""
               " output=\"u.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .produced = {{"u.txt", Unavailability({0, 100, 100.1, 820, 820.1, 1000}, tested, false)}}},
      // Two identical channels that must both fail: (1 - exp(-lambda t))^2.
      {.name = "OneOutOfTwoChannels",
       .files = ModelAndScript(
           Model("and", {{"a", Exponential(lambda)}, {"b", Exponential(lambda)}}),
           kBuild + "  <compute><probability top-event=\"top\" last-date=\"2000\" step=\"500\"" +
               plain + " output=\"u.txt\"/></compute>\n"),
       .out = Report(2) + "bye\n",
       .produced = {{"u.txt", Unavailability({0, 500, 1000, 1500, 2000}, both, false)}}},
      // Q = 0.001 on the whole range: the computed bound between bands 1
      // and 2 is the double just above 0.001, so only band 2 holds it.
      {.name = "AConstantCurveFallsInOneBand",
       .files = ModelAndScript(
           Model("or", {{"e", "<float value=\"0.001\"/>"}}),
           kBuild + "  <compute><probability top-event=\"top\" last-date=\"10\" step=\"5\"" +
               plain +
               " print-average-unavailability=\"on\" print-safety-integrity-level=\"on\""
               " output=\"u.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .produced =
           {{"u.txt", "date\tPr/PFD\tPFDavg\n0\t0.001\t0.001\n5\t0.001\t0.001\n10\t0.001\t0.001\n" +
                          Bands(0.1, {0, 0, 10, 0, 0}, 0.001)}}},
      // An interval of 0.1 is never split.
      {.name = "SmoothingLeavesShortIntervals",
       .files = ModelAndScript(
           exponential,
           kBuild + "  <compute><probability top-event=\"top\" last-date=\"0.1\" output=\"u.txt\"/>"
                    "</compute>\n"),
       .out = Report(1) + "bye\n",
       .produced = {{"u.txt", Unavailability({0, 0.1}, unavailable, false)}}},
      // A last date before the first one gives these two points only.
      {.name = "ALastDateBeforeTheFirst",
       .files = ModelAndScript(
           exponential,
           kBuild + "  <compute><probability top-event=\"top\" first-date=\"10\" last-date=\"4\"" +
               " step=\"1\"" + plain + " output=\"u.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .produced = {{"u.txt", Unavailability({4, 10}, unavailable, false)}}},
      // A ratio of 0 splits every interval of this concave curve down to
      // the 0.1 limit: 1.5 halved four times gives 16 intervals of 0.09375.
      {.name = "ARatioOfZeroRefinesDownToTheLimit",
       .files = ModelAndScript(
           exponential,
           kBuild +
               "  <compute><probability top-event=\"top\" last-date=\"1.5\" smoothing-ratio=\"0\""
               " output=\"u.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .produced = {{"u.txt", Unavailability({0, 0.09375, 0.1875, 0.28125, 0.375, 0.46875, 0.5625,
                                              0.65625, 0.75, 0.84375, 0.9375, 1.03125, 1.125,
                                              1.21875, 1.3125, 1.40625, 1.5},
                                             unavailable, false)}}},
      {.name = "NoColumnNoTable",
       .files = ModelAndScript(exponential, kBuild + "  <compute><probability top-event=\"top\" "
                                                     "last-date=\"10\" print-unavailability=\"off\""
                                                     " output=\"u.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .produced = {{"u.txt", ""}}},
  };

  // One exponential component: CFI = lambda at every date, so its average
  // is lambda, the unreliability 1 - exp(-lambda t) and the PFH the
  // unconditional intensity lambda exp(-lambda t). first-date is not read,
  // which a warning says.
  {
    std::string table = "date\tCFI\tCFIavg\tF\tPFH\n";
    for (double t : {0.0, 500.0, 1000.0}) {
      table += G(t) + "\t" + G(lambda) + "\t" + G(lambda) + "\t" + G(1 - std::exp(-lambda * t)) +
               "\t" + G(lambda * std::exp(-lambda * t)) + "\n";
    }
    // The intensity falls below 1e-6 nowhere: band 0 holds the whole range.
    // Its average is the trapezoidal mean of lambda exp(-lambda t).
    double w0 = lambda, w1 = lambda * std::exp(-0.5), w2 = lambda * std::exp(-1.0);
    double average = ((w0 + w1) / 2 * 500 + (w1 + w2) / 2 * 500) / 1000;
    cases.push_back(
        {.name = "FailureIntensityOfOneComponent",
         .files = ModelAndScript(
             exponential,
             kBuild +
                 "  <compute><failure-intensity top-event=\"top\" first-date=\"300\""
                 " last-date=\"1000\" step=\"500\" smooth-curve=\"off\""
                 " print-average-conditional-failure-intensity=\"on\" print-unreliability=\"on\""
                 " print-probability-of-failure-per-hour=\"on\" print-safety-integrity-level=\"on\""
                 " output=\"f.txt\"/></compute>\n"),
         .out = Report(1) + "bye\n",
         .err = "WARNING [line 5]:\n"
                "<failure-intensity top-event=\"top\" first-date=\"300\" last-date=\"1000\""
                " step=\"500\" smooth-curve=\"off\""
                " print-average-conditional-failure-intensity=\"on\" print-unreliability=\"on\""
                " print-probability-of-failure-per-hour=\"on\" print-safety-integrity-level=\"on\""
                " output=\"f.txt\" />\n\n"
                "Attribute first-date of <failure-intensity> is not read\n\n",
         .produced = {{"f.txt", table + Bands(1e-5, {1000, 0, 0, 0, 0}, average)}}});
  }
  // Tests first at 0.3 and then every 730.1 hours, dates that binary
  // arithmetic cannot write exactly: every test date reads the value just
  // before the test, 1 - exp(-lambda tau), on the curve as at a mission
  // time, and 0.1 after it (delta = min(0.1, tau / 1000)) 1 - exp(-lambda
  // 0.1). Before the first test, 1 - exp(-lambda t).
  {
    const double tau = 730.1, theta = 0.3;
    std::string table = "date\tPr/PFD\n0\t0\n" + G(theta) + "\t" + G(unavailable(theta)) + "\n" +
                        G(theta + 0.1) + "\t" + G(unavailable(0.1)) + "\n";
    for (int k = 1; k <= 12; ++k) {
      table += G(theta + k * tau) + "\t" + G(unavailable(tau)) + "\n";
      if (k < 12) table += G(theta + k * tau + 0.1) + "\t" + G(unavailable(0.1)) + "\n";
    }
    cases.push_back(
        {.name = "TestDatesAreReadAsTestDatesWhateverTheRounding",
         .files = ModelAndScript(
             Model("or", {{"p", PeriodicTest(lambda, tau, theta)}}),
             kBuild +
                 "  <compute><probability top-event=\"top\" last-date=\"8761.5\" step=\"0\""
                 " smooth-curve=\"off\" output=\"u.txt\"/>\n"
                 "  <probability top-event=\"top\" mission-time=\"8761.5\" output=\"p.txt\"/>"
                 "</compute>\n"),
         .out = Report(1) + "bye\n",
         .produced = {{"u.txt", table},
                      {"p.txt", "top-event\tmission-time\tprobability\ntop\t8761.5\t" +
                                    G(unavailable(tau)) + "\n"}}});
  }
  // The same tests over 3000 hours, with the running average: the curve
  // holds 0, the first test, the four test dates up to 2920.7, each with its
  // date 0.1 later, and 3000. PFDavg is the trapezoidal mean of these
  // points, Q at each from the closed form above; a test date read as just
  // after its test would pull it down by a whole trapezoid.
  {
    const double tau = 730.1, theta = 0.3;
    std::vector<double> dates = {0, theta, theta + 0.1};
    std::map<double, double> q = {{0, 0}, {theta, unavailable(theta)},
                                  {theta + 0.1, unavailable(0.1)}};
    for (int k = 1; k <= 4; ++k) {
      double g = theta + k * tau;
      dates.insert(dates.end(), {g, g + 0.1});
      q[g] = unavailable(tau);
      q[g + 0.1] = unavailable(0.1);
    }
    dates.push_back(3000);
    q[3000] = unavailable(3000 - theta - 4 * tau);
    cases.push_back(
        {.name = "PFDavgOverTestDatesThatDoNotRoundExactly",
         .files = ModelAndScript(
             Model("or", {{"p", PeriodicTest(lambda, tau, theta)}}),
             kBuild +
                 "  <compute><probability top-event=\"top\" last-date=\"3000\" step=\"0\""
                 " smooth-curve=\"off\" print-average-unavailability=\"on\" output=\"u.txt\"/>"
                 "</compute>\n"),
         .out = Report(1) + "bye\n",
         .produced = {{"u.txt",
                       Unavailability(dates, [&q](double d) { return q.at(d); }, true)}}});
  }
  // The time argument of a law need not be the mission time: the intensity
  // is then lambda u'(t) exp(-lambda u(t)). Capped at 500 hours, the law
  // stops changing there and its intensity is 0; at half the mission time,
  // the conditional intensity is lambda / 2 throughout and the unreliability
  // 1 - exp(-lambda t / 2).
  {
    auto law = [](const std::string& time) {
      return "<exponential><float value=\"0.001\"/>" + time + "</exponential>";
    };
    auto script = [](const char* columns) {
      return kBuild +
             "  <compute><failure-intensity top-event=\"top\" last-date=\"1000\" step=\"300\""
             " smooth-curve=\"off\"" + columns + " output=\"f.txt\"/></compute>\n";
    };
    std::string capped = "date\tCFI\tPFH\n";
    for (double t : {0.0, 300.0, 600.0, 900.0, 1000.0}) {
      double w = t < 500 ? lambda * std::exp(-lambda * t) : 0;
      capped += G(t) + "\t" + G(t < 500 ? lambda : 0) + "\t" + G(w) + "\n";
    }
    std::string half = "date\tCFI\tF\tPFH\n";
    for (double t : {0.0, 300.0, 600.0, 900.0, 1000.0}) {
      half += G(t) + "\t" + G(lambda / 2) + "\t" + G(1 - std::exp(-lambda * t / 2)) + "\t" +
              G(lambda / 2 * std::exp(-lambda * t / 2)) + "\n";
    }
    cases.push_back(
        {.name = "AnIntensityStopsWithItsTimeArgument",
         .files = ModelAndScript(
             Model("or", {{"e", law("<min><mission-time/><float value=\"500\"/></min>")}}),
             script(" print-probability-of-failure-per-hour=\"on\"")),
         .out = Report(1) + "bye\n",
         .produced = {{"f.txt", capped}}});
    cases.push_back(
        {.name = "AnIntensityFollowsAScaledTimeArgument",
         .files = ModelAndScript(
             Model("or", {{"e", law("<mul><float value=\"0.5\"/><mission-time/></mul>")}}),
             script(" print-unreliability=\"on\" print-probability-of-failure-per-hour=\"on\"")),
         .out = Report(1) + "bye\n",
         .produced = {{"f.txt", half}}});
  }
  // GLM(0.05, 1e-3, 0.01): failed at the start with probability 0.05, then
  // failing at the rate lambda and repaired at the rate mu. Its first
  // failure comes at 0 or after an exponential time: F(t) = 1 - 0.95
  // exp(-lambda t), above Q(t) = lambda/s - ((lambda - s 0.05)/s) exp(-s t),
  // s = lambda + mu; the conditional intensity is lambda throughout and the
  // PFH lambda (1 - Q(t)).
  {
    const double gamma = 0.05, mu = 0.01, s = lambda + mu;
    auto q = [&](double t) { return lambda / s - ((lambda - s * gamma) / s) * std::exp(-s * t); };
    std::string table = "date\tCFI\tF\tPFH\n";
    for (double t : {0.0, 25.0, 50.0}) {
      double f = 1 - (1 - gamma) * std::exp(-lambda * t);
      EXPECT_GE(f, q(t));
      table += G(t) + "\t" + G(lambda) + "\t" + G(f) + "\t" + G(lambda * (1 - q(t))) + "\n";
    }
    cases.push_back(
        {.name = "AFailureAtTheStartCountsInTheUnreliability",
         .files = ModelAndScript(
             Model("or", {{"g", "<GLM><float value=\"0.05\"/><float value=\"0.001\"/>"
                                "<float value=\"0.01\"/><mission-time/></GLM>"}}),
             kBuild + "  <compute><failure-intensity top-event=\"top\" last-date=\"50\""
                      " step=\"25\" smooth-curve=\"off\" print-unreliability=\"on\""
                      " print-probability-of-failure-per-hour=\"on\" output=\"f.txt\"/>"
                      "</compute>\n"),
         .out = Report(1) + "bye\n",
         .produced = {{"f.txt", table}}});
  }
  // With the default last date 0 the curve has one point: no table of
  // intensities, and a safety-integrity table whose ratios are 0 and whose
  // average is the intensity at that date.
  cases.push_back(
      {.name = "AOnePointFailureIntensityCurve",
       .files = ModelAndScript(
           exponential, kBuild +
                            "  <compute><failure-intensity top-event=\"top\""
                            " print-safety-integrity-level=\"on\" output=\"f.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .produced = {{"f.txt", Bands(1e-5, {0, 0, 0, 0, 0}, lambda)}}});

  // Errors.
  const std::string tooMany =
      "The curve would hold more than 10000000 points: take a larger step or a shorter range\n";
  cases.push_back(
      {.name = "AStepFarTooSmall",
       .files = ModelAndScript(
           exponential,
           kBuild + "  <compute><probability top-event=\"top\" last-date=\"8760\" step=\"1e-9\""
                    " output=\"u.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .err = ErrorAt(
           5, "<probability top-event=\"top\" last-date=\"8760\" step=\"1e-9\" output=\"u.txt\" />",
           tooMany),
       .status = 1,
       .produced = {{"u.txt", ""}}});
  cases.push_back(
      {.name = "ATestIntervalFarTooSmall",
       .files = ModelAndScript(
           Model("or", {{"p", PeriodicTest(1e-4, 1e-12, 0)}}),
           kBuild + "  <compute><failure-intensity top-event=\"top\" last-date=\"100\""
                    " output=\"f.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .err =
           ErrorAt(5, "<failure-intensity top-event=\"top\" last-date=\"100\" output=\"f.txt\" />",
                   tooMany),
       .status = 1,
       .produced = {{"f.txt", ""}}});
  // A test interval of 0 gives no singular date, and the computation ends.
  cases.push_back(
      {.name = "ATestIntervalOfZero",
       .files =
           ModelAndScript(Model("or", {{"p", PeriodicTest(1e-4, 0, 50)}}),
                          kBuild + "  <compute><probability top-event=\"top\" last-date=\"100\""
                                   " smooth-curve=\"off\" output=\"u.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .produced = {{"u.txt", "date\tPr/PFD\n0\t0\n100\t" + G(1 - std::exp(-1e-4 * 50)) + "\n"}}});
  cases.push_back(
      {.name = "ANegativeLastDate",
       .files = ModelAndScript(
           exponential, kBuild + "  <compute><failure-intensity top-event=\"top\" last-date=\"-5\""
                                 " output=\"f.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .err =
           ErrorAt(5, "<failure-intensity top-event=\"top\" last-date=\"-5\" output=\"f.txt\" />",
                   "The failure-intensity curve starts at date 0: a last date below 0 was "
                   "given: -5\n"),
       .status = 1,
       .absent = {"f.txt"}});
  // Set before, the date is not on the element: the message shows its value.
  cases.push_back(
      {.name = "ANegativeLastDateSetBefore",
       .files = ModelAndScript(
           exponential, kBuild + "  <set><option name=\"last-date\" value=\"-2.5\"/></set>\n"
                                 "  <compute><failure-intensity top-event=\"top\" output=\"f.txt\"/>"
                                 "</compute>\n"),
       .out = Report(1) + "bye\n",
       .err = ErrorAt(6, "<failure-intensity top-event=\"top\" output=\"f.txt\" />",
                      "The failure-intensity curve starts at date 0: a last date below 0 was "
                      "given: -2.5\n"),
       .status = 1,
       .absent = {"f.txt"}});
  cases.push_back(
      {.name = "AnInfiniteDate",
       .files = ModelAndScript(
           exponential, kBuild + "  <compute><probability top-event=\"top\" last-date=\"1e999\""
                                 " output=\"u.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .err = ErrorAt(5, "<probability top-event=\"top\" last-date=\"1e999\" output=\"u.txt\" />",
                      "A finite number was expected: 1e999\n"),
       .status = 1,
       .absent = {"u.txt"}});
  cases.push_back(
      {.name = "UnsuitableHandle",
       .files = ModelAndScript(
           exponential, kBuild + "  <compute><failure-intensity top-event=\"top\" handle=\"system\""
                                 " output=\"f.txt\"/></compute>\n"),
       .out = Report(1) + "bye\n",
       .err =
           ErrorAt(5, "<failure-intensity top-event=\"top\" handle=\"system\" output=\"f.txt\" />",
                   "Unsuitable handle system\n"),
       .status = 1,
       .absent = {"f.txt"}});
  return cases;
}

class CurveCommandsTest : public ::testing::TestWithParam<E2ECase> {};

TEST_P(CurveCommandsTest, GivesItsExactOutputs) {
  vorntest::RunE2ECase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Commands, CurveCommandsTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);

// The last line of the first table of a file, split at tabs.
std::vector<double> LastRow(const std::string& text) {
  std::istringstream lines(text);
  std::string line, last;
  std::getline(lines, line);  // header
  while (std::getline(lines, line) && !line.empty() && (std::isdigit(line[0]) || line[0] == '-')) {
    last = line;
  }
  std::vector<double> values;
  std::istringstream fields(last);
  std::string field;
  while (std::getline(fields, field, '\t')) values.push_back(std::atof(field.c_str()));
  return values;
}

// A component tested every 720 h from date 720, with rate 1e-4: over ten
// whole intervals its mean unavailability is that of one interval,
// 1 - (1 - exp(-l tau)) / (l tau), about l tau / 2; the first interval,
// before any test, has the same law. The curve with its singular points
// and the default smoothing gives it to a fraction of a percent.
TEST(CurveCommandsAverage, PFDavgOfAPeriodicallyTestedComponent) {
  ScratchDirectory work;
  work.Write("m.xml", Model("or", {{"p", PeriodicTest(1e-4, 720, 720)}}));
  work.Write(
      "s.xml",
      Script("m.xml", kBuild +
                          "  <compute><probability top-event=\"top\" last-date=\"7200\" step=\"24\""
                          " print-average-unavailability=\"on\" output=\"u.txt\"/></compute>\n"));
  ProgramResult result =
      vorntest::RunProgram(vorntest::BinDirectory() / "vorn", {"s.xml"}, work.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  std::vector<double> last = LastRow(work.Read("u.txt"));
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[0], 7200);
  double x = 1e-4 * 720;
  double mean = 1 - (1 - std::exp(-x)) / x;
  EXPECT_NEAR(last[2], mean, 0.005 * mean);
  EXPECT_NEAR(mean, x / 2, 0.05 * x / 2);
}


}  // namespace curve_commands_test

namespace curve_commands_test {

// The example of a safety instrumented function runs cleanly: both tables,
// each ending with a safety-integrity table of five bands and its average.
TEST(CurveCommandsExample, TheSafetyFunctionRunsCleanly) {
  ScratchDirectory work;
  ProgramResult result = vorntest::RunExample(work, {"sif-analysis.xml", "sif.xml"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  for (const char* name : {"sif-unavailability.txt", "sif-intensity.txt"}) {
    std::string text = work.Read(name);
    EXPECT_NE(text.find("\n8760\t"), std::string::npos) << name;
    EXPECT_NE(text.find("\nSIL\tlower-bound\tupper-bound\tsojourn-time\tratio\n"), std::string::npos)
        << name;
    EXPECT_NE(text.find("\naverage\t"), std::string::npos) << name;
  }
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

}  // namespace curve_commands_test
