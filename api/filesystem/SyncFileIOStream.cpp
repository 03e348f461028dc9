#include "api/filesystem/SyncFileIOStream.h"

#include <algorithm>
#include <cstring>

#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/NetworkASync.h"
#include "player/core/NetworkASyncMessage.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/PlayerVmCore.h"
#include "services/filesystem/FileOperations.h"
#include "player/vm/PlayerVmOwner.h"
#include "services/filesystem/PlatformFileManager.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// PlatformFile::seek counts from the start of the file with this origin.
constexpr int32_t kSyncStreamSeekFromStart = 1;

// The receiver of one stream's deferred flushes; the stream forgets it (and closes it) when it goes.
class FileStreamFlushReceiver final : public lumio::NetworkASync {
public:
    FileStreamFlushReceiver(lumio::ASyncManager& manager, lumio::CorePlayer* player, SyncFileIOStream& stream)
        : NetworkASync(manager, player), stream_(&stream) {}
    // Closed by the stream as it goes, or by the player's shutdown.
    void close() override {
        if (stream_ != nullptr) stream_->flushReceiverClosed();
        stream_ = nullptr;
    }
    [[nodiscard]] SyncFileIOStream* stream() const { return stream_; }

private:
    SyncFileIOStream* stream_;
};

class DeferredFileFlush final : public lumio::NetworkASyncMessageImpl {
public:
    void deliver(lumio::NetworkASync& receiver) override {
        if (SyncFileIOStream* stream = static_cast<FileStreamFlushReceiver&>(receiver).stream()) {
            stream->deliverDeferredFlush();
        }
    }
};

}  // namespace

void SyncFileIOStream::attach(std::unique_ptr<lumio::PlatformFile> file, uint32_t flags) {
    file_ = std::move(file);
    flags_ = flags;
    cursor_ = limit_ = 0;
    dirty_ = false;
    size_ = file_->size();
    position_ = static_cast<uint64_t>(file_->position());
}

void SyncFileIOStream::closeStream() {
    if (!file_) return;
    if (dirty_) flush();
    file_.reset();
    flags_ = 0;
}

// A pending run is written; a failure is dropped, as nobody is left to hear it.
SyncFileIOStream::~SyncFileIOStream() {
    if (flushReceiver_ != nullptr) flushReceiver_->destroy();
    if (file_ && dirty_) (void)writeRun();
}

void SyncFileIOStream::postDeferredFlush() {
    if (flushPosted_) return;
    if (flushReceiver_ == nullptr) {
        lumio::CorePlayer* player = lumio::filePlayer(host_.scriptToplevel());
        if (player == nullptr) return;
        // The registry owns the receiver and deletes it once it is closed.
        flushReceiver_ = new FileStreamFlushReceiver(player->globals().asyncManager(), player, *this);
    }
    flushPosted_ = true;
    flushReceiver_->postMessage(std::make_unique<DeferredFileFlush>());
}

void SyncFileIOStream::flushReceiverClosed() {
    flushReceiver_ = nullptr;
    flushPosted_ = false;
}

void SyncFileIOStream::deliverDeferredFlush() {
    flushPosted_ = false;
    if (file_ && dirty_) (void)writeRun();
}

bool SyncFileIOStream::writeRun() {
    int64_t reached = 0;
    if (!file_->seek(static_cast<int64_t>(runStart_), kSyncStreamSeekFromStart, reached) ||
        !file_->guardedWrite(buffer_.data(), cursor_)) {
        return false;
    }
    dirty_ = false;
    cursor_ = limit_ = 0;
    return true;
}

bool SyncFileIOStream::appending() const { return (flags_ & lumio::kFileAppend) != 0; }

void SyncFileIOStream::throwFileError() {
    const int32_t error = file_->lastError() != 0 ? file_->lastError() : static_cast<int32_t>(lumio::PlayerError::FileIOError);
    host_.throwError(StreamErrorKind::kIOError, static_cast<ErrorId>(error));
}

void SyncFileIOStream::refreshSize() const {
    size_ = std::max<int64_t>(file_->size(), dirty_ ? static_cast<int64_t>(runStart_ + cursor_) : 0);
}

uint32_t SyncFileIOStream::available() const {
    if (!file_) return 0;
    if (position_ >= static_cast<uint64_t>(size_)) refreshSize();
    if (position_ >= static_cast<uint64_t>(size_)) return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(size_) - position_, UINT32_MAX));
}

