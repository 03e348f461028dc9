#pragma once

#include "platform/os/PlayerNetworkSettings.h"
#include "platform/os/TlsClientContext.h"

#include <openssl/bio.h>

#include <string_view>

namespace platform {

class TcpSocket;

// A TLS library I/O object over a TcpSocket (not owned): TLS records move through the socket's own read and
// write, so they never raise SIGPIPE. A non-blocking socket that has nothing to give or take makes the library
// answer "would block"; a peer that closed ends the stream. Null when the library refuses.
[[nodiscard]] BIO* createTlsSocketBio(TcpSocket& socket);

// A blocking TLS client handshake over a connected socket, with a context made from settings and the
// server's certificate verified against host. context and connection take each part as it is made;
// false when a step or the handshake fails.
[[nodiscard]] bool startTlsClient(TcpSocket& socket, std::string_view host, const PlayerNetworkSettings& settings,
                                  TlsContextPointer& context, TlsConnectionPointer& connection);

}  // namespace platform
