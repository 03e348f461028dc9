/*
 * Compares and checks text byte by byte, independent of locale.
 */
#include "platform/os/AsciiCase.h"

#include <algorithm>

namespace platform {

bool asciiEqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes must match first, since std::equal reads as many bytes from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

bool asciiStartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && asciiEqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool asciiHoldsControlByte(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return true;
    }
    return false;
}

}  // namespace platform
