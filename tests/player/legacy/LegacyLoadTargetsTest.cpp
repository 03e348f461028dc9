// The load targets of requests that load no movie, fed bytes in chunks as the URL loader hands them
// over, and the collected data block they grow.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "base/containers/RefCountedBlock.h"
#include "player/legacy/LegacyLoadTargets.h"
#include "player/movie/MovieData.h"
#include "player/movie/ScriptPlayer.h"
#include "tests/player/movie/MovieBuilder.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio {
namespace {

// The letters repeat every 26 bytes, so a chunk put in the wrong place shows unless it moved by a
// multiple of 26.
std::vector<uint8_t> patternBytes(std::size_t count) {
    std::vector<uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>('a' + i % 26);
    return bytes;
}

// Feeds the bytes to the target in chunks of the size, then ends the transfer.
void feed(LoadTarget& target, const std::vector<uint8_t>& bytes, std::size_t chunk, bool success = true) {
    // The last chunk takes what is left, and an empty vector goes straight to the end call. The
    // chunk size must not be zero, or the loop would never advance.
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        target.pushData(bytes.data() + at, static_cast<int32_t>(std::min(chunk, bytes.size() - at)));
    }
    // This stays the last use of the target, because some tests free it from inside this very
    // call.
    target.finish(success);
}

TEST(LegacyLoadTargetsTest, RequestFlagsChooseTheTarget) {
    struct Case {
        uint32_t flags;
        LoadTargetKind kind;
        uint8_t rawMode;
    };
    // Flags can combine: 0x420 holds both 0x20 and 0x400, and the policy file wins over debug
    // information. Two bits lead to raw data and differ in the mode, 1 for 0x4 and 0 for 0x2000.
    for (const Case& c : {Case{0, LoadTargetKind::kMovie, 0}, Case{0x20, LoadTargetKind::kPolicyFile, 0},
                          Case{0x4000, LoadTargetKind::kStreamData, 0}, Case{0x2000, LoadTargetKind::kRawData, 0},
                          Case{0x4, LoadTargetKind::kRawData, 1}, Case{0x400, LoadTargetKind::kDebugInfo, 0},
                          Case{0x420, LoadTargetKind::kPolicyFile, 0}, Case{0x1, LoadTargetKind::kMovie, 0}}) {
        const LoadTargetChoice choice = loadTargetKindOf(c.flags);
        EXPECT_EQ(choice.kind, c.kind) << c.flags;
        EXPECT_EQ(choice.rawMode, c.rawMode) << c.flags;
    }
}

TEST(LegacyLoadTargetsTest, CollectedDataGrowsIntoNewBlocksWithRoomToSpare) {
    // A new block is sized from the length after the append plus 2049. For 6000 bytes in chunks of
    // 2500, the first block holds 2500 + 2049 = 4549; the second chunk needs 5000, so a block of
    // 7049 replaces it, and the last 1000 bytes fit. That gives two growths.
    struct Case {
        std::size_t total;
        std::size_t chunk;
        int32_t capacity;
        int growths;
    };
    // 3000 bytes in one chunk: 3000 + 2049. Chunks that fit in the room left grow nothing.
    for (const Case& c : {Case{3000, 3000, 5049, 1}, Case{3000, 1000, 3049, 1}, Case{6000, 2500, 7049, 2},
                          Case{1, 1, 2050, 1}}) {
        MovieData data;
        const std::vector<uint8_t> bytes = patternBytes(c.total);
        int growths = 0;
        const DataBlock* last = nullptr;
        for (std::size_t at = 0; at < bytes.size(); at += c.chunk) {
            ASSERT_TRUE(data.append(bytes.data() + at, static_cast<int32_t>(std::min(c.chunk, bytes.size() - at))));
            if (data.block() != last) ++growths;
            last = data.block();
        }
        EXPECT_EQ(data.capacity(), c.capacity) << c.total << "/" << c.chunk;
        EXPECT_EQ(growths, c.growths) << c.total << "/" << c.chunk;
        EXPECT_EQ(data.received(), static_cast<int32_t>(c.total));
        EXPECT_TRUE(data.block()->owned());
        EXPECT_EQ(std::string(data.text()), std::string(bytes.begin(), bytes.end()));
    }
}

