#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "media/decoding/DecodedFrameQueue.h"
#include "media/decoding/DecoderListener.h"
#include "media/decoding/PcmBufferQueue.h"
#include "media/decoding/SampleQueue.h"
#include "media/decoding/VideoFrame.h"
#include "media/video/filters/DecodeContext.h"
#include "media/video/filters/MediaFilter.h"
#include "platform/os/PlatformEvent.h"
#include "platform/system/PlatformCriticalSection.h"
#include "platform/system/TSafeThread.h"

namespace pelgc {
class GCHeap;
}

namespace lumio {

// One row of the host's table of video decoders: the codec it decodes and its creator (null when
// the decoder cannot be had).
struct VideoDecoderRow {
    int32_t videoCodec;
    MediaFilter* (*create)(int32_t videoCodec, pelgc::GCHeap* heap);
};

// The decoding engine of one playing stream. The stream's pipeline opens it with the stream's
// format, pushes demultiplexed samples into it and pulls decoded pictures and PCM out of it, talking
// to it as to any decoder. Inside, an audio thread feeds the audio samples to the audio decoder and
// its PCM into a PCM buffer queue, and a video thread feeds the video samples due at the play time
// (late ones skipped to the nearest key frame) to the video decoder chosen from the decoder table,
// and its pictures into a one-frame queue. A video decoder that reports a fatal error is replaced by
// the next row of its codec, when there is one.
//
// Threads: the pipeline's threads call the operations; the host's two threads decode. decoderLock_
// (recursive) guards the video decoder, every call into it and the writes of format_ made while a
// decode thread runs; controlLock_ serialises seeks and late video; queuesLock_ keeps the PCM and
// frame queues alive while the player's and sound's threads use them; each queue has its own lock.
// Locks are taken in the order controlLock_, queuesLock_, decoderLock_, a queue's own lock.
class DecoderHost final : public MediaFilter, public DecodedFrameOwner, public DecoderListener {
public:
    // The table rows: the platform's H.264 decoder first (there is none here: its row answers not
    // available), then the engine's software decoders.
    static constexpr int32_t kTableRows = 6;
    static const VideoDecoderRow kDecoderTable[kTableRows];
    // The format's kind: 1 the platform plays the stream (the host refuses to open), 2 the host
    // decodes into its frame queue; other kinds take pictures straight from the decoder.
    static constexpr int32_t kPlatformPlayback = 1;
    static constexpr int32_t kHostFrameQueue = 2;
    // The format's host flags: bit 0 refuses decoders that describe themselves by this maker.
    static constexpr int32_t kRefuseNamedMaker = 1;
    static constexpr char kRefusedMaker[] = "Broadcom";
    // The decode modes a video decoder reports: 1 software.
    static constexpr int32_t kSoftwareDecodeMode = 1;

    // heap is handed to the decoders' creators; table and rows replace the decoder table (tests).
    [[nodiscard]] static DecoderHost* create(pelgc::GCHeap* heap, const VideoDecoderRow* table = kDecoderTable,
                                             int32_t rows = kTableRows);

    bool getFormats(FormatLists& lists) override;
    // Opens the video decoder of the stream's codec and the audio decoder of its sound format (out:
    // the PCM format), then starts the decode threads. An AAC stream whose sound cannot be decoded
    // plays without sound.
    bool setFormats(const MediaFormat& in, MediaFormat& out) override;
    // Queues a sample; false (the caller keeps it) when the queue already spans the buffer limit.
    bool pushSample(MediaSample* sample, bool wait) override;
    void getStatistics(MediaStatistics& statistics) override;
    void endOfStream() override;
    void setQueueLimit(int32_t limitMs) override;
    // Adds a video decoder to a host opened without one (late video).
    bool changeFormat(const MediaFormat& in, MediaFormat& out) override;
    bool setDeblocking(int32_t flags) override;
    // Seeks: both threads stop, the queues are flushed (keeping their first format changes), the
    // decoders flushed to resumeMs, and the threads start again.
    void flush(int32_t resumeMs) override;
    // keep false: the threads stop and the sound goes, the video decoder stays with its last picture.
    bool stop(bool keep) override;
    bool resume(bool /*refilled*/) override { return true; }
    // The picture due at timeMs (kTakeFirst: the earliest, without moving the play time); it holds a
    // reference to its decoder until released.
    bool pullPicture(int32_t timeMs, VideoPicture& out, bool force) override;
    void releasePicture(VideoPicture& picture) override;
    bool pullAudio(PcmPull& pull) override;
    int32_t platformClock() override { return 0; }
    void pause() override {}
    void setVolume(int32_t /*volume*/) override {}
    void detachDisplay() override {}
    void getDisplaySize(int32_t& width, int32_t& height) override;
    bool describe(std::string& out) override;

