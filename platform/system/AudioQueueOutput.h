#pragma once

#include "platform/os/AudioSession.h"
#include "platform/os/HostAudioQueue.h"
#include "platform/system/PlatformCriticalSection.h"
#include "platform/system/SpeakerOutput.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform {

class AudioPacket;
class QueueOutputChannel;

// A playback channel's output through a host audio queue: eight buffers of about 100 ms (40 ms for the
// speech codecs) that the queue hands back when played; each is refilled from the packets the channel
// has enqueued, and the channel is asked for more while few are waiting. A buffer that finds no packet
// while others play waits aside until packets come; the last one playing plays silence.
class AudioQueueOutput final : public SpeakerOutput {
public:
    static constexpr int kBufferCount = 8;
    // The refill asks the channel for packets while at most this many wait, twice at most...
    static constexpr int32_t kRefillThreshold = 4;
    // ...and keeps no more than this many waiting.
    static constexpr int32_t kMaxWaitingPackets = 5;

    // Shuts down and gives every waiting packet back to its pool.
    ~AudioQueueOutput() override;
    AudioQueueOutput(const AudioQueueOutput&) = delete;
    AudioQueueOutput& operator=(const AudioQueueOutput&) = delete;

    // Registers for interruptions (once), prepares the session and, unless muted, opens and starts the
    // queue. Always true: a queue that could not start leaves the output not running.
    bool start() override;
    // Stops the queue, frees its buffers and gives the waiting packets back. The output then plays
    // nothing any more, even when started again.
    void stop();
    // Unregisters from interruptions, then stops.
    void shutdown();
    // A muted output plays silence and takes no packets.
    void mute();
    void unmute();
    // Appends the packet to the play list; a muted output gives it straight back to its pool.
    void enqueuePacket(AudioPacket* packet) override;

    [[nodiscard]] bool isRunning() const override { return running_; }
    [[nodiscard]] bool isMuted() const { return muted_; }
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] int32_t bufferSize() const { return bufferSize_; }
    [[nodiscard]] int32_t waitingPackets() const { return packetCount_; }
    // The bytes of the channel's packets not yet heard: those waiting, and those copied into the queue's
    // buffers less what the queue has played of them by now (from each buffer's start time; a buffer
    // whose start the queue cannot tell counts whole until it comes back).
    [[nodiscard]] int64_t heldBytes() const override;
    // The buffer heard now holds none of the channel's packets: the output has run dry and plays its
    // silence. False when the queue cannot tell when its buffers are heard.
    [[nodiscard]] bool stalled() const override;

    // Whether a format word names one of the speech codecs 7, 8 and 11, whose buffers hold 40 ms.
    [[nodiscard]] static bool isSpeechCodec(uint32_t formatWord);
    // The queue's stream format for a channel's format word and rate.
    [[nodiscard]] static AudioStreamFormat streamFormatFor(uint32_t formatWord, uint32_t sampleRate);
    // The size of one buffer: 100 ms of sound, 40 ms for the codecs 7, 8 and 11.
    [[nodiscard]] static int32_t bufferSizeFor(uint32_t formatWord, uint32_t sampleRate);

private:
    friend std::unique_ptr<AudioQueueOutput> createQueueOutput(QueueOutputChannel& channel, HostAudioOutput& host,
                                                               AudioSession& session);
    AudioQueueOutput(QueueOutputChannel& channel, HostAudioOutput& host, AudioSession& session);

    void openQueue();
    // Gives up a queue that could not be set up.
    void stopAndDisposeQueue();
    // The host queue's callback: fills a played buffer and enqueues it again.
    void refill(AudioQueueBuffer& buffer);
    void refillInsideHeap(AudioQueueBuffer& buffer);
    void interruption(bool began);
    void appendPacket(AudioPacket* packet);
    // Copies as many waiting packets as fit into the buffer, each back to its pool; one larger than
    // the buffer fills it with its next part.
    void copyWaitingPackets(AudioQueueBuffer& buffer);
    void enqueue(AudioQueueBuffer& buffer);
    // The buffers waiting aside take what packets wait, and are enqueued.
    void fillSpareBuffers();
    void forgetBuffers();
    void releaseWaitingPackets();
    // Gives back the packet an aborted fill left behind, if any.
    void releaseAbortedFill();

    QueueOutputChannel& channel_;
    HostAudioOutput& host_;
    AudioSession& session_;
    bool muted_ = false;
    int32_t bufferSize_ = 0;
    std::unique_ptr<HostAudioQueue> queue_;
    std::array<AudioQueueBuffer*, kBufferCount> buffers_{};
    // The bytes of packets each buffer was last filled with (0 for silence), by the buffer's index.
    std::array<uint32_t, kBufferCount> bufferPacketBytes_{};
    // Buffers in the host's queue, and those waiting aside for packets, by index; how many are queued.
    std::array<bool, kBufferCount> enqueued_{};
    std::array<bool, kBufferCount> spare_{};
    int32_t enqueuedBuffers_ = 0;
    // Bytes a second of the open queue's format.
    uint64_t bytesPerSecond_ = 0;
    // The bytes of the packets in the play list.
    int64_t waitingBytes_ = 0;
    AudioPacket* playHead_ = nullptr;
    AudioPacket* playTail_ = nullptr;
    // The packet the channel is filling during a refill. An out-of-memory abort in the fill leaves it
    // here, to go back to its pool at the next refill or when the waiting packets go.
    AudioPacket* filling_ = nullptr;
    // The bytes of the head packet already copied out (a packet larger than a buffer).
    uint32_t playHeadOffset_ = 0;
    bool running_ = false;
    int32_t packetCount_ = 0;
    bool listenerRegistered_ = false;
    AudioSession::ListenerId listenerId_ = 0;
    bool playing_ = true;
    mutable PlatformCriticalSection lock_;
};

// The queue output of a playback channel, playing through the host's audio service in the app's session.
[[nodiscard]] std::unique_ptr<AudioQueueOutput> createQueueOutput(QueueOutputChannel& channel, HostAudioOutput& host,
                                                                  AudioSession& session);

}  // namespace platform
