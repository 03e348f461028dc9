#pragma once

#include <cstdint>

namespace pelgc {

// Counts every page heap made and destroyed: what a layer above keeps of one heap's memory is good
// only while this answer stays the same (a destroyed heap takes its pages with it).
[[nodiscard]] uint64_t currentHeapGeneration();

}  // namespace pelgc
