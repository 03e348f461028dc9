#include "vm/core/TextJoin.h"

#include "vm/core/NumericUtil.h"
#include "vm/core/OwnTextAppend.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Parts joined per step: their digits share one buffer in the frame.
constexpr int32_t kTextJoinParts = 8;
// '-' and the 19 digits of the largest 64-bit magnitude, and a terminating zero.
constexpr int32_t kTextJoinDigits = 24;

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
        if (part.readsAsInteger(integer)) {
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

// The parts in one new inline string when the join makes one (appendPieces would make that same
// string): the first part a non-empty 8-bit string with no room after its text and not appendable,
// the others 8-bit strings and whole numbers, the joined text short enough to be inline. The parts
// are measured first, then copied and the digits written straight where they go. Else null.
String* joinShortText(const TextPart* parts, int32_t count) {
    const TextPart& first = parts[0];
    if (first.kind != TextPart::Kind::kString || first.string == nullptr || first.string->isEmpty()) return nullptr;
    int64_t units = 0;
    bool known7Bit = true;
    for (int32_t i = 1; i < count; ++i) {
        if (!own_text::measure(parts[i], units)) return nullptr;
        if (parts[i].kind == TextPart::Kind::kString) known7Bit = known7Bit && parts[i].string->isKnown7Bit();
    }
    if (units == 0 || first.string->length() + units > String::kInlineTextBytes) return nullptr;
    uint8_t* end = nullptr;
    String* joined = const_cast<String*>(first.string)->joinedExactly(static_cast<int32_t>(units), known7Bit, end);
    if (joined == nullptr) return nullptr;
    // The parts' strings, read through their pointers after the allocation, were seen on the stack
    // and kept.
    auto* text = reinterpret_cast<char*>(end);
    for (int32_t i = 1; i < count; ++i) text = own_text::write(parts[i], text);
    return joined;
}

}  // namespace

[[gnu::noinline]] String* joinOtherText(VmCore& core, const TextPart* parts, int32_t count) {
    if (String* joined = joinShortText(parts, count)) return joined;
    return joinTextSteps(core, parts, count, false);
}

String* appendToOwnText(VmCore& core, const TextPart* parts, int32_t count) {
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
