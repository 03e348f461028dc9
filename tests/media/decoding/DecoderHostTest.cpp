// The decoder host on its real threads: Sorenson and VP6 samples decoded to pictures in time order,
// late frames skipped to the next key frame, a decoder that reports a fatal error replaced by the
// next of its codec (or the video dropped when there is none), other errors told once, PCM and MP3
// audio decoded to the decompressors' own PCM, sound that cannot be decoded dropped, the sample
// limits, shutdown with full queues, and seeks and stops made while other calls are inside the host.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/decoding/AudioDecoderFilter.h"
#include "media/decoding/DecoderHost.h"
#include "media/video/filters/VideoDecoderFilter.h"
#include "media/video/filters/VideoDecoderFilters.h"
#include "tests/media/decoding/Mp3Streams.h"
#include "tests/media/video/filters/VideoFilterFixtures.h"
#include "tests/media/video/filters/Vp6FilterStreams.h"
#include "tests/platform/system/InstanceHeapTestSupport.h"

namespace lumio {
namespace {

using media::testing::ScratchFolder;
using media::testing::TestDecodeContext;
using media::testing::Vp6Stream;

constexpr int32_t kHostFrameSpacingMs = 40;

// Holds a host thread inside a call until the test opens it; the test learns when the thread is there.
class Gate {
public:
    void arriveAndWait() {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    [[nodiscard]] bool awaitArrival() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(2), [this] { return arrived_; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
    bool open_ = false;
};

// A call made on a thread of its own. One still blocked when the test ends is left to itself.
class BackgroundCall {
public:
    explicit BackgroundCall(std::function<void()> call)
        : thread_([this, call = std::move(call)] {
              call();
              done_ = true;
          }) {}
    ~BackgroundCall() {
        if (done_) {
            thread_.join();
        } else {
            thread_.detach();
        }
    }
    BackgroundCall(const BackgroundCall&) = delete;
    BackgroundCall& operator=(const BackgroundCall&) = delete;

    [[nodiscard]] bool returnsWithin(std::chrono::milliseconds limit) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done_;
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The stream's side: what the host reported, from its threads, read by the test's.
class RecordingStreamSink final : public DecodeEventSink {
public:
    using Error = std::pair<int32_t, int32_t>;
    using Format = std::array<int32_t, 4>;

    void endOfStream(int32_t which) override { (which == kVideoEnded ? videoEnds : audioEnds) += 1; }
    void errorReported(int32_t kind, int32_t code) override {
        std::lock_guard<std::mutex> lock(mutex_);
        errors_.push_back({kind, code});
    }
    void decodeModeChanged(int32_t /*value*/, int32_t mode) override {
        std::lock_guard<std::mutex> lock(mutex_);
        modes_.push_back(mode);
    }
    void decoderSwitched() override { ++switches; }
    void audioFormatChanged(int32_t timeMs, int32_t sampleRate, int32_t sampleBytes, int32_t channels) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            formats_.push_back({timeMs, sampleRate, sampleBytes, channels});
        }
        if (formatGate != nullptr) formatGate->arriveAndWait();
    }

    [[nodiscard]] std::vector<Error> errors() {
        std::lock_guard<std::mutex> lock(mutex_);
        return errors_;
    }
    [[nodiscard]] std::vector<int32_t> modes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return modes_;
    }
    [[nodiscard]] std::vector<Format> formats() {
        std::lock_guard<std::mutex> lock(mutex_);
        return formats_;
    }

    std::atomic<int32_t> videoEnds{0};
    std::atomic<int32_t> audioEnds{0};
    std::atomic<int32_t> switches{0};
    // When set, a format change told holds the reading thread there.
    Gate* formatGate = nullptr;

private:
    std::mutex mutex_;
    std::vector<Error> errors_;
    std::vector<int32_t> modes_;
    std::vector<Format> formats_;
};

struct HostRelease {
    void operator()(DecoderHost* host) const { host->release(); }
};
using HostHandle = std::unique_ptr<DecoderHost, HostRelease>;

class DecoderHostTest : public ::testing::Test {
protected:
    // The decode threads run inside the process-wide heap.
    void SetUp() override {
        if (pelgc::GCHeap::instance() != nullptr) return;
        ASSERT_NE(platform::testing::startInstanceHeap(), nullptr);
        startedHeap_ = true;
    }
    void TearDown() override {
        if (startedHeap_) platform::testing::destroyInstanceHeap();
    }

