#pragma once

#include <cstdint>
#include <string>

namespace vexcore {

class String;
class StringContext;

// The text a regular-expression replace builds from pieces of strings and single units: kept as
// bytes while every unit appended fits in 8 bits (the common subject and replacement), as 16-bit
// units from the first one that does not, so that 8-bit text is copied once, byte for byte.
class RegExpReplacedText {
public:
    // Appends units [start, end) of text.
    void append(const String* text, int32_t start, int32_t end);
    void append(char16_t unit);

    // The text as a string of the narrowest width.
    [[nodiscard]] String* toString(StringContext* core) const;

private:
    // The bytes so far moved into the 16-bit units.
    void widen();

    std::string bytes_;
    std::u16string units_;
    bool wide_ = false;
};

}  // namespace vexcore