TEST(LegacyLoadTargetsTest, AGrowthPastTwoGigabytesFailsAndDropsLaterBytes) {
    MovieData data;
    // The source holds 10 bytes, so the oversize append below has to be refused before anything is
    // read from it. The lengths alone add up to INT32_MAX - 90; the 2049 spare bytes carry the
    // size over.
    const std::vector<uint8_t> bytes = patternBytes(10);
    ASSERT_TRUE(data.append(bytes.data(), 10));
    // A length that would take the block past 2^31 bytes: refused, not attempted.
    EXPECT_FALSE(data.append(bytes.data(), INT32_MAX - 100));
    EXPECT_TRUE(data.failed());
    // The failure sticks: one byte would fit in the room left after the first append, yet it is
    // refused. The 10 bytes taken earlier stay readable until the block is freed.
    EXPECT_FALSE(data.append(bytes.data(), 1));
    EXPECT_EQ(data.received(), 10);
    EXPECT_EQ(std::string(data.text()), "abcdefghij");
    data.freeBlockData();
    EXPECT_EQ(data.received(), 0);
    EXPECT_EQ(data.capacity(), 0);
    EXPECT_EQ(data.block(), nullptr);
}

TEST(LegacyLoadTargetsTest, APolicyFileIsAnsweredToThePolicyManagerOnceAtTheEnd) {
    const std::string policy =
        "<?xml version=\"1.0\"?><cross-domain-policy><allow-access-from domain=\"*\"/></cross-domain-policy>";
    for (const bool success : {true, false}) {
        std::vector<std::pair<std::string, PolicyFileResponse>> answers;
        PolicyFileLoadTarget target("http://a.test/crossdomain.xml",
                                    [&](std::string_view url, const PolicyFileResponse& response) {
                                        answers.emplace_back(std::string(url), response);
                                    });
        // The final URL differs from the requested one on purpose: the answer goes out under the
        // requested URL and carries the final one inside the response.
        target.setFinalUrl("http://b.test/crossdomain.xml");
        target.setResponseHeaders(HttpHeaders("Content-Type: text/x-cross-domain-policy\r\n", 0));
        // A failed transfer stops part way: the manager hears the failure with what came.
        const std::size_t sent = success ? policy.size() : 40;
        feed(target, std::vector<uint8_t>(policy.begin(), policy.begin() + static_cast<std::ptrdiff_t>(sent)), 7,
             success);
        // Repeating the end with success must neither answer again nor turn the failed pass into a
        // success.
        target.finish(true);
        ASSERT_EQ(answers.size(), 1u) << "a second end answers nothing";
        EXPECT_EQ(answers[0].first, "http://a.test/crossdomain.xml");
        EXPECT_EQ(answers[0].second.success, success);
        EXPECT_EQ(answers[0].second.finalUrl, "http://b.test/crossdomain.xml");
        EXPECT_EQ(answers[0].second.body, policy.substr(0, sent));
        EXPECT_EQ(answers[0].second.headers.getValue("content-type").value_or(""), "text/x-cross-domain-policy");
        EXPECT_FALSE(target.isDataSink());
        EXPECT_FALSE(target.isForwarding());
    }
}

TEST(LegacyLoadTargetsTest, APolicyFileLongerThanTheCapFails) {
    // Both transfers end well, so the failure of the larger one comes from the target's own limit.
    // Exactly kMaxPolicyBytes still passes; one byte more fails.
    for (const std::size_t size : {kMaxPolicyBytes, kMaxPolicyBytes + 1}) {
        std::vector<PolicyFileResponse> answers;
        PolicyFileLoadTarget target("http://a.test/crossdomain.xml",
                                    [&](std::string_view, const PolicyFileResponse& response) { answers.push_back(response); });
        feed(target, std::vector<uint8_t>(size, ' '), 65536);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].success, size == kMaxPolicyBytes) << size;
        EXPECT_LE(answers[0].body.size(), kMaxPolicyBytes);
    }
}

