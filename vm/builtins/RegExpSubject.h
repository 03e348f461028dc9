#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "vm/runtime/StringUtf8Indexer.h"

namespace vexcore {

class String;

// The text a regular expression runs on: the string scripts see (positions in UTF-16 units) and its
// UTF-8 form that the library matches (positions in bytes), with the mapping between the two.
//
// ASCII text (8-bit units below 128) is its own UTF-8 form: the library reads the string's storage,
// located again on every call (it never moves while the string lives), and positions map one to
// one. Any other text is matched in a UTF-8 copy, made for this subject or kept by the caller from
// an earlier call on the same string; mapping a rising sequence of positions costs one pass over
// it. The copy is valid UTF-8 (a lone surrogate reads as U+FFFD, one unit and three bytes like the
// surrogate itself), so matching skips the library's UTF check.
class RegExpSubject {
public:
    // subject is not null (callers match a null value as the text "null").
    explicit RegExpSubject(String* subject);
    // The same with the UTF-8 copy taken from kept, when given: the copy of this very string, which
    // is not ASCII (it goes on caching positions for the next subject made with it).
    RegExpSubject(String* subject, StringUtf8Indexer* kept);
    RegExpSubject(const RegExpSubject&) = delete;
    RegExpSubject& operator=(const RegExpSubject&) = delete;

    [[nodiscard]] String* string() const { return string_; }
    [[nodiscard]] std::string_view utf8() const;
    [[nodiscard]] int32_t byteLength() const { return copy_ != nullptr ? copy_->length() : length(); }
    // Units of the string.
    [[nodiscard]] int32_t length() const;

    // Whether byte offsets and UTF-16 indexes are the same numbers (ASCII text).
    [[nodiscard]] bool mapsOneToOne() const { return copy_ == nullptr; }
    // The UTF-16 index of a byte offset on a character boundary (0 to byteLength()).
    [[nodiscard]] int32_t indexOfByte(int32_t byteOffset) {
        return copy_ != nullptr ? copy_->charIndexOf(byteOffset) : byteOffset;
    }
    // The byte offset of a UTF-16 index from 0 to length() (an index inside a surrogate pair gives
    // the offset after the pair).
    [[nodiscard]] int32_t byteOffsetOf(int32_t index) {
        return copy_ != nullptr ? copy_->byteOffsetOf(index) : index;
    }
    // Bytes of the character that starts at a byte offset below byteLength().
    [[nodiscard]] int32_t characterBytesAt(int32_t byteOffset) const;

private:
    String* string_;
    // The UTF-8 copy of a text that is not ASCII (null for ASCII text): ownCopy_ or the caller's.
    StringUtf8Indexer* copy_ = nullptr;
    std::optional<StringUtf8Indexer> ownCopy_;
};

}  // namespace vexcore
