/*
 * Carries a TLS client session over a threaded TCP socket. The I/O thread runs the connect body:
 * TCP connect, then session setup and handshake, whose outcome becomes the pending connect status;
 * reads and writes work only once the state is established. The TLS lock guards the session and is
 * released for every wait on the descriptor, so a close can end the session in between. After such
 * a wait, the state and the session pointer must be checked again before use.
 */
#include "platform/system/TlsSocket.h"

#include "platform/os/SocketDescriptor.h"
#include "platform/os/TlsSocketBio.h"
#include "platform/system/CriticalSectionLock.h"

#include <openssl/err.h>

namespace platform {

namespace {

bool wantsSocket(int error) { return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE; }

}  // namespace

TlsSocket::TlsSocket(const PlayerNetworkSettings& player) : ThreadedSocket(player) {}

TlsSocket::~TlsSocket() {
    // The connect body uses the session: close it, then wait for the I/O thread before the members go.
    closeSocket();
    stopIoThread();
}

void TlsSocket::closeSocket() {
    // The abort flag first: a handshake that has not started yet sees it and does not start.
    socket().setAbort(true);
    {
        // A handshake in progress holds this lock except while it waits for the server, so the
        // close gets in at such a wait; storing none is what then stops the handshake.
        CriticalSectionLock hold(tlsLock_);
        endSession();
        tlsState_.store(TlsState::none);
    }
    ThreadedSocket::closeSocket();
}

void TlsSocket::endSession() {
    if (!connection_) return;
    // OpenSSL refuses a shutdown before the handshake has finished, so an unfinished session is
    // just released. One call sends the alert and does not wait for the server's.
    if (SSL_is_init_finished(connection_.get())) (void)SSL_shutdown(connection_.get());
    connection_.reset();
}

std::optional<TlsCertificate> TlsSocket::serverCertificate() {
    CriticalSectionLock hold(tlsLock_);
    return serverCertificate_;
}

bool TlsSocket::addChainBuildingCertificate(std::span<const uint8_t> /*certificate*/) { return false; }

void TlsSocket::applyCertificateSettings(std::vector<std::vector<uint8_t>> trustedCertificates) {
    CriticalSectionLock hold(tlsLock_);
    trustedCertificates_ = std::move(trustedCertificates);
}

void TlsSocket::runConnectBody() {
    handshakeResult_.store(TlsHandshakeResult::notRequested);
    {
        CriticalSectionLock hold(tlsLock_);
        serverCertificate_.reset();
    }
    if (!connectOnIoThread()) {
        setPendingStatus(kConnectFailed);
        return;
    }
    // This store can overwrite the none of a close that came during the TCP connect; handshake()
    // therefore also asks the abort flag, which closeSocket sets before anything else.
    tlsState_.store(TlsState::requested);
    TlsHandshakeResult result = handshake();
    handshakeResult_.store(result);
    if (result != TlsHandshakeResult::established) {
        setPendingStatus(kConnectFailed);
        return;
    }
    setPendingStatus(socket().setNonBlocking() ? kConnectSucceeded : kConnectFailed);
}

TlsHandshakeResult TlsSocket::handshake() {
    CriticalSectionLock hold(tlsLock_);
    TlsState state = tlsState_.load();
    if (state == TlsState::established) return TlsHandshakeResult::established;
    if (state == TlsState::none || socket().abortRequested()) return TlsHandshakeResult::notRequested;
    std::optional<TlsHandshakeResult> refused = startSession();
    TlsHandshakeResult result = refused ? *refused : runHandshakeSteps();
    // Supplied trusted certificates take no part in verification, so a handshake made with them is never
    // taken as established: every outcome but a close reports them.
    if (!refused && !trustedCertificates_.empty() && result != TlsHandshakeResult::notRequested) {
        result = TlsHandshakeResult::trustedCertificatesSupplied;
    }
    if (result == TlsHandshakeResult::established) {
        serverCertificate_ = TlsCertificate::fromX509(SSL_get0_peer_certificate(connection_.get()));
        tlsState_.store(TlsState::established);
    } else {
        connection_.reset();
        tlsState_.store(TlsState::none);
    }
    return result;
}

std::optional<TlsHandshakeResult> TlsSocket::startSession() {
    if (!isTlsSupported(player().apiLevel)) return TlsHandshakeResult::setupRefused;
    tlsState_.store(TlsState::handshaking);
    // A client session with the engine's client profile, reading and writing through the socket.
    TlsClientContext client = createTlsClientContext(player());
    if (!client.context) return client.failure;
    connection_.reset(SSL_new(client.context.get()));
    if (!connection_) return TlsHandshakeResult::contextFailed;
    BIO* bio = createTlsSocketBio(socket());
    if (bio == nullptr) return TlsHandshakeResult::contextFailed;
    // The session takes ownership of the BIO; passing the same one for both directions hands over
    // a single reference.
    SSL_set_bio(connection_.get(), bio, bio);
    SSL_set_mode(connection_.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_set_connect_state(connection_.get());
    // Must come before the first SSL_connect: on a blocking socket that call would itself wait for
    // the server, with the TLS lock held.
    if (!socket().setNonBlocking()) return TlsHandshakeResult::failed;
    // The certificate must name the host the connection was asked for.
    if (!setTlsPeerName(connection_.get(), host())) return TlsHandshakeResult::setupRefused;
    return std::nullopt;
}

TlsHandshakeResult TlsSocket::runHandshakeSteps() {
    for (;;) {
        // SSL_get_error also looks at this thread's error queue, so an entry left by earlier work
        // would turn a plain wait into a fatal error.
        ERR_clear_error();
        int status = SSL_connect(connection_.get());
        if (status == 1) return TlsHandshakeResult::established;
        int error = SSL_get_error(connection_.get(), status);
        if (!wantsSocket(error)) {
            long verifyError = SSL_get_verify_result(connection_.get());
            return verifyError != X509_V_OK ? handshakeResultForVerifyError(verifyError) : TlsHandshakeResult::failed;
        }
        // Wait for the server with the lock left, so that a close can come in meanwhile.
        tlsLock_.leave();
        bool ready = waitSocket(error == SSL_ERROR_WANT_WRITE, 0);
        tlsLock_.enter();
        // Checked before ready: a close makes the wait fail too, and must be reported as
        // notRequested, not as failed.
        if (tlsState_.load() != TlsState::handshaking || !connection_) return TlsHandshakeResult::notRequested;
        if (!ready) return TlsHandshakeResult::failed;
    }
}

// Waits in slices of 500 ms, so a close is noticed within about one slice; 10 steps give up after
// 5 seconds.
bool TlsSocket::waitSocket(bool forWriting, int32_t steps) {
    for (int32_t step = 0; steps == 0 || step < steps; ++step) {
        if (tlsState_.load() == TlsState::none) return false;
        switch (waitDescriptor(socket().descriptor(), forWriting, kWaitStepMillis)) {
            case DescriptorWait::ready: return socket().remoteAddressText().has_value();
            case DescriptorWait::failed: return false;
            case DescriptorWait::timedOut: break;
        }
    }
    return false;
}

int32_t TlsSocket::incomingReadiness() {
    {
        CriticalSectionLock hold(tlsLock_);
        // Bytes the session has already taken from the socket no longer make the descriptor
        // readable, so the session is asked first. A partly received record counts too; tlsRead
        // then answers 0.
        if (connection_ && SSL_has_pending(connection_.get()) == 1) return 1;
    }
    return ThreadedSocket::incomingReadiness();
}

int32_t TlsSocket::tlsRead(uint8_t* buffer, int32_t size) {
    if (size <= 0) return -1;
    CriticalSectionLock hold(tlsLock_);
    if (!connection_ || tlsState_.load() != TlsState::established) return -1;
    ERR_clear_error();
    size_t count = 0;
    if (SSL_read_ex(connection_.get(), buffer, static_cast<size_t>(size), &count) == 1) {
        return static_cast<int32_t>(count);
    }
    // SSL_read_ex fails with 0, the status SSL_get_error needs. The server's orderly close is not
    // a want error, so it gives -1 like a failure.
    return wantsSocket(SSL_get_error(connection_.get(), 0)) ? 0 : -1;
}

int32_t TlsSocket::tlsWrite(const void* data, int32_t length) {
    if (length < 0) return -1;
    const auto* bytes = static_cast<const uint8_t*>(data);
    int32_t total = 0;
    while (total < length) {
        int error = SSL_ERROR_SSL;
        {
            CriticalSectionLock hold(tlsLock_);
            if (connection_ && tlsState_.load() == TlsState::established) {
                ERR_clear_error();
                size_t written = 0;
                size_t rest = static_cast<size_t>(length - total);
                if (SSL_write_ex(connection_.get(), bytes + total, rest, &written) == 1) {
                    total += static_cast<int32_t>(written);
                    continue;
                }
                error = SSL_get_error(connection_.get(), 0);
            }
        }
        if (!wantsSocket(error) || !waitSocket(error == SSL_ERROR_WANT_WRITE, kWriteWaitSteps)) break;
    }
    // Example: of 40000 bytes, 16384 go out and the next wait times out: the answer is 16384, not
    // -1. A zero length answers 0 whatever the session's state.
    return total > 0 || length == 0 ? total : -1;
}

}  // namespace platform
