#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumio {

// Host names to their ASCII form for the platform's URL loading: every label through a reduced
// nameprep (one-entry tables: U+0041 lowered, U+00A0 as a space, Hangul by rule), the host-name
// character and hyphen rules, and Punycode with the "xn--" prefix.

// Failure codes of the conversion.
enum IdnaError : int32_t {
    kIdnaOk = 0,
    kIdnaBadArgument = 1,       // a bad argument, or the Punycode output is full
    kIdnaTooLong = 3,           // a length limit, or Punycode arithmetic overflowed
    kIdnaProhibited = 201,      // a code point in U+0080 to U+00A0 after nameprep
    kIdnaNul = 202,             // a code point 0
    kIdnaBidiPosition = 203,    // a right-to-left character not both first and last
    kIdnaBidiMixed = 204,       // right-to-left and left-to-right characters together
    kIdnaEmptyLabel = 205,      // an empty label reached normalisation
    kIdnaTooManyPoints = 207,   // more than 256 code points after decomposition
    kIdnaMappedAway = 208,      // mapping left no code points
    kIdnaOutOfRange = 209,      // a code point above U+10FFFF
    kIdnaNotHostCharacter = 300,
    kIdnaHyphenAtEdge = 301,
    kIdnaAcePrefix = 302,       // "xn--" with non-ASCII code points
    kIdnaLabelLength = 303,     // the converted label is empty or longer than 63 bytes
    kIdnaLoneSurrogate = 400,
};

// Results of domainToAscii.
inline constexpr int kDomainToAsciiDone = 0;
inline constexpr int kDomainToAsciiBadArguments = 1;
inline constexpr int kDomainToAsciiFailed = 4;

// Converts count UTF-16 units into buffer (at least 256 bytes to be accepted; the conversion needs
// 1024), zero-filled first; length holds the buffer's size on entry and the bytes written on success.
// A conversion failure leaves its code in error.
[[nodiscard]] int domainToAscii(const char16_t* text, int32_t count, char* buffer, int32_t* length, int32_t* error);

// The steps, each answering 0 or a failure code.
[[nodiscard]] int32_t domainLabelsToAscii(std::u16string_view text, std::string& out);
[[nodiscard]] int32_t labelToAscii(std::u16string_view label, std::string& out);
// The label's code points after nameprep; offending receives the code point a 201 failure names.
[[nodiscard]] int32_t nameprep(std::u16string_view label, std::u32string& out, char32_t* offending);
[[nodiscard]] int32_t punycodeEncode(std::u32string_view points, std::string& out);
[[nodiscard]] int32_t punycodeEncodeWithPrefix(std::u32string_view points, std::string& out);

}  // namespace lumio
