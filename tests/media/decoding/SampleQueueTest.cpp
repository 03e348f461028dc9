// The decoder host's sample queue: samples taken by play time (late frames skipped to the nearest
// key frame, configuration records and codec changes never skipped), flushes keeping the newest
// format change, the byte total and the span.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "media/decoding/SampleQueue.h"
#include "media/video/filters/MediaSample.h"

namespace lumio {
namespace {

// A sample by letter: K key frame, P inter frame, C configuration record, F video codec change, A
// audio format change; its payload as many bytes as its time.
struct QueuedEntry {
    char letter;
    int32_t timeMs;
};

MediaSample* queuedSample(const QueuedEntry& entry) {
    MediaSample::Kind kind = MediaSample::kVideo;
    MediaSample::FrameKind frameKind = MediaSample::kInterFrame;
    switch (entry.letter) {
        case 'K': frameKind = MediaSample::kKeyFrame; break;
        case 'C': frameKind = MediaSample::kCodecConfiguration; break;
        case 'F': kind = MediaSample::kVideoFormatChange, frameKind = MediaSample::kOther; break;
        case 'A': kind = MediaSample::kAudioFormatChange, frameKind = MediaSample::kOther; break;
        default: break;
    }
    return MediaSample::create(kind, entry.timeMs, frameKind, std::vector<uint8_t>(size_t(entry.timeMs) + 1), 1);
}

void fillQueue(SampleQueue& queue, const std::vector<QueuedEntry>& entries) {
    for (const QueuedEntry& entry : entries) queue.push(queuedSample(entry));
}

// The times of what is left, earliest first (emptying the queue).
std::vector<int32_t> drainQueue(SampleQueue& queue) {
    std::vector<int32_t> times;
    while (MediaSample* sample = queue.pop()) {
        times.push_back(sample->timestamp());
        sample->release();
    }
    return times;
}

TEST(SampleQueueTest, PopForTimeReturnsTheNearestUsableSample) {
    const std::vector<QueuedEntry> gop = {{'K', 0}, {'P', 40}, {'P', 80}, {'K', 120}, {'P', 160}};
    struct Case {
        const char* name;
        std::vector<QueuedEntry> samples;
        int32_t timeMs;
        int32_t returned;
        int32_t dropped;
    };
    const Case cases[] = {
        {"past a key frame", gop, 130, 120, 3},
        {"before the second key frame", gop, 100, 0, 0},
        {"exactly on an inter frame", gop, 80, 0, 0},
        {"exactly on a key frame", gop, 120, 120, 3},
        {"after every sample", gop, 1000, 120, 3},
        {"before every sample", gop, -5, 0, 0},
        {"a configuration record first", {{'C', 0}, {'K', 0}, {'P', 40}, {'K', 80}}, 100, 0, 0},
        {"a configuration record after late frames", {{'K', 0}, {'P', 40}, {'C', 60}, {'K', 80}}, 100, 60, 2},
        {"a codec change after late frames", {{'K', 0}, {'P', 40}, {'F', 60}, {'K', 80}}, 100, 60, 2},
        {"no key frame at all", {{'P', 0}, {'P', 40}, {'P', 80}}, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SampleQueue queue;
        fillQueue(queue, c.samples);
        int32_t dropped = -1;
        MediaSample* sample = queue.popForTime(c.timeMs, dropped);
        ASSERT_NE(sample, nullptr) << c.name;
        EXPECT_EQ(sample->timestamp(), c.returned) << c.name;
        EXPECT_EQ(dropped, c.dropped) << c.name;
        const int32_t left = int32_t(c.samples.size()) - c.dropped - 1;
        sample->release();
        EXPECT_EQ(int32_t(drainQueue(queue).size()), left) << c.name;
    }
    SampleQueue empty;
    int32_t dropped = -1;
    EXPECT_EQ(empty.popForTime(0, dropped), nullptr);
    EXPECT_EQ(dropped, 0);
}

TEST(SampleQueueTest, ClearKeepsTheNewestFormatChangeOnly) {
    struct Case {
        const char* name;
        std::vector<QueuedEntry> samples;
        bool keep;
        std::vector<int32_t> left;
    };
    const Case cases[] = {
        {"two codec changes", {{'F', 1}, {'K', 2}, {'F', 3}, {'P', 4}}, true, {3}},
        {"an audio format change", {{'P', 1}, {'A', 2}, {'P', 3}}, true, {2}},
        {"no format change", {{'K', 1}, {'P', 2}}, true, {}},
        {"nothing kept", {{'F', 1}, {'K', 2}}, false, {}},
    };
    for (const Case& c : cases) {
        SampleQueue queue;
        fillQueue(queue, c.samples);
        queue.clear(c.keep);
        int32_t bytes = 0;
        for (int32_t time : c.left) bytes += time + 1;
        EXPECT_EQ(queue.byteTotal(), bytes) << c.name;
        EXPECT_EQ(queue.span(), 0) << c.name;
        EXPECT_EQ(drainQueue(queue), c.left) << c.name;
    }
}

TEST(SampleQueueTest, TheByteTotalAndSpanFollowEveryOperation) {
    SampleQueue queue;
    EXPECT_EQ(queue.span(), 0);
    queue.push(queuedSample({'K', 10}));
    EXPECT_EQ(queue.span(), 0);
    EXPECT_EQ(queue.byteTotal(), 11);
    fillQueue(queue, {{'P', 30}, {'P', 50}, {'K', 70}});
    EXPECT_EQ(queue.span(), 60);
    EXPECT_EQ(queue.byteTotal(), 11 + 31 + 51 + 71);
    int32_t dropped = 0;
    MediaSample* late = queue.popForTime(75, dropped);
    EXPECT_EQ(late->timestamp(), 70);
    late->release();
    EXPECT_EQ(queue.byteTotal(), 0);
    // Nodes come back from the pool: many rounds through a small queue keep the totals right.
    for (int32_t round = 0; round < 100; ++round) {
        fillQueue(queue, {{'K', round}, {'P', round + 1}});
        MediaSample* first = queue.pop();
        EXPECT_EQ(first->timestamp(), round);
        first->release();
        EXPECT_EQ(queue.byteTotal(), round + 2);
        MediaSample* second = queue.pop();
        second->release();
    }
    EXPECT_EQ(queue.pop(), nullptr);
}

// Times at the ends of the 32-bit range: the span saturates instead of wrapping to a negative one
// (which would let a full queue take samples without end).
TEST(SampleQueueTest, TheSpanOfFarApartTimesSaturates) {
    struct Case {
        int32_t earliest;
        int32_t newest;
        int32_t span;
    };
    for (const Case& c : {Case{-16, 0x7FFFFFF0, INT32_MAX}, Case{0x7FFFFFF0, -16, INT32_MIN}, Case{-16, 84, 100}}) {
        SampleQueue queue;
        for (const int32_t time : {c.earliest, c.newest}) {
            queue.push(MediaSample::create(MediaSample::kAudio, time, MediaSample::kOther, std::vector<uint8_t>(2), 1));
        }
        EXPECT_EQ(queue.span(), c.span) << c.earliest << " " << c.newest;
    }
}

// The queue's destruction releases what it holds: a sample kept alive elsewhere sees its count fall.
TEST(SampleQueueTest, DestructionReleasesTheQueuedSamples) {
    MediaSample* shared = queuedSample({'K', 0});
    shared->addRef();
    {
        SampleQueue queue;
        queue.push(shared);
        fillQueue(queue, {{'P', 40}});
    }
    EXPECT_EQ(shared->referenceCount(), 1);
    shared->release();
}

}  // namespace
}  // namespace lumio
