#pragma once

#include "platform/os/PlayerNetworkSettings.h"
#include "platform/os/TlsHandshakeResult.h"

#include <openssl/ssl.h>

#include <memory>
#include <string_view>

namespace platform {

struct TlsContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct TlsConnectionFree {
    void operator()(SSL* connection) const { SSL_free(connection); }
};
using TlsContextPointer = std::unique_ptr<SSL_CTX, TlsContextFree>;
using TlsConnectionPointer = std::unique_ptr<SSL, TlsConnectionFree>;

// A TLS client context with the engine's client profile:
// - the server's certificate chain is verified against the system's trusted roots (or, when the player's
//   settings name one, against a file of trust anchors only); a chain that does not verify ends the handshake;
// - the lowest protocol offered is TLS 1.0, or the system library's own minimum when that is higher. SSL 3.0
//   is never offered: the library has no SSL 3.0, so the administrator setting that would allow it has no
//   effect;
// - null, anonymous, export-grade, single-DES, IDEA, RC2 and RC4 suites are excluded.
struct TlsClientContext {
    TlsContextPointer context;
    // Why there is no context: contextFailed or setupRefused.
    TlsHandshakeResult failure = TlsHandshakeResult::established;
};
[[nodiscard]] TlsClientContext createTlsClientContext(const PlayerNetworkSettings& settings);

// Sets the TLS library up now rather than at its first connection. Its clean-up at the process's exit
// drops the state of the threads still running then, never to be freed: a process-wide thread pool made
// after this call is destroyed (its waiting threads joined, their state freed as they end) before that
// clean-up runs. False when the library failed to start.
bool prepareTlsLibrary();

// Names the server the connection must reach: the host text (brackets of an IPv6 literal dropped) is checked
// against the certificate, as a DNS name (also sent as the server name) or as an IP address. False when the
// host is empty or the library refused.
[[nodiscard]] bool setTlsPeerName(SSL* connection, std::string_view host);

}  // namespace platform
