#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyBitmapDataNatives.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "platform/gc/SystemAlloc.h"

namespace lumio {

class NativeBitmapFilter;

// How the display natives (BitmapData, drawing) read their arguments, numbered from 1 as the methods
// name them: an absent argument gives the default given.
namespace native_arguments {

inline void setCode(NativeCallRecord& call, LegacyBitmapResult code) {
    call.result.makeInt(static_cast<int32_t>(code), *call.runtime);
}
[[nodiscard]] inline int32_t intAt(NativeCallRecord& call, int32_t index, int32_t absent) {
    return index <= call.argc ? atomToInt(*call.runtime, call.args[index - 1]) : absent;
}
[[nodiscard]] inline double numberAt(NativeCallRecord& call, int32_t index, double absent) {
    return index <= call.argc ? atomToNumber(*call.runtime, call.args[index - 1]) : absent;
}
[[nodiscard]] inline bool truthAt(NativeCallRecord& call, int32_t index, bool absent) {
    return index <= call.argc ? call.args[index - 1].toBoolean(*call.runtime) : absent;
}
// An undefined or null value (a bound value's held one).
[[nodiscard]] inline bool isNullOrUndefined(ScriptAtom value) {
    const ScriptAtom::Kind kind = value.unwrapped().kind();
    return kind == ScriptAtom::Kind::kUndefined || kind == ScriptAtom::Kind::kNull;
}
// The argument's text; empty for an absent argument.
[[nodiscard]] inline std::string textAt(NativeCallRecord& call, int32_t index) {
    return index > call.argc ? std::string() : atomToText(*call.runtime, call.args[index - 1]);
}
// The integer limited to low..high.
[[nodiscard]] inline int32_t clampedAt(NativeCallRecord& call, int32_t index, int32_t absent, int32_t low, int32_t high) {
    return std::clamp(intAt(call, index, absent), low, high);
}

// The value of a member of an object, found with the movie's case rule (getters run); undefined when
// it has none, which found tells.
inline ScriptAtom memberValue(LegacyRuntime& runtime, ScriptObject& object, const char* name, bool* found = nullptr) {
    ScopedRCScriptAtom value;
    const bool has = getMemberByMovieCase(runtime, object, runtime.internName(name), value, 0, nullptr);
    if (found != nullptr) *found = has;
    return has ? value.unwrapped() : ScriptAtom::undefined();
}

// The filter record of a legacy filter object (kinds 28..36); null for any other value.
[[nodiscard]] const NativeBitmapFilter* legacyFilterOf(ScriptAtom value);

}  // namespace native_arguments

}  // namespace lumio
