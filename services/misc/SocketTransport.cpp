#include "services/misc/SocketTransport.h"

#include <utility>

#include "platform/system/ThreadedSocket.h"

namespace lumio {

// The transport's socket: its reports go to the transport.
class SocketTransport::Connection final : public platform::ThreadedSocket {
public:
    Connection(SocketTransport& transport, const platform::PlayerNetworkSettings& network)
        : ThreadedSocket(network), transport_(transport) {}
    Connection(SocketTransport& transport, const platform::PlayerNetworkSettings& network, int32_t descriptor)
        : ThreadedSocket(network, descriptor), transport_(transport) {}

private:
    void runConnectBody() override {
        ThreadedSocket::runConnectBody();
        if (transport_.connectEnded_) transport_.connectEnded_();
    }
    void onConnectResult(bool connected) override { transport_.connectResult(connected); }
    void onPeerClosed() override { transport_.connectionLost(); }
    void onData(DataKind kind, const uint8_t* data, int32_t count) override {
        if (kind == DataKind::data) {
            transport_.received(data, static_cast<size_t>(count));
        } else {
            transport_.connectionLost();
        }
    }

    SocketTransport& transport_;
};

SocketTransport::SocketTransport(std::string host, int32_t port) : host_(std::move(host)), port_(port) {
    // Read the client's requests in large steps.
    network_.contentVersion = platform::ThreadedSocket::kLargeReadContentVersion + 1;
}

SocketTransport::SocketTransport(int32_t descriptor) : SocketTransport(std::string(), 0) {
    if (descriptor < 0) return;
    socket_ = std::make_unique<Connection>(*this, network_, descriptor);
    connected_ = true;
}

SocketTransport::~SocketTransport() { disconnect(); }

bool SocketTransport::connect() {
    disconnect();
    socket_ = std::make_unique<Connection>(*this, network_);
    if (socket_->connect(host_, port_)) return true;
    disconnect();
    return false;
}

bool SocketTransport::send(const uint8_t* bytes, size_t length) {
    if (socket_ == nullptr) return false;
    socket_->queueOutgoing(bytes, length);
    socket_->flushOutgoing();
    return true;
}

void SocketTransport::flush() {
    if (socket_ != nullptr) socket_->flushOutgoing();
}

void SocketTransport::poll() {
    retired_.reset();
    if (socket_ != nullptr) socket_->service();
}

void SocketTransport::received(const uint8_t* bytes, size_t length) {
    if (listener_ != nullptr) listener_->received(bytes, length);
}

void SocketTransport::disconnect() {
    connected_ = false;
    if (socket_ == nullptr) return;
    socket_->closeSocket();
    retired_ = std::move(socket_);
}

void SocketTransport::connectResult(bool succeeded) {
    if (!succeeded) {
        connectionLost();
        return;
    }
    connected_ = true;
    if (listener_ != nullptr) listener_->connected();
}

void SocketTransport::connectionLost() {
    connected_ = false;
    if (socket_ != nullptr && listener_ != nullptr) listener_->disconnected();
}

}  // namespace lumio
