/*
 * Makes legacy strings from VM strings, C text or 16-bit units, and searches, joins, slices and
 * compares them. The constructors differ in how they decode, then meet in one helper that copies
 * the units into a collected representation or takes the player's shared empty one. For C text and
 * raw units, content version 6 divides the kinds: below it the units belong to the code page, from
 * it on they are UTF-16. Joining and slicing leave the text of existing representations alone and
 * refer to another one, so several strings may share a representation.
 */
#include "player/legacy/text/LumioString16.h"

#include <cstring>
#include <memory>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerInstanceList.h"
#include "player/legacy/text/CodePageUnits.h"
#include "base/text/TextEncoding.h"
#include "vm/runtime/StringUtf16Buffer.h"

namespace lumio {

namespace {

// C text shorter than this is decoded on the stack.
constexpr size_t kStackDecodeUnits = 256;

StringRep16* newStringRep16(CorePlayer* player, const char16_t* units, uint32_t count, bool legacyCodePage) {
    if (count == 0) return &emptyStringRep16(*player);
    return new (&player->heap()) StringRep16(units, count, legacyCodePage);
}

// Well-formed UTF-8 has at least one byte per unit (four bytes become two units), so the byte
// length plus one is room enough. Text of 255 bytes uses the 256 units on the stack; 256 bytes
// take an allocated block of 257.
StringRep16* repOfUtf8(CorePlayer* player, const char* text, size_t length) {
    char16_t stackUnits[kStackDecodeUnits];
    char16_t* units = stackUnits;
    size_t capacity = kStackDecodeUnits;
    if (length >= kStackDecodeUnits) {
        // The decoder takes its sizes as int32_t. Refusing INT32_MAX and above keeps length + 1
        // within that range as well.
        if (length >= INT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
        capacity = length + 1;
        units = static_cast<char16_t*>(pelgc::systemAlloc(capacity * sizeof(char16_t)));
    }
    int32_t count = utf8ToUtf16Buffer(text, static_cast<int32_t>(length), units, static_cast<int32_t>(capacity));
    // Text that ends inside a sequence ends with a zero unit, which is not part of the string.
    if (count > 0 && units[count - 1] == 0) --count;
    StringRep16* rep = newStringRep16(player, units, static_cast<uint32_t>(count), false);
    // The representation has made its own copy by now, so the temporary block can be released.
    if (units != stackUnits) pelgc::systemFree(units);
    return rep;
}

StringRep16* repOfCodePageText(CorePlayer* player, const char* text, size_t length) {
    if (length >= INT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
    uint32_t count = 0;
    char16_t* units = codePageToUnits(text, 0, static_cast<uint32_t>(length), systemDoubleBytePage(), &count);
    StringRep16* rep = newStringRep16(player, units, count, true);
    pelgc::systemFree(units);
    return rep;
}

}  // namespace

StringRep16& emptyStringRep16(CorePlayer& player) {
    if (player.legacyEmptyString() == nullptr) player.setLegacyEmptyString(new (&player.heap()) StringRep16(nullptr, 0, false));
    return *player.legacyEmptyString();
}

LumioString16::LumioString16(CorePlayer* player) : rep_(&emptyStringRep16(*player)) {}

LumioString16::LumioString16(CorePlayer* player, const vexcore::String* text) {
    // These units need to live only until the constructor ends, because the representation copies
    // them. The copy stops at the first zero unit: 'a', 0, 'b' becomes a string of length 1.
    const vexcore::StringUtf16Buffer units(text);
    rep_ = newStringRep16(player, units.data(), static_cast<uint32_t>(units.length()), false);
}

LumioString16::LumioString16(CorePlayer* player, const char* text, int32_t lmvVersion) {
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length == 0) {
        rep_ = &emptyStringRep16(*player);
    } else {
        rep_ = lmvVersion >= 6 ? repOfUtf8(player, text, length) : repOfCodePageText(player, text, length);
    }
}

LumioString16::LumioString16(CorePlayer* player, const char16_t* text, int32_t lmvVersion)
    : rep_(newStringRep16(player, text, text != nullptr ? utf16Length(text) : 0, lmvVersion < 6)) {}

LumioString16::LumioString16(CorePlayer* player, const char16_t* text, int32_t count, int32_t lmvVersion)
    : rep_(newStringRep16(player, text, count > 0 ? static_cast<uint32_t>(count) : 0, lmvVersion < 6)) {}

bool LumioString16::prefixAgrees(const char* ascii) const {
    const char16_t* units = getBuffer();
    if (units == nullptr || ascii == nullptr) return true;
    for (size_t i = 0; units[i] != 0 && ascii[i] != '\0'; ++i) {
        // The byte is widened with its sign, so 0xE9 becomes -23 and cannot match the unit 0x00E9.
        if (static_cast<int32_t>(static_cast<signed char>(ascii[i])) != static_cast<int32_t>(units[i])) return false;
    }
    return true;
}

// The answer is relative to start: in "abcd", looking for 'c' from 1 gives 1, not 2. Looking for
// 'd' there gives -1, since it is the last unit.
int32_t LumioString16::indexOfChar(char16_t ch, uint32_t start) const {
    const uint32_t length = rep_->length();
    const char16_t* units = getBuffer();
    if (start >= length) return -1;
    // The scan ends before the last unit.
    for (uint32_t i = start; i + 1 < length; ++i) {
        if (units[i] == ch) return static_cast<int32_t>(i - start);
    }
    return -1;
}

LumioString16& LumioString16::operator+=(const LumioString16& right) {
    if (right.isEmpty()) return *this;
    if (isEmpty()) {
        // Taking over right's representation avoids a node with an empty prefix, and the result
        // also takes right's kind of units.
        rep_ = right.rep_;
    } else {
        rep_ = StringRep16::concatenated(rep_, right.rep_);
    }
    return *this;
}

LumioString16 LumioString16::substring(int32_t start, int32_t end) const {
    const auto length = static_cast<int32_t>(rep_->length());
    if (end == -1) end = length;
    if (length == 0) return *this;
    // A bad range is not clamped: on a text of 6 units, [2, 7) gives the empty string, not the
    // last four units. This check also protects the copying constructor below, which does not test
    // its range.
    if (start < 0 || end > length || start >= end) {
        // The empty string of the player whose heap holds the source (a heap without a live player
        // gets an empty representation of its own).
        CorePlayer* owner = corePlayerOf(rep_);
        return LumioString16(owner != nullptr ? emptyStringRep16(*owner) : *new (rep_->gc()) StringRep16(nullptr, 0, false));
    }
    return LumioString16(*new (rep_->gc()) StringRep16(rep_, static_cast<uint32_t>(start), static_cast<uint32_t>(end - start)));
}

LumioString16 LumioString16::toLowerCase() const { return isEmpty() ? *this : LumioString16(*rep_->caseMapped(false)); }

LumioString16 LumioString16::toUpperCase() const { return isEmpty() ? *this : LumioString16(*rep_->caseMapped(true)); }

bool LumioString16::regionEquals(int32_t start, int32_t end, const LumioString16& other) const {
    const auto length = static_cast<int32_t>(rep_->length());
    if (end == -1) end = length;
    // This must precede the range test, so that a start at or past the end still matches an empty
    // other instead of being refused.
    if (start >= length || start == end || length == 0) return other.isEmpty();
    // Equal lengths are required before any units are read. A reversed range has a negative
    // difference, which no length equals, so it ends here too.
    if (start < 0 || end > length || end - start != static_cast<int32_t>(other.length())) return false;
    // Code-page units can't be matched number for number against UTF-16. The slice keeps its
    // source's kind, so compare can apply its rule for mixed kinds.
    if (rep_->legacyCodePage() || other.rep_->legacyCodePage()) return substring(start, end).compare(other) == 0;
    return utf16CompareN(getBuffer() + start, other.getBuffer(), static_cast<uint32_t>(end - start)) == 0;
}

}  // namespace lumio
