#include "vm/runtime/GlobalFunctions.h"

#include <optional>
#include <string>

#include "platform/os/Utf8Append.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/String.h"
#include "vm/core/UnicodeUtils.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/GlobalFunctionsText.h"

namespace vexcore {

namespace {

using namespace global_text;

// Letters, digits and marks: never escaped.
constexpr AsciiSet kUriUnescaped = makeSet("-_.!~*'()", true);
// Characters with a meaning in a URI: left alone by encodeURI and decodeURI.
constexpr AsciiSet kUriReserved = makeSet(";/?:@&=+$,#", false);

constexpr uint32_t kMaxCodePoint = 0x10FFFF;
constexpr uint32_t kCompatLongUtf8Bit = 0x8000;

// The byte that the two hexadecimal digits at index and index + 1 spell, or -1.
int32_t hexByteAt(const String& text, int32_t index) {
    const int32_t high = hexValue(text.codeUnitAt(index));
    const int32_t low = hexValue(text.codeUnitAt(index + 1));
    return high < 0 || low < 0 ? -1 : (high << 4) | low;
}

// The number of leading 1 bits of a byte.
int32_t leadingOnes(uint8_t byte) {
    int32_t count = 0;
    while (count < 8 && (byte & (0x80 >> count)) != 0) ++count;
    return count;
}

// The decoded units, or nullopt when the text holds a malformed escape. The units written never
// outnumber the text's, since every code point comes from at least as many escape characters.
std::optional<std::u16string> decodeUnits(const String& text, bool component, bool allowLongForms) {
    const int32_t length = text.length();
    std::u16string out;
    out.reserve(static_cast<std::size_t>(length));
    for (int32_t j = 0; j < length; ++j) {
        const char16_t unit = text.codeUnitAt(j);
        if (unit != '%') {
            out.push_back(unit);
            continue;
        }
        // A '%' needs two hexadecimal digits after it.
        const int32_t escapeStart = j;
        if (j + 2 >= length) return std::nullopt;
        const int32_t lead = hexByteAt(text, j + 1);
        if (lead < 0) return std::nullopt;
        j += 2;

        uint32_t codePoint = static_cast<uint32_t>(lead);
        if (lead >= 0x80) {
            // A multi-byte lead announces its length by its leading 1 bits; each further byte comes
            // as its own "%XX" escape and must be a continuation byte.
            const int32_t count = leadingOnes(static_cast<uint8_t>(lead));
            if (count == 1 || count > 4) return std::nullopt;
            char bytes[4] = {static_cast<char>(lead)};
            for (int32_t k = 1; k < count; ++k) {
                if (j + 3 >= length || text.codeUnitAt(j + 1) != '%') return std::nullopt;
                const int32_t next = hexByteAt(text, j + 2);
                if (next < 0 || (next & 0xC0) != 0x80) return std::nullopt;
                bytes[k] = static_cast<char>(next);
                j += 3;
            }
            // Overlong forms, leads that need the long-form switch, code points beyond Unicode and
            // UTF-16 surrogates (which UTF-8 does not carry) are all malformed.
            if (decodeUtf8Sequence(bytes, count, &codePoint, allowLongForms) != count) return std::nullopt;
            if (codePoint > kMaxCodePoint || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return std::nullopt;
        }

        if (!component && inSet(kUriReserved, codePoint)) {
            // A reserved character keeps its escape text.
            for (int32_t k = escapeStart; k <= j; ++k) out.push_back(text.codeUnitAt(k));
        } else if (codePoint > 0xFFFF) {
            const uint32_t offset = codePoint - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return out;
}

// The escaped ASCII text, or nullopt when the text holds a lone surrogate.
std::optional<std::string> encodeText(const String& text, bool component) {
    const int32_t length = text.length();
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = text.codeUnitAt(i);
        // Characters that stand for themselves.
        if (inSet(kUriUnescaped, unit) || (!component && inSet(kUriReserved, unit))) {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        // A surrogate must be the high half of a pair; the pair is one code point.
        uint32_t codePoint = unit;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= length) return std::nullopt;
            const char16_t low = text.codeUnitAt(i + 1);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            codePoint = ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
            ++i;
        }
        // Its UTF-8 bytes, each as "%XX".
        char bytes[6];
        const int32_t count = ::platform::encodeUtf8(codePoint, bytes);
        if (count == 0) return std::nullopt;
        for (int32_t k = 0; k < count; ++k) {
            const auto byte = static_cast<uint8_t>(bytes[k]);
            out.push_back('%');
            out.push_back(kUpperHexDigits[byte >> 4]);
            out.push_back(kUpperHexDigits[byte & 0xF]);
        }
    }
    return out;
}

}  // namespace

String* GlobalFunctions::decodeURI(VmCore& core, ErrorClass& uriError, String* uri) {
    return decode(core, uriError, uri, false, "decodeURI");
}

String* GlobalFunctions::decodeURIComponent(VmCore& core, ErrorClass& uriError, String* component) {
    return decode(core, uriError, component, true, "decodeURIComponent");
}

String* GlobalFunctions::encodeURI(VmCore& core, ErrorClass& uriError, String* uri) {
    return encode(core, uriError, uri, false, "encodeURI");
}

String* GlobalFunctions::encodeURIComponent(VmCore& core, ErrorClass& uriError, String* component) {
    return encode(core, uriError, component, true, "encodeURIComponent");
}

String* GlobalFunctions::decode(VmCore& core, ErrorClass& uriError, String* text, bool component,
                                const char* functionName) {
    const String* source = orNullText(core, text);
    const bool allowLongForms = (compatibilityWord(core) & kCompatLongUtf8Bit) != 0;
    std::optional<std::u16string> units = decodeUnits(*source, component, allowLongForms);
    if (!units) throwInvalidUri(core, uriError, functionName);
    return core.newStringUTF16(units->data(), static_cast<int32_t>(units->size()));
}

String* GlobalFunctions::encode(VmCore& core, ErrorClass& uriError, String* text, bool component,
                                const char* functionName) {
    const String* source = orNullText(core, text);
    std::optional<std::string> escaped = encodeText(*source, component);
    if (!escaped) throwInvalidUri(core, uriError, functionName);
    return core.newStringLatin1(escaped->data(), static_cast<int32_t>(escaped->size()));
}

void GlobalFunctions::throwInvalidUri(VmCore& core, ErrorClass& uriError, const char* functionName) {
    String* name = core.newStringLatin1(functionName);
    uriError.throwError(ErrorId::InvalidUri, name);
}

}  // namespace vexcore
