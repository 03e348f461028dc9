// Feeds arbitrary bytes to the decoding of loaded text for data objects. The first byte picks the
// content version (its low 4 bits plus 4) and the code-page switch (bit 7); the rest is the answer.
// Older content keeps the bytes up to the text's end; a decoded text is never longer than three bytes
// of UTF-8 for each input byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "player/legacy/LegacyLoadedText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int32_t version = (data[0] & 0x0F) + 4;
    const bool useCodePage = (data[0] & 0x80) != 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    const std::string text = lumio::decodeLoadedText(bytes, version, useCodePage);
    if (version < 6 && text != std::string(bytes.begin(), bytes.end())) std::abort();
    if (text.size() > 3 * bytes.size()) std::abort();
    return 0;
}
