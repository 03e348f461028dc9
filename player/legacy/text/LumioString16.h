#pragma once

#include <cstdint>

#include "player/legacy/text/StringRep16.h"

namespace vexcore {
class String;
}

namespace lumio {

class CorePlayer;

// A legacy string: one reference to a collected StringRep16, never null. Strings live on the heap of
// the player that made them (derived strings on the heap of their source) and are used on the player's
// thread. Every empty string a player makes shares the player's one empty representation.
class LumioString16 {
public:
    // The empty string.
    explicit LumioString16(CorePlayer* player);
    // A VM string's units; null or empty gives the empty string.
    LumioString16(CorePlayer* player, const vexcore::String* text);
    // C text of content of version lmvVersion: UTF-8 from version 6, system code-page units before.
    LumioString16(CorePlayer* player, const char* text, int32_t lmvVersion);
    // Zero-terminated units, at most count of them; units are code-page units below version 6.
    LumioString16(CorePlayer* player, const char16_t* text, int32_t lmvVersion);
    LumioString16(CorePlayer* player, const char16_t* text, int32_t count, int32_t lmvVersion);
    // The string of a representation (the legacy value words hold representations).
    explicit LumioString16(StringRep16& rep) : rep_(&rep) {}

    [[nodiscard]] StringRep16& rep() const { return *rep_; }
    [[nodiscard]] uint32_t length() const { return rep_->length(); }
    [[nodiscard]] bool isEmpty() const { return rep_->length() == 0; }
    // The units, joined first when the string is a pending concatenation.
    [[nodiscard]] const char16_t* getBuffer() const { return rep_->getBuffer(); }
    [[nodiscard]] double charCodeAt(int32_t index) const { return rep_->charCodeAt(index); }

    // False at the first position where both texts have a character and they differ (a byte of 128
    // or more never equals a unit); true when either text ends first.
    [[nodiscard]] bool prefixAgrees(const char* ascii) const;
    // The position, counted from start, of the first unit ch from start; -1 when there is none or when
    // that unit is the last of the text.
    [[nodiscard]] int32_t indexOfChar(char16_t ch, uint32_t start) const;

    // this + right, joined lazily.
    LumioString16& operator+=(const LumioString16& right);
    // Units [start, end), end -1 meaning the length. An empty or out-of-range range gives the empty
    // string.
    [[nodiscard]] LumioString16 substring(int32_t start, int32_t end) const;
    // The empty string stays the same representation.
    [[nodiscard]] LumioString16 toLowerCase() const;
    [[nodiscard]] LumioString16 toUpperCase() const;

    [[nodiscard]] bool equals(const LumioString16& other) const { return rep_->compare(other.rep_) == 0; }
    [[nodiscard]] int32_t compare(const LumioString16& other) const { return rep_->compare(other.rep_); }
    // Units [start, end) (end -1: the length) equal other; an empty range equals only the empty string.
    [[nodiscard]] bool regionEquals(int32_t start, int32_t end, const LumioString16& other) const;

private:
    StringRep16* rep_;
};

// The player's empty representation, made on first use.
[[nodiscard]] StringRep16& emptyStringRep16(CorePlayer& player);

}  // namespace lumio
