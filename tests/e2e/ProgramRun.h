#pragma once
// Running the built programs from tests: a scratch working directory, and
// one run of a program in it with its standard output, standard error and
// exit status captured.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorntest {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline fs::path BinDirectory() { return fs::path(VORN_BIN_DIR); }
inline fs::path FixturesDirectory() { return fs::path(VORN_FIXTURES_DIR); }

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "vorn-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const fs::path& Path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  void Write(const std::string& name, const std::string& text) const { WriteText(path_ / name, text); }
  std::string Read(const std::string& name) const { return ReadText(path_ / name); }
  bool Has(const std::string& name) const { return fs::exists(path_ / name); }

 private:
  fs::path path_;
};

struct ProgramResult {
  std::string out;  // standard output
  std::string err;  // standard error
  int status = -1;  // exit status; 128 + signal when killed by one
};

// Runs the program with the arguments, in the working directory. The
// captured streams are kept outside that directory, so it holds only what
// the program itself writes there. A limit above 0 caps the program's
// address space, in bytes.
inline ProgramResult RunProgram(const fs::path& program, const std::vector<std::string>& arguments,
                                const fs::path& workingDirectory, long addressSpaceLimit = 0) {
  ScratchDirectory capture;
  fs::path outPath = capture / "stdout";
  fs::path errPath = capture / "stderr";
  std::vector<std::string> words;
  words.push_back(program.string());
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  ProgramResult result;
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(workingDirectory.c_str()) != 0) _exit(126);
    if (addressSpaceLimit > 0) {
      rlimit limit{static_cast<rlim_t>(addressSpaceLimit), static_cast<rlim_t>(addressSpaceLimit)};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
    }
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) {
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.out = ReadText(outPath);
  result.err = ReadText(errPath);
  return result;
}

}  // namespace vorntest
