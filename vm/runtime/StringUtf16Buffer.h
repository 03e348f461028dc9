#pragma once

#include <cstdint>

namespace vexcore {

class String;

// A zero-terminated UTF-16 copy of a string, held for the lifetime of this object. A null or empty
// string gives the shared static empty text. 8-bit units are widened; the copy lives on the
// string's collected heap and is freed at once by the destructor.
class StringUtf16Buffer {
public:
    explicit StringUtf16Buffer(const String* string);
    ~StringUtf16Buffer();
    StringUtf16Buffer(const StringUtf16Buffer&) = delete;
    StringUtf16Buffer& operator=(const StringUtf16Buffer&) = delete;

    [[nodiscard]] const char16_t* data() const { return data_; }
    // Units, not counting the terminating zero.
    [[nodiscard]] int32_t length() const { return length_; }

private:
    char16_t* data_;
    int32_t length_ = 0;
};

}  // namespace vexcore
