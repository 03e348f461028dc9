/*
 * Converts between script strings and bytes in a named character set. Both directions ask the
 * toplevel for charset rules of its own first; without them the name becomes a platform code page.
 * Page 0 goes to the stream's own UTF-8 routines, and other pages are converted through UTF-16 in
 * memory.
 */
#include "vm/bytearray/MultiByteText.h"

#include <string>
#include <vector>

#include "platform/os/CodePageConversion.h"
#include "vm/bytearray/DataInput.h"
#include "vm/bytearray/DataOutput.h"
#include "vm/bytearray/StreamHost.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/MultiByteCharsets.h"
#include "vm/runtime/StringUtf16Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The code page number of UTF-8, which platformCodePage folds into 0.
constexpr uint32_t kCodePageUtf8 = 65001;

}  // namespace

String* MultiByteText::read(Toplevel& toplevel, DataInput& input, uint32_t length, const String* charSet) {
    // This comes before the charset lookup and before decodePlatform sizes its buffer, so a length
    // beyond the end of the stream allocates nothing.
    input.checkEOF(length);
    if (MultiByteCharsets* charsets = toplevel.multiByteCharsets()) {
        return charsets->decodeMultiByte(charsets->codePageForCharset(charSet), length, input);
    }
    return decodePlatform(platformCodePage(charSet), length, input);
}

void MultiByteText::write(Toplevel& toplevel, DataOutput& output, const String* text, const String* charSet) {
    if (MultiByteCharsets* charsets = toplevel.multiByteCharsets()) {
        return charsets->encodeMultiByte(charsets->codePageForCharset(charSet), text, output);
    }
    encodePlatform(platformCodePage(charSet), text, output);
}

// A lookup result of 65001 and one of 0 both come back as 0, so decodePlatform and encodePlatform
// have a single value to test for UTF-8.
int32_t MultiByteText::platformCodePage(const String* charSet) {
    const StringUtf8Buffer name(charSet);
    const uint32_t codePage = platform::codePageForEncodingName(name.c_str());
    return codePage == kCodePageUtf8 ? 0 : static_cast<int32_t>(codePage);
}

String* MultiByteText::decodePlatform(int32_t codePage, uint32_t length, DataInput& input) {
    if (codePage == 0) return input.readUTFBytes(length);
    std::vector<char> bytes(length);
    // The data pointer of an empty vector may be null, so a zero length skips the read.
    if (length != 0) input.read(bytes.data(), length);
    const std::u16string text =
        platform::codePageToUtf16(std::string_view(bytes.data(), bytes.size()), static_cast<uint32_t>(codePage));
    // The text ends at the first zero unit, as UTF-8 text does.
    const std::size_t end = text.find(u'\0');
    // The cut is made on UTF-16 units after the conversion: the units A, 0, B give a string of
    // length 1, although all length bytes have been consumed.
    const std::size_t units = end == std::u16string::npos ? text.size() : end;
    return input.toplevel().core().newStringUTF16(text.data(), static_cast<int32_t>(units));
}

void MultiByteText::encodePlatform(int32_t codePage, const String* text, DataOutput& output) {
    if (codePage == 0) {
        output.writeUTFBytes(text);
        return;
    }
    // The text is passed on with its unit count, so a zero unit does not mark its end here as it
    // does in decodePlatform.
    const StringUtf16Buffer units(text);
    const std::string bytes = platform::utf16ToCodePage(
        std::u16string_view(units.data(), static_cast<std::size_t>(units.length())), static_cast<uint32_t>(codePage));
    output.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace vexcore
