#pragma once

// A large program for the compile-speed and whole-program tests: the sample module repeated in
// as many numbered copies as asked.

#include <string>

#include "tests/tools/lsc/SampleModule.h"

namespace lsc::compiler::testing {

// `copies` modules, each a pair of packages of its own.
inline std::string largeProgram(int copies) {
  std::string program;
  for (int copy = 0; copy < copies; ++copy) {
    program += ::lsc::testing::numberedCopy(::lsc::testing::kScenePackageTemplate, copy);
    program += ::lsc::testing::numberedCopy(::lsc::testing::kShapesPackageTemplate, copy);
  }
  return program;
}

}  // namespace lsc::compiler::testing
