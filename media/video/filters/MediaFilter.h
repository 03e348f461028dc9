#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "media/video/filters/MediaFormat.h"
#include "media/video/filters/VideoPicture.h"

namespace lumio {

class MediaSample;

// Counts an element of the decoding chain may report.
struct MediaStatistics {
    int32_t decodedFrames = 0;
    int32_t droppedFrames = 0;
    // Compressed bytes a decoder host holds, not decoded yet.
    int32_t queuedAudioBytes = 0;
    int32_t queuedVideoBytes = 0;
};

// One element of a stream's decoding chain: the decoder host, which queues samples and runs the decode
// threads, and the decoders it pushes samples into and pulls PCM and pictures out of. The host is
// shared by the stream's feeder, player and sound threads and pictures keep their decoder alive on
// the player's, so the reference count is atomic; the last release deletes the element.
class MediaFilter {
public:
    MediaFilter(const MediaFilter&) = delete;
    MediaFilter& operator=(const MediaFilter&) = delete;

    void addRef() { refCount_.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    [[nodiscard]] int32_t referenceCount() const { return refCount_.load(std::memory_order_relaxed); }

    // The formats the element takes, into the caller's lists.
    virtual bool getFormats(FormatLists& lists) = 0;
    // Configures the element for the stream's input; the output format is the element's to fill.
    virtual bool setFormats(const MediaFormat& in, MediaFormat& out) = 0;
    // True when the element took the sample (and its reference); false leaves it with the caller.
    virtual bool pushSample(MediaSample* sample, bool wait) = 0;
    virtual void getStatistics(MediaStatistics& statistics) = 0;
    virtual void endOfStream() = 0;
    virtual void setQueueLimit(int32_t limit) = 0;
    virtual bool changeFormat(const MediaFormat& in, MediaFormat& out) = 0;
    virtual bool setDeblocking(int32_t flags) = 0;
    // Drops what is pending; decoding resumes at resumeMs (earlier samples give no output).
    virtual void flush(int32_t resumeMs) = 0;
    virtual bool stop(bool keep) = 0;
    // The buffer refilled, or the application came back to the foreground.
    virtual bool resume(bool refilled) = 0;
    // The next decoded picture into out; false when there is none.
    virtual bool pullPicture(int32_t timeMs, VideoPicture& out, bool force) = 0;
    virtual void releasePicture(VideoPicture& picture) = 0;
    virtual bool pullAudio(PcmPull& pull) = 0;
    // The platform decoder's clock, in platform decoding only.
    virtual int32_t platformClock() = 0;
    // Buffering, or the application went to the background.
    virtual void pause() = 0;
    virtual void setVolume(int32_t volume) = 0;
    virtual void detachDisplay() = 0;
    // Leaves the values as the caller set them when the element does not know the size.
    virtual void getDisplaySize(int32_t& width, int32_t& height) = 0;
    // The element's description ("kind,codec,maker,,"); false when it has none.
    virtual bool describe(std::string& out) = 0;

protected:
    MediaFilter() = default;
    virtual ~MediaFilter() = default;

private:
    std::atomic<int32_t> refCount_{1};
};

}  // namespace lumio
