#pragma once

#include <openssl/bio.h>

namespace platform {

class TcpSocket;

// A TLS library I/O object over a TcpSocket (not owned): TLS records move through the socket's own read and
// write, so they never raise SIGPIPE. A non-blocking socket that has nothing to give or take makes the library
// answer "would block"; a peer that closed ends the stream. Null when the library refuses.
[[nodiscard]] BIO* createTlsSocketBio(TcpSocket& socket);

}  // namespace platform
