#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"

namespace lumio {

class StringRep16;

// What interns legacy names: the player's name table. It answers the interned representation of a
// text equal to the one given (that one itself when it is new to the table).
class StringInterner {
public:
    [[nodiscard]] virtual StringRep16* internString16(StringRep16* text) = 0;

protected:
    ~StringInterner() = default;
};

// The collected text of a legacy string: 16-bit units, zero-terminated. A pending concatenation links
// its left part (prefix) and holds only the units of its right part; the text is joined on first
// read. Units are UTF-16, or with legacyCodePage the code-page units of older content (CodePageUnits.h).
//
// Invariants: length counts the units of the whole text, prefix included; a flat representation
// (no prefix) holds length units and a zero in its buffer; only a concatenation too long to represent
// has neither buffer nor prefix (and length 0).
class StringRep16 : public pelgc::GCObject {
public:
    // The smaller of count and the zero-terminated length of units (null: none) is copied.
    StringRep16(const char16_t* units, uint32_t count, bool legacyCodePage);
    // left + right, pending: right is flattened and its buffer shared, left becomes the prefix.
    StringRep16(StringRep16* left, StringRep16* right);
    // count units of source from start (source is flattened first).
    StringRep16(StringRep16* source, uint32_t start, uint32_t count);
    ~StringRep16() override;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // A block of units on the heap; a byte size of 2^32 or more is the too-large abort.
    [[nodiscard]] static char16_t* allocUTF16(pelgc::GC* gc, uint64_t units);

    // The zero-terminated units, joining a pending concatenation first (null only for a concatenation
    // too long to represent).
    [[nodiscard]] const char16_t* getBuffer();
    // New C texts the caller frees with systemFree; null for the empty string. toCString gives the
    // code-page bytes of legacy units and the UTF-8 form otherwise; toUTF8 always the UTF-8 form, which
    // is made once and kept.
    [[nodiscard]] char* toCString();
    [[nodiscard]] char* toUTF8();
    // The unit at index; NaN for a negative index; past the end 0 for legacy units, else NaN.
    [[nodiscard]] double charCodeAt(int32_t index);

    // 0 when equal. A null other gives this length; an empty side against a non-empty one 1 (this
    // empty) or -1 (other empty). Texts of both kinds differ (1) when either holds a unit of 128 or
    // more; otherwise the difference of the first differing units.
    [[nodiscard]] int32_t compare(StringRep16* other);
    // compare against zero-terminated units, for flat (interned) representations: the buffer is read
    // as it is. Null units give -1.
    [[nodiscard]] int32_t compareChars(const char16_t* units, bool unitsAreLegacy) const;

    // A new flat representation of the text case-mapped (the ASCII table, then the VM's Unicode case
    // mapping from the first unit of 128 or more).
    [[nodiscard]] StringRep16* caseMapped(bool upper);
    // For a representation being interned: its lower-case twin is itself when lower-casing changes
    // nothing, else the interned lower-case copy, which is its own twin.
    void computeLowerTwin(StringInterner& interner);

    [[nodiscard]] uint32_t length() const { return length_; }
    [[nodiscard]] bool legacyCodePage() const { return legacyCodePage_ != 0; }
    [[nodiscard]] bool isFlat() const { return prefix_.get() == nullptr; }
    [[nodiscard]] StringRep16* lowerTwin() const { return lowerTwin_.get(); }
    // The integer an interned name reads as, when the name table recorded one.
    [[nodiscard]] const int32_t* cachedInteger() const { return cachedInteger_; }
    void setCachedInteger(int32_t value);

private:
    void flatten();
    // True when any of the length units of the flat text is 128 or more.
    [[nodiscard]] bool holdsNonASCII() const;
    [[nodiscard]] const char* cachedUTF8();

    pelgc::GCMember<char16_t> buffer_;
    pelgc::GCMember<StringRep16> prefix_;
    pelgc::GCMember<StringRep16> lowerTwin_;
    int32_t* cachedInteger_ = nullptr;
    char* utf8_ = nullptr;
    uint32_t length_ = 0;
    uint8_t legacyCodePage_ = 0;
};

}  // namespace lumio