TEST(LegacyLoadTargetsTest, RawDataIsHandedOverOnceAtTheEnd) {
    const std::vector<uint8_t> bytes = patternBytes(5000);
    for (const bool success : {true, false}) {
        std::vector<std::pair<bool, std::vector<uint8_t>>> handed;
        RawDataLoadTarget target(1, [&](bool ok, std::vector<uint8_t>&& data) { handed.emplace_back(ok, std::move(data)); });
        target.setExpectedLength(5000);
        for (std::size_t at = 0; at < bytes.size(); at += 1024) {
            target.pushData(bytes.data() + at, static_cast<int32_t>(std::min<std::size_t>(1024, bytes.size() - at)));
            EXPECT_TRUE(handed.empty()) << "nothing before the end";
        }
        target.pushData(bytes.data(), 0);
        target.finish(success);
        target.finish(true);
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0].first, success);
        // A failed transfer still hands over the bytes that came, with the flag false; going past
        // the limit, in the next test, hands over none.
        EXPECT_EQ(handed[0].second, bytes);
        EXPECT_EQ(target.received(), 5000);
        EXPECT_EQ(target.expectedLength(), 5000);
        EXPECT_EQ(target.mode(), 1);
    }
}

TEST(LegacyLoadTargetsTest, RawDataPastItsLimitFailsWithNoBytes) {
    const std::vector<uint8_t> bytes = patternBytes(60);
    // The 120 bytes come in two pushes of 60. A limit of 120 is met exactly and passes; with 119
    // the second push goes over, and the handover carries no bytes. The received count still
    // reaches 120, since it counts what arrived.
    for (const int64_t limit : {120, 119}) {
        std::vector<std::pair<bool, std::size_t>> handed;
        RawDataLoadTarget target(
            0, [&](bool ok, std::vector<uint8_t>&& data) { handed.emplace_back(ok, data.size()); }, limit);
        feed(target, std::vector<uint8_t>(120, 'x'), 60);
        EXPECT_EQ(target.failed(), limit < 120) << limit;
        EXPECT_EQ(target.received(), 120);
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0], (std::pair<bool, std::size_t>{limit == 120, limit == 120 ? 120u : 0u})) << limit;
    }
}

// A stream core as the net stream keeps one: its bytes in order, each chunk's expected total.
class RecordingStream final : public ProgressiveStreamConsumer {
public:
    void adoptSource(const std::string& url, SecurityContext& context) override {
        sources.emplace_back(url, &context);
        EXPECT_TRUE(bytes.empty()) << "the source comes before the bytes";
        // A consumer that is handed more bytes while it adopts the source.
        if (pushWhileAdopting != nullptr) std::exchange(pushWhileAdopting, nullptr)->pushData(nested, 1);
    }
    // An empty chunk adds no bytes but still leaves an entry in chunks and totals, which is how
    // the tests see the end of the stream.
    void streamBytes(const uint8_t* data, int32_t length, int32_t expectedTotal) override {
        bytes.insert(bytes.end(), data, data + length);
        chunks.push_back(length);
        totals.push_back(expectedTotal);
    }
    std::vector<std::pair<std::string, SecurityContext*>> sources;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> chunks;
    std::vector<int32_t> totals;
    // Borrowed, and cleared before the nested push, so a target that adopted its source again
    // could not recurse without end.
    LoadTarget* pushWhileAdopting = nullptr;
    const uint8_t nested[1] = {'!'};
};

TEST(LegacyLoadTargetsTest, StreamBytesReachTheirConsumerInOrderAndTheEndIsAnEmptyChunk) {
    const std::vector<uint8_t> bytes = patternBytes(2500);
    testing::SecurityTestHost host;
    SecurityContextTable table(host);
    const char* url = "http://media.test/clip.flv";
    for (const bool success : {true, false}) {
        RecordingStream stream;
        StreamDataLoadTarget target(&stream);
        EXPECT_TRUE(target.isDataSink());
        target.setExpectedLength(9000);
        // The source is set before the first push, because the target passes it on ahead of the
        // bytes; adoptSource checks that order.
        target.setSource(url, table, 9);
        feed(target, bytes, 1000, success);
        ASSERT_EQ(stream.sources.size(), 1u);
        EXPECT_EQ(stream.sources[0].first, url);
        EXPECT_EQ(stream.sources[0].second, &table.contextForLoadedURL(UrlResolution(url), 9));
        EXPECT_EQ(stream.bytes, bytes);
        // 2500 bytes arrive as 1000, 1000 and 500, and finish adds the 0, after a failed transfer
        // too. The total passed along is the 9000 announced up front, not the 2500 that came.
        EXPECT_EQ(stream.chunks, (std::vector<int32_t>{1000, 1000, 500, 0}));
        EXPECT_EQ(stream.totals, (std::vector<int32_t>(4, 9000)));
    }
    // Bytes pushed while the source is adopted do not adopt it again; a second end sends nothing.
    RecordingStream stream;
    StreamDataLoadTarget target(&stream);
    target.setSource(url, table, 9);
    stream.pushWhileAdopting = &target;
    feed(target, bytes, 2500);
    target.finish(true);
    EXPECT_EQ(stream.sources.size(), 1u);
    // The nested byte comes first, since the source is adopted before the outer chunk of 2500 is
    // passed on.
    EXPECT_EQ(stream.chunks, (std::vector<int32_t>{1, 2500, 0}));
    // No stream core: the bytes are dropped, and nothing fails.
    StreamDataLoadTarget orphan(nullptr);
    feed(orphan, bytes, 1000);
}

