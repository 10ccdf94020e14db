#pragma once
// Runs the built ZELK program for the tests.
//
// RunZelk starts VORN_BIN_DIR/ZELK with the given arguments (none at all when
// the list is empty), waits for it and returns what it wrote on each stream
// and how it ended. A run that lasts more than a minute is killed, so that a
// runaway shows up as a signal instead of a hung test.
//
// RunZelkOn writes `input` byte for byte into a fresh file of the working
// directory, runs ZELK on it and removes the file.

#include <string>
#include <vector>

namespace zelk_test {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when the program did not exit
  int signal = 0;   // the signal that ended it, 0 when it exited
};

Outcome RunZelk(const std::vector<std::string>& arguments);
Outcome RunZelkOn(const std::string& input);

// The banner that starts every output.
inline const std::string kBanner = "ZELK - V1.2\n\n";

// The full output of a successful run, lines 2 to 6 filled in.
std::string Report(int events, int cutSets, const std::string& sumOfProduct,
                   const std::string& minCutUpperBound, const std::string& lastLine);

}  // namespace zelk_test
