#pragma once

#include <cstdint>

namespace platform {

class AudioPacket;

// The sound output device of a speaker (a playback channel of stream audio): the plain queue output,
// or the voice-processing output while the enhanced microphone is in use. Destroying it stops it and
// gives every packet it holds back to its pool.
class SpeakerOutput {
public:
    virtual ~SpeakerOutput() = default;
    // Starts playing what is enqueued (and, for speech, what the channel delivers when pulled).
    virtual bool start() = 0;
    [[nodiscard]] virtual bool isRunning() const = 0;
    // Appends a packet of the channel's PCM to the play list.
    virtual void enqueuePacket(AudioPacket* packet) = 0;
    // The bytes of the channel's PCM taken and not yet heard.
    [[nodiscard]] virtual int64_t heldBytes() const = 0;
    // Of those, the bytes that cover a late packet of the channel's. All of them where the output plays
    // silence only once it has run dry; an output whose device plays on at a fixed depth plays silence
    // as soon as it has nothing left to hand over, so what it has handed over covers nothing.
    [[nodiscard]] virtual int64_t coverBytes() const { return heldBytes(); }
    // The output has run dry and plays silence.
    [[nodiscard]] virtual bool stalled() const = 0;
};

}  // namespace platform
