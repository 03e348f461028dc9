// The mixer's device opened and closed on one thread while its output plays on another, as the
// frame loop and the audio thread meet: on the clocked output (advanced by a clock thread) and on the
// pulled output (pulled by the audio writer). The output holds its lock while a played buffer goes
// back to the mixer, which takes the mixer's lock; opening and closing must not take the output's
// lock, nor wait for a callback, while holding the mixer's. Run under ThreadSanitizer it shows the
// lock order; without it a wrong order shows as a hang.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "media/sound/AudioQueueSoundMix.h"
#include "platform/host/PulledAudioOutput.h"
#include "platform/os/AudioSession.h"
#include "platform/os/ClockedAudioOutput.h"

namespace lumio::media {
namespace {

constexpr int kRounds = 200;

// Opens and closes the mixer's device kRounds times while play runs again and again on a second thread.
void openAndCloseWhilePlaying(platform::HostAudioOutput& output, const std::function<void()>& play) {
    platform::AudioSession session;
    std::unique_ptr<AudioQueueSoundMix> mixer = AudioQueueSoundMix::create(output, session);
    std::atomic<bool> done = false;
    std::atomic<int> plays = 0;
    std::thread audio([&] {
        while (!done.load()) {
            play();
            plays.fetch_add(1);
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        mixer->open();
        EXPECT_TRUE(mixer->isOpen());
        // Let the other thread take a buffer or two back to the mixer before the device goes.
        const int seen = plays.load();
        while (plays.load() < seen + 2) std::this_thread::yield();
        mixer->close();
        EXPECT_FALSE(mixer->isOpen());
    }
    done = true;
    audio.join();
    mixer.reset();
}

TEST(SoundMixThreadsTest, DeviceOpensAndClosesWhileTheOutputPlays) {
    platform::ClockedAudioOutput clocked;
    openAndCloseWhilePlaying(clocked, [&] { clocked.advanceMillis(10); });
    EXPECT_EQ(clocked.liveQueues(), 0u);

    host::PulledAudioOutput pulled;
    std::vector<uint8_t> bytes(441 * 4);
    openAndCloseWhilePlaying(pulled, [&] { pulled.pull(bytes); });
}

}  // namespace
}  // namespace lumio::media
