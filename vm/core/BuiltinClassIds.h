#pragma once

#include <cstdint>
#include <string_view>

namespace vexcore {

// A builtin class, named by its index in the builtin block's class list (BuiltinClassIds.def).
enum class BuiltinClassId : int32_t {
#define LUMIO_BUILTIN_CLASS(id, identifier, uri, name) identifier = id,
#include "vm/core/BuiltinClassIds.def"
};

inline constexpr int32_t kBuiltinClassCount = 0
#define LUMIO_BUILTIN_CLASS(id, identifier, uri, name) +1
#include "vm/core/BuiltinClassIds.def"
    ;
static_assert(kBuiltinClassCount == 57, "the builtin block defines 57 classes");
static_assert(static_cast<int32_t>(BuiltinClassId::DynamicPropertyOutput) == kBuiltinClassCount - 1,
              "builtin class ids are dense and in block order");

// Where a builtin class is defined: its namespace URI ("" public) and local name.
struct BuiltinClassName {
    std::string_view uri;
    std::string_view name;
};

inline constexpr BuiltinClassName kBuiltinClassNames[kBuiltinClassCount] = {
#define LUMIO_BUILTIN_CLASS(id, identifier, uri, name) {uri, name},
#include "vm/core/BuiltinClassIds.def"
};

[[nodiscard]] constexpr int32_t builtinClassIndex(BuiltinClassId id) { return static_cast<int32_t>(id); }
[[nodiscard]] constexpr bool isBuiltinClassIndex(int32_t index) { return index >= 0 && index < kBuiltinClassCount; }
[[nodiscard]] constexpr const BuiltinClassName& builtinClassName(BuiltinClassId id) {
    return kBuiltinClassNames[builtinClassIndex(id)];
}

}  // namespace vexcore
