// Feeds arbitrary bytes to the legacy text conversions. The first byte sizes the decoder's output
// (0 to 255 units, so short outputs are met); the rest is the text. Decoding never writes past the
// output, counting and decoding agree, UTF-16 made from text survives a round trip through UTF-8, and
// code-page units give back their bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/text/CodePageUnits.h"
#include "base/text/TextEncoding.h"

namespace {

void checkDecoderBounds(const std::string& text, int32_t capacity) {
    std::vector<char16_t> out(static_cast<size_t>(capacity));
    const int32_t length = static_cast<int32_t>(text.size());
    const int32_t units = lumio::utf8ToUtf16Buffer(text.data(), length, capacity > 0 ? out.data() : nullptr, capacity);
    if (capacity > 0 && (units < 0 || units > capacity)) std::abort();
    const int32_t counted = lumio::utf8ToUtf16Buffer(text.data(), length, nullptr, 0);
    if (counted > 0) {
        std::vector<char16_t> exact(static_cast<size_t>(counted));
        if (lumio::utf8ToUtf16Buffer(text.data(), length, exact.data(), counted) != counted) std::abort();
    }
}

void checkRoundTrip(const std::string& text) {
    char16_t* units = lumio::utf8ToUtf16(text.c_str());
    if (units == nullptr) return;
    char* utf8 = lumio::utf16ToUtf8(units, false);
    char16_t* again = utf8 != nullptr ? lumio::utf8ToUtf16(utf8) : nullptr;
    if (again == nullptr || lumio::utf16Compare(units, again) != 0) std::abort();
    pelgc::systemFree(again);
    pelgc::systemFree(utf8);
    pelgc::systemFree(units);
}

void checkCodePageUnits(const std::string& text) {
    uint32_t count = 0;
    const auto length = static_cast<uint32_t>(text.size());
    char16_t* units = lumio::codePageToUnits(text.c_str(), 0, length, lumio::DoubleBytePage::kJapanese, &count);
    char* bytes = lumio::unitsToCodePage(units, 0, count);
    // Only a lead byte in the last position is lost.
    const size_t back = std::strlen(bytes);
    if (text.compare(0, back, bytes) != 0 || (back != text.size() && back + 1 != text.size())) std::abort();
    pelgc::systemFree(bytes);
    pelgc::systemFree(units);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1 || size > 65536) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    checkDecoderBounds(bytes, data[0]);
    // The C-text entry points read up to the first zero byte.
    const std::string text(bytes.c_str());
    checkRoundTrip(text);
    checkCodePageUnits(text);
    (void)lumio::detectTextEncoding(text.c_str());
    // The same bytes as zero-terminated UTF-16 in both orders, then as 8-bit text of each encoding.
    std::vector<char16_t> units((bytes.size() + 1) / 2 + 1, 0);
    std::memcpy(units.data(), bytes.data(), bytes.size());
    for (int32_t encoding = 0; encoding <= 7; ++encoding) {
        const bool wide = encoding == lumio::kTextUtf16Swapped || encoding == lumio::kTextUtf16Native;
        char* converted = lumio::convertToUTF8(wide ? static_cast<const void*>(units.data()) : text.c_str(), encoding, data[0] & 1);
        if (converted == nullptr) std::abort();
        pelgc::systemFree(converted);
    }
    pelgc::systemFree(lumio::versionTextToUTF8(text.c_str(), data[0] & 7, true));
    return 0;
}