// The debugger's side: what it was told, in order.
class RecordingDebugger final : public DebugInfoConsumer {
public:
    void debugInfoArrived(const RefCountedBlock&) override { events.emplace_back("arrived"); }
    void debugInfoLoaded(ScriptPlayer& movie, const uint8_t* data, int32_t length) override {
        // The text is built before the resets, because they may destroy the very movie this call
        // refers to. Where a test leaves these pointers null, the resets do nothing.
        events.push_back("loaded " + movie.url() + " " + std::string(reinterpret_cast<const char*>(data), length));
        dropOnLoad.reset();
        freeOnLoad.reset();
    }
    void finishMovie(ScriptPlayer& movie) override {
        events.push_back("finished " + movie.url());
        // The count is read while the target still lives. After the reset, a hold given up before
        // this call would look the same as one dropped by the destructor.
        if (handleOnFinish != nullptr) countOnFinish = handleOnFinish->count();
        freeOnFinish.reset();
    }
    std::vector<std::string> events;
    // What the debugger lets go when it takes the bytes, and when the movie finishes (the target).
    std::unique_ptr<ScriptPlayer> dropOnLoad;
    std::unique_ptr<LoadTarget> freeOnLoad;
    std::unique_ptr<LoadTarget> freeOnFinish;
    RefCountedBlock* handleOnFinish = nullptr;
    int32_t countOnFinish = 0;
};

TEST(LegacyLoadTargetsTest, ADebugInformationFileJoinsItsMovie) {
    testing::RecordingMovieHost host;
    const std::vector<uint8_t> movieBytes = testing::MovieBuilder(6, false).showFrame().bytes();
    const std::string info = "debug-lines";
    struct Case {
        bool movieComplete;
        bool success;
        std::vector<std::string> events;
    };
    // Two conditions act on their own: the bytes reach the debugger when the transfer succeeds,
    // and the movie is finished when it is complete, even after a failed transfer.
    for (const Case& c : {Case{true, true, {"arrived", "loaded m.lmv debug-lines", "finished m.lmv"}},
                          Case{false, true, {"arrived", "loaded m.lmv debug-lines"}},
                          Case{true, false, {"arrived", "finished m.lmv"}}}) {
        ScriptPlayer movie(host, "m.lmv");
        movie.pushData(movieBytes.data(), static_cast<int32_t>(c.movieComplete ? movieBytes.size() : 12));
        RecordingDebugger debugger;
        RefCountedBlock* handle = movie.getHandle();
        const int32_t countBefore = handle->count();
        {
            DebugInfoLoadTarget target(handle, debugger);
            EXPECT_TRUE(target.isForwarding());
            EXPECT_EQ(handle->count(), countBefore + 1);
            feed(target, std::vector<uint8_t>(info.begin(), info.end()), 4, c.success);
            // Checked with the target still alive, so the release has to come from finish and not
            // from the destructor. The collected bytes are gone by the same point.
            EXPECT_EQ(handle->count(), countBefore) << "the hold ends with the transfer";
            EXPECT_EQ(target.data().received(), 0);
        }
        EXPECT_EQ(debugger.events, c.events);
    }
}

