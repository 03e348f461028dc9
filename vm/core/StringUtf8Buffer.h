#pragma once

#include <cstdint>

namespace vexcore {

class String;

// A zero-terminated UTF-8 copy of a string, held for the lifetime of this object (on the stack of
// the code that hands the text to C). A null or empty string gives the shared static empty text.
// The copy lives on the string's collected heap and is freed at once by the destructor.
//
// 8-bit text is Latin-1: bytes of 128 or more take two UTF-8 bytes. When an 8-bit string turns out
// to hold none, it is marked 7-bit so later copies are one block copy. 16-bit text is transcoded;
// lone surrogates become U+FFFD.
class StringUtf8Buffer {
public:
    explicit StringUtf8Buffer(const String* string);
    ~StringUtf8Buffer();
    StringUtf8Buffer(const StringUtf8Buffer&) = delete;
    StringUtf8Buffer& operator=(const StringUtf8Buffer&) = delete;

    [[nodiscard]] const char* data() const { return data_; }
    [[nodiscard]] const char* c_str() const { return data_; }
    // Bytes, not counting the terminating zero.
    [[nodiscard]] int32_t length() const { return length_; }

private:
    char* data_;
    int32_t length_ = 0;
};

}  // namespace vexcore
