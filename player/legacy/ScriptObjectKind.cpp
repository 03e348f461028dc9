/*
 * Turns a kind byte into a class name with a switch generated from the same list as the enum, so
 * the two stay in step.
 */
#include "player/legacy/ScriptObjectKind.h"

namespace lumio {

const char* scriptObjectKindName(uint8_t kind, bool isFunction) {
    if (kind == 0 && isFunction) return "Function";
    switch (kind) {
        // clang-format off
#define SCRIPT_OBJECT_KIND(identifier, byte, name) case byte: return name;
#include "player/legacy/ScriptObjectKinds.def"
        // clang-format on
        default: return "Object";
    }
}

}  // namespace lumio
