#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Character tables and hexadecimal helpers shared by the global functions' encoders and decoders.
namespace vexcore::global_text {

// Membership over the units 0-127.
using AsciiSet = std::array<bool, 128>;

// A set of the listed characters, plus the ASCII letters and digits when alphanumerics is set.
constexpr AsciiSet makeSet(std::string_view members, bool alphanumerics) {
    AsciiSet set{};
    for (char c : members) set[static_cast<unsigned char>(c)] = true;
    if (alphanumerics) {
        for (int c = '0'; c <= '9'; ++c) set[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c) set[c] = true;
        for (int c = 'a'; c <= 'z'; ++c) set[c] = true;
    }
    return set;
}

constexpr bool inSet(const AsciiSet& set, uint32_t unit) { return unit < 128 && set[unit]; }

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// 0..15 for a hexadecimal digit (either case), -1 otherwise.
constexpr int32_t hexValue(char16_t unit) {
    if (unit >= '0' && unit <= '9') return unit - '0';
    if (unit >= 'A' && unit <= 'F') return unit - 'A' + 10;
    if (unit >= 'a' && unit <= 'f') return unit - 'a' + 10;
    return -1;
}

}  // namespace vexcore::global_text
