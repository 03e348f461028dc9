#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "api/net/URLStreamProvider.h"

namespace lumio {

class SObject;

// What a movie load into a clip or a level reports to whoever asked for it, in this order: started
// (the answer opened with a good status, before its bytes), progress as bytes arrive (the total is -1
// while unknown), then either completed (every byte arrived and the movie or image is readable)
// followed, once the loaded movie played its first frame, by initialized; or failed (started tells
// whether the start was reported; the status is the answer's HTTP status, 0 without one). The clip is
// the node showing the load, null while there is none (a level's root is placed at its first frame).
class ClipLoadObserver {
public:
    virtual ~ClipLoadObserver() = default;
    virtual void clipLoadStarted(SObject* clip) = 0;
    virtual void clipLoadProgress(SObject* clip, int64_t loaded, int64_t total) = 0;
    virtual void clipLoadCompleted(SObject* clip, int32_t status) = 0;
    virtual void clipLoadInitialized(SObject* clip) = 0;
    virtual void clipLoadFailed(SObject* clip, bool started, int32_t status) = 0;
    // The load was refused before it started (the clip it names, or null); a failure that never
    // started unless the observer tells refusals apart.
    virtual void clipLoadRefused(SObject* clip) { clipLoadFailed(clip, false, 0); }
};

// Turns the reports of the stream feeding a loaded movie into its observer's events: it watches the
// movie's feed (after the movie took each report), and hears from the movie's owner whether the movie
// can be shown and when it played its first frame.
class ClipLoadWatch final : public UrlStreamClient {
public:
    // clip answers the node the events name.
    ClipLoadWatch(std::unique_ptr<ClipLoadObserver> observer, std::function<SObject*()> clip);
    ~ClipLoadWatch();
    ClipLoadWatch(const ClipLoadWatch&) = delete;
    ClipLoadWatch& operator=(const ClipLoadWatch&) = delete;

    // The movie cannot be shown (refused, damaged, no movie or image): its end is a failure.
    void markFailed() { failed_ = true; }
    // The movie played its first frame: a completed load is initialized, once.
    void movieStarted();
    // The load was stopped and its node left the stage (the clip was loaded again or unloaded): a load
    // not yet complete fails naming no clip; a completed one ends without an event.
    void abandon();

    void onStreamResponseStatus(int32_t status) override { status_ = status; }
    void onStreamOpen() override;
    void onStreamLength(int64_t length) override { total_ = length; }
    void onStreamData(std::span<const uint8_t> bytes) override;
    void onStreamStatus(int32_t status) override { status_ = status; }
    void onStreamComplete() override;
    void onStreamError() override { fail(clip_()); }

private:
    // The observer hears the failure, naming the clip, and nothing after it.
    void fail(SObject* clip);

    std::unique_ptr<ClipLoadObserver> observer_;
    std::function<SObject*()> clip_;
    int32_t status_ = 0;
    int64_t received_ = 0;
    int64_t total_ = -1;
    bool started_ = false;
    bool failed_ = false;
    bool awaitingInit_ = false;
};

}  // namespace lumio