    MediaFormat streamFormat(int32_t videoCodec, int32_t soundFormat) {
        MediaFormat format;
        format.videoCodec = videoCodec;
        format.audioFormat = soundFormat;
        format.kind = DecoderHost::kHostFrameQueue;
        format.context = &context;
        format.sink = &sink;
        format.deblocking = 2;  // the Sorenson filter off, as ffmpeg decodes
        return format;
    }
    HostHandle openHost(const MediaFormat& format, const VideoDecoderRow* table = DecoderHost::kDecoderTable,
                        int32_t rows = DecoderHost::kTableRows, bool expectOpen = true) {
        HostHandle host(DecoderHost::create(nullptr, table, rows));
        MediaFormat out;
        out.sampleRate = 44100;
        out.channels = 2;
        out.sampleBytes = 2;
        EXPECT_EQ(host->setFormats(format, out), expectOpen);
        pcmOut = out;
        return host;
    }
    // Polls for the picture due at timeMs; false after two seconds without one.
    static bool takePicture(DecoderHost& host, int32_t timeMs, VideoPicture& picture) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            if (host.pullPicture(timeMs, picture, false)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Waits until the host holds exactly bytes in the queue (video unless told).
    static bool waitForQueued(DecoderHost& host, int32_t bytes,
                                   int32_t MediaStatistics::*queue = &MediaStatistics::queuedVideoBytes) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            MediaStatistics statistics;
            host.getStatistics(statistics);
            if (statistics.*queue == bytes) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    bool startedHeap_ = false;
    TestDecodeContext context;
    RecordingStreamSink sink;
    MediaFormat pcmOut;
};

TEST_F(DecoderHostTest, SorensonAndVp6PicturesComeInTimeOrder) {
    ScratchFolder folder;
    const media::testing::SparkStream spark = media::testing::makeSparkStream(folder, 64, 48, 8, "-g 4 -q:v 4");
    ASSERT_EQ(spark.messages.size(), 8u);
    const Vp6Stream vp6 = media::testing::makeVp6Stream(folder, 2, 3, 8, 4, 0x12, false);
    ASSERT_EQ(vp6.reference.size(), 8 * vp6.frameBytes());
    for (const int32_t codec : {MediaFormat::kSorensonSpark, MediaFormat::kVp6}) {
        HostHandle host = openHost(streamFormat(codec, MediaFormat::kNone));
        std::string description;
        EXPECT_TRUE(host->describe(description));
        for (size_t i = 0; i < 8; ++i) {
            const int32_t time = int32_t(i) * kHostFrameSpacingMs;
            MediaSample* sample = codec == MediaFormat::kVp6 ? media::testing::vp6Sample(vp6, i, time)
                                                             : media::testing::sparkSample(spark.messages[i], time);
            ASSERT_TRUE(host->pushSample(sample, true));
        }
        for (size_t i = 0; i < 8; ++i) {
            VideoPicture picture;
            ASSERT_TRUE(takePicture(*host, int32_t(i) * kHostFrameSpacingMs, picture)) << description << " " << i;
            EXPECT_EQ(picture.timestamp, int32_t(i) * kHostFrameSpacingMs) << description;
            ASSERT_NE(picture.frame, nullptr);
            if (codec == MediaFormat::kVp6) {
                EXPECT_EQ(media::testing::packedFrame(*picture.frame, vp6.width, vp6.height, false),
                          media::testing::referenceFrame(vp6, i))
                    << i;
            } else {
                EXPECT_EQ(picture.displayWidth, 64);
            }
            host->releasePicture(picture);
        }
    }
    EXPECT_EQ(context.liveFrames, 0);
}

// K0 and P40 are decoded at once (the one-frame queue then holds K0, the filter P40); the consumer,
// already at 130 ms, finds P80 late: the video thread goes on from K120.
TEST_F(DecoderHostTest, LateFramesAreSkippedToTheNextKeyFrame) {
    ScratchFolder folder;
    const Vp6Stream stream = media::testing::makeVp6Stream(folder, 2, 2, 6, 3, 0, false);
    ASSERT_EQ(stream.reference.size(), 6 * stream.frameBytes());
    HostHandle host(DecoderHost::create(nullptr));
    host->setQueueLimit(0);
    int32_t laterBytes = 0;
    for (size_t i = 0; i < 6; ++i) {
        MediaSample* sample = media::testing::vp6Sample(stream, i, int32_t(i) * kHostFrameSpacingMs);
        if (i >= 2) laterBytes += int32_t(sample->length());
        ASSERT_TRUE(host->pushSample(sample, true));
    }
    MediaFormat out;
    ASSERT_TRUE(host->setFormats(streamFormat(MediaFormat::kVp6, MediaFormat::kNone), out));
    ASSERT_TRUE(waitForQueued(*host, laterBytes));
    std::vector<int32_t> shown;
    for (const int32_t playTime : {130, 130, 130, 160, 200}) {
        VideoPicture picture;
        ASSERT_TRUE(takePicture(*host, playTime, picture)) << playTime;
        shown.push_back(picture.timestamp);
        EXPECT_EQ(media::testing::packedFrame(*picture.frame, stream.width, stream.height, false),
                  media::testing::referenceFrame(stream, size_t(picture.timestamp / kHostFrameSpacingMs)));
        host->releasePicture(picture);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 40, 120, 160, 200}));
    MediaStatistics statistics;
    host->getStatistics(statistics);
    EXPECT_EQ(statistics.droppedFrames, 1);
}

// Video added to a host opened for sound only, then a seek: pictures before the seek's time decode as
// references but are not shown.
TEST_F(DecoderHostTest, LateVideoAndASeekResumeAtTheSeekTime) {
    ScratchFolder folder;
    const Vp6Stream stream = media::testing::makeVp6Stream(folder, 2, 2, 8, 4, 0, false);
    HostHandle host = openHost(streamFormat(MediaFormat::kNone, MediaFormat::kNone));
    EXPECT_FALSE(host->hasVideoDecoder());
    MediaFormat out;
    ASSERT_TRUE(host->changeFormat(streamFormat(MediaFormat::kVp6, MediaFormat::kNone), out));
    ASSERT_TRUE(host->hasVideoDecoder());
    host->flush(200);
    EXPECT_EQ(host->playTime(), 200);
    for (size_t i = 4; i < 8; ++i) {
        ASSERT_TRUE(host->pushSample(media::testing::vp6Sample(stream, i, int32_t(i) * kHostFrameSpacingMs), true));
    }
    for (const int32_t time : {200, 240, 280}) {
        VideoPicture picture;
        ASSERT_TRUE(takePicture(*host, time, picture)) << time;
        EXPECT_EQ(picture.timestamp, time);
        EXPECT_EQ(media::testing::packedFrame(*picture.frame, stream.width, stream.height, false),
                  media::testing::referenceFrame(stream, size_t(time / kHostFrameSpacingMs)));
        host->releasePicture(picture);
    }
    // Once the stream has ended and its samples are decoded, the decoder is drained once.
    host->endOfStream();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (sink.videoEnds == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(sink.videoEnds, 1);
    EXPECT_EQ(sink.audioEnds, 0);
}

// A Sorenson decoder that refuses every sample and reports a fatal error.
class FailingVideoFilter final : public VideoDecoderFilter {
public:
    static MediaFilter* create(int32_t /*codec*/, pelgc::GCHeap* /*heap*/) { return new FailingVideoFilter(); }
    bool pushSample(MediaSample* /*sample*/, bool /*wait*/) override {
        format().sink->errorReported(DecodeEventSink::kVideoError, DecodeEventSink::kFatalDecoderError);
        return false;
    }
    bool describe(std::string& /*out*/) override { return false; }

private:
    bool decodeSample(const MediaSample& /*sample*/, VideoPicture& /*picture*/) override { return false; }
    bool openCodec() override { return true; }
};

TEST_F(DecoderHostTest, AFatalErrorHandsTheStreamToTheNextDecoderOfItsCodec) {
    ScratchFolder folder;
    const media::testing::SparkStream spark = media::testing::makeSparkStream(folder, 32, 32, 4, "-g 4 -q:v 4");
    ASSERT_EQ(spark.messages.size(), 4u);
    const VideoDecoderRow table[] = {{MediaFormat::kSorensonSpark, &FailingVideoFilter::create},
                                     {MediaFormat::kSorensonSpark, &createSoftwareVideoFilter}};
    HostHandle host = openHost(streamFormat(MediaFormat::kSorensonSpark, MediaFormat::kNone), table, 2);
    EXPECT_EQ(host->chosenRow(), 0);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(host->pushSample(media::testing::sparkSample(spark.messages[i], int32_t(i) * 40), true));
    }
    // Every picture, the first sample included, comes from the second decoder.
    for (size_t i = 0; i < 4; ++i) {
        VideoPicture picture;
        ASSERT_TRUE(takePicture(*host, int32_t(i) * 40, picture)) << i;
        EXPECT_EQ(picture.timestamp, int32_t(i) * 40);
        host->releasePicture(picture);
    }
    EXPECT_EQ(host->chosenRow(), 1);
    EXPECT_TRUE(host->fellBack());
    EXPECT_EQ(sink.switches, 1);
    EXPECT_EQ(sink.modes(), std::vector<int32_t>{DecoderHost::kSoftwareDecodeMode});
    EXPECT_TRUE(sink.errors().empty());
}

// A Sorenson decoder that describes itself as made by the maker the format's flag refuses.
class NamedMakerFilter final : public VideoDecoderFilter {
public:
    static MediaFilter* create(int32_t /*codec*/, pelgc::GCHeap* /*heap*/) { return new NamedMakerFilter(); }
    bool describe(std::string& out) override {
        out = std::string("Hardware,Sorenson,") + DecoderHost::kRefusedMaker + ",,";
        return true;
    }

private:
    bool decodeSample(const MediaSample& /*sample*/, VideoPicture& /*picture*/) override { return false; }
    bool openCodec() override { return true; }
};

TEST_F(DecoderHostTest, TheRefusedMakersDecoderIsPassedOverOnlyWhenTheFormatSaysSo) {
    const VideoDecoderRow table[] = {{MediaFormat::kSorensonSpark, &NamedMakerFilter::create},
                                     {MediaFormat::kSorensonSpark, &createSoftwareVideoFilter}};
    for (const int32_t flags : {0, DecoderHost::kRefuseNamedMaker}) {
        MediaFormat format = streamFormat(MediaFormat::kSorensonSpark, MediaFormat::kNone);
        format.hostFlags = flags;
        HostHandle host = openHost(format, table, 2);
        EXPECT_EQ(host->chosenRow(), flags == 0 ? 0 : 1) << flags;
    }
}

// Stopped without keeping running, the host keeps its video decoder and the picture it had queued.
TEST_F(DecoderHostTest, AStopKeepsTheLastPictureAndItsDecoder) {
    ScratchFolder folder;
    const Vp6Stream stream = media::testing::makeVp6Stream(folder, 2, 2, 2, 4, 0, false);
    // Queued before the threads start: the first picture fills the frame queue, the second is
    // decoded and waits in the decoder.
    HostHandle host(DecoderHost::create(nullptr));
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(host->pushSample(media::testing::vp6Sample(stream, i, int32_t(i) * kHostFrameSpacingMs), true));
    }
    MediaFormat out;
    ASSERT_TRUE(host->setFormats(streamFormat(MediaFormat::kVp6, MediaFormat::kNone), out));
    ASSERT_TRUE(waitForQueued(*host, 0));
    // The answer is the video decoder's own (the software decoders have nothing to stop).
    (void)host->stop(false);
    EXPECT_TRUE(host->hasVideoDecoder());
    VideoPicture picture;
    ASSERT_TRUE(host->pullPicture(DecodedFrameQueue::kTakeFirst, picture, false));
    EXPECT_EQ(picture.timestamp, 0);
    EXPECT_EQ(host->playTime(), 0);
    host->releasePicture(picture);
    PcmPull pull;
    EXPECT_FALSE(host->pullAudio(pull));
}

