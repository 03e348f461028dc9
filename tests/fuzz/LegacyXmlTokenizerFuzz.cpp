// Feeds arbitrary text to both forms of the legacy XML tokenizer. The first byte picks the content
// version (5, 6 or 7), skip-white, the code-page reading and white-space collapsing; the rest is the
// text, read as 8-bit text and, widened a byte a unit, as UTF-16. Both forms read one grammar, so
// they must give the same statuses, token kinds and flags, and every span must lie in the source.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "player/legacy/xml/LegacyXmlReferences.h"
#include "player/legacy/xml/LegacyXmlTokenizer.h"
#include "player/legacy/xml/LegacyXmlTokenizer16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    const int32_t version = 5 + flags % 3;
    const bool skipWhite = (flags & 0x04) != 0;
    const bool useCodePage = (flags & 0x08) != 0;
    // Text ends at its first zero byte, as the tokenizer reads it.
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text.resize(std::min(text.size(), text.find('\0')));
    std::u16string wide;
    for (const char c : text) wide.push_back(static_cast<unsigned char>(c));

    lumio::LegacyXmlTokenizer narrow;
    narrow.init(text.c_str(), version, useCodePage, (flags & 0x10) != 0, skipWhite);
    narrow.collapseWhite = (flags & 0x20) != 0;
    lumio::LegacyXmlTokenizer16 utf16;
    utf16.init(wide.c_str(), version, useCodePage, skipWhite);
    lumio::LegacyXmlToken token;
    lumio::LegacyXmlToken16 token16;
    for (int32_t count = 0; count < 100000; ++count) {
        const lumio::LegacyXmlStatus status = narrow.next(token, lumio::kLegacyXmlEntities);
        if (utf16.next(token16) != status) std::abort();
        if (status != lumio::LegacyXmlStatus::kNoError) break;
        if (token.type() != token16.type || token.empty() != token16.empty) std::abort();
        if (token16.offset < 0 || token16.length < 0 || token16.offset + token16.length > static_cast<int32_t>(wide.size())) {
            std::abort();
        }
        int32_t attributes = 0;
        for (const lumio::LegacyXmlAttribute* a = token.attributes(); a != nullptr; a = a->next.get()) {
            ++attributes;
            if (token.getAttribute(a->name.get()) == nullptr) std::abort();
        }
        for (const lumio::LegacyXmlAttribute16* a = token16.attributes.get(); a != nullptr; a = a->next.get()) --attributes;
        if (attributes != 0) std::abort();
        int32_t ignored = 0;
        (void)token.getAttributeInt("width", ignored);
    }
    return 0;
}
