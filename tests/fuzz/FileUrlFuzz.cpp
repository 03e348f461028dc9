// Feeds arbitrary text to the conversions between paths and file URLs: as a path it must come back
// unchanged from its URL, a rooted path stays rooted, and as a URL it must convert without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "player/core/files/FileUrlConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.starts_with("/")) {
        const std::optional<std::string> back = lumio::fileUrlToPath(lumio::pathToFileUrl(text, "/home"));
        if (!back || *back != text || !back->starts_with("/")) std::abort();
    }
    if (const std::optional<std::string> path = lumio::fileUrlToPath(text); path && !path->starts_with("/")) {
        std::abort();
    }
    return 0;
}
