#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexcore {

class String;
class VmCore;

// The text a serialisation writes, kept in 8-bit units while every unit fits in them (as most
// serialised XML does) and in 16-bit units from the first one that does not; either way the
// string it makes is the one its units make as UTF-16 text.
class SerializedText {
public:
    void appendAscii(std::string_view text);
    void appendRepeated(char16_t unit, std::size_t count);
    // known7Bit: every unit is below 128, which the caller knows from the string it copies.
    void appendLatin1(const uint8_t* units, std::size_t count, bool known7Bit);
    void appendUtf16(const char16_t* units, std::size_t count);
    [[nodiscard]] String* finish(VmCore& core) const;

private:
    // From here on the text is held in wide_.
    void widen();

    std::string narrow_;
    std::u16string wide_;
    bool isWide_ = false;
    // Every 8-bit unit so far is below 128.
    bool all7Bit_ = true;
};

}  // namespace vexcore
