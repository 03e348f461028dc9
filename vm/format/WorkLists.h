#pragma once

// How many work lists a method environment keeps between calls for compiled code
// (vm/core/MethodEnv.h, keptWorkList): the translator gives each work-list site of a method one of
// them (vm/aot/AotWorkLists.h).

#include <cstdint>

namespace vexcore {

inline constexpr uint32_t kWorkLists = 2;

// Where a site's kept vector is: free to take, taken by a running call, or left by a call that
// threw out of the method, its elements still in it.
enum class WorkListState : uint8_t { Free, Taken, LeftByThrow };

}  // namespace vexcore
