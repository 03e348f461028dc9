#include "api/filesystem/AsyncFileIOStream.h"

#include <chrono>
#include <thread>
#include <utility>

#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/NetworkASyncMessage.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "api/filesystem/FileStreamObject.h"
#include "services/filesystem/PlatformFileManager.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// With less of the shutdown wait left than this, a worker still writing stops at once.
constexpr int32_t kAsyncStreamStopMs = 2000;

class AsyncFileNotification final : public lumio::NetworkASyncMessageImpl {
public:
    void deliver(lumio::NetworkASync& receiver) override {
        static_cast<AsyncFileIOStream&>(receiver).deliverNotifications();
    }
};

lumio::PlayerVmCore& asyncStreamCore(FileStreamObject& owner) { return static_cast<lumio::PlayerVmCore&>(*owner.core()); }

}  // namespace

AsyncFileIOStream::AsyncFileIOStream(FileStreamObject& owner, lumio::CorePlayer& player, std::string path,
                                     uint32_t flags, uint64_t readAhead)
    : FileIOStream(static_cast<Toplevel&>(owner.toplevel())),
      NetworkASync(player.globals().asyncManager(), &player),
      owner_(&owner),
      pins_(&asyncStreamCore(owner).pinnedObjects()),
      path_(std::move(path)) {
    lumio::ASyncManager& manager = player.globals().asyncManager();
    const int64_t receiver = id();
    // Worker notifications address the stream by id: a released stream's are dropped.
    worker_ = std::make_unique<lumio::AsyncFileWorker>(
        path_, flags, readAhead,
        [&manager, receiver] {
            postMessageIfRegistered(manager, receiver, std::make_unique<AsyncFileNotification>());
        },
        [this](bool busy) { setDone(!busy); });
}

AsyncFileIOStream& AsyncFileIOStream::open(FileStreamObject& owner, lumio::CorePlayer& player, std::string path,
                                           uint32_t flags, uint64_t readAhead, bool excludeFromBackup) {
    // The registry owns the stream.
    auto* stream = new AsyncFileIOStream(owner, player, std::move(path), flags, readAhead);
    owner.attachAsyncStream(*stream);
    if (excludeFromBackup) stream->worker_->excludeMadeFileFromBackup();
    stream->worker_->start();
    stream->listenersChanged();
    return *stream;
}

void AsyncFileIOStream::read(void* buffer, uint32_t count) {
    if (!worker_->read(buffer, count)) throwEOFError();
}

void AsyncFileIOStream::write(const void* buffer, uint32_t count) {
    worker_->write(buffer, count);
    updateRetain();
}

void AsyncFileIOStream::setPosition(uint64_t position) {
    if ((worker_->flags() & lumio::kFileAppend) != 0) throwAppendPosition();
    worker_->setPosition(position);
    updateRetain();
}

void AsyncFileIOStream::truncate() {
    worker_->truncate();
    updateRetain();
}

void AsyncFileIOStream::closeStream() {
    if (closed_) return;
    closed_ = true;
    worker_->close();
    updateRetain();
}

void AsyncFileIOStream::setReadAhead(uint64_t readAhead) {
    worker_->setReadAhead(readAhead);
    updateRetain();
}

void AsyncFileIOStream::listenersChanged() {
    if (owner_ == nullptr) return;
    lumio::PlayerVmCore& core = asyncStreamCore(*owner_);
    auto listened = [&](lumio::ConstantString type) { return owner_->hasListener(core.constantString(type), false); };
    closeListened_ = listened(lumio::ConstantString::Close);
    readListened_ = listened(lumio::ConstantString::IoError) || listened(lumio::ConstantString::Progress) ||
                    listened(lumio::ConstantString::Complete);
    updateRetain();
}

void AsyncFileIOStream::updateRetain() {
    if (owner_ == nullptr) return;
    const bool wanted = worker_->owesEvents(closeListened_, readListened_);
    if (wanted == pinned_) return;
    pinned_ = wanted;
    if (wanted) {
        pins_->pin(owner_);
    } else {
        pins_->unpin(owner_);
    }
}

void AsyncFileIOStream::detach() {
    if (owner_ == nullptr) return;
    if (pinned_) pins_->unpin(owner_);
    pinned_ = false;
    owner_->asyncStreamDetached();
    owner_ = nullptr;
}

void AsyncFileIOStream::abandon() {
    detach();
    closeStream();
    destroy();
}

void AsyncFileIOStream::close() {
    const bool wasIdle = isDone();
    detach();
    closeStream();
    worker_->stopReporting();
    // An idle worker only closes its file now: it is waited for, so that it never reports to a registry
    // that may go next (the player's shutdown waits for busy ones itself).
    if (!wasIdle) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAsyncStreamStopMs);
    while (!worker_->finished() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

// Until the worker has ended, not only until it is idle: its last report to the registry comes after.
void AsyncFileIOStream::waitUntilDone(int32_t remainingMs, int32_t /*limitMs*/) {
    if (remainingMs < kAsyncStreamStopMs) worker_->stopNow();
    waitForDone(remainingMs, [](const lumio::NetworkASync& receiver) {
        return static_cast<const AsyncFileIOStream&>(receiver).worker_->finished();
    });
}

void AsyncFileIOStream::deliverNotifications() {
    // Taken also for a detached stream: the taking wakes a worker that waits for its reports to go.
    const lumio::AsyncFileEvents events = worker_->takeEvents();
    FileStreamObject* target = owner_;
    if (target == nullptr) return;
    // A finished stream leaves its FileStream before the listeners run: their calls find no stream.
    if (events.finished) detach();
    lumio::PlayerVmCore& core = asyncStreamCore(*target);
    // A listener that opens the FileStream again ends what this delivery still had to say.
    auto heard = [&] { return events.finished || owner_ == target; };
    if (events.errorId != 0) {
        (void)target->dispatchFileIOErrorEvent(core.constantString(lumio::ConstantString::IoError), false, false,
                                               events.errorId, path_.c_str());
    }
    if (events.progress && heard()) {
        (void)target->dispatchProgressEvent(core.constantString(lumio::ConstantString::Progress), false, false,
                                            events.bytesLoaded, static_cast<uint64_t>(worker_->fileSize()));
    }
    if (events.outputProgress && heard()) {
        (void)target->dispatchProgressEvent(core.constantString(lumio::ConstantString::OutputProgress), false, false,
                                            events.bytesPending, events.bytesTotal);
    }
    if (events.complete && heard()) {
        (void)target->dispatchSimpleEvent(core.constantString(lumio::ConstantString::Complete), false, false);
    }
    if (events.close && heard()) {
        (void)target->dispatchSimpleEvent(core.constantString(lumio::ConstantString::Close), false, false);
    }
    if (events.finished) {
        closeStream();
        destroy();
        return;
    }
    updateRetain();
}

}  // namespace vexcore
