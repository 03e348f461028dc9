// The PCM output queue: the reserve buffer, byte-exact reads across buffers with their times, gaps
// with and without an end, format changes told when they are played, flush keeping the newest format,
// the write rules, and a decoding thread against the sound output's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "media/decoding/PcmBufferQueue.h"

namespace lumio {
namespace {

struct FormatChange {
    int32_t timeMs;
    int32_t sampleRate;
    int32_t channels;
    bool operator==(const FormatChange&) const = default;
};

class RecordingListener final : public DecoderListener {
public:
    void audioFormatChanged(int32_t timeMs, const DecoderOutput& format) override {
        changes.push_back({timeMs, format.sampleRate, format.channels});
    }
    std::vector<FormatChange> changes;
};

DecoderOutput outputFormat(int32_t rate, uint8_t sampleBytes, uint8_t channels) {
    DecoderOutput format;
    format.sampleRate = rate;
    format.sampleBytes = sampleBytes;
    format.channels = channels;
    return format;
}

// Writes bytes first, first + 1, ... (mod 251) into one buffer at timeMs.
void writeData(PcmBufferQueue& queue, int32_t timeMs, int32_t length, int32_t first) {
    uint8_t* room = nullptr;
    ASSERT_GE(queue.acquireWrite(room), length);
    for (int32_t i = 0; i < length; ++i) room[i] = static_cast<uint8_t>((first + i) % 251);
    queue.commitWrite(timeMs, length);
}

void writeGap(PcmBufferQueue& queue, int32_t timeMs) {
    uint8_t* room = nullptr;
    ASSERT_GT(queue.acquireWrite(room), 0);
    queue.markGap(timeMs);
}

void writeFormat(PcmBufferQueue& queue, int32_t timeMs, const DecoderOutput& format) {
    uint8_t* room = nullptr;
    ASSERT_GT(queue.acquireWrite(room), 0);
    queue.markFormat(timeMs, format);
}

TEST(PcmBufferQueueTest, OneBufferStaysInReserve) {
    PcmBufferQueue queue(nullptr, 4096, 10);
    EXPECT_EQ(queue.freeCapacity(), 36864);
    for (int32_t i = 0; i < 9; ++i) writeData(queue, i * 10, 100, 0);
    EXPECT_EQ(queue.filledCount(), 9);
    EXPECT_EQ(queue.freeCapacity(), 0);
    uint8_t* room = reinterpret_cast<uint8_t*>(&queue);
    EXPECT_EQ(queue.acquireWrite(room), 0);
    EXPECT_EQ(room, nullptr);
    // Reading a buffer out frees one for the writer.
    std::vector<uint8_t> out(100);
    int32_t time = -1;
    EXPECT_EQ(queue.read(out.data(), 100, time), 100);
    EXPECT_EQ(queue.freeCapacity(), 4096);
    EXPECT_EQ(queue.acquireWrite(room), 4096);
}

TEST(PcmBufferQueueTest, WritesFollowTheirRules) {
    PcmBufferQueue queue(nullptr, 64, 4);
    uint8_t* room = nullptr;
    ASSERT_EQ(queue.acquireWrite(room), 64);
    uint8_t* const first = room;
    // A write is open: no second one, and out is left alone.
    uint8_t* untouched = nullptr;
    EXPECT_EQ(queue.acquireWrite(untouched), 0);
    EXPECT_EQ(untouched, nullptr);
    // More than the room: ignored, the write still open.
    queue.commitWrite(0, 65);
    EXPECT_EQ(queue.filledCount(), 0);
    EXPECT_EQ(queue.acquireWrite(untouched), 0);
    // Nothing written: the write ends and the same buffer comes back next time.
    queue.commitWrite(0, 0);
    EXPECT_EQ(queue.filledCount(), 0);
    ASSERT_EQ(queue.acquireWrite(room), 64);
    EXPECT_EQ(room, first);
    queue.commitWrite(0, 64);
    EXPECT_EQ(queue.filledCount(), 1);
    // Markers need an open write.
    queue.markGap(5);
    queue.markFormat(5, outputFormat(8000, 2, 1));
    queue.commitWrite(5, 10);
    EXPECT_EQ(queue.filledCount(), 1);
}

TEST(PcmBufferQueueTest, ReadsAreByteExactAcrossBuffersWithTheirTimes) {
    PcmBufferQueue queue(nullptr, 4096, 10);
    // 176400 bytes a second: 1764 bytes are 10 ms.
    writeData(queue, 1000, 3528, 0);
    writeData(queue, 1020, 1764, 3528);
    writeData(queue, 1030, 4000, 5292);
    std::vector<uint8_t> all;
    std::vector<int32_t> times;
    std::vector<uint8_t> chunk(1000);
    for (int32_t time = 0, got = 0; (got = queue.read(chunk.data(), 1000, time)) > 0;) {
        times.push_back(time);
        all.insert(all.end(), chunk.begin(), chunk.begin() + got);
    }
    ASSERT_EQ(all.size(), 9292u);
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], i % 251) << i;
    // Each read is timed by its first byte: offset 1000 of the first buffer is 5 ms in; a read that
    // runs into the next buffer keeps the time of where it began.
    ASSERT_GE(times.size(), 6u);
    EXPECT_EQ(times[0], 1000);
    EXPECT_EQ(times[1], 1005);
    EXPECT_EQ(times[3], 1000 + 3000 * 1000 / 176400);
    EXPECT_EQ(times[4], 1020 + 472 * 1000 / 176400);
    EXPECT_EQ(queue.freeCapacity(), 36864);
}