    [[nodiscard]] bool hasVideoDecoder();
    [[nodiscard]] int32_t chosenRow() const { return chosenRow_.load(std::memory_order_relaxed); }
    [[nodiscard]] bool fellBack() const { return fellBack_; }
    [[nodiscard]] int32_t playTime() const { return playTimeMs_.load(std::memory_order_relaxed); }

private:
    // Frames the frame queue drops go back to their decoder.
    void releaseFrame(VideoFrame& frame) override;
    // The PCM queue reached a format marker.
    void audioFormatChanged(int32_t timeMs, const DecoderOutput& format) override;

    // Passes the decoders' events to the stream, keeping what the host acts on itself.
    class Relay final : public DecodeEventSink {
    public:
        explicit Relay(DecoderHost& host) : host_(host) {}
        void endOfStream(int32_t which) override;
        void errorReported(int32_t kind, int32_t code) override;
        void decodeModeChanged(int32_t value, int32_t mode) override;
        void framesFlushed() override;

        DecodeEventSink* forward = nullptr;
        std::atomic<int32_t> audioError{0};
        std::atomic<int32_t> videoError{0};

    private:
        DecoderHost& host_;
    };

    DecoderHost(pelgc::GCHeap* heap, const VideoDecoderRow* table, int32_t rows);
    ~DecoderHost() override;

    // Opens a video decoder of the format's codec from the table row on; false when none opens.
    bool selectVideoDecoder(int32_t firstRow);
    // Stops both threads and drops the sound, the saved H.264 header and, unless kept, the video decoder.
    void shutdown(bool keepVideoDecoder);
    void startAudioThread();
    void startVideoThread();
    void stopAudioThread();
    void stopVideoThread();
    void resetStreamState();
    // A decoder event the host handles (a fatal video error: the next decoder of the codec) or
    // passes on to the stream.
    void onDecoderEvent(int32_t kind, int32_t code);
    void notifyDecodeMode();

    static void audioEntry(void* host);
    static void videoEntry(void* host);
    void audioLoop();
    void videoLoop();
    // The audio decoder's PCM into the PCM queue while it produces and there is room; true when the
    // last pull produced bytes.
    bool fillPcm();
    // Acts on an audio sample; false leaves it pending.
    bool handleAudioSample(MediaSample* sample);
    // The video decoder's pictures into the frame queue while there is room.
    void pullPictures();
    // Acts on a video sample; false leaves it pending (wait for room or time).
    bool handleVideoSample(MediaSample*& pending);
    // Replaces the video decoder after a codec change sample.
    void switchCodec(int32_t videoCodec);

    pelgc::GCHeap* heap_;
    const VideoDecoderRow* table_;
    int32_t rows_;
    platform::TSafeThread audioThread_{130};
    platform::TSafeThread videoThread_{131};
    platform::PlatformEvent wake_;
    std::atomic<bool> fellBack_{false};
    std::atomic<bool> audioRunning_{true};
    std::atomic<bool> videoRunning_{true};
    SampleQueue audioSamples_;
    SampleQueue videoSamples_;
    MediaFilter* videoDecoder_ = nullptr;
    MediaFilter* audioDecoder_ = nullptr;
    platform::PlatformCriticalSection decoderLock_;
    platform::PlatformCriticalSection controlLock_;
    platform::PlatformCriticalSection queuesLock_;
    std::unique_ptr<PcmBufferQueue> pcm_;
    std::unique_ptr<DecodedFrameQueue> frames_;
    std::atomic<int32_t> bufferLimitMs_{100};
    MediaFormat format_;
    // The PCM format of the audio decoder.
    MediaFormat output_;
    // Set by the decoders' events on either decode thread.
    std::atomic<int32_t> decodeMode_{kSoftwareDecodeMode};
    std::atomic<int32_t> modeValue_{0};
    std::atomic<int32_t> renderFlags_{0};
    std::atomic<int32_t> playTimeMs_{0};
    int32_t seekTimeMs_ = 0;
    std::atomic<int32_t> droppedFrames_{0};
    std::atomic<bool> awaitingFrame_{true};
    std::atomic<bool> endOfStream_{false};
    std::atomic<bool> audioDrainSent_{false};
    std::atomic<bool> videoDrainSent_{false};
    Relay relay_{*this};
    std::atomic<int32_t> chosenRow_{0};
    MediaSample* avcHeader_ = nullptr;
};

}  // namespace lumio
