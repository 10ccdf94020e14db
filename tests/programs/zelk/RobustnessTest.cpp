// No input makes ZELK crash or touch memory outside its buffers: it either
// reports or fails with status 1. Built with the sanitizers, any stray read
// or write shows up as text on the standard error and a failed run.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "SanitizedShare.h"
#include "ZelkRun.h"

namespace zelk_test {
namespace {

void ExpectCleanEnd(const Outcome& run, const std::string& what) {
  EXPECT_EQ(run.signal, 0) << what;
  EXPECT_TRUE(run.status == 0 || run.status == 1) << what << ": status " << run.status;
  EXPECT_EQ(run.err, "") << what;
  EXPECT_EQ(run.out.substr(0, kBanner.size()), kBanner) << what;
}

std::string RandomBytes(std::mt19937& random) {
  std::string bytes(std::uniform_int_distribution<int>(0, 30000)(random), '\0');
  for (char& byte : bytes)
    byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
  return bytes;
}

// Pieces that matter to the reader, glued at random: separators, zero bytes,
// odd numbers, and runs long enough to pass the name and line limits.
std::string RandomPieces(std::mt19937& random, const std::vector<std::string>& pieces, int count) {
  std::string text;
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  for (int i = 0; i < count; ++i) text += pieces[pick(random)];
  return text;
}

const std::vector<std::string> kPieces = {"a",
                                          "b",
                                          "c",
                                          "\t",
                                          "\t",
                                          "\n",
                                          "\n",
                                          "\r",
                                          std::string(1, '\0'),
                                          "0.5",
                                          "1e-3",
                                          "-2",
                                          "nan",
                                          "inf",
                                          "1e40",
                                          "\xff\xfe",
                                          std::string(130, 'x'),
                                          std::string(300, 'y')};

// Declared events a, b, c and an empty name (odd probabilities included),
// then cut-set lines over them, some with a zero byte or a carriage return,
// and at most one undeclared d: most runs get through the decomposition.
std::string MostlyValid(std::mt19937& random) {
  auto below = [&random](int bound) {
    return std::uniform_int_distribution<int>(0, bound - 1)(random);
  };
  const std::vector<std::string> probabilities = {"0.25", "nan", "inf", "-1", "2"};
  const std::vector<std::string> names = {"a", "b", "c", ""};
  std::string text = "a\t0.5\nb\t" + probabilities[below(5)] + "\nc\t0.125\n\t0.75\n\n";
  const int lines = below(301);
  const int undeclared = below(2 * lines + 1);  // no d at all half of the time
  for (int i = 0; i < lines; ++i) {
    // The first element has a name, so that no line is left empty.
    std::string line = names[below(3)];
    for (int more = below(8); more > 0; --more) {
      line += "\t";
      line += names[below(4)];
    }
    if (below(10) == 0) line.insert(line.begin() + below(static_cast<int>(line.size()) + 1), '\0');
    if (i == undeclared) line += "\td";
    if (below(2) == 0) line += "\r";
    text += line;
    text += "\n";
  }
  return text;
}

TEST(ZelkRobustness, AnyInputEndsCleanly) {
  std::mt19937 random(987654);
  int reports = 0;
  const int trials = vorntest::Share(30);
  for (int trial = 0; trial < trials; ++trial) {
    const std::string what = "trial " + std::to_string(trial);
    ExpectCleanEnd(RunZelkOn(RandomBytes(random)), "bytes " + what);
    ExpectCleanEnd(RunZelkOn(RandomPieces(random, kPieces, 2000)), "pieces " + what);
    const Outcome mostlyValid = RunZelkOn(MostlyValid(random));
    ExpectCleanEnd(mostlyValid, "mostly valid " + what);
    if (mostlyValid.status == 0) ++reports;
  }
  // Otherwise the decomposition was never reached.
  EXPECT_GE(reports, trials / 6);
}

TEST(ZelkRobustness, HugeInputs) {
  // 200000 events and as many cut sets {ei}: only e0 (1/2) and the last
  // event (1/4) can fail. B = 1/2 from the first 500, R = 1/4 from the rest.
  const int count = 200000;
  std::string input;
  for (int i = 0; i < count; ++i) {
    input += "e";
    input += std::to_string(i);
    input += i == 0 ? "\t0.5\n" : i == count - 1 ? "\t0.25\n" : "\t0\n";
  }
  input += "\n";
  for (int i = 0; i < count; ++i) {
    input += "e";
    input += std::to_string(i);
    input += "\n";
  }
  const Outcome many = RunZelkOn(input);
  EXPECT_EQ(many.out, Report(count, count, "0.75", "0.625",
                             "Exact probability (BDD on 500 first min cuts, 50.0%)= 0.75"));
  EXPECT_EQ(many.status, 0);
  EXPECT_EQ(many.err, "");

  // One line of 10 MB, without line feed, after a valid event.
  const Outcome longLine = RunZelkOn("a\t0.5\n" + std::string(10 << 20, 'a'));
  EXPECT_EQ(longLine.out, kBanner + "ERREUR:\nLigne 2 trop longue : plus de 999 caracteres\n");
  EXPECT_EQ(longLine.status, 1);
  EXPECT_EQ(longLine.err, "");
}

TEST(ZelkRobustness, DecomposesAsManyEventsAsTheLinesAllow) {
  // 499 cut sets of order 1 bring the total to 499, so one more cut set of
  // 333 distinct events (the most that a line holds with 2-byte names) is
  // decomposed too: 832 distinct events, one level each. Only x0 (1/2) and
  // the first event of the long cut set (1/4) can fail, but the long cut set
  // also needs events at 0, so B = 1/2 and nothing is left over.
  std::string input = "x0\t0.5\n";
  for (int i = 1; i < 499; ++i) {
    input += "x";
    input += std::to_string(i);
    input += "\t0\n";
  }
  std::vector<std::string> names;
  for (char first = 'A'; first <= 'Z' && names.size() < 333; ++first) {
    for (char second = 'a'; second <= 'z' && names.size() < 333; ++second) {
      names.push_back(std::string{first, second});
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i)
    input += names[i] + (i == 0 ? "\t0.25\n" : "\t0\n");
  input += "\n";
  for (int i = 0; i < 499; ++i) {
    input += "x";
    input += std::to_string(i);
    input += "\n";
  }
  std::string line;
  for (const std::string& name : names) {
    if (!line.empty()) line += "\t";
    line += name;
  }
  ASSERT_LE(line.size() + 1, 999u);
  input += line + "\n";

  const Outcome run = RunZelkOn(input);
  EXPECT_EQ(run.out, Report(832, 500, "0.5", "0.5", "Exact probability = 0.5"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace zelk_test
