#include "platform/gc/SystemAlloc.h"
#include "platform/os/Legacy8BitText.h"
#include "base/text/CText.h"
#include "base/text/LumioString.h"

#include <cstring>
#include <string>

namespace lumio {

namespace {

constexpr int32_t kCodePageContentVersion = 5;

bool isAsciiAlphanumeric(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

void LumioString::appendURLEscaped(const char* text, int32_t contentVersion, bool spaceAsPlus, bool useCodePage) {
    if (text == nullptr) return;
    // Newer content escapes the system code page's bytes rather than UTF-8's.
    std::string converted;
    if (contentVersion > kCodePageContentVersion && useCodePage) {
        converted = platform::utf8ToSystemCodePage(text, false);
        text = converted.c_str();
    }
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<uint8_t>(*p);
        if (isAsciiAlphanumeric(c)) {
            appendChar(*p);
        } else if (c == ' ' && spaceAsPlus) {
            appendChar('+');
        } else {
            appendChar('%');
            appendHexByte(c);
        }
    }
}

char* LumioString::percentEncoded(bool encodeReserved) const {
    if (length_ == 0) return nullptr;
    LumioString encoded;
    const auto* p = reinterpret_cast<const uint8_t*>(data_);
    while (*p != '\0') {
        const int bytes = utf8SequenceLength(*p);
        if (bytes == 1) {
            // One-byte characters stay, unless reserved ones are asked for: then only letters, digits,
            // '-' and '.' do.
            if (!encodeReserved || isAsciiAlphanumeric(*p) || *p == '-' || *p == '.') {
                encoded.appendChar(static_cast<char>(*p));
            } else {
                encoded.appendChar('%');
                encoded.appendHexByte(*p);
            }
            ++p;
            continue;
        }
        // Every byte of a longer sequence is escaped; a NUL inside one ends the text.
        for (int i = 0; i < bytes && *p != '\0'; ++i, ++p) {
            encoded.appendChar('%');
            encoded.appendHexByte(*p);
        }
    }
    return stringDuplicate(encoded.c_str());
}

}  // namespace lumio
