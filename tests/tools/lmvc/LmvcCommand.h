/*
 * Gives tests a folder of their own, files in it, and the result of commands run there. A
 * ScratchFolder owns the directory and converts to its path, so it can be passed straight to runIn
 * or lmvc. These run a shell line with both output streams sent to files in that folder, then read
 * the files back into a CommandResult. The folder must therefore exist before the call.
 */
#pragma once

// Runs the lmvc command (and other tools) in tests: exit status, standard output and error.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/TestPaths.h"

namespace lmvc::testing {

struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder for one test's files, removed with its contents at the end of the test.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("lmvc_test_" + std::to_string(::getpid()) + "_" + name)) {
    // A process id can come round again, so leftovers under the same name are cleared first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    // The overload with an error code does not throw; an exception leaving a destructor would end
    // the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  [[nodiscard]] std::string string() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Runs a shell command line in `folder`.
inline CommandResult runIn(const std::filesystem::path& folder, const std::string& commandLine) {
  const std::filesystem::path out = folder / ".stdout";
  const std::filesystem::path err = folder / ".stderr";
  // The redirections open after the cd, so `folder` must be absolute, and its path must hold no
  // single quote.
  const std::string line = "cd '" + folder.string() + "' && " + commandLine + " >'" + out.string() + "' 2>'" + err.string() + "'";
  const int raw = std::system(line.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText(out), readText(err)};
}

inline std::string lmvcCommand() { return lumio::testing::buildPath(LMVC_COMMAND).string(); }

inline CommandResult lmvc(const std::filesystem::path& folder, const std::string& arguments) {
  return runIn(folder, "'" + lmvcCommand() + "' " + arguments);
}

}  // namespace lmvc::testing
