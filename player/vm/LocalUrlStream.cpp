/*
 * Feeds a local file to a stream client as if it came from the network. Starting only posts an
 * Open message, so the client hears nothing before start returns; delivering that message opens
 * the file and either reads it at once or hands it to a detached thread, which posts its blocks
 * back as messages. The client pointer is the shared signal: once it is null, by release or by the
 * end of the stream, no more reports go out.
 */
#include "player/vm/LocalUrlStream.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"

namespace lumio {

namespace {

class LocalStreamMessage final : public NetworkASyncMessageImpl {
public:
    explicit LocalStreamMessage(LocalUrlStream::Report report, std::vector<uint8_t> bytes = {})
        : report_(report), bytes_(std::move(bytes)) {}

    void deliver(NetworkASync& receiver) override {
        static_cast<LocalUrlStream&>(receiver).deliverReport(report_, bytes_);
    }

private:
    const LocalUrlStream::Report report_;
    const std::vector<uint8_t> bytes_;
};

}  // namespace

LocalUrlStream::LocalUrlStream(CorePlayer& player, std::optional<std::string> path, UrlStreamClient& client)
    : NetworkASync(player.globals().asyncManager(), &player), path_(std::move(path)), client_(&client) {}

int64_t LocalUrlStream::start(CorePlayer& player, std::optional<std::string> path, UrlStreamClient& client) {
    auto* stream = new LocalUrlStream(player, std::move(path), client);
    stream->postMessage(std::make_unique<LocalStreamMessage>(Report::Open));
    return stream->id();
}

void LocalUrlStream::release(ASyncManager& manager, int64_t id) {
    auto* stream = static_cast<LocalUrlStream*>(manager.find(id));
    if (stream == nullptr) return;
    // Cleared before the cancel, so that reports already queued find no client and are dropped.
    stream->client_ = nullptr;
    stream->cancel();
    stream->destroy();
}

void LocalUrlStream::waitUntilDone(int32_t remainingMs, int32_t /*limitMs*/) {
    // Polls until the reader is done or the time is up; the caller is not told which, and zero or
    // less does not wait at all.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(remainingMs);
    while (!isDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void LocalUrlStream::deliverReport(Report report, std::span<const uint8_t> bytes) {
    if (client_ == nullptr || isClosed()) return;
    switch (report) {
        case Report::Open:
            open();
            break;
        case Report::Data:
            client_->onStreamData(bytes);
            break;
        case Report::Complete:
            finish(true);
            break;
        case Report::Error:
            finish(false);
            break;
    }
}

void LocalUrlStream::open() {
    std::FILE* file = path_ ? std::fopen(path_->c_str(), "rb") : nullptr;
    std::error_code error;
    const bool regular = path_ && std::filesystem::is_regular_file(*path_, error);
    if (file == nullptr || !regular) {
        if (file != nullptr) std::fclose(file);
        finish(false);
        return;
    }
    const auto size = static_cast<int64_t>(std::filesystem::file_size(*path_, error));
    client_->onStreamOpen();
    // A client may release the stream inside a callback, so client_ is tested again after each
    // one. An empty file reports no length, just open and complete.
    if (client_ != nullptr && !error && size != 0) client_->onStreamLength(size);
    if (client_ == nullptr) {
        std::fclose(file);
        return;
    }
    // A file of exactly kBlockSize, or one whose size could not be read, is still read at once.
    if (!error && size > static_cast<int64_t>(kBlockSize)) {
        // Marked as not done before the thread starts, so that the thread's own setDone(true)
        // cannot be overwritten.
        setDone(false);
        std::thread(readInBackground, std::ref(*this), file).detach();
        return;
    }
    readAtOnce(file);
}

void LocalUrlStream::readAtOnce(std::FILE* file) {
    std::vector<uint8_t> block(kBlockSize);
    bool failed = false;
    while (client_ != nullptr) {
        const std::size_t count = std::fread(block.data(), 1, block.size(), file);
        if (count > 0) client_->onStreamData({block.data(), count});
        // A short read means the end or an error, and ferror tells which. A file that fills the
        // block exactly takes one more read, which returns 0.
        if (count < block.size()) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (client_ != nullptr) finish(!failed);
}

void LocalUrlStream::finish(bool completed) {
    // The client is taken out and the stream destroyed before the last callback, so the client
    // hears one ending at most and may release the stream from within it.
    UrlStreamClient* client = client_;
    client_ = nullptr;
    destroy();
    if (client == nullptr) return;
    if (completed) {
        client->onStreamComplete();
    } else {
        client->onStreamError();
    }
}

void LocalUrlStream::readInBackground(LocalUrlStream& stream, std::FILE* file) {
    Report last = Report::Complete;
    // Cancelling takes effect between blocks; a read under way finishes first.
    while (!stream.cancelled_.load(std::memory_order_acquire)) {
        std::vector<uint8_t> block(kBlockSize);
        const std::size_t count = std::fread(block.data(), 1, block.size(), file);
        if (count > 0) {
            block.resize(count);
            stream.postMessage(std::make_unique<LocalStreamMessage>(Report::Data, std::move(block)));
        }
        if (count < kBlockSize) {
            if (std::ferror(file) != 0) last = Report::Error;
            break;
        }
    }
    std::fclose(file);
    // Posted after a cancel too, where deliverReport drops it if the client is gone.
    stream.postMessage(std::make_unique<LocalStreamMessage>(last));
    // The last touch of the stream: from here on the registry may delete it.
    stream.setDone(true);
}

}  // namespace lumio