void SyncFileIOStream::seekFileToPosition() {
    int64_t reached = 0;
    if (!file_->seek(static_cast<int64_t>(position_), kSyncStreamSeekFromStart, reached)) throwFileError();
}

void SyncFileIOStream::read(void* buffer, uint32_t count) {
    if (available() < count) throwEOFError();
    if (dirty_) flush();
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t remaining = count;
    while (remaining > 0) {
        // Bytes of the buffered window first.
        if (limit_ > cursor_) {
            const uint32_t taken = std::min(limit_ - cursor_, remaining);
            std::memcpy(out, buffer_.data() + cursor_, taken);
            cursor_ += taken;
            out += taken;
            remaining -= taken;
            position_ += taken;
            continue;
        }
        seekFileToPosition();
        std::size_t got = 0;
        // A large request goes straight to the file; a small one refills the window up to the next
        // 4096-byte boundary.
        if (remaining > kBufferSize) {
            if (!file_->read(out, remaining, got) || got == 0) throwEOFError();
            out += got;
            remaining -= static_cast<uint32_t>(got);
            position_ += got;
            continue;
        }
        cursor_ = limit_ = 0;
        const uint32_t window = kBufferSize - static_cast<uint32_t>(position_ % kBufferSize);
        if (!file_->read(buffer_.data(), window, got) || got == 0) throwEOFError();
        limit_ = static_cast<uint32_t>(got);
    }
}

void SyncFileIOStream::write(const void* buffer, uint32_t count) {
    const auto* in = static_cast<const uint8_t*>(buffer);
    uint32_t remaining = count;
    while (remaining > 0) {
        if (remaining > kBufferSize) {
            // A large write bypasses the buffer, after the pending run.
            if (dirty_) flush();
            if (appending()) position_ = static_cast<uint64_t>(file_->size());
            seekFileToPosition();
            if (!file_->guardedWrite(in, remaining)) throwFileError();
            position_ += remaining;
            cursor_ = limit_ = 0;
            break;
        }
        if (!dirty_) {
            // A run starts at the position (the end in append mode) and has room up to the next
            // 4096-byte boundary.
            if (appending()) position_ = static_cast<uint64_t>(std::max<int64_t>(file_->size(), size_));
            runStart_ = position_;
            cursor_ = 0;
            limit_ = kBufferSize - static_cast<uint32_t>(position_ % kBufferSize);
            dirty_ = true;
        }
        const uint32_t taken = std::min(limit_ - cursor_, remaining);
        // memmove, which the compiler leaves to the C library: a memcpy of this bounded length is
        // expanded as a string instruction whose start-up costs more than the short texts most
        // writes carry.
        std::memmove(buffer_.data() + cursor_, in, taken);
        cursor_ += taken;
        in += taken;
        remaining -= taken;
        position_ += taken;
        if (cursor_ == limit_) flush();
        else postDeferredFlush();
    }
    size_ = std::max<int64_t>(size_, static_cast<int64_t>(position_));
}

void SyncFileIOStream::flush() {
    if (!dirty_) return;
    const uint32_t count = cursor_;
    if (!writeRun()) {
        // The run is dropped and the position steps back over it.
        dirty_ = false;
        cursor_ = limit_ = 0;
        position_ -= count;
        throwFileError();
    }
}

void SyncFileIOStream::setPosition(uint64_t position) {
    if (appending()) throwAppendPosition();
    if (dirty_) flush();
    // Inside the buffered window only the cursor moves.
    const uint64_t windowStart = position_ - cursor_;
    if (limit_ > 0 && position >= windowStart && position < windowStart + limit_) {
        cursor_ = static_cast<uint32_t>(position - windowStart);
        position_ = position;
        return;
    }
    cursor_ = limit_ = 0;
    int64_t reached = 0;
    if (position > static_cast<uint64_t>(INT64_MAX) ||
        !file_->seek(static_cast<int64_t>(position), kSyncStreamSeekFromStart, reached)) {
        throwFileError();
    }
    position_ = static_cast<uint64_t>(reached);
    refreshSize();
}

void SyncFileIOStream::truncate() {
    if (dirty_) flush();
    cursor_ = limit_ = 0;
    seekFileToPosition();
    if (!file_->truncate()) throwFileError();
    size_ = file_->size();
}

}  // namespace vexcore
