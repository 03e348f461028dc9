// Feeds arbitrary text to the conversions between paths and file URLs, current and older forms: as a
// path it must come back from its URL (the older forms drop a final '/' both ways), a rooted path stays rooted,
// and as a URL it must convert without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/files/FileUrlConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.starts_with("/")) {
        const std::optional<std::string> back = lumio::fileUrlToPath(lumio::pathToFileUrl(text, "/home"));
        if (!back || *back != text || !back->starts_with("/")) std::abort();
        std::string kept = text;
        for (int step = 0; step < 2; ++step) {
            if (kept.size() > 1 && kept.back() == '/') kept.pop_back();
        }
        const std::optional<std::string> legacy = lumio::fileUrlToPathLegacy(lumio::pathToFileUrlLegacy(text, "/home"));
        if (!legacy || *legacy != kept) std::abort();
    }
    for (const auto& convert : {lumio::fileUrlToPath, lumio::fileUrlToPathLegacy}) {
        if (const std::optional<std::string> path = convert(text); path && !path->starts_with("/")) std::abort();
    }
    return 0;
}
