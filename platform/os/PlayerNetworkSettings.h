#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

namespace platform {

// What the socket layer reads of the player that owns its connections. The player fills it at start-up and
// keeps it alive as long as any of its connections.
struct PlayerNetworkSettings {
    // The player's API level (from the application descriptor): it gates listening sockets and TLS.
    int32_t apiLevel = 0;
    // The root movie's content version: from version 9 on, connections read in 64 KiB steps, before in 1 KiB.
    int32_t contentVersion = 0;
    // A PEM file of certificate authorities that TLS connections trust instead of the system's trusted roots.
    // Empty (the default) uses the system's roots. Meant for tests against a private authority.
    std::string tlsTrustAnchorsFile;
};

// The certificate authorities network loads trust: LUMIO_TLS_TRUST_ANCHORS may name a PEM file that
// replaces the system's roots (for tests against a private authority).
[[nodiscard]] inline std::string tlsTrustAnchorsFromEnvironment() {
    const char* file = std::getenv("LUMIO_TLS_TRUST_ANCHORS");
    return file != nullptr ? file : "";
}

}  // namespace platform
