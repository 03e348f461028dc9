// Feeds arbitrary text to the legacy target-path readers. The first byte picks the modes (bit 0 dot
// syntax, bit 1 ':' ordinary, bit 2 names with their case); the rest is the path. The segments never
// exceed their limit and hold only the path's own characters in order; the canonical variable path
// always names a level or the global pseudo-level.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "player/legacy/LegacyLevelNames.h"
#include "player/legacy/LegacyPathSegments.h"
#include "player/legacy/LegacyVariablePath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const uint8_t modes = data[0];
    const std::string_view path(reinterpret_cast<const char*>(data + 1), size - 1);

    lumio::LegacyPathSegments segments(path, (modes & 1) != 0, (modes & 2) != 0);
    std::string segment;
    std::size_t searchFrom = 0;
    std::size_t count = 0;
    while (segments.next(segment)) {
        if (segment.size() > lumio::LegacyPathSegments::kMaxSegment || ++count > path.size() + 1) std::abort();
        for (const char c : segment) {
            searchFrom = path.find(c, searchFrom);
            if (searchFrom == std::string_view::npos) std::abort();
            ++searchFrom;
        }
    }

    lumio::LegacyVariablePath::Rules rules;
    rules.namesMode = (modes & 1) != 0;
    rules.caseSensitive = (modes & 4) != 0;
    const std::string canonical = lumio::LegacyVariablePath::normalize({}, path, rules);
    if (canonical.rfind("_level", 0) != 0 && canonical.rfind("_global", 0) != 0) std::abort();

    const std::string text(path.substr(0, path.find('\0')));
    const char* last = lumio::findLastOfTwo('.', ':', text.c_str());
    if (last != nullptr && (*last != '.' && *last != ':')) std::abort();
    return 0;
}
