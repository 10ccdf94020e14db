// The report and the failure messages of ZELK on small inputs, compared byte
// for byte with outputs worked out by hand. The probabilities are chosen so
// that single-precision arithmetic is exact (0, 1/2, 1/4, ...) unless a case
// says otherwise.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ZelkRun.h"

namespace zelk_test {
namespace {

struct Case {
  const char* name;
  std::string input;
  std::string expected;
  int status;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Events e1..e600 where only e1 (1/2) and e501 (1/4) can fail, and one cut
// set {ei} for each of them, in order.
std::string SixHundredSingletons() {
  std::string input;
  for (int i = 1; i <= 600; ++i) {
    input += "e";
    input += std::to_string(i);
    input += i == 1 ? "\t0.5\n" : i == 501 ? "\t0.25\n" : "\t0\n";
  }
  input += "\n";
  for (int i = 1; i <= 600; ++i) {
    input += "e";
    input += std::to_string(i);
    input += "\n";
  }
  return input;
}

const std::string kUndeclared = "ERREUR:\nM\xE9moire insuffisante (7)";

std::vector<Case> ReportCases() {
  return {
      // {a}, {b} at 0.6: the sum is clipped to 1, the bound and the union are
      // both 1 - 0.4 * 0.4.
      {"TwoEventsAtSixTenths", "a\t0.6\nb\t0.6\n\na\nb\n",
       Report(2, 2, "1", "0.84", "Exact probability = 0.84"), 0},
      {"NoCutSetAfterTheEmptyLine", "a\t0.5\n\n", Report(1, 0, "0", "0", "Exact probability = 0"),
       0},
      {"EventsOnly", "a\t0.5\n", Report(1, 0, "0", "0", "Exact probability = 0"), 0},
      {"EmptyFile", "", Report(0, 0, "0", "0", "Exact probability = 0"), 0},
      // {a,a} counts a twice (probability 1/4) but is the event a for the
      // union: P(a or b) = 3/4, not the 5/8 of two independent cut sets.
      {"EventRepeatedInACutSet", "a\t0.5\nb\t0.5\n\na\ta\nb\n",
       Report(2, 2, "0.75", "0.625", "Exact probability = 0.75"), 0},
      // Same, with carriage returns before the line feeds, the last line
      // without line feed, and b at 1/4: {a}, {b,b}.
      {"CarriageReturnsAndNoFinalLineFeed", "a\t0.5\r\nb\t0.25\r\n\r\na\r\nb\tb",
       Report(2, 2, "0.5625", "0.53125", "Exact probability = 0.625"), 0},
      // The last declaration of a wins; both declarations count.
      {"NameDeclaredTwice", "a\t0.1\na\t0.5\n\na\n",
       Report(2, 1, "0.5", "0.5", "Exact probability = 0.5"), 0},
      // a cannot be read (0 as first line), c reuses b's 1/2.
      {"UnreadableProbabilities", "a\tfoo\nb\t0.5\nc\t\n\na\nc\n",
       Report(3, 2, "0.5", "0.5", "Exact probability = 0.5"), 0},
      // The first 500 cut sets are decomposed: B = P(e1) = 1/2; the other
      // 100 are bounded: R = 1 - (1 - 1/4) = 1/4. The percentage is 100 R/B.
      {"SixHundredCutSetsOfOrderOne", SixHundredSingletons(),
       Report(600, 600, "0.75", "0.625",
              "Exact probability (BDD on 500 first min cuts, 50.0%)= 0.75"),
       0},
      // Order-3 cut sets: 166 of them bring the total to 498 < 500, so the
      // 167th {a,b,c} is still decomposed (total 501) and {d} is not:
      // B = P(z or abc) = 1/8, R = 1/4.
      {"LastDecomposedCutSetCarriesTheTotalPast500",
       "z\t0\na\t0.5\nb\t0.5\nc\t0.5\nd\t0.25\n\n" + Repeat("z\tz\tz\n", 166) + "a\tb\tc\nd\n" +
           Repeat("z\tz\tz\n", 32),
       Report(5, 200, "0.375", "0.34375",
              "Exact probability (BDD on 167 first min cuts, 200.0%)= 0.375"),
       0},
      // B = 3/4 from 500 copies of {a}; {b} alone would give R = 1/2, which
      // is cut down to 1 - B = 1/4: 33.3% and a total of exactly 1. The
      // bound itself is 1: 0.25^500 underflows to 0.
      {"RemainderCutDownToOneMinusB", "a\t0.75\nb\t0.5\n\n" + Repeat("a\n", 500) + "b\n",
       Report(2, 501, "1", "1", "Exact probability (BDD on 500 first min cuts, 33.3%)= 1"), 0},
      // Lines of 999 bytes fit, with or without their line feed.
      {"LineOf999BytesWithLineFeed", "a\t0.5" + std::string(993, ' ') + "\n\na\n",
       Report(1, 1, "0.5", "0.5", "Exact probability = 0.5"), 0},
      {"LastLineOf999BytesWithoutLineFeed", "a\t0.5" + std::string(994, ' '),
       Report(1, 0, "0", "0", "Exact probability = 0"), 0},
      {"NameOf255Bytes", std::string(255, 'n') + "\t0.5\n\n" + std::string(255, 'n') + "\n",
       Report(1, 1, "0.5", "0.5", "Exact probability = 0.5"), 0},
      // Blank lines (spaces, tabs, line ends) that end the file are no cut
      // sets, whatever their line ends.
      {"BlankLinesAfterTheLastCutSet", "a\t0.5\nb\t0.25\n\na\tb\n\n \t \r\n\n",
       Report(2, 1, "0.125", "0.125", "Exact probability = 0.125"), 0},
      {"BlankLineWithCarriageReturnAfterTheLastCutSet", "a\t0.5\r\n\r\na\r\n\r\n",
       Report(1, 1, "0.5", "0.5", "Exact probability = 0.5"), 0},
      {"OnlyBlankLinesAfterTheEvents", "a\t0.5\n\n\n  \n\t",
       Report(1, 0, "0", "0", "Exact probability = 0"), 0},

      // Failures: the banner, the messages, status 1. An undeclared element
      // is followed by the line of its cut set.
      // An empty line followed by a cut set names an element "\n".
      {"EmptyLineAmongCutSets", "a\t0.5\nb\t0.5\n\na\n\nb\n",
       kBanner + "Element d'une coupe \n non declare.\nCoupe de la ligne 5\n" + kUndeclared, 1},
      // Of blank lines before a cut set, the first one fails: two spaces.
      {"BlankLinesAmongCutSets", "a\t0.5\r\n\r\na\r\n  \r\n\t\r\na\r\n",
       kBanner + "Element d'une coupe    non declare.\nCoupe de la ligne 4\n" + kUndeclared, 1},
      {"UndeclaredElement", "a\t0.5\n\na\tx\n",
       kBanner + "Element d'une coupe x non declare.\nCoupe de la ligne 3\n" + kUndeclared, 1},
      // A trailing tab leaves an empty last element.
      {"TrailingTab", "a\t0.5\n\na\t\n",
       kBanner + "Element d'une coupe  non declare.\nCoupe de la ligne 3\n" + kUndeclared, 1},
      {"LineOf1000Bytes", "a\t0.5\nb\t0.5" + std::string(994, ' ') + "\n\na\n",
       kBanner + "ERREUR:\nLigne 2 trop longue : plus de 999 caracteres\n", 1},
      {"LastLineOf1000BytesWithoutLineFeed", "a\t0.5\n\n" + std::string(1000, 'a'),
       kBanner + "ERREUR:\nLigne 3 trop longue : plus de 999 caracteres\n", 1},
      {"EventNameOf256Bytes", std::string(256, 'n') + "\t0.5\n\na\n",
       kBanner + "ERREUR:\nNom trop long ligne 1 : plus de 255 caracteres\n", 1},
      {"ElementNameOf256Bytes", "a\t0.5\n\na\n" + std::string(256, 'n') + "\ta\n",
       kBanner + "ERREUR:\nNom trop long ligne 4 : plus de 255 caracteres\n", 1},
  };
}

class ZelkReport : public ::testing::TestWithParam<Case> {};

TEST_P(ZelkReport, PrintsTheExpectedTextAndStatus) {
  const Case& c = GetParam();
  const Outcome run = RunZelkOn(c.input);
  EXPECT_EQ(run.out, c.expected);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ZelkReport, ::testing::ValuesIn(ReportCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

TEST(ZelkCommandLine, FailsWithStatusOneWithoutAReadableFile) {
  const Outcome none = RunZelk({});
  EXPECT_EQ(none.out, kBanner + "Aucun fichier passe en parametre\n");
  EXPECT_EQ(none.status, 1);

  const Outcome missing = RunZelk({"no-such-file.txt"});
  EXPECT_EQ(missing.out, kBanner + "Fichier non lisible\n");
  EXPECT_EQ(missing.status, 1);

  // A folder opens but cannot be read.
  const Outcome folder = RunZelk({"."});
  EXPECT_EQ(folder.out, kBanner + "Fichier non lisible\n");
  EXPECT_EQ(folder.status, 1);

  EXPECT_EQ(none.err + missing.err + folder.err, "");
}

TEST(ZelkCommandLine, ReadsOnlyTheFirstArgument) {
  const Outcome run =
      RunZelk({std::string(VORN_SOURCE_DIR) + "/examples/zelk/example.txt", "no-such-file.txt"});
  // Worked out for the example: the sum and the union are exact to the
  // printed digits; the bound 1 - prod(1 - p) in single precision keeps
  // 0.00663298 of the exact 0.00663304.
  EXPECT_EQ(run.out, Report(8, 7, "0.00665", "0.00663298", "Exact probability = 0.00652576"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace zelk_test
