#pragma once

#include <cstdint>

#include "player/legacy/AuxiliaryData.h"
#include "player/legacy/ScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class ScriptThread;

using NativeDispatcher = AuxiliaryData::NativeDispatcher;

// One call of a native function, as its class's dispatcher receives it. The record lives on the
// native stack for the length of the call; the argument array is a collector root of the caller's.
//
// Every dispatcher follows the same conventions: it switches on methodIndex and leaves result
// undefined for an index it does not serve, for too few arguments (unless the operation has a
// default) and for a this of the wrong kind; it raises no script errors. Arguments it reads as numbers
// or texts are converted in place first (objects through their number or text). A constructor index
// acts only when constructing on a plain generic object, which it turns into an instance of its class.
struct NativeCallRecord {
    LegacyRuntime* runtime = nullptr;
    // The timeline in whose context the call runs; may be null.
    ScriptThread* thread = nullptr;
    int32_t argc = 0;
    // args[0] is the first argument.
    ScriptAtom* args = nullptr;
    // Called with new.
    bool constructing = false;
    // The return value; undefined on entry.
    ScriptAtom result;
    // this of the call; for a construction, the new object.
    ScriptAtom thisValue;
    // The function object's native data.
    int64_t methodIndex = 0;
    ScriptObject* callee = nullptr;

    // The argument at index, undefined past the last one.
    [[nodiscard]] ScriptAtom arg(int32_t index) const {
        return index >= 0 && index < argc ? args[index] : ScriptAtom::undefined();
    }
    // The object this is, or null when this is no object value.
    [[nodiscard]] ScriptObject* thisObject() const { return objectOfValue(thisValue); }

    // The object a value is (a bound value's held one), or null for any other value, clips included.
    [[nodiscard]] static ScriptObject* objectOfValue(ScriptAtom value) {
        const ScriptAtom held = value.unwrapped();
        return held.tag() == ScriptAtom::kObjectTag && held.hasPayload() ? held.objectValue() : nullptr;
    }
    // An integer or a number value.
    [[nodiscard]] static bool isNumberValue(ScriptAtom value) {
        const ScriptAtom::Kind kind = value.unwrapped().kind();
        return kind == ScriptAtom::Kind::kInteger || kind == ScriptAtom::Kind::kNumber;
    }
};

}  // namespace lumio
