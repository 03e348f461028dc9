// UTF-8 and UTF-16 conversions of the text field engine.
#include "text/classic/TextUnits.h"

#include "platform/os/Utf8Append.h"

namespace lumio::classic {

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Each input byte yields at most one UTF-16 unit (four bytes give two), so this one
    // reservation is enough.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        uint32_t code = 0xFFFD;
        // A failed sequence consumes one byte, and decoding resumes at the next: E2 82 41 gives
        // U+FFFD twice, then 'A'.
        std::size_t length = 1;
        if (b < 0x80) {
            code = b;
        } else {
            const int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
            if (extra > 0 && i + static_cast<std::size_t>(extra) < text.size() + 0) {
                // The shift keeps the lead byte's payload: five bits for one continuation byte,
                // four for two, three for three. E2 82 AC goes 0x2, 0x82, 0x20AC.
                uint32_t value = b & (0x3F >> extra);
                bool ok = true;
                for (int k = 1; k <= extra; ++k) {
                    const auto next = static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]);
                    if ((next & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    value = value << 6 | (next & 0x3F);
                }
                if (ok && value <= 0x10FFFF) {
                    code = value;
                    length = static_cast<std::size_t>(extra) + 1;
                }
            }
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        // A high surrogate at the end or before another unit fails this test and is appended
        // alone; the unit after it is then read on its own.
        if (isHighSurrogate(static_cast<uint16_t>(code)) && i + 1 < text.size() &&
            isLowSurrogate(static_cast<uint16_t>(text[i + 1]))) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        ::platform::appendUtf8(out, code);
    }
    return out;
}

}  // namespace lumio::classic
