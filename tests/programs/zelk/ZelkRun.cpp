/*
 * Runs the built ZELK in a child process with its standard output and error sent to fresh files in
 * the working directory, then reads both files back and deletes them. RunZelkOn first writes the
 * input to another fresh file, passes its path as the only argument and removes that file after
 * the run. Report assembles the exact text that a successful run is expected to print.
 */
#include "ZelkRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zelk_test {
namespace {

std::string ReadWhole(const std::string& path) {
  // Binary mode keeps carriage returns and every other byte exactly as ZELK wrote them.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Names unique across the test processes that ctest may run side by side in
// the same working directory.
std::string FreshName(const char* what) {
  static std::atomic<int> counter{0};
  // The process id separates test processes and the counter separates calls within one, so one
  // RunZelk call in process 4242 may use zelk-4242-0.out and zelk-4242-1.err.
  return "zelk-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "." + what;
}

}  // namespace

Outcome RunZelk(const std::vector<std::string>& arguments) {
  const std::string program = std::string(VORN_BIN_DIR) + "/ZELK";
  const std::string outPath = FreshName("out");
  const std::string errPath = FreshName("err");

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // Flushes the test's own stdio buffers so the forked child cannot inherit them and write them a
  // second time.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(127);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // The alarm stays armed across execv, so a run past a minute ends by SIGALRM and comes back
    // with a signal and status -1.
    alarm(60);
    execv(program.c_str(), argv.data());
    _exit(127);
  }

  int waitStatus = 0;
  // A signal may interrupt the wait before the child has ended, so the wait is retried.
  while (waitpid(child, &waitStatus, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  Outcome run;
  if (WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) run.signal = WTERMSIG(waitStatus);
  run.out = ReadWhole(outPath);
  run.err = ReadWhole(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return run;
}

Outcome RunZelkOn(const std::string& input) {
  const std::string path = FreshName("txt");
  {
    std::ofstream file(path, std::ios::binary);
    file.write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  Outcome run = RunZelk({path});
  std::remove(path.c_str());
  return run;
}

std::string Report(int events, int cutSets, const std::string& sumOfProduct,
                   const std::string& minCutUpperBound, const std::string& lastLine) {
  return kBanner + std::to_string(events) + " basic events\n" + std::to_string(cutSets) +
         " minimal cut sets\n\nSumOfProduct = " + sumOfProduct +
         "\nMinCutUpperBound = " + minCutUpperBound + "\n" + lastLine + "\n";
}

}  // namespace zelk_test
