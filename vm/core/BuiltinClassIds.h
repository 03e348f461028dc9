#pragma once

#include <cstdint>
#include <string_view>

// The builtin block's class list, generated from its manifest: LUMIO_BUILTIN_CLASSES(X) calls
// X(identifier, id, uri, name) for each builtin class in id order; builtin_classes::kClassCount
// counts them.
#include "builtin_classids.h"

namespace vexcore {

// A builtin class, named by its index in the builtin block's class list. That index is also the
// index of its entry in the builtin native class table and the id by which the runtime asks the
// toplevel for its class object.
enum class BuiltinClassId : int32_t {
#define LUMIO_BUILTIN_CLASS_ENUMERATOR(identifier, id, uri, name) identifier = id,
    LUMIO_BUILTIN_CLASSES(LUMIO_BUILTIN_CLASS_ENUMERATOR)
#undef LUMIO_BUILTIN_CLASS_ENUMERATOR
};

inline constexpr int32_t kBuiltinClassCount = builtin_classes::kClassCount;

// Where a builtin class is defined: its namespace URI ("" public) and local name.
struct BuiltinClassName {
    std::string_view uri;
    std::string_view name;
};

inline constexpr BuiltinClassName kBuiltinClassNames[kBuiltinClassCount] = {
#define LUMIO_BUILTIN_CLASS_NAME(identifier, id, uri, name) {uri, name},
    LUMIO_BUILTIN_CLASSES(LUMIO_BUILTIN_CLASS_NAME)
#undef LUMIO_BUILTIN_CLASS_NAME
};

[[nodiscard]] constexpr int32_t builtinClassIndex(BuiltinClassId id) { return static_cast<int32_t>(id); }
[[nodiscard]] constexpr bool isBuiltinClassIndex(int32_t index) { return index >= 0 && index < kBuiltinClassCount; }
[[nodiscard]] constexpr const BuiltinClassName& builtinClassName(BuiltinClassId id) {
    return kBuiltinClassNames[builtinClassIndex(id)];
}

}  // namespace vexcore
