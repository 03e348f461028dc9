#include "services/filesystem/AsyncFileWorker.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#include "services/filesystem/PlatformFile.h"
#include "services/filesystem/PlatformFileManager.h"

namespace lumio {

namespace {

constexpr int32_t asyncFileErrorCode(PlayerError error) { return static_cast<int32_t>(error); }

// The error id of a failed file operation; never 0, so a failure always ends the worker's loop.
int32_t asyncFileFailure(const PlatformFile& file) {
    return file.lastError() != 0 ? file.lastError() : asyncFileErrorCode(PlayerError::FileIOError);
}

}  // namespace

AsyncFileWorker::AsyncFileWorker(std::string path, uint32_t flags, uint64_t readAhead, Notify notify, Busy busy)
    : path_(std::move(path)), flags_(flags), notify_(std::move(notify)), busy_(std::move(busy)), readAhead_(readAhead) {}

AsyncFileWorker::~AsyncFileWorker() {
    stopNow();
    if (thread_.joinable()) thread_.join();
}

void AsyncFileWorker::start() {
    // On the caller's thread, before the worker runs: a flag the script sets after the open replaces
    // the mark whenever the worker makes the file.
    marksMadeFile_ = excludeMadeFile_ && !PlatformFileManager::exists(path_);
    if (marksMadeFile_) PlatformFileManager::beginMarkedCreation(path_);
    {
        const std::lock_guard<platform::SpinLock> guard(mutex_);
        openPending_ = true;
        setBusy(true);
    }
    try {
        thread_ = std::thread([this] {
            work();
            const std::lock_guard<platform::SpinLock> guard(mutex_);
            setBusy(false);
            // The last touch of the worker's state: the owner may delete the worker from here on.
            finished_.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        if (marksMadeFile_) PlatformFileManager::finishMarkedCreation(path_, false);
        const std::lock_guard<platform::SpinLock> guard(mutex_);
        openPending_ = false;
        errorId_ = asyncFileErrorCode(PlayerError::InsufficientSystemResources);
        postNotify();
        setBusy(false);
        finished_.store(true, std::memory_order_release);
    }
}

bool AsyncFileWorker::appending() const { return (flags_ & kFileAppend) != 0; }

bool AsyncFileWorker::updating() const { return (flags_ & kFileRead) != 0 && (flags_ & kFileWrite) != 0; }

void AsyncFileWorker::postNotify() {
    if (notifyPosted_ || !reporting_) return;
    notifyPosted_ = true;
    notify_();
}

void AsyncFileWorker::signal() {
    if (sleeping_) {
        sleeping_ = false;
        setBusy(true);
    }
    wakeOwed_ = true;
}

AsyncFileWorker::SignallingLock::~SignallingLock() {
    const bool owed = std::exchange(worker_.wakeOwed_, false);
    lock_.unlock();
    if (owed) worker_.condition_.notify_all();
}

void AsyncFileWorker::sleepUntilSignalled(StateLock& lock) {
    sleeping_ = true;
    setBusy(false);
    condition_.wait(lock, [this] { return !sleeping_; });
}

void AsyncFileWorker::setBusy(bool busy) {
    if (busyNow_ == busy) return;
    busyNow_ = busy;
    if (busy_) busy_(busy);
}

// ---- The player's side ---------------------------------------------------------------------------------

uint32_t AsyncFileWorker::available() {
    return static_cast<uint32_t>(std::min<uint64_t>(buffered_.load(std::memory_order_acquire), UINT32_MAX));
}

void AsyncFileWorker::publishBuffered() { buffered_.store(readBuffer_.size(), std::memory_order_release); }

bool AsyncFileWorker::read(void* buffer, uint32_t count) {
    // The bytes are copied outside the lock, so that the worker never waits for the copy to queue its
    // next block: only this thread takes or drops buffered bytes, so the pieces stay put until the drop.
    {
        const std::lock_guard<platform::SpinLock> guard(mutex_);
        if (readBuffer_.size() < count) return false;
        readPieces_.clear();
        readBuffer_.visitFront(count, [this](const uint8_t* bytes, std::size_t length) { readPieces_.emplace_back(bytes, length); });
    }
    auto* out = static_cast<uint8_t*>(buffer);
    for (const auto& [bytes, length] : readPieces_) {
        std::memcpy(out, bytes, length);
        out += length;
    }
    const SignallingLock guard(*this);
    const bool wasFull = readBuffer_.size() >= readAhead_;
    readBuffer_.drop(count);
    publishBuffered();
    position_ += count;
    if (wasFull && readBuffer_.size() < readAhead_) signal();
    return true;
}

void AsyncFileWorker::write(const void* buffer, uint32_t count) {
    if (count == 0) return;
    const SignallingLock guard(*this);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (appending()) {
        queueBytes(bytes, count, 0);
    } else {
        // The written bytes replace what was read ahead of them.
        readBuffer_.drop(count);
        publishBuffered();
        queueBytes(bytes, count, static_cast<int64_t>(position_));
        position_ += count;
    }
    signal();
}

void AsyncFileWorker::queueBytes(const uint8_t* bytes, uint32_t count, int64_t offset) {
    WriteChunk* last = writeQueue_.empty() ? nullptr : &writeQueue_.back();
    const bool joins = last != nullptr && !last->truncateAfter && last->data.size() <= kChunkJoinLimit &&
                       (appending() || last->offset + static_cast<int64_t>(last->data.size()) == offset);
    if (!joins) {
        writeQueue_.emplace_back();
        last = &writeQueue_.back();
        last->offset = offset;
    }
    last->data.insert(last->data.end(), bytes, bytes + count);
    bytesTotal_ += count;
    bytesPending_ += count;
}

uint64_t AsyncFileWorker::position() {
    const SignallingLock guard(*this);
    return position_;
}

void AsyncFileWorker::setPosition(uint64_t position) {
    const SignallingLock guard(*this);
    if (position > position_ && position - position_ < readBuffer_.size()) {
        readBuffer_.drop(static_cast<std::size_t>(position - position_));
        progressPending_ = true;
        postNotify();
    } else {
        readBuffer_.clear();
    }
    publishBuffered();
    eofReached_ = false;
    completePending_ = false;
    position_ = position;
    signal();
    if (updating()) postNotify();
}

void AsyncFileWorker::truncate() {
    const SignallingLock guard(*this);
    WriteChunk* last = writeQueue_.empty() ? nullptr : &writeQueue_.back();
    if (last != nullptr && last->offset + static_cast<int64_t>(last->data.size()) == static_cast<int64_t>(position_)) {
        last->truncateAfter = true;
    } else {
        WriteChunk& marker = writeQueue_.emplace_back();
        marker.offset = static_cast<int64_t>(position_);
        marker.truncateAfter = true;
    }
    signal();
}

void AsyncFileWorker::setReadAhead(uint64_t readAhead) {
    const SignallingLock guard(*this);
    readAhead_ = readAhead;
    signal();
}

void AsyncFileWorker::close() {
    const SignallingLock guard(*this);
    closeRequested_ = true;
    signal();
}

int64_t AsyncFileWorker::fileSize() {
    const SignallingLock guard(*this);
    return fileSize_;
}

void AsyncFileWorker::stopReporting() {
    const SignallingLock guard(*this);
    reporting_ = false;
    signal();
}

void AsyncFileWorker::stopNow() {
    const SignallingLock guard(*this);
    stopNow_ = true;
    signal();
}

bool AsyncFileWorker::owesEvents(bool closeListened, bool readListened) {
    const SignallingLock guard(*this);
    if (notifyPosted_ || !writeQueue_.empty() || openPending_) return true;
    if (closeListened && (closeRequested_ || closePending_)) return true;
    return readListened && (flags_ & kFileRead) != 0 && !eofReached_ && readBuffer_.size() < readAhead_;
}

AsyncFileEvents AsyncFileWorker::takeEvents() {
    const SignallingLock guard(*this);
    notifyPosted_ = false;
    AsyncFileEvents events;
    // An update stream reads ahead again once its writes have drained.
    if (updating() && !readAheadEnabled_ && writeQueue_.empty()) {
        readAheadEnabled_ = true;
        signal();
    }
    if (errorId_ != 0) {
        events.errorId = errorId_;
        events.finished = true;
        errorId_ = 0;
        completePending_ = false;
        outputProgressPending_ = false;
        progressPending_ = false;
    } else if (progressPending_ || completePending_) {
        events.bytesLoaded = position_ + readBuffer_.size();
        events.progress = !readBuffer_.empty() || (progressPending_ && completePending_);
        progressPending_ = false;
    }
    if (outputProgressPending_) {
        events.outputProgress = true;
        events.bytesPending = bytesPending_;
        events.bytesTotal = bytesTotal_;
        outputProgressPending_ = false;
    }
    events.complete = std::exchange(completePending_, false);
    if (std::exchange(closePending_, false)) {
        events.close = true;
        events.finished = true;
    }
    if (workerWaitingForDelivery_) signal();
    return events;
}

// ---- The worker's side ---------------------------------------------------------------------------------

void AsyncFileWorker::work() {
    PlatformFileManager manager;
    int32_t openError = 0;
    std::unique_ptr<PlatformFile> file = manager.openStreamFile(path_, flags_, openError);
    // Before the open is reported, so that the script finds the new file with its mark.
    if (marksMadeFile_) PlatformFileManager::finishMarkedCreation(path_, file != nullptr);
    StateLock lock(mutex_);
    openPending_ = false;
    if (!file) {
        errorId_ = openError;
        postNotify();
        return;
    }
    readAheadEnabled_ = (flags_ & kFileRead) != 0 && (flags_ & kFileWrite) == 0;
    if ((flags_ & kFileRead) != 0) fileSize_ = file->size();
    postNotify();
    int32_t error = 0;
    for (;;) {
        const Work work = awaitWork(lock);
        if (work == Work::Stop || work == Work::Finish) break;
        error = work == Work::Write ? writeChunk(*file, lock) : readAheadBlock(*file, lock);
        if (error != 0) break;
    }
    lock.unlock();
    file.reset();
    lock.lock();
    if (stopNow_) return;
    if (error != 0) {
        errorId_ = error;
    } else {
        closePending_ = true;
    }
    postNotify();
}

AsyncFileWorker::Work AsyncFileWorker::awaitWork(StateLock& lock) {
    for (;;) {
        if (stopNow_) return Work::Stop;
        if (!writeQueue_.empty()) return Work::Write;
        if (closeRequested_) return Work::Finish;
        if (readAheadEnabled_ && !eofReached_ && readBuffer_.size() < readAhead_) return Work::Read;
        // A drained update stream tells the player, whose delivery turns read-ahead back on.
        if (updating() && !readAheadEnabled_) postNotify();
        sleepUntilSignalled(lock);
    }
}

int32_t AsyncFileWorker::writeChunk(PlatformFile& file, StateLock& lock) {
    // Off the queue, the chunk is the worker's alone: later writes start chunks of their own.
    WriteChunk chunk = std::move(writeQueue_.front());
    writeQueue_.pop_front();
    lock.unlock();
    int64_t placed = 0;
    if (!appending() && chunk.offset != fileOffset_ && !file.seek(chunk.offset, 1, placed)) {
        fileOffset_ = -1;
        lock.lock();
        return asyncFileFailure(file);
    }
    // Appended bytes go to an end the worker does not track.
    fileOffset_ = appending() ? -1 : chunk.offset + static_cast<int64_t>(chunk.written);
    for (;;) {
        const std::size_t pass = std::min<std::size_t>(kWritePass, chunk.data.size() - chunk.written);
        const uint8_t* bytes = chunk.data.data() + chunk.written;
        const bool written = pass == 0 || (appending() ? file.append(bytes, pass) : file.write(bytes, pass));
        if (!appending()) fileOffset_ = written ? fileOffset_ + static_cast<int64_t>(pass) : -1;
        lock.lock();
        if (!written) return asyncFileFailure(file);
        chunk.written += pass;
        readAheadEnabled_ = false;
        bytesPending_ -= pass;
        const bool done = chunk.written == chunk.data.size();
        if (done && chunk.truncateAfter && !file.truncate()) return asyncFileFailure(file);
        if (pass > 0 && !stopNow_) {
            if (outputProgressPending_) {
                throttle(lock);
            } else {
                outputProgressPending_ = true;
                throttleCount_ = 0;
                postNotify();
            }
        }
        if (done || stopNow_) return 0;
        lock.unlock();
    }
}

int32_t AsyncFileWorker::readAheadBlock(PlatformFile& file, StateLock& lock) {
    const uint64_t start = position_ + readBuffer_.size();
    const std::size_t wanted = static_cast<std::size_t>(std::min<uint64_t>(kReadBlock, readAhead_ - readBuffer_.size()));
    // Read into a block the buffer can adopt as it is: the bytes are copied once, to the reader.
    std::unique_ptr<uint8_t[]> block = readBuffer_.spareBlock(wanted);
    lock.unlock();
    int64_t placed = 0;
    std::size_t got = 0;
    // A start the file cannot seek to is its end. The file is moved only when it is not there already.
    const bool placedOk = start <= static_cast<uint64_t>(INT64_MAX) &&
                          (static_cast<int64_t>(start) == fileOffset_ || file.seek(static_cast<int64_t>(start), 1, placed));
    const bool readOk = placedOk && file.read(block.get(), wanted, got);
    fileOffset_ = readOk ? static_cast<int64_t>(start + got) : -1;
    lock.lock();
    if (placedOk && !readOk) return asyncFileFailure(file);
    if (got == 0) {
        eofReached_ = true;
        completePending_ = true;
        postNotify();
        return 0;
    }
    // The script may have moved or written meanwhile: only bytes that continue the buffer join it.
    const uint64_t bufferEnd = position_ + readBuffer_.size();
    if (bufferEnd == start) {
        readBuffer_.adopt(std::move(block), got, wanted);
    } else if (bufferEnd > start && bufferEnd < start + got) {
        const auto skipped = static_cast<std::size_t>(bufferEnd - start);
        readBuffer_.append(block.get() + skipped, got - skipped);
    }
    publishBuffered();
    if (progressPending_) {
        throttle(lock);
    } else {
        progressPending_ = true;
        throttleCount_ = 0;
        postNotify();
    }
    return 0;
}

void AsyncFileWorker::throttle(StateLock& lock) {
    if (throttleCount_ >= 3 && reporting_) {
        workerWaitingForDelivery_ = true;
        sleepUntilSignalled(lock);
        workerWaitingForDelivery_ = false;
    }
    ++throttleCount_;
}

}  // namespace lumio
