#pragma once

#include <cstdint>

namespace lumio {

// The bits of SObject::flags, expanded from SObjectFlags.def.
enum class SObjectFlag : uint32_t {
#define SOBJECT_FLAG(identifier, mask) identifier = mask,
#include "display/list/SObjectFlags.def"
};

[[nodiscard]] constexpr uint32_t bits(SObjectFlag flag) { return static_cast<uint32_t>(flag); }

// The depth a child inserted or removed by script carries: it is positioned by index, not by depth.
inline constexpr int32_t kScriptDepth = -61440;
// Children at this depth and above were made by legacy scripts; a frame rebuild keeps them.
inline constexpr int32_t kFirstLegacyScriptDepth = 16384;

}  // namespace lumio
