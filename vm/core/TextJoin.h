#pragma once

// The text of several values joined in one step: the + of strings with strings and numbers, and a
// chain of them, makes one string without a string for each number or for each partial result.

#include <cmath>
#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/String.h"

namespace vexcore {

class VmCore;

// A value whose text is joined: a string (null reads "null"), an integer, a Number or a Boolean.
// None of them runs script code to become text.
struct TextPart {
    enum class Kind : uint8_t { kString, kInteger, kNumber, kBoolean };
    Kind kind;
    union {
        const String* string;
        int64_t integer;
        double number;
        bool boolean;
    };

    [[nodiscard]] static TextPart ofString(const String* value) {
        TextPart part{Kind::kString, {}};
        part.string = value;
        return part;
    }
    // A String-typed Atom: a string, or null.
    [[nodiscard]] static TextPart ofStringAtom(Atom value) {
        return ofString(isStringAtom(value) ? atomString(value) : nullptr);
    }
    [[nodiscard]] static TextPart ofInteger(int64_t value) {
        TextPart part{Kind::kInteger, {}};
        part.integer = value;
        return part;
    }
    [[nodiscard]] static TextPart ofNumber(double value) {
        TextPart part{Kind::kNumber, {}};
        part.number = value;
        return part;
    }
    [[nodiscard]] static TextPart ofBoolean(bool value) {
        TextPart part{Kind::kBoolean, {}};
        part.boolean = value;
        return part;
    }

    // Whether the part's text is decimal digits: an integer, or a Number that is one exactly (-0
    // reads "0"); then its value.
    [[nodiscard]] bool readsAsInteger(int64_t& value) const {
        // The largest magnitude whose integers a double holds exactly.
        constexpr double kExactLimit = 9007199254740992.0;
        if (kind == Kind::kInteger) {
            value = integer;
            return true;
        }
        if (kind != Kind::kNumber || !(std::fabs(number) < kExactLimit) || number != std::trunc(number)) return false;
        value = static_cast<int64_t>(number);
        return true;
    }
};

// Any join but a string followed by a whole number (joinText's first case); out of line, so that
// that join needs no frame.
[[nodiscard]] String* joinOtherText(VmCore& core, const TextPart* parts, int32_t count);

// The parts' texts one after another: the first part's string grown in place when its buffer has
// room after it, else one new buffer (a lone string part is itself). A string followed by a whole
// number (a name and its index) has its digits written straight into the joined string, without
// pieces or steps. Inline, so that compiled code, whose sites fix the parts' kinds, keeps only the
// tests those kinds leave.
[[nodiscard]] inline String* joinText(VmCore& core, const TextPart* parts, int32_t count) {
    int64_t integer = 0;
    if (count == 2 && parts[0].kind == TextPart::Kind::kString && parts[0].string != nullptr &&
        parts[1].readsAsInteger(integer)) {
        return const_cast<String*>(parts[0].string)->appendDecimal(integer);
    }
    return joinOtherText(core, parts, count);
}

// joinText for a register that takes the result in place of its own string, the first part, and
// that nothing else reads without clearing the mark (String::isAppendable): when that string is
// appendable and its buffer has room, the other parts grow it in place, and a string the join makes
// is marked appendable for the register's next append. A part's or a shared string passed through
// unchanged is not marked. Compiled code tries appendToOwnTextInPlace (OwnTextAppend.h) first.
[[nodiscard]] String* appendToOwnText(VmCore& core, const TextPart* parts, int32_t count);

// The + of two Atoms, at least one a string, when it joins a string with a string or an int
// without running script code (then true and the result), else false.
[[nodiscard]] bool joinStringAtoms(VmCore& core, Atom left, Atom right, Atom& result);

}  // namespace vexcore
