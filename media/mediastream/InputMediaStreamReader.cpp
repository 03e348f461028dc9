#include "media/mediastream/InputMediaStreamReader.h"

#include <system_error>

namespace lumio::media {

InputMediaStreamReader::InputMediaStreamReader(std::unique_ptr<MediaSource> source, Notify notify)
    : source_(std::move(source)), notify_(std::move(notify)) {
    if (source_ != nullptr) totalBytes_ = source_->availableSize();
}

InputMediaStreamReader::~InputMediaStreamReader() {
    {
        std::lock_guard lock(monitor_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    joinThread();
}

void InputMediaStreamReader::joinThread() {
    if (thread_.joinable()) thread_.join();
}

void InputMediaStreamReader::start() {
    std::unique_lock lock(monitor_);
    if (!stopped_) return;
    if (runActive_ && !loading_) {
        // A closed run is still winding down: let it end; the new run supersedes its "close".
        stopRequested_ = true;
        lock.unlock();
        wake_.notify_all();
        joinThread();
        lock.lock();
        closePending_ = false;
    }
    stopRequested_ = false;
    // A load still under way goes on announcing for this run.
    if (!loading_) {
        lock.unlock();
        joinThread();
        lock.lock();
        announcedBytes_ = 0;
        consumedBytes_ = 0;
        progressPending_ = false;
        completePending_ = false;
        loading_ = true;
        runActive_ = true;
        try {
            thread_ = std::thread([this] {
                run();
                std::lock_guard ended(monitor_);
                runActive_ = false;
            });
        } catch (const std::system_error&) {
            loading_ = false;
            runActive_ = false;
            errorPending_ = true;
            notifyLocked();
        }
    }
    stopped_ = false;
}

void InputMediaStreamReader::run() {
    std::unique_lock lock(monitor_);
    if (source_ == nullptr) {
        loading_ = false;
        errorPending_ = true;
        notifyLocked();
        return;
    }
    // The encoding runs without the monitor.
    lock.unlock();
    const bool loaded = source_->load();
    lock.lock();
    loading_ = false;
    totalBytes_ = loaded ? source_->availableSize() : 0;
    // A picture that failed to encode, or encoded to nothing, has nothing to announce.
    if (!loaded || totalBytes_ == 0) {
        errorPending_ = true;
        notifyLocked();
        return;
    }
    while (!stopRequested_) {
        // The next step waits until the player took the last one (or the stream closes).
        if (progressPending_) {
            wake_.wait(lock, [this] { return !progressPending_ || stopRequested_; });
            continue;
        }
        progressPending_ = true;
        const uint64_t next = uint64_t{announcedBytes_} + kStep;
        if (next >= totalBytes_) {
            announcedBytes_ = totalBytes_;
            completePending_ = true;
            notifyLocked();
            return;
        }
        announcedBytes_ = static_cast<uint32_t>(next);
        notifyLocked();
    }
    stopRequested_ = false;
    closePending_ = true;
    notifyLocked();
}

void InputMediaStreamReader::notifyLocked() {
    if (notificationQueued_) return;
    notificationQueued_ = true;
    if (notify_) notify_();
}

MediaStreamEvents InputMediaStreamReader::takeEvents() {
    MediaStreamEvents events;
    {
        std::lock_guard lock(monitor_);
        notificationQueued_ = false;
        if (errorPending_) {
            errorPending_ = false;
            completePending_ = false;
            progressPending_ = false;
            events.ioError = true;
        } else if (progressPending_) {
            events.bytesLoaded = announcedBytes_;
            events.bytesTotal = totalBytes_;
            events.progress = announcedBytes_ != consumedBytes_ || completePending_;
        }
        if (completePending_) {
            completePending_ = false;
            stopped_ = true;
            events.complete = true;
        }
        if (closePending_) {
            closePending_ = false;
            stopped_ = true;
            events.close = true;
        }
        // A run that ended has no thread left to see a stop request.
        if (events.ioError || events.complete || events.close) {
            stopped_ = true;
            stopRequested_ = false;
        }
    }
    return events;
}

void InputMediaStreamReader::eventsDispatched() {
    {
        std::lock_guard lock(monitor_);
        progressPending_ = false;
    }
    wake_.notify_all();
}

void InputMediaStreamReader::close() {
    {
        std::lock_guard lock(monitor_);
        if (stopped_) return;
        stopRequested_ = true;
        stopped_ = true;
    }
    wake_.notify_all();
}

bool InputMediaStreamReader::isLoaded() const {
    std::lock_guard lock(monitor_);
    return source_ != nullptr && source_->isLoaded();
}

uint32_t InputMediaStreamReader::bytesAvailable() const {
    std::lock_guard lock(monitor_);
    return announcedBytes_ - consumedBytes_;
}

bool InputMediaStreamReader::read(uint8_t* buffer, uint32_t count) {
    std::lock_guard lock(monitor_);
    if (source_ == nullptr || announcedBytes_ - consumedBytes_ < count || !source_->read(buffer, consumedBytes_, count)) return false;
    consumedBytes_ += count;
    return true;
}

bool InputMediaStreamReader::stopped() const {
    std::lock_guard lock(monitor_);
    return stopped_;
}

bool InputMediaStreamReader::busy() const {
    std::lock_guard lock(monitor_);
    return notificationQueued_ || stopRequested_ || loading_;
}

}  // namespace lumio::media