// A Sorenson decoder whose every sample decodes to a 2x2 frame at the sample's time, with what a test
// sets: a gate that holds getStatistics, and refusals of the first pushes (the first one reporting an
// error).
class ScriptedVideoFilter final : public VideoDecoderFilter {
public:
    struct Script {
        Gate* statisticsGate = nullptr;
        int32_t refusals = 0;
        int32_t errorCode = 0;
        std::atomic<int32_t> pushes{0};
    };
    static Script* script;

    static MediaFilter* create(int32_t /*codec*/, pelgc::GCHeap* /*heap*/) { return new ScriptedVideoFilter(); }
    bool pushSample(MediaSample* sample, bool wait) override {
        const int32_t push = script->pushes++;
        if (push >= script->refusals) return VideoDecoderFilter::pushSample(sample, wait);
        if (push == 0) format().sink->errorReported(DecodeEventSink::kVideoError, script->errorCode);
        return false;
    }
    void getStatistics(MediaStatistics& /*statistics*/) override {
        if (script->statisticsGate != nullptr) script->statisticsGate->arriveAndWait();
    }
    bool describe(std::string& /*out*/) override { return false; }

private:
    bool decodeSample(const MediaSample& sample, VideoPicture& picture) override {
        picture.frame = format().context->allocateFrame(2, 2, DecodeContext::kDecodedFrame);
        picture.timestamp = sample.timestamp();
        return true;
    }
    bool openCodec() override { return true; }
};