TEST(LegacyLoadTargetsTest, FinishingTheMovieMayFreeTheTarget) {
    testing::RecordingMovieHost host;
    const std::vector<uint8_t> movieBytes = testing::MovieBuilder(6, false).showFrame().bytes();
    ScriptPlayer movie(host, "m.lmv");
    movie.pushData(movieBytes.data(), static_cast<int32_t>(movieBytes.size()));
    RecordingDebugger debugger;
    RefCountedBlock* handle = movie.getHandle();
    const int32_t countBefore = handle->count();
    auto target = std::make_unique<DebugInfoLoadTarget>(handle, debugger);
    // The reference is taken before the move, which empties target but leaves the object where it
    // is. It dangles once feed returns, so nothing below may use it.
    LoadTarget& ending = *target;
    debugger.freeOnFinish = std::move(target);
    debugger.handleOnFinish = handle;
    feed(ending, patternBytes(4), 4);
    EXPECT_EQ(debugger.events, (std::vector<std::string>{"arrived", "loaded m.lmv abcd", "finished m.lmv"}));
    EXPECT_EQ(debugger.countOnFinish, countBefore) << "the hold ends before the movie finishes";
    EXPECT_EQ(debugger.freeOnFinish, nullptr);
    EXPECT_EQ(handle->count(), countBefore);
}

TEST(LegacyLoadTargetsTest, TakingTheBytesMayFreeTheTarget) {
    testing::RecordingMovieHost host;
    const std::vector<uint8_t> movieBytes = testing::MovieBuilder(6, false).showFrame().bytes();
    ScriptPlayer movie(host, "m.lmv");
    movie.pushData(movieBytes.data(), static_cast<int32_t>(movieBytes.size()));
    RecordingDebugger debugger;
    RefCountedBlock* handle = movie.getHandle();
    const int32_t countBefore = handle->count();
    auto target = std::make_unique<DebugInfoLoadTarget>(handle, debugger);
    LoadTarget& ending = *target;
    // Here the target goes one step earlier, while finish still has the movie to complete.
    // Whatever finish needs after debugInfoLoaded must therefore be held outside the target's
    // members.
    debugger.freeOnLoad = std::move(target);
    feed(ending, patternBytes(4), 4);
    // The movie still finishes, from what the ending call took before the target went.
    EXPECT_EQ(debugger.events, (std::vector<std::string>{"arrived", "loaded m.lmv abcd", "finished m.lmv"}));
    EXPECT_EQ(debugger.freeOnLoad, nullptr);
    EXPECT_EQ(handle->count(), countBefore);
}

TEST(LegacyLoadTargetsTest, ADebugInformationFileOfAGoneMovieOnlyAnnouncesItself) {
    testing::RecordingMovieHost host;
    RecordingDebugger debugger;
    auto movie = std::make_unique<ScriptPlayer>(host, "gone.lmv");
    DebugInfoLoadTarget target(movie->getHandle(), debugger);
    target.pushData(reinterpret_cast<const uint8_t*>("xy"), 2);
    // The target's hold keeps the handle alive past the movie, so finish can still look through it
    // and find no movie. The bytes are then not passed on.
    movie.reset();
    target.finish(true);
    EXPECT_EQ(debugger.events, (std::vector<std::string>{"arrived"}));

    // A debugger that drops the movie when it takes the bytes: the movie is not finished.
    RecordingDebugger dropping;
    dropping.dropOnLoad = std::make_unique<ScriptPlayer>(host, "dropped.lmv");
    const std::vector<uint8_t> movieBytes = testing::MovieBuilder(6, false).showFrame().bytes();
    // The whole file is pushed, so this movie would otherwise be finished. The missing event shows
    // that the target checks for the movie again after debugInfoLoaded.
    dropping.dropOnLoad->pushData(movieBytes.data(), static_cast<int32_t>(movieBytes.size()));
    DebugInfoLoadTarget dropped(dropping.dropOnLoad->getHandle(), dropping);
    feed(dropped, patternBytes(3), 3);
    EXPECT_EQ(dropping.events, (std::vector<std::string>{"arrived", "loaded dropped.lmv abc"}));

    RecordingDebugger unowned;
    // Without a handle even the arrival goes unannounced, and the bytes are accepted without
    // effect.
    DebugInfoLoadTarget orphan(nullptr, unowned);
    feed(orphan, patternBytes(10), 3);
    EXPECT_TRUE(unowned.events.empty());
}

}  // namespace
}  // namespace lumio
