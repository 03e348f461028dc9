#pragma once

#include "platform/os/TlsCertificate.h"
#include "platform/os/TlsClientContext.h"
#include "platform/os/TlsHandshakeResult.h"
#include "platform/system/PlatformCriticalSection.h"
#include "platform/system/ThreadedSocket.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// TLS needs an API level above this one.
constexpr int32_t kTlsApiLevel = 50;
[[nodiscard]] inline bool isTlsSupported(int32_t apiLevel) { return apiLevel > kTlsApiLevel; }

// A TLS client connection: the TCP connect and then the client handshake run on the I/O thread; afterwards
// every byte read and written on the player thread is decrypted and encrypted. The server must present a
// certificate chain that verifies against the trusted roots and names the host text given to connect; any
// handshake failure ends as a failed connect, with the handshake result kept for the owner to report. No
// byte moves on the connection before the handshake has completed.
class TlsSocket : public ThreadedSocket {
public:
    enum class TlsState : int32_t { none = 0, requested = 1, handshaking = 2, established = 3 };
    // Wait steps of the handshake and of a write that must wait for the socket.
    static constexpr int32_t kWaitStepMillis = 500;
    static constexpr int32_t kWriteWaitSteps = 10;

    explicit TlsSocket(const PlayerNetworkSettings& player);
    ~TlsSocket() override;

    // Ends the TLS session (a close during the handshake makes it answer notRequested), then closes the socket.
    void closeSocket() override;
    [[nodiscard]] int32_t write(const void* data, int32_t length) override { return tlsWrite(data, length); }

    [[nodiscard]] TlsHandshakeResult handshakeResult() const { return handshakeResult_.load(); }
    [[nodiscard]] TlsState tlsState() const { return tlsState_.load(); }
    // The certificate the server presented in the last handshake that was established; it stays readable
    // after the connection closed, until the next connect. Nothing before.
    [[nodiscard]] std::optional<TlsCertificate> serverCertificate();

    // Whether the TLS layer takes the bytes as a certificate for chain building. It takes none: verification
    // runs against the system's roots only (a script's certificate never becomes a trust anchor), so a
    // supplied certificate could only make the connection fail later; the secure socket reports the
    // refusal at once instead.
    [[nodiscard]] static bool addChainBuildingCertificate(std::span<const uint8_t> certificate);
    // Hands over, before connecting, the certificates the script supplied as trusted for chain building
    // (the untrusted ones play no part). Verification does not change: a handshake made while any are
    // held ends with trustedCertificatesSupplied, whatever its outcome, and so never carries data.
    void applyCertificateSettings(std::vector<std::vector<uint8_t>> trustedCertificates);

    // Decrypted bytes that have arrived: the count, 0 when no whole record is there yet, -1 when the session
    // is over (closed, failed, or not established). Never waits.
    [[nodiscard]] int32_t tlsRead(uint8_t* buffer, int32_t size);
    // Encrypts and sends everything, waiting up to 5 seconds each time the socket is full: the bytes sent, or
    // -1 when an error came before any byte went out (also when the session is not established).
    [[nodiscard]] int32_t tlsWrite(const void* data, int32_t length);

protected:
    void runConnectBody() override;
    [[nodiscard]] int32_t incomingReadiness() override;
    [[nodiscard]] int32_t readIncoming(uint8_t* buffer, int32_t size) override { return tlsRead(buffer, size); }

private:
    // Runs the client handshake on the I/O thread; the TLS lock is left while it waits for the server.
    [[nodiscard]] TlsHandshakeResult handshake();
    // The steps of handshake(), under the TLS lock: setting the session up (none when it is ready), then
    // exchanging the handshake messages.
    [[nodiscard]] std::optional<TlsHandshakeResult> startSession();
    [[nodiscard]] TlsHandshakeResult runHandshakeSteps();
    // Waits until the socket can be read (or written) and still has its peer; 0 steps waits without limit
    // while the session is not closed.
    [[nodiscard]] bool waitSocket(bool forWriting, int32_t steps);
    // Sends the closing alert (best effort) and releases the session; under the TLS lock.
    void endSession();

    std::atomic<TlsState> tlsState_{TlsState::none};
    TlsConnectionPointer connection_;
    PlatformCriticalSection tlsLock_;
    std::atomic<TlsHandshakeResult> handshakeResult_{TlsHandshakeResult::notRequested};
    // Guarded by the TLS lock.
    std::optional<TlsCertificate> serverCertificate_;
    std::vector<std::vector<uint8_t>> trustedCertificates_;
};

}  // namespace platform
