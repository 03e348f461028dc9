#pragma once

// The String methods compiled code calls without a method call when the verifier proved the
// receiver a String (the translator's StringCalls.def lists them): the common case inline, the
// rules of positions out of range through the class's own operations.

#include <cstdint>

#include "vm/aot/AotOps.h"
#include "vm/builtins/StringClass.h"
#include "vm/core/InterpreterOps.h"
#include "vm/core/String.h"

namespace vexcore::aot::typed {

// The receiver of a String method: TypeError #1009 for null, #1010 for undefined.
[[nodiscard]] inline String* stringReceiver(MethodState& st, Atom receiver) {
    InterpreterOps::nullCheck(st.env, receiver);
    return atomString(receiver);
}

// A position that is a whole number inside the text, as an index; else -1.
[[nodiscard]] inline int32_t unitIndexOf(const String* text, double position) {
    if (!(position >= 0 && position < text->length())) return -1;
    const auto index = static_cast<int32_t>(position);
    return static_cast<double>(index) == position ? index : -1;
}

[[nodiscard]] inline double charCodeAt(MethodState& /*st*/, String* text, double position) {
    const int32_t index = unitIndexOf(text, position);
    if (index >= 0) [[likely]] return text->codeUnitAt(index);
    return StringClass::charCodeAt(text, position);
}

[[nodiscard]] inline Atom charAt(MethodState& st, String* text, double position) {
    const int32_t index = unitIndexOf(text, position);
    if (index >= 0) [[likely]] {
        const char16_t unit = text->codeUnitAt(index);
        if (unit < 128) {
            if (String* shared = st.core->oneUnitString(unit)) return stringAtom(shared);
        }
    }
    return stringAtom(StringClass::charAt(st.core, text, position));
}

[[nodiscard]] inline Atom substring(MethodState& /*st*/, String* text, double start, double end) {
    return stringAtom(StringClass::substring(text, start, end));
}

[[nodiscard]] inline int32_t length(MethodState& /*st*/, String* text) { return text->length(); }

}  // namespace vexcore::aot::typed
