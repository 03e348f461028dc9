#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "media/mediastream/MediaSource.h"

namespace lumio::media {

// What one delivery reports, in the order the events go out.
struct MediaStreamEvents {
    bool ioError = false;  // errorID 2032
    bool progress = false;
    uint32_t bytesLoaded = 0;
    uint32_t bytesTotal = 0;
    bool complete = false;
    bool close = false;
};

// The background reader of a picture's stream: start() begins a run on a thread of its own that encodes
// the picture and then releases its bytes to the reader of the stream in steps of kStep, each step
// announced once the previous one was delivered; the run ends with "complete", with "close" when the
// stream was closed first, or with "ioError" when there was nothing to read. The thread never calls into
// script: it asks for a delivery through notify (at most one pending at a time), and the player's thread
// answers with takeEvents(), which says which events are due, and eventsDispatched() once it sent them:
// only then is the next step announced, so a handler sees exactly the bytes its event announced.
class InputMediaStreamReader {
public:
    static constexpr uint32_t kStep = 8192;
    // Called on the reader thread when a delivery is wanted; it must only arrange for takeEvents().
    using Notify = std::function<void()>;

    InputMediaStreamReader(std::unique_ptr<MediaSource> source, Notify notify);
    ~InputMediaStreamReader();
    InputMediaStreamReader(const InputMediaStreamReader&) = delete;
    InputMediaStreamReader& operator=(const InputMediaStreamReader&) = delete;

    // Begins a run at byte 0 unless one is under way; the encoded bytes are kept between runs.
    void start();
    // Ends a run: its thread stops at its next step and reports "close".
    void close();
    // The events due since the last delivery; after an error the run is over.
    [[nodiscard]] MediaStreamEvents takeEvents();
    // The events were dispatched: the run may announce its next step.
    void eventsDispatched();

    // Whether the picture is encoded (reads and bytesAvailable need it).
    [[nodiscard]] bool isLoaded() const;
    // Announced bytes not yet read.
    [[nodiscard]] uint32_t bytesAvailable() const;
    // Takes count of the announced bytes; false, taking none, when fewer are available.
    [[nodiscard]] bool read(uint8_t* buffer, uint32_t count);
    // True before a run, after close(), and once a run's last event was delivered.
    [[nodiscard]] bool stopped() const;
    // Whether a run is active or awaits its delivery (its stream must then stay alive).
    [[nodiscard]] bool busy() const;

private:
    void run();
    // Monitor held: asks for one delivery unless one is pending.
    void notifyLocked();
    void joinThread();

    std::unique_ptr<MediaSource> source_;
    Notify notify_;

    // Guards every field below and the source's reads.
    mutable std::mutex monitor_;
    std::condition_variable wake_;
    bool stopRequested_ = false;
    bool loading_ = false;
    bool notificationQueued_ = false;
    bool progressPending_ = false;
    bool closePending_ = false;
    bool completePending_ = false;
    bool errorPending_ = false;
    uint32_t announcedBytes_ = 0;
    uint32_t consumedBytes_ = 0;
    uint32_t totalBytes_ = 0;
    bool stopped_ = true;
    // A thread is in a run (it clears this as it ends).
    bool runActive_ = false;
    std::thread thread_;
};

}  // namespace lumio::media
