#pragma once

#include "platform/system/PlatformCriticalSection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The system's HTTP and HTTPS proxies, read from the environment variables http_proxy, https_proxy and
// no_proxy (or their upper-case forms), with the lookup of the proxy for a host.
class ProxySettings {
public:
    // Answers the value of an environment variable, or null.
    using EnvironmentLookup = std::function<const char*(const char* name)>;

    struct Proxy {
        std::string host;
        int32_t port = 0;
    };

    // Reads the settings once. Without a lookup the process environment is read.
    [[nodiscard]] static std::unique_ptr<ProxySettings> create(EnvironmentLookup lookup = {});

    // Reads the settings again.
    void read();

    // The proxy for a host: false when that kind of proxy is off, or when the host is an exception
    // (no_proxy: "*" for every host, else a name that is the host or one of its parent domains, ASCII case
    // ignored); otherwise the proxy's host and port.
    [[nodiscard]] bool proxyFor(std::string_view host, bool secure, std::string& proxyHost, int32_t& proxyPort);

    // A proxy given as "[scheme://][user[:password]@]host[:port][/...]"; the port defaults to the scheme's
    // (80, or 443 for https). Nothing for a text without a host or with a bad port.
    [[nodiscard]] static std::optional<Proxy> parseProxy(std::string_view text);

private:
    explicit ProxySettings(EnvironmentLookup lookup) : lookup_(std::move(lookup)) {}
    [[nodiscard]] const char* variable(const char* lowerName, const char* upperName) const;
    [[nodiscard]] bool isException(std::string_view host) const;

    EnvironmentLookup lookup_;
    PlatformCriticalSection lock_;
    std::optional<Proxy> http_;
    std::optional<Proxy> https_;
    std::vector<std::string> exceptions_;
};

}  // namespace platform
