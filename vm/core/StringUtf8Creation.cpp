#include <cstring>

#include "vm/core/String.h"
#include "vm/core/StringLimits.h"
#include "vm/core/UnicodeUtils.h"

namespace vexcore {

namespace {

// Decodes UTF-8 into 8-bit units: 7-bit bytes as they are, each decodable multi-byte sequence as the
// low byte of its code point, each undecodable byte as it is. With a null destination only counts.
int32_t utf8ToLatin1(const char* bytes, int32_t length, uint8_t* destination, bool allowLongForms) {
    int32_t units = 0;
    for (int32_t i = 0; i < length; ++units) {
        uint32_t codePoint = static_cast<uint8_t>(bytes[i]);
        int32_t consumed = 1;
        if (codePoint >= 0x80) {
            consumed = decodeUtf8Sequence(bytes + i, length - i, &codePoint, allowLongForms);
            if (consumed == 0) {
                codePoint = static_cast<uint8_t>(bytes[i]);
                consumed = 1;
            }
        }
        if (destination != nullptr) destination[units] = static_cast<uint8_t>(codePoint);
        i += consumed;
    }
    return units;
}

}  // namespace

String* String::createUTF8(StringContext* core, const char* bytes, int32_t length, int32_t widthRequest,
                           bool isStatic, bool strict, bool allowLongForms) {
    // A null text is empty; a negative length means the text ends at its first zero byte.
    if (bytes == nullptr) {
        length = 0;
    } else if (length < 0) {
        length = checkedStrlen(bytes);
    }

    // One scan: is the text all 7-bit, does any character need 16-bit units (those above 254, and
    // pairs), is any sequence invalid (strict decoding then fails; lenient decoding reads each such
    // byte as one 8-bit unit).
    bool all7Bit = true;
    bool needsWide = false;
    for (int32_t i = 0; i < length;) {
        uint32_t codePoint = 0;
        const int32_t consumed = readUtf8Character(bytes + i, length - i, strict, &codePoint);
        if (consumed == 0) {
            if (strict) return nullptr;
            codePoint = static_cast<uint8_t>(bytes[i]);
        }
        if (codePoint >= 0x80) all7Bit = false;
        if (consumed > 1 && codePoint > 254) needsWide = true;
        i += consumed == 0 ? 1 : consumed;
    }

    // The width, and the shared strings for empty and one-character text.
    const bool wide = widthRequest == 1 || (widthRequest != 0 && needsWide);
    if (core->hasSharedStrings()) {
        if (length == 0) return core->emptyString();
        if (length == 1 && all7Bit) return core->oneUnitString(static_cast<uint8_t>(bytes[0]));
    }

    // 16-bit text through the transcoder.
    if (wide) {
        const int32_t units = utf8ToUtf16(bytes, length, nullptr, 0, strict ? kUtf8Strict : 0);
        if (units < 0) return nullptr;
        String* string = createDynamic(core->gc(), nullptr, units, 1, false, 0);
        auto* text = static_cast<char16_t*>(const_cast<void*>(string->textAddress()));
        (void)utf8ToUtf16(bytes, length, text, units, strict ? kUtf8Strict : 0);
        return string;
    }

    // 8-bit text; 7-bit text may stay where the caller keeps it.
    if (all7Bit && (isStatic || bytes == nullptr)) {
        String* string = createLatin1(core, bytes, length, 0, true);
        string->markKnown7Bit();
        return string;
    }
    const int32_t units = utf8ToLatin1(bytes, length, nullptr, allowLongForms);
    String* string = createDynamic(core->gc(), nullptr, units, 0, all7Bit, 0);
    (void)utf8ToLatin1(bytes, length, static_cast<uint8_t*>(const_cast<void*>(string->textAddress())),
                       allowLongForms);
    return string;
}

}  // namespace vexcore
