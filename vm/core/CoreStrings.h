#pragma once

#include <cstdint>

namespace vexcore {

// The names of the core's constant strings (VmCore::constant).
enum class CoreString : int32_t {
#define CORE_STRING(name, text) name,
#include "vm/core/CoreStrings.def"
#undef CORE_STRING
};

inline constexpr int32_t kCoreStringCount = 0
#define CORE_STRING(name, text) +1
#include "vm/core/CoreStrings.def"
#undef CORE_STRING
    ;

static_assert(kCoreStringCount == 72, "the constant string table has 72 entries");

}  // namespace vexcore
