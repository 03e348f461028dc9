#pragma once

#include <cstdint>

namespace vexcore {

// Where a scope search found its name: a frame scope or a captured scope, by its position (frame
// scopes from the bottom of the method's own scope stack, captured ones outermost first), or none of
// them (the search goes on to the global object and the domain's definitions).
struct ScopePlace {
    enum class Kind : int8_t { kNone, kFrame, kCaptured };

    Kind kind = Kind::kNone;
    int32_t position = 0;
};

}  // namespace vexcore
