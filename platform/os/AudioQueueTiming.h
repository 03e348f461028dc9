#pragma once

#include "platform/os/HostAudioQueue.h"

#include <cstdint>

namespace platform {

// What the software queues do as a buffer is enqueued: the time at which it will be heard, after the
// bytes already waiting ahead of it, and the queue's gain applied to its samples.

// The media clock's time (mediaMicros) at which a buffer with bytesAhead bytes of the format before it
// starts to be heard.
[[nodiscard]] uint64_t queuedStartMicros(const AudioStreamFormat& format, uint64_t bytesAhead);

// Of the first filledBytes of an enqueued buffer, those not yet heard at nowMicros, counted from the
// buffer's start time at bytesPerSecond; all of them when the queue cannot tell its start.
[[nodiscard]] uint64_t unheardBytes(const AudioQueueBuffer& buffer, uint64_t filledBytes, uint64_t bytesPerSecond,
                                    uint64_t nowMicros);

// Scales the buffer's samples (signed, 8 or 16 bits) by gain, 0 to 1; a gain of 1 leaves them.
void applyQueueGain(AudioQueueBuffer& buffer, const AudioStreamFormat& format, float gain);

}  // namespace platform
