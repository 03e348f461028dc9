#pragma once

#include <cstdint>

namespace platform {

// The outcome of a TLS client handshake, kept for the secure-socket object to report.
enum class TlsHandshakeResult : int32_t {
    established = 0,
    // The API level does not offer TLS, a client setting was refused, or there is no host name to verify.
    setupRefused = 1,
    // No handshake was asked for, or the socket was closed while it ran.
    notRequested = 2,
    failed = 3,
    contextFailed = 4,
    certificateExpired = 5,
    hostNameMismatch = 6,
    untrustedRoot = 7,
    certificateRevoked = 8,
    badCertificate = 9,
    invalidChain = 10,
    certificateNotYetValid = 11,
    // The script supplied trusted certificates for the connection: reported whatever the handshake's outcome.
    trustedCertificatesSupplied = 12,
};

// The result for a certificate verification error of the TLS library (a verify result code); codes that
// name no certificate fault give `failed`.
[[nodiscard]] TlsHandshakeResult handshakeResultForVerifyError(long verifyError);

}  // namespace platform