TEST(PcmBufferQueueTest, AGapIsSilenceUntilTheNextEntry) {
    PcmBufferQueue queue(nullptr, 4096, 10);
    writeGap(queue, 1000);
    writeData(queue, 1500, 2000, 7);
    std::vector<uint8_t> chunk(4096);
    int64_t silence = 0;
    int32_t time = 0;
    int32_t got = 0;
    int32_t lastGapTime = 0;
    while ((got = queue.read(chunk.data(), 4096, time)) > 0 && chunk[0] == 0 && silence < 88200) {
        ASSERT_TRUE(std::all_of(chunk.begin(), chunk.begin() + got, [](uint8_t b) { return b == 0; }));
        silence += got;
        lastGapTime = time;
    }
    EXPECT_EQ(silence, 88200);
    EXPECT_EQ(lastGapTime, 1500);
    // Then the data, from its own time.
    ASSERT_EQ(got, 2000);
    EXPECT_EQ(time, 1500);
    EXPECT_EQ(chunk[0], 7);
    EXPECT_EQ(queue.filledCount(), 0);
}

TEST(PcmBufferQueueTest, AGapWithoutAnEndPlaysOnAndItsTimeMovesOn) {
    PcmBufferQueue queue(nullptr, 4096, 10);
    writeGap(queue, 1000);
    std::vector<uint8_t> chunk(4410);
    int32_t time = 0;
    std::vector<int32_t> times;
    // Three seconds at 176400 bytes a second, in 25 ms reads.
    for (int32_t i = 0; i < 120; ++i) {
        ASSERT_EQ(queue.read(chunk.data(), 4410, time), 4410);
        times.push_back(time);
    }
    EXPECT_EQ(times.front(), 1025);
    for (size_t i = 0; i < times.size(); ++i) ASSERT_EQ(times[i], 1000 + 25 * static_cast<int32_t>(i + 1)) << i;
    EXPECT_EQ(queue.filledCount(), 1);
    // A timed entry after it ends the gap where it stands.
    writeData(queue, 4100, 100, 1);
    int64_t silence = 0;
    int32_t got = 0;
    while ((got = queue.read(chunk.data(), 4410, time)) > 0 && chunk[0] == 0) silence += got;
    EXPECT_EQ(silence, 176400 * 100 / 1000);
    EXPECT_EQ(got, 100);
    EXPECT_EQ(time, 4100);
}