ScriptedVideoFilter::Script* ScriptedVideoFilter::script = nullptr;

MediaSample* videoSampleAt(int32_t timeMs) {
    return MediaSample::create(MediaSample::kVideo, timeMs, MediaSample::kKeyFrame, std::vector<uint8_t>(4), 1);
}

// A decoder error that is not fatal is told once; the refused sample waits and decodes when taken.
TEST_F(DecoderHostTest, AnErrorThatIsNotFatalIsToldOnceAndTheSampleWaits) {
    ScriptedVideoFilter::Script script;
    script.refusals = 10;
    script.errorCode = 1;
    ScriptedVideoFilter::script = &script;
    const VideoDecoderRow table[] = {{MediaFormat::kSorensonSpark, &ScriptedVideoFilter::create}};
    HostHandle host = openHost(streamFormat(MediaFormat::kSorensonSpark, MediaFormat::kNone), table, 1);
    ASSERT_TRUE(host->pushSample(videoSampleAt(0), true));
    VideoPicture picture;
    ASSERT_TRUE(takePicture(*host, 0, picture));
    EXPECT_EQ(picture.timestamp, 0);
    host->releasePicture(picture);
    EXPECT_EQ(script.pushes, 11);
    EXPECT_EQ(sink.errors(), (std::vector<RecordingStreamSink::Error>{{9, 1}}));
    EXPECT_TRUE(host->hasVideoDecoder());
}

