#pragma once

#include <cstdint>
#include <string>

namespace lumio {

// A value of the legacy script runtime as the engine's shared helpers read one: a string or an interned
// name (UTF-8 text), an indirection to another value (a register or variable slot), an object or a
// clip (both naming the object they stand for), or a value of another kind.
struct ScriptAtom {
    enum class Kind : uint8_t { other, string, internedName, indirection, object, clip };

    Kind kind = Kind::other;
    std::string text;                    // string and interned name
    const ScriptAtom* target = nullptr;  // indirection
    const void* object = nullptr;        // object and clip

    // The value after following indirections.
    [[nodiscard]] const ScriptAtom& resolved() const;
    // Whether the value is text: a string or an interned name.
    [[nodiscard]] bool isText() const { return kind == Kind::string || kind == Kind::internedName; }
};

// Compares two values after following their indirections: equal values are equal; unless identityOnly,
// two values that stand for the same object are equal too.
[[nodiscard]] bool compareScriptAtomTargets(const ScriptAtom& a, const ScriptAtom& b, bool identityOnly);

}  // namespace lumio
