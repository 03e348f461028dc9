// Feeds arbitrary bytes to the text conversions of the legacy external interface: unescaping any
// text never grows it, escaping then unescaping gives the text back, and quoting escapes exactly the
// backslashes, line ends and double quotes (so the text cannot end the literal it goes into).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "player/legacy/natives/LegacyExternalInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (lumio::unescapeExternalXml(text).size() > text.size()) std::abort();
    if (lumio::unescapeExternalXml(lumio::escapeExternalXml(text)) != text) std::abort();
    const std::string quoted = lumio::quoteExternalScriptText(text);
    size_t escaped = 0;
    for (const char byte : text) escaped += byte == '\\' || byte == '\n' || byte == '\r' || byte == '"' ? 1 : 0;
    if (quoted.size() != text.size() + escaped) std::abort();
    for (size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == '\n' || quoted[i] == '\r') std::abort();
        if (quoted[i] == '\\') ++i;
        else if (quoted[i] == '"') std::abort();
    }
    return 0;
}
