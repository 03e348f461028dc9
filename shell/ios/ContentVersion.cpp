#include "shell/ios/ContentVersion.h"

#include <algorithm>
#include <cctype>

namespace ios {

namespace {

constexpr int32_t kUnversioned = 255;

bool startsWithAppScheme(std::string_view url) {
    if (url.size() < 4) return false;
    std::string_view scheme = "app:";
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<int32_t> lmvVersionOfHeader(std::span<const uint8_t> header) {
    if (header.size() < 4 || header[3] == 0) return std::nullopt;
    if (header[1] != 'W' || header[2] != 'S') return std::nullopt;
    if (header[0] != 'F' && header[0] != 'C' && header[0] != 'Z') return std::nullopt;
    return header[3];
}

int32_t apiVersionOfLmvVersion(int32_t lmvVersion) {
    if (lmvVersion <= 9) return 1;
    if (lmvVersion == 10) return 9;
    if (lmvVersion <= 43) return 2 * lmvVersion - 11;
    return 77;
}

bool checkContentVersion(std::string_view url, int32_t requestedApiVersion, const ContentVersionLimits& limits,
                         ContentVersionHost& host) {
    host.setRequestedApiVersion(requestedApiVersion);
    std::optional<int32_t> version;
    if (startsWithAppScheme(url)) {
        if (auto header = host.applicationFileHeader(url)) version = lmvVersionOfHeader(*header);
    }
    int32_t effective = limits.maxLMVVersion;
    if (version && (*version == kUnversioned || *version <= limits.maxLMVVersion)) {
        effective = *version;
    } else if (version && !limits.allowNewerLMV) {
        return false;
    }
    const int32_t apiVersion = std::min(apiVersionOfLmvVersion(effective), requestedApiVersion);
    if (apiVersion < host.apiVersionLimit()) host.setApiVersionLimit(apiVersion);
    return true;
}

}  // namespace ios
