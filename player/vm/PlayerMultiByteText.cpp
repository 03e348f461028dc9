// Text in named charsets on the player's streams: names from the player's charset table (unknown
// names select Mac Roman), UTF-16 in either byte order converted here, every other code page through
// the platform's code-page conversion. Text ends at its first zero byte (zero unit for UTF-16): the
// bytes after it are consumed but do not reach the string.
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/CodePageConversion.h"
#include "base/text/CharsetTable.h"
#include "base/text/TextEncoding.h"
#include "player/vm/PlayerToplevel.h"
#include "vm/bytearray/DataInput.h"
#include "vm/bytearray/DataOutput.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/StringUtf16Buffer.h"

namespace lumio {

namespace {

// Code page 0 (a name the player does not know) is Mac Roman.
uint32_t conversionCodePage(int32_t codePage) {
    return codePage == 0 ? platform::kCodePageMacRoman : static_cast<uint32_t>(codePage);
}

}  // namespace

int32_t PlayerToplevel::codePageForCharset(const vexcore::String* charSet) {
    // Unknown names (-1) select code page 0.
    const vexcore::StringUtf8Buffer name(charSet);
    const int32_t codePage = charsetTable().codePageForName(name.data());
    return codePage < 0 ? 0 : codePage;
}

vexcore::String* PlayerToplevel::decodeMultiByte(int32_t codePage, uint32_t length, vexcore::DataInput& input) {
    // UTF-16 takes whole units only: an odd last byte stays in the stream.
    const bool utf16 = isUTF16CodePage(codePage);
    const uint32_t count = utf16 ? length & ~1u : length;
    std::vector<char> bytes(count);
    if (count != 0) input.read(bytes.data(), count);
    std::string_view text(bytes.data(), bytes.size());
    if (!utf16) text = text.substr(0, text.find('\0'));
    std::u16string units = platform::codePageToUtf16(text, conversionCodePage(codePage));
    units.resize(std::min(units.size(), units.find(u'\0')));
    return core()->newStringUTF16(units.data(), static_cast<int32_t>(units.size()));
}

void PlayerToplevel::encodeMultiByte(int32_t codePage, const vexcore::String* value, vexcore::DataOutput& output) {
    const vexcore::StringUtf16Buffer copy(value);
    std::u16string_view units(copy.data(), static_cast<std::size_t>(copy.length()));
    units = units.substr(0, units.find(u'\0'));
    std::string bytes = platform::utf16ToCodePage(units, conversionCodePage(codePage));
    if (!isUTF16CodePage(codePage)) bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    if (!bytes.empty()) output.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace lumio
