#include "vm/core/TextJoin.h"

#include <cmath>

#include "vm/core/NumericUtil.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Parts joined per step: their digits share one buffer in the frame.
constexpr int32_t kTextJoinParts = 8;
// '-' and the 19 digits of the largest 64-bit magnitude, and a terminating zero.
constexpr int32_t kTextJoinDigits = 24;

// The largest magnitude whose integers a double holds exactly.
constexpr double kTextJoinExactLimit = 9007199254740992.0;

// The string of a part that has no digits of its own: the string, "null", the Boolean's text, or
// the text of a Number that is not an exact integer.
String* partString(VmCore& core, const TextPart& part) {
    switch (part.kind) {
        case TextPart::Kind::kString:
            return part.string != nullptr ? const_cast<String*>(part.string) : core.constant(CoreString::kNull);
        case TextPart::Kind::kBoolean: return core.booleanString(part.boolean);
        default: return core.doubleToString(part.number);
    }
}

// Whether a part becomes decimal digits: an integer, or a Number that is one (-0 reads "0").
bool integerOfPart(const TextPart& part, int64_t& value) {
    if (part.kind == TextPart::Kind::kInteger) {
        value = part.integer;
        return true;
    }
    if (part.kind != TextPart::Kind::kNumber) return false;
    const double number = part.number;
    if (!(std::fabs(number) < kTextJoinExactLimit) || number != std::trunc(number)) return false;
    value = static_cast<int64_t>(number);
    return true;
}

// At most kTextJoinParts parts after base (null: no base, the first part's string takes its place).
// made tells whether the result is a string the step made (or grew in place), rather than base or
// a part's string passed through.
String* joinStep(VmCore& core, String* base, const TextPart* parts, int32_t count, bool& made) {
    made = false;
    char digits[kTextJoinParts][kTextJoinDigits];
    String::Piece pieces[kTextJoinParts];
    int32_t pieceCount = 0;
    bool allocated = false;  // a Number's string was made: the pieces' text is located again after
    for (int32_t i = 0; i < count; ++i) {
        const TextPart& part = parts[i];
        int64_t integer = 0;
        if (integerOfPart(part, integer)) {
            const std::string_view text = *NumericUtil::intToText(integer, digits[i], 10, false);
            if (base == nullptr) base = core.emptyString();
            pieces[pieceCount++] = {text.data(), static_cast<int32_t>(text.size()), 0, nullptr};
            continue;
        }
        allocated |= part.kind == TextPart::Kind::kNumber;
        String* string = partString(core, part);
        if (base == nullptr || (pieceCount == 0 && base->isEmpty())) {
            base = string;
        } else if (!string->isEmpty()) {
            pieces[pieceCount++] = {string->textAddress(), string->length(), string->width(), string};
        }
    }
    if (pieceCount == 0) return base;
    if (allocated) {
        for (int32_t i = 0; i < pieceCount; ++i) {
            if (pieces[i].source != nullptr) pieces[i].units = pieces[i].source->textAddress();
        }
    }
    made = true;
    return base->appendPieces(pieces, pieceCount);
}

// The parts joined kTextJoinParts at a time; markMade marks every string a step makes appendable,
// so that the next step (and the register's next append) grows it in place.
String* joinTextSteps(VmCore& core, const TextPart* parts, int32_t count, bool markMade) {
    String* result = nullptr;
    for (int32_t done = 0; done < count; done += kTextJoinParts) {
        bool made = false;
        result = joinStep(core, result, parts + done, std::min(count - done, kTextJoinParts), made);
        if (made && markMade) result->markAppendable();
    }
    return result != nullptr ? result : core.emptyString();
}

// The usual append of a register onto its own string: an appendable 8-bit string, then 8-bit strings
// and integers that fit in its spare room, written straight after its text (no allocation, so the
// parts' text is read in place). Null when the parts are not all of those kinds or do not fit.
String* appendToOwnTextInPlace(const TextPart* parts, int32_t count) {
    if (count > kTextJoinParts || parts[0].kind != TextPart::Kind::kString || parts[0].string == nullptr) return nullptr;
    auto* base = const_cast<String*>(parts[0].string);
    if (!base->isAppendable() || !base->is8Bit()) return nullptr;
    char digits[kTextJoinParts][kTextJoinDigits];
    // Left uninitialised on purpose: clearing them costs more than the append.
    const char* starts[kTextJoinParts];
    std::size_t sizes[kTextJoinParts];
    int64_t units = 0;
    for (int32_t i = 1; i < count; ++i) {
        const TextPart& part = parts[i];
        int64_t integer = 0;
        std::string_view text;
        if (integerOfPart(part, integer)) {
            text = *NumericUtil::intToText(integer, digits[i], 10, false);
        } else if (part.kind == TextPart::Kind::kString && part.string != nullptr && part.string->is8Bit()) {
            text = part.string->latin1View();
        } else {
            return nullptr;
        }
        starts[i] = text.data();
        sizes[i] = text.size();
        units += static_cast<int64_t>(text.size());
    }
    if (units >= String::kLengthLimit) return nullptr;  // the general join aborts as too large
    auto* end = static_cast<uint8_t*>(base->spareEndFor(static_cast<int32_t>(units), 0));
    if (end == nullptr) return nullptr;
    for (int32_t i = 1; i < count; ++i) {
        for (std::size_t k = 0; k < sizes[i]; ++k) *end++ = static_cast<uint8_t>(starts[i][k]);
    }
    base->appendedInPlace(static_cast<int32_t>(units));
    return base;
}

}  // namespace

String* joinText(VmCore& core, const TextPart* parts, int32_t count) {
    return joinTextSteps(core, parts, count, false);
}

String* appendToOwnText(VmCore& core, const TextPart* parts, int32_t count) {
    if (String* grown = appendToOwnTextInPlace(parts, count)) return grown;
    return joinTextSteps(core, parts, count, true);
}

bool joinStringAtoms(VmCore& core, Atom left, Atom right, Atom& result) {
    if (isStringAtom(left) && isStringAtom(right)) {
        result = stringAtom(core.concatStrings(atomString(left), atomString(right)));
        return true;
    }
    // One string and an int: the int's digits join without a string of their own.
    const auto partOf = [](Atom value) {
        return isStringAtom(value) ? TextPart::ofString(atomString(value)) : TextPart::ofInteger(atomIntegerValue(value));
    };
    if (!isIntegerAtom(isStringAtom(left) ? right : left)) return false;
    const TextPart parts[2] = {partOf(left), partOf(right)};
    result = stringAtom(joinText(core, parts, 2));
    return true;
}

}  // namespace vexcore
