// Fuzz entry for URL records: the input's first line is a base URL, the rest a text joined to it.
// Parsing and joining must not fail; host canonicalisation and dot-segment removal must give texts
// they leave alone when run again; a loose parent traversal must also be a strict one before any '?'.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "net/url/UrlHost.h"
#include "net/url/UrlResolution.h"
#include "net/url/UrlText.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string base = input.substr(0, newline);
    const std::string relative = newline == std::string::npos ? "" : input.substr(newline + 1);

    const lumio::UrlResolution baseUrl(base);
    require(baseUrl.kind >= lumio::UrlKindHttp && baseUrl.kind <= lumio::UrlKindAd);
    const lumio::UrlResolution joined(relative, &baseUrl, true);
    (void)joined.isHierarchical();
    lumio::UrlResolution origin;
    (void)joined.extractOrigin(origin);

    for (const std::string* text : {&base, &relative}) {
        std::string once = *text;
        if (lumio::canonicalizeUrlHost(once)) {
            std::string twice = once;
            require(lumio::canonicalizeUrlHost(twice));
            require(twice == once);
        }
        if (const std::optional<std::string> removed = lumio::removeDotSegments(*text)) {
            require(lumio::removeDotSegments(*removed) == removed);
        }
        const bool loose = lumio::hasParentTraversal(*text, false);
        const bool strict = lumio::hasParentTraversal(*text, true);
        if (loose && text->find('?') == std::string::npos) require(strict);
        (void)lumio::comparableFilePath(*text);
        (void)lumio::stripDefaultPort(*text);
        (void)lumio::hostToHttpURL(*text);
    }
    return 0;
}