TEST(PcmBufferQueueTest, AFormatChangeIsToldWhenItIsPlayed) {
    RecordingListener listener;
    PcmBufferQueue queue(&listener, 4096, 10);
    writeData(queue, 0, 1000, 0);
    writeFormat(queue, 100, outputFormat(22050, 2, 1));
    writeData(queue, 100, 2000, 0);
    std::vector<uint8_t> chunk(4096);
    int32_t time = -1;
    // The first read stops at the marker.
    EXPECT_EQ(queue.read(chunk.data(), 4096, time), 1000);
    EXPECT_TRUE(listener.changes.empty());
    EXPECT_EQ(queue.read(chunk.data(), 4096, time), 0);
    EXPECT_EQ(listener.changes, (std::vector<FormatChange>{{100, 22050, 1}}));
    EXPECT_EQ(queue.bytesPerSecond(), 44100);
    // What follows is timed at the new rate: 441 bytes are 10 ms.
    EXPECT_EQ(queue.read(chunk.data(), 441, time), 441);
    EXPECT_EQ(queue.read(chunk.data(), 441, time), 441);
    EXPECT_EQ(time, 110);
    // A format without a rate is told but cannot time anything: the rate stays.
    writeFormat(queue, 200, outputFormat(0, 2, 1));
    EXPECT_EQ(queue.read(chunk.data(), 4096, time), 2000 - 882);
    EXPECT_EQ(queue.read(chunk.data(), 4096, time), 0);
    EXPECT_EQ(listener.changes.size(), 2u);
    EXPECT_EQ(queue.bytesPerSecond(), 44100);
}

TEST(PcmBufferQueueTest, FlushKeepsOnlyTheNewestFormat) {
    RecordingListener listener;
    PcmBufferQueue queue(&listener, 4096, 10);
    writeFormat(queue, 0, outputFormat(8000, 2, 1));
    writeData(queue, 0, 500, 0);
    writeGap(queue, 100);
    writeFormat(queue, 200, outputFormat(48000, 2, 2));
    writeData(queue, 200, 500, 0);
    // An open write goes too.
    uint8_t* room = nullptr;
    ASSERT_GT(queue.acquireWrite(room), 0);
    queue.flush();
    EXPECT_EQ(queue.filledCount(), 1);
    EXPECT_EQ(queue.freeCount(), 9);
    EXPECT_EQ(queue.freeCapacity(), 36864 - 4096);
    std::vector<uint8_t> chunk(4096);
    int32_t time = -1;
    EXPECT_EQ(queue.read(chunk.data(), 4096, time), 0);
    EXPECT_EQ(listener.changes, (std::vector<FormatChange>{{200, 48000, 2}}));
    EXPECT_EQ(queue.read(chunk.data(), 4096, time), 0);
    EXPECT_EQ(queue.freeCapacity(), 36864);
    // Flushing an empty queue leaves it empty and usable.
    queue.flush();
    writeData(queue, 300, 10, 3);
    EXPECT_EQ(queue.read(chunk.data(), 4096, time), 10);
    EXPECT_EQ(time, 300);
}

TEST(PcmBufferQueueTest, ADecoderThreadFeedsTheOutputThread) {
    constexpr int32_t kTotal = 2000000;
    PcmBufferQueue queue(nullptr, 4096, 10);
    std::thread writer([&] {
        int32_t written = 0;
        int32_t size = 1;
        while (written < kTotal) {
            uint8_t* room = nullptr;
            const int32_t space = queue.acquireWrite(room);
            if (space == 0) {
                std::this_thread::yield();
                continue;
            }
            // Sizes vary from 1 byte to the whole buffer.
            size = size * 7 % 4099 + 1;
            const int32_t length = std::min({size, space, kTotal - written});
            for (int32_t i = 0; i < length; ++i) room[i] = static_cast<uint8_t>((written + i) % 251);
            queue.commitWrite(written / 100, length);
            written += length;
        }
    });
    std::vector<uint8_t> chunk(3000);
    int32_t read = 0;
    int32_t size = 1;
    bool exact = true;
    while (read < kTotal) {
        size = size * 5 % 2999 + 1;
        int32_t time = 0;
        const int32_t got = queue.read(chunk.data(), size, time);
        if (got == 0) {
            std::this_thread::yield();
            continue;
        }
        for (int32_t i = 0; i < got; ++i) exact = exact && chunk[static_cast<size_t>(i)] == (read + i) % 251;
        read += got;
    }
    writer.join();
    EXPECT_TRUE(exact);
    EXPECT_EQ(read, kTotal);
    EXPECT_EQ(queue.freeCapacity(), 36864);
}

}  // namespace
}  // namespace lumio
