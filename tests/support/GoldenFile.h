#pragma once

// Compares a dump with a reviewed golden file beside the tests, showing only the first
// differing line. Set LUMIO_UPDATE_GOLDEN=1 to rewrite the golden files from the current output.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lumio::testing {

inline void expectGoldenFile(const std::filesystem::path& golden, const std::string& dump) {
  const char* update = std::getenv("LUMIO_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(golden) << dump;
    GTEST_SKIP() << "rewrote " << golden;
  }
  std::ifstream file(golden);
  std::stringstream text;
  text << file.rdbuf();
  std::istringstream actual(dump);
  std::istringstream expected(text.str());
  std::string actualLine;
  std::string expectedLine;
  for (int line = 1; std::getline(expected, expectedLine); ++line) {
    const bool more = static_cast<bool>(std::getline(actual, actualLine));
    ASSERT_TRUE(more && actualLine == expectedLine)
        << golden << ":" << line << "\n  expected: " << expectedLine
        << "\n  actual:   " << (more ? actualLine : "(end)") << "\nLUMIO_UPDATE_GOLDEN=1 rewrites the golden file";
  }
  EXPECT_FALSE(std::getline(actual, actualLine)) << "the dump is longer than " << golden;
}

// A generated source without the array of the block's bytes (kBlockBytes), which change with the
// compiler: its lines become one placeholder line and the closing "};".
inline std::string withoutBlockBytes(const std::string& source) {
  std::istringstream lines(source);
  std::ostringstream kept;
  bool inBytes = false;
  for (std::string line; std::getline(lines, line);) {
    if (inBytes && line.ends_with("};")) {
      inBytes = false;
      line = "};";
    }
    if (!inBytes) kept << line << "\n";
    if (line.find("kBlockBytes[] = {") != std::string::npos) {
      inBytes = true;
      kept << "    (the block's bytes)\n";
    }
  }
  return kept.str();
}

}  // namespace lumio::testing
