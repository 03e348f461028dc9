#pragma once

#include <cstdint>

namespace lumio {

// An owned run of UTF-16 units, zero-terminated when not empty (characters is null when empty).
class UTF16Buffer {
public:
    UTF16Buffer() = default;
    ~UTF16Buffer() { clear(); }
    UTF16Buffer(const UTF16Buffer&) = delete;
    UTF16Buffer& operator=(const UTF16Buffer&) = delete;

    // Copies n units; more than 2^32 - 2 stops the process (too-large abort).
    void set(const char16_t* chars, uint64_t n);
    void clear();

    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] const char16_t* characters() const { return characters_; }

private:
    uint32_t count_ = 0;
    char16_t* characters_ = nullptr;
};

}  // namespace lumio