// A seek while getStatistics is inside the video decoder: the seek gives the queued frame back to
// its decoder while getStatistics still has the frame queue to read. Both return.
TEST_F(DecoderHostTest, ASeekDuringGetStatisticsLetsBothReturn) {
    Gate statistics;
    ScriptedVideoFilter::Script script;
    ScriptedVideoFilter::script = &script;
    const VideoDecoderRow table[] = {{MediaFormat::kSorensonSpark, &ScriptedVideoFilter::create}};
    HostHandle host = openHost(streamFormat(MediaFormat::kSorensonSpark, MediaFormat::kNone), table, 1);
    // The first picture fills the frame queue, the second waits in the decoder.
    ASSERT_TRUE(host->pushSample(videoSampleAt(0), true));
    ASSERT_TRUE(host->pushSample(videoSampleAt(40), true));
    ASSERT_TRUE(waitForQueued(*host, 0));
    script.statisticsGate = &statistics;
    BackgroundCall reading([&] {
        MediaStatistics counts;
        host->getStatistics(counts);
    });
    ASSERT_TRUE(statistics.awaitArrival());
    BackgroundCall seeking([&] { host->flush(0); });
    // Time for the seek to reach the frame queue; whatever it reaches, both calls must return.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    statistics.open();
    const bool returned =
        reading.returnsWithin(std::chrono::seconds(3)) && seeking.returnsWithin(std::chrono::seconds(1));
    EXPECT_TRUE(returned);
    // Deadlocked, the host stays to its blocked threads.
    if (!returned) (void)host.release();
}

