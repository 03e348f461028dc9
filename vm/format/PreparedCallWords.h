#pragma once

// The most words (the receiver and the parameters) a call prepared once passes to a compiled method
// (vm/runtime/AotBridge.h, PreparedCompiledCall): a sort's comparator, and the calls of Function
// values that compiled code makes directly (vm/aot/AotFunctionCalls.h), whose translator leaves
// calls with more arguments to the general call.

#include <cstdint>

namespace vexcore {

inline constexpr int32_t kPreparedCallWords = 4;

}  // namespace vexcore
