#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vexcore {

class String;
class VmCore;

// The text a serialisation writes, kept in 8-bit units while every unit fits in them (as most
// serialised XML does) and in 16-bit units from the first one that does not; either way the
// string it makes is the one its units make as UTF-16 text.
class SerializedText {
public:
    void appendAscii(const char* text);
    void appendRepeated(char16_t unit, std::size_t count);
    void appendLatin1(const uint8_t* units, std::size_t count);
    void appendUtf16(const char16_t* units, std::size_t count);
    [[nodiscard]] String* finish(VmCore& core) const;

private:
    // From here on the text is held in wide_.
    void widen();

    std::string narrow_;
    std::u16string wide_;
    bool isWide_ = false;
};

}  // namespace vexcore