TEST_F(DecoderHostTest, AFatalErrorWithoutAnotherDecoderDropsTheVideo) {
    ScratchFolder folder;
    const media::testing::SparkStream spark = media::testing::makeSparkStream(folder, 32, 32, 3, "-q:v 4");
    const VideoDecoderRow table[] = {{MediaFormat::kSorensonSpark, &FailingVideoFilter::create}};
    HostHandle host = openHost(streamFormat(MediaFormat::kSorensonSpark, MediaFormat::kNone), table, 1);
    ASSERT_TRUE(host->pushSample(media::testing::sparkSample(spark.messages[0], 0), true));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (host->hasVideoDecoder() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(host->hasVideoDecoder());
    // Later samples stay queued; nothing is shown.
    const int32_t later = int32_t(spark.messages[1].payload.size()) + 1;
    ASSERT_TRUE(host->pushSample(media::testing::sparkSample(spark.messages[1], 40), true));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MediaStatistics statistics;
    host->getStatistics(statistics);
    EXPECT_EQ(statistics.queuedVideoBytes, later);
    VideoPicture picture;
    EXPECT_FALSE(host->pullPicture(40, picture, true));
    EXPECT_EQ(sink.errors(), (std::vector<RecordingStreamSink::Error>{{9, 3}}));
}

TEST_F(DecoderHostTest, OpeningFollowsTheFormatAndTheDecoderTable) {
    struct Case {
        const char* name;
        int32_t videoCodec;
        int32_t kind;
        bool noPlatform;
        bool opens;
        bool video;
    };
    const Case cases[] = {
        {"sound only", MediaFormat::kNone, DecoderHost::kHostFrameQueue, false, true, false},
        {"played by the platform", MediaFormat::kSorensonSpark, DecoderHost::kPlatformPlayback, false, false, false},
        {"H.264 without the platform's decoder", MediaFormat::kH264, DecoderHost::kHostFrameQueue, true, false, false},
        {"H.264 with the platform row (not available here)", MediaFormat::kH264, DecoderHost::kHostFrameQueue, false,
         false, false},
        {"VP6 with alpha", MediaFormat::kVp6WithAlpha, DecoderHost::kHostFrameQueue, false, true, true},
    };
    for (const Case& c : cases) {
        MediaFormat format = streamFormat(c.videoCodec, MediaFormat::kNone);
        format.kind = c.kind;
        format.noPlatformH264 = c.noPlatform;
        HostHandle host = openHost(format, DecoderHost::kDecoderTable, DecoderHost::kTableRows, c.opens);
        EXPECT_EQ(host->hasVideoDecoder(), c.video) << c.name;
        if (c.video) {
            EXPECT_EQ(host->chosenRow(), 2) << c.name;
        }
    }
    HostHandle host(DecoderHost::create(nullptr));
    int32_t video[4] = {};
    int32_t audio[16] = {};
    FormatLists lists;
    lists.videoCodecs = {video, 4, 0};
    lists.audioFormats = {audio, 16, 0};
    EXPECT_TRUE(host->getFormats(lists));
    EXPECT_EQ(lists.videoCodecs.count, 4);
    EXPECT_EQ(std::vector<int32_t>(video, video + 4), (std::vector<int32_t>{4, 5, 2, 2048}));
    EXPECT_EQ(lists.audioFormats.count, 13);
}

// A host without video decodes no video samples: the queue's limits alone decide.
TEST_F(DecoderHostTest, VideoSamplesPastTheLimitAreRefusedUnlessDue) {
    MediaFormat format = streamFormat(MediaFormat::kNone, MediaFormat::kNone);
    format.decoderBufferMs = 100;
    HostHandle host = openHost(format);
    VideoPicture none;
    (void)host->pullPicture(50, none, false);  // the play time
    auto videoAt = [](int32_t time) {
        return MediaSample::create(MediaSample::kVideo, time, MediaSample::kKeyFrame, std::vector<uint8_t>(3), 1);
    };
    struct Step {
        int32_t time;
        bool accepted;
    };
    // 0 and 100 span the limit: later samples are refused, one at the play time is taken.
    for (const Step& step : {Step{0, true}, Step{100, true}, Step{140, false}, Step{50, true}, Step{40, true}}) {
        MediaSample* sample = videoAt(step.time);
        const bool accepted = host->pushSample(sample, true);
        EXPECT_EQ(accepted, step.accepted) << step.time;
        if (!accepted) sample->release();
    }
    host->setQueueLimit(0);
    MediaSample* unlimited = videoAt(1000);
    EXPECT_TRUE(host->pushSample(unlimited, true));
}

// A stream whose clock starts again without a seek leaves the queue's times running backwards: the
// queue counts as full until it drains, rather than taking samples without end.
TEST_F(DecoderHostTest, AQueueWhoseTimesRunBackwardsCountsAsFull) {
    MediaFormat format = streamFormat(MediaFormat::kNone, MediaFormat::kNone);
    format.decoderBufferMs = 100;
    HostHandle host = openHost(format);
    VideoPicture none;
    (void)host->pullPicture(50, none, false);  // the play time
    for (const auto& [time, accepted] : {std::pair{1000, true}, std::pair{1050, true}, std::pair{500, true},
                                         std::pair{600, false}, std::pair{700, false}}) {
        MediaSample* sample = MediaSample::create(MediaSample::kVideo, time, MediaSample::kKeyFrame,
                                                  std::vector<uint8_t>(3), 1);
        const bool taken = host->pushSample(sample, true);
        EXPECT_EQ(taken, accepted) << time;
        if (!taken) sample->release();
    }
}

// PCM comes out as it went in; MP3 as the decompressor decodes the whole file.
TEST_F(DecoderHostTest, AudioDecodesToTheDecompressorsPcm) {
    ScratchFolder folder;
    const media::testing::Mp3Stream mp3 = media::testing::makeMp3Stream(folder, "0.3");
    ASSERT_GT(mp3.pcm.size(), 40000u);

    std::vector<uint8_t> pcm(44100);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = uint8_t(i * 13 + i / 300);

    struct Case {
        const char* name;
        int32_t format;
        uint8_t header;
    };
    for (const Case& c : {Case{"PCM", 48, 0x3F}, Case{"MP3", 32, 0x2F}}) {
        HostHandle host = openHost(streamFormat(MediaFormat::kNone, c.format));
        EXPECT_EQ(pcmOut.sampleRate, 44100) << c.name;
        std::vector<std::vector<uint8_t>> packets;
        if (c.format == 48) {
            for (size_t at = 0; at < pcm.size(); at += 4400) packets.emplace_back(pcm.begin() + ptrdiff_t(at), pcm.begin() + ptrdiff_t(std::min(at + 4400, pcm.size())));
        } else {
            packets = mp3.frames;
        }
        const std::vector<uint8_t>& expected = c.format == 48 ? pcm : mp3.pcm;
        std::vector<uint8_t> decoded;
        std::vector<uint8_t> block(4096);
        size_t next = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (decoded.size() < expected.size() && std::chrono::steady_clock::now() < end) {
            // The limit refuses samples while the queue is full: they are offered again.
            while (next < packets.size()) {
                std::vector<uint8_t> payload = {c.header};
                payload.insert(payload.end(), packets[next].begin(), packets[next].end());
                MediaSample* sample = MediaSample::create(MediaSample::kAudio, int32_t(next) * 25, MediaSample::kOther,
                                                          std::move(payload), 1);
                if (!host->pushSample(sample, true)) {
                    sample->release();
                    break;
                }
                ++next;
            }
            PcmPull pull;
            pull.buffer = block.data();
            pull.capacity = int32_t(block.size());
            if (host->pullAudio(pull)) {
                decoded.insert(decoded.end(), block.begin(), block.begin() + pull.written);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        ASSERT_EQ(decoded.size(), expected.size()) << c.name;
        EXPECT_TRUE(decoded == expected) << c.name;
    }
}

// Sound that cannot be decoded plays as none, whether the stream opens with it or changes to it: its
// samples are taken and dropped, so the queue never fills and the feed goes on.
TEST_F(DecoderHostTest, SoundThatCannotBeDecodedIsDropped) {
    constexpr int32_t kAac = AudioDecoderFilter::kAacFormat;
    for (const int32_t openedWith : {kAac, 48}) {
        MediaFormat format = streamFormat(MediaFormat::kNone, openedWith);
        format.decoderBufferMs = 100;
        HostHandle host = openHost(format);
        if (openedWith != kAac) {
            ASSERT_TRUE(host->pushSample(MediaSample::createAudioFormatChange(0, kAac, {44100, 2, 2}), true));
        }
        int32_t accepted = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (accepted < 20 && std::chrono::steady_clock::now() < end) {
            MediaSample* sample = MediaSample::create(MediaSample::kAudio, accepted * 23, MediaSample::kOther,
                                                      std::vector<uint8_t>(100, 0xAF), 1);
            if (host->pushSample(sample, true)) {
                ++accepted;
            } else {
                sample->release();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        EXPECT_EQ(accepted, 20) << openedWith;
        EXPECT_TRUE(waitForQueued(*host, 0, &MediaStatistics::queuedAudioBytes)) << openedWith;
    }
}

// A stop while the sound's thread is inside pullAudio (telling a format change): the PCM queue stays
// until the read is done, and the host has no PCM afterwards.
TEST_F(DecoderHostTest, AStopDuringPullAudioWaitsForTheRead) {
    HostHandle host = openHost(streamFormat(MediaFormat::kNone, 48));
    ASSERT_TRUE(host->pushSample(MediaSample::createAudioFormatChange(0, 48, {22050, 2, 1}), true));
    Gate told;
    sink.formatGate = &told;
    BackgroundCall reading([&] {
        std::vector<uint8_t> block(256);
        PcmPull pull;
        pull.buffer = block.data();
        pull.capacity = int32_t(block.size());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (sink.formats().empty() && std::chrono::steady_clock::now() < end) {
            if (!host->pullAudio(pull)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ASSERT_TRUE(told.awaitArrival());
    BackgroundCall stopping([&] { (void)host->stop(false); });
    // Time for the stop to reach the PCM queue while the read is inside it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    told.open();
    const bool returned =
        reading.returnsWithin(std::chrono::seconds(3)) && stopping.returnsWithin(std::chrono::seconds(3));
    EXPECT_TRUE(returned);
    if (!returned) {
        (void)host.release();
        return;
    }
    PcmPull pull;
    EXPECT_FALSE(host->pullAudio(pull));
    EXPECT_EQ(sink.formats(), (std::vector<RecordingStreamSink::Format>{{0, 22050, 2, 1}}));
}

// A gap plays as silence up to the next sample's time; a format change reconfigures the decoder and
// is told when the PCM after it is read.
TEST_F(DecoderHostTest, AudioGapsAndFormatChangesReachThePcm) {
    HostHandle host = openHost(streamFormat(MediaFormat::kNone, 48));
    std::vector<uint8_t> first(4400, 0x11);
    std::vector<uint8_t> second(4400, 0x22);
    std::vector<uint8_t> third(2204, 0x33);
    auto pcmSample = [](const std::vector<uint8_t>& data, uint8_t header, int32_t time) {
        std::vector<uint8_t> payload = {header};
        payload.insert(payload.end(), data.begin(), data.end());
        return MediaSample::create(MediaSample::kAudio, time, MediaSample::kOther, std::move(payload), 1);
    };
    ASSERT_TRUE(host->pushSample(pcmSample(first, 0x3F, 0), true));
    ASSERT_TRUE(host->pushSample(MediaSample::create(MediaSample::kAudioGap, 25, MediaSample::kOther, {}, 0), true));
    ASSERT_TRUE(host->pushSample(pcmSample(second, 0x3F, 50), true));
    ASSERT_TRUE(host->pushSample(MediaSample::createAudioFormatChange(75, 48, {22050, 2, 1}), true));
    ASSERT_TRUE(host->pushSample(pcmSample(third, 0x3A, 75), true));
    std::vector<uint8_t> expected = first;
    expected.insert(expected.end(), 4408, 0);  // 25 ms of 44.1 kHz stereo, in whole frames
    expected.insert(expected.end(), second.begin(), second.end());
    expected.insert(expected.end(), third.begin(), third.end());
    std::vector<uint8_t> decoded;
    std::vector<uint8_t> block(1000);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (decoded.size() < expected.size() && std::chrono::steady_clock::now() < end) {
        PcmPull pull;
        pull.buffer = block.data();
        pull.capacity = int32_t(block.size());
        if (host->pullAudio(pull)) {
            decoded.insert(decoded.end(), block.begin(), block.begin() + pull.written);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_TRUE(decoded == expected) << decoded.size() << " of " << expected.size();
    EXPECT_EQ(sink.formats(), (std::vector<RecordingStreamSink::Format>{{75, 22050, 2, 1}}));
}

// Released with samples queued, the frame queue full and a picture pending in the decoder: the
// threads end, every sample and picture goes back.
TEST_F(DecoderHostTest, ShutdownWithFullQueuesReleasesEverything) {
    ScratchFolder folder;
    const Vp6Stream stream = media::testing::makeVp6Stream(folder, 2, 2, 8, 4, 0, false);
    MediaSample* watched = media::testing::vp6Sample(stream, 7, 7 * kHostFrameSpacingMs);
    watched->addRef();
    {
        MediaFormat format = streamFormat(MediaFormat::kVp6, MediaFormat::kNone);
        format.decoderBufferMs = 1000;
        HostHandle host = openHost(format);
        for (size_t i = 0; i < 7; ++i) {
            ASSERT_TRUE(host->pushSample(media::testing::vp6Sample(stream, i, int32_t(i) * kHostFrameSpacingMs), true));
        }
        ASSERT_TRUE(host->pushSample(watched, true));
        VideoPicture kept;
        ASSERT_TRUE(takePicture(*host, 0, kept));
        // One picture held by the consumer and given back before the host goes.
        host->releasePicture(kept);
        ASSERT_TRUE(waitForQueued(*host, [&] {
            int32_t bytes = 0;
            for (size_t i = 3; i < 8; ++i) bytes += int32_t(stream.packets[i].size()) + 1;
            return bytes;
        }()));
    }
    EXPECT_EQ(watched->referenceCount(), 1);
    watched->release();
    EXPECT_EQ(context.liveFrames, 0);
}

}  // namespace
}  // namespace lumio
