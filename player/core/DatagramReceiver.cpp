#include "player/core/DatagramReceiver.h"

#include <memory>
#include <utility>

#include "player/core/NetworkASyncMessage.h"

namespace lumio {

namespace {

constexpr int32_t kDatagramThreadKind = 0;

// A datagram on its way to the player's thread.
class ReceivedDatagramMessage final : public NetworkASyncMessageImpl {
public:
    explicit ReceivedDatagramMessage(DatagramReceiverClient::Datagram datagram) : datagram_(std::move(datagram)) {}

    void deliver(NetworkASync& receiver) override {
        if (DatagramReceiverClient* client = static_cast<DatagramReceiver&>(receiver).client()) {
            client->datagramArrived(datagram_);
        }
    }

private:
    DatagramReceiverClient::Datagram datagram_;
};

class DatagramErrorMessage final : public NetworkASyncMessageImpl {
public:
    explicit DatagramErrorMessage(int32_t errorId) : errorId_(errorId) {}

    void deliver(NetworkASync& receiver) override {
        if (DatagramReceiverClient* client = static_cast<DatagramReceiver&>(receiver).client()) {
            client->datagramFailed(errorId_);
        }
    }

private:
    int32_t errorId_;
};

}  // namespace

DatagramReceiver::DatagramReceiver(ASyncManager& manager, CorePlayer* player)
    : NetworkASync(manager, player), receiveThread_(kDatagramThreadKind) {}

DatagramReceiver::~DatagramReceiver() = default;

bool DatagramReceiver::startReceiving() {
    if (threadStarted_) return true;
    threadEnded_.store(false, std::memory_order_release);
    threadStarted_ = receiveThread_.start(&DatagramReceiver::receiveEntry, this, platform::TSafeThread::kPriorityTimeCritical,
                                          "DatagramReceive", 0, nullptr);
    if (!threadStarted_) threadEnded_.store(true, std::memory_order_release);
    return threadStarted_;
}

void DatagramReceiver::postError(int32_t errorId) { postMessage(std::make_unique<DatagramErrorMessage>(errorId)); }

void DatagramReceiver::close() {
    if (DatagramReceiverClient* linked = std::exchange(client_, nullptr)) linked->receiverClosed();
    // The thread sees the closed mark within one wait; the socket closes only after it has left, so its
    // descriptor number is never reused under a running receive.
    if (threadStarted_) (void)receiveThread_.stop(kStopWaitMs);
    (void)closeSocket();
}

void DatagramReceiver::receiveEntry(void* receiver) { static_cast<DatagramReceiver*>(receiver)->receiveLoop(); }

void DatagramReceiver::receiveLoop() {
    std::vector<uint8_t> buffer(kReceiveBufferSize);
    while (!isClosed() && !receiveThread_.isStopRequested()) {
        int32_t size = kReceiveBufferSize;
        DatagramReceiverClient::Datagram datagram;
        if (!receive(buffer.data(), size, datagram.source, datagram.local, kReceiveWaitMs) || size <= 0) continue;
        datagram.bytes.assign(buffer.begin(), buffer.begin() + size);
        postMessage(std::make_unique<ReceivedDatagramMessage>(std::move(datagram)));
    }
    threadEnded_.store(true, std::memory_order_release);
}

}  // namespace lumio
