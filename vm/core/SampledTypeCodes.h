#pragma once

#include <cstdint>

namespace vexcore {

// The type word a string or a namespace reports to a collector's object observer when it is made
// (script objects report their dispatch table instead). A profiler combines the code with the toplevel
// of the running code: toplevel pointer | code.
inline constexpr uint64_t kSampledTypeCodeMask = 3;
inline constexpr uint64_t kSampledStringType = 1;
inline constexpr uint64_t kSampledNamespaceType = 2;

}  // namespace vexcore
