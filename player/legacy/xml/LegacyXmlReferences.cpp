#include "player/legacy/xml/LegacyXmlReferences.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gc/SystemAlloc.h"
#include "platform/os/Utf8Append.h"
#include "player/legacy/LegacyNumberText.h"
#include "base/text/TextEncoding.h"

namespace lumio {

const char kLegacyXmlEntities[] = "&amp\0\"quot\0'apos\0<lt\0>gt\0\xA0nbsp\0";

std::optional<int32_t> readLegacyXmlInteger(std::string_view text, int radix) {
    int32_t value = 0;
    if (!parseIntRadix(text, &value, radix, false)) return std::nullopt;
    return value;
}

namespace {

// A numeric reference's value from its name (the text between '&' and ';', starting with '#'):
// decimal, or hexadecimal after a lower-case 'x'.
template <typename Char>
std::optional<int32_t> numericReferenceValue(const Char* name, size_t length) {
    if (length < 1 || name[0] != '#') return std::nullopt;
    auto read = [](std::basic_string_view<Char> text, int radix) -> std::optional<int32_t> {
        if constexpr (sizeof(Char) == 1) {
            return readLegacyXmlInteger(text, radix);
        } else {
            int32_t value = 0;
            if (!parseIntRadix16(text, &value, radix, false)) return std::nullopt;
            return value;
        }
    };
    const std::basic_string_view<Char> digits(name + 1, length - 1);
    if (std::optional<int32_t> value = read(digits, 10)) return value;
    if (length >= 3 && name[1] == 'x') return read(digits.substr(1), 16);
    return std::nullopt;
}

// The bytes of a numeric value for the code-page reading: the high byte when there is one, then the low.
std::string numericReferenceBytes(int32_t value) {
    std::string bytes;
    if (value >= 256) bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(value & 0xFF));
    return bytes;
}

struct ReferenceTextFree {
    void operator()(void* text) const { pelgc::systemFree(text); }
};
template <typename Char>
using ReferenceText = std::unique_ptr<Char, ReferenceTextFree>;

// A numeric value's bytes read in the system code page, as new UTF-8 text. The bytes are a C text, so
// a zero byte ends them.
ReferenceText<char> codePageReferenceUtf8(int32_t value) {
    return ReferenceText<char>(convertToUTF8(numericReferenceBytes(value).c_str(), kTextSystemCodePage, 0));
}

// Walks the references of text, asking produce for each one's replacement (written into the buffer it
// is given, answering how many units, or none when it does not decode), and compacts in place.
template <typename Char, typename Produce>
size_t decodeReferencesInPlace(Char* text, size_t length, Produce produce) {
    size_t write = 0;
    size_t read = 0;
    Char produced[8];
    while (read < length) {
        if (text[read] == '&') {
            size_t close = read + 1;
            while (close < length && text[close] != ';') ++close;
            if (close < length) {
                const std::optional<size_t> count = produce(text + read + 1, close - read - 1, produced);
                // A reference is never shorter than what it stands for; one that would be is left.
                if (count.has_value() && *count <= close + 1 - read) {
                    for (size_t i = 0; i < *count; ++i) text[write++] = produced[i];
                    read = close + 1;
                    continue;
                }
            }
        }
        text[write++] = text[read++];
    }
    return write;
}

bool entityNameEquals(const char* name, size_t length, const char* entity) {
    size_t i = 0;
    for (; i < length && entity[i] != 0; ++i) {
        auto a = static_cast<unsigned char>(name[i]);
        auto b = static_cast<unsigned char>(entity[i]);
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return i == length && entity[i] == 0;
}

}  // namespace

size_t decodeLegacyXmlReferences(char* text, size_t length, int32_t version, bool useCodePage, const char* entityTable) {
    return decodeReferencesInPlace(text, length, [&](const char* name, size_t nameLength, char* out) -> std::optional<size_t> {
        if (const std::optional<int32_t> value = numericReferenceValue(name, nameLength)) {
            if (version < 6) {
                const std::string bytes = numericReferenceBytes(*value);
                bytes.copy(out, bytes.size());
                return bytes.size();
            }
            if (useCodePage) {
                const ReferenceText<char> utf8 = codePageReferenceUtf8(*value);
                const size_t count = std::strlen(utf8.get());
                if (count > 8) return std::nullopt;
                std::memcpy(out, utf8.get(), count);
                return count;
            }
            return static_cast<size_t>(::platform::encodeUtf8(static_cast<uint32_t>(*value) & 0xFFFF, out));
        }
        if (entityTable == nullptr) return std::nullopt;
        for (const char* entry = entityTable; entry[0] != 0;) {
            const char* entity = entry + 1;
            if (entityNameEquals(name, nameLength, entity)) {
                out[0] = entry[0];
                return 1;
            }
            entry = entity + std::char_traits<char>::length(entity) + 1;
        }
        return std::nullopt;
    });
}

size_t decodeLegacyXmlReferences16(char16_t* text, size_t length, int32_t version, bool useCodePage) {
    static constexpr struct {
        std::u16string_view name;
        char16_t unit;
    } kNamed[] = {{u"amp", u'&'}, {u"apos", u'\''}, {u"gt", u'>'}, {u"lt", u'<'}, {u"nbsp", u'\u00A0'}, {u"quot", u'"'}};
    return decodeReferencesInPlace(text, length, [&](const char16_t* name, size_t nameLength, char16_t* out) -> std::optional<size_t> {
        if (const std::optional<int32_t> value = numericReferenceValue(name, nameLength)) {
            if (version >= 6 && useCodePage) {
                const ReferenceText<char16_t> units(utf8ToUtf16(codePageReferenceUtf8(*value).get()));
                if (units == nullptr) return std::nullopt;
                const size_t count = utf16Length(units.get());
                if (count > 8) return std::nullopt;
                std::memcpy(out, units.get(), count * sizeof(char16_t));
                return count;
            }
            out[0] = static_cast<char16_t>(*value & 0xFFFF);
            return 1;
        }
        const std::u16string_view reference(name, nameLength);
        for (const auto& named : kNamed) {
            if (reference == named.name) {
                out[0] = named.unit;
                return 1;
            }
        }
        return std::nullopt;
    });
}

}  // namespace lumio
