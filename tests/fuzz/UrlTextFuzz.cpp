// Fuzz entry for the C-text helpers that read content's URL text: decimal fields, hexadecimal digits
// and percent-escaping. The first byte picks the decimal reader's limit and the escaping options, the
// rest is the text (up to its first zero byte). Escaping must decode back to the text, and the 8-bit
// and 16-bit decimal readers must agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"
#include "base/text/CTextNumbers.h"
#include "base/text/LumioString.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

using namespace lumio;

// Undoes percent-escaping ('+' is a space when plusIsSpace); every '%' must start a valid pair.
std::string decode(const char* escaped, bool plusIsSpace) {
    std::string text;
    for (const char* p = escaped; *p != '\0'; ++p) {
        if (*p == '+' && plusIsSpace) {
            text.push_back(' ');
        } else if (*p == '%') {
            uint8_t byte = 0;
            require(decodeHexPair(p[1], p[2], &byte) == 2);
            text.push_back(static_cast<char>(byte));
            p += 2;
        } else {
            text.push_back(*p);
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t selector = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* c = text.c_str();  // ends at the first zero byte

    const std::u16string wide(c, c + std::char_traits<char>::length(c));
    require(parseDecimalUInt(c) == parseDecimalInt16(wide.c_str()));
    require(parseDecimalIntN(c, UINT32_MAX) == parseDecimalUInt(c));
    (void)parseDecimalIntN(c, selector & 0x0F);

    const bool plus = (selector & 0x10) != 0;
    LumioString escaped;
    escaped.appendURLEscaped(c, 5, plus, false);
    for (const char* p = escaped.c_str(); *p != '\0'; ++p) {
        const auto byte = static_cast<uint8_t>(*p);
        require(byte == '%' || (byte == '+' && plus) || (byte < 0x80 && isHexDigit(byte)) || (byte >= 'G' && byte <= 'Z') ||
                (byte >= 'g' && byte <= 'z'));
    }
    require(decode(escaped.c_str(), plus) == c);

    const LumioString string(c);
    char* reserved = string.percentEncoded(true);
    char* unreserved = string.percentEncoded(false);
    require((reserved == nullptr) == (*c == '\0'));
    if (reserved != nullptr) require(decode(reserved, false) == c);
    pelgc::systemFree(reserved);
    pelgc::systemFree(unreserved);

    (void)matchPrefixNoCaseSkipSpace(c, "http:");
    (void)findSubstringNoCase(c, "%2F");
    (void)skipLeadingSlashes(c);
    return 0;
}
