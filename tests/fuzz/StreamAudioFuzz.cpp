// Fuzz entry for stream audio: the input is a script of steps for one stream audio player on a
// clocked output without a sink. Each step's first byte picks it: an audio message (a length byte,
// a timestamp step whose low bit puts the message on the transform-trailer stream, then that many
// payload bytes: header byte, coded data and any trailer), playing the output for some
// milliseconds, voice mode on or off, or a turn of the time stretcher over the next bytes as
// samples (a factor and a layout byte first). The player must never read past a message, and the
// stretcher must answer no more frames than its speed allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/codecs/TimeStretcher.h"
#include "media/sound/StreamAudioPlayer.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/AudioSession.h"
#include "platform/os/ClockedAudioOutput.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

using namespace lumio::media;

// Output packets live in the engine's heap.
bool heapReady() {
    static const bool ready = pelgc::GCHeap::init(pelgc::GCHeapSettings{}) != nullptr;
    return ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!heapReady()) return 0;
    platform::AudioSession session;
    platform::ClockedAudioOutput host;
    StreamAudioPlayer player(host, session);
    StreamStretcher stretcher;
    size_t at = 0;
    int32_t timestamp = 0;
    auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
        switch (next() % 4) {
            case 0: {
                // The length is bounded by what is left after the timestamp byte, so read that first.
                const size_t wanted = next();
                // The step's low bit puts the message on the stream whose messages end with a
                // sound transform.
                const uint8_t step = next();
                timestamp += step >> 1;
                const size_t length = std::min(wanted, size - at);
                StreamMessage message;
                message.timestampMs = timestamp;
                if ((step & 1) != 0) message.streamId = StreamAudioPlayer::kTransformTrailerStream;
                message.payload.assign(data + at, data + at + length);
                at += length;
                (void)player.playMessage(std::move(message));
                require(player.bufferedMs() >= 0);
                (void)player.currentTime();
                break;
            }
            case 1: host.advanceMillis(next()); break;
            case 2: player.setVoiceMode((next() & 1) != 0); break;
            default: {
                const int32_t factor = next() % 6;
                const int32_t layout = next();
                const int32_t channels = (layout & 1) != 0 ? 2 : 1;
                static constexpr int32_t kRates[] = {5512, 8000, 11025, 16000, 22050, 44100};
                const int32_t rate = kRates[(layout >> 1) % 6];
                const auto frames = static_cast<int32_t>((size - at) / 2 / static_cast<size_t>(channels));
                std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
                // No frames left gives an empty vector, whose data() may be null: memcpy must not see it.
                if (!samples.empty()) std::memcpy(samples.data(), data + at, samples.size() * 2);
                at += samples.size() * 2;
                std::vector<int16_t> output;
                const int32_t produced = stretcher.process(samples.data(), frames, channels, rate, factor, output);
                require(produced >= 0 && static_cast<size_t>(produced * channels) == output.size());
                // Never more than the input and what the stretcher held from before.
                require(factor < 2 || produced <= frames + 2 * TimeStretcher::kMaxInBlock);
                break;
            }
        }
    }
    return 0;
}
