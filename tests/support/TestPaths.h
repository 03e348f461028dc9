#pragma once

// Where a test finds its files. Compiles run in the build directory, and the compiler cache makes
// the source paths it sees relative to that directory (so that another clone hits the same cache):
// __FILE__ may be relative, and so are the build products the suites are told about. Tests run in
// other directories, so such paths are resolved against the build directory, found from the test
// executable, which is built in <build>/tests/.

#include <filesystem>
#include <system_error>

namespace lumio::testing {

inline const std::filesystem::path& buildDirectory() {
  static const std::filesystem::path directory = [] {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path();
  }();
  return directory;
}

// A path in the build tree: relative paths are relative to the build directory.
inline std::filesystem::path buildPath(const std::filesystem::path& path) {
  return path.is_absolute() ? path : buildDirectory() / path;
}

// The path of a test source file from its __FILE__.
inline std::filesystem::path sourcePath(const char* file) { return buildPath(file); }

}  // namespace lumio::testing
