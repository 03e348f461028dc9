#pragma once

#include <cstdint>

namespace lumio {

class LumioString16;

// A growable run of 16-bit units on the engine allocator, for the XML code. It never writes a
// terminator: users read units and count. More than 2^31 units is the too-large abort.
class UTF16Builder {
public:
    // Room for capacity units (at least 1), zeroed.
    explicit UTF16Builder(uint32_t capacity);
    ~UTF16Builder();
    UTF16Builder(const UTF16Builder&) = delete;
    UTF16Builder& operator=(const UTF16Builder&) = delete;

    // A new zeroed block of capacity units (never fewer than those held) with the units copied.
    void reserve(uint32_t capacity);
    // The capacity doubles when the unit would fill it.
    void push(char16_t unit);
    // The capacity becomes capacity * 2 + n when the units would fill it.
    void append(const char16_t* units, uint32_t n);
    void append(const LumioString16& text);

    [[nodiscard]] const char16_t* units() const { return units_; }
    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] uint32_t capacity() const { return capacity_; }

private:
    char16_t* units_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
};

}  // namespace lumio
