// A movie's embedded Sorenson Spark video played by its timeline: each video node shows the picture
// of the frame its placement's ratio names, decoded from a stream made by ffmpeg and compared
// with ffmpeg's own decode of it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/list/ChildList.h"
#include "display/list/FrameRebuild.h"
#include "display/list/Placement.h"
#include "display/list/TimelineRegistry.h"
#include "media/video/EmbeddedVideoDecoding.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ImportLibraries.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/video/VideoNodePicture.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/media/video/VideoPictureChecks.h"
#include "tests/media/video/screen/ScreenVideoStreams.h"
#include "tests/media/video/Vp6Movies.h"
#include "tests/player/movie/MovieBuilder.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

using media::testing::ScratchFolder;
using media::testing::SparkStream;
using media::testing::Vp6Stream;
using media::testing::makeSparkStream;

constexpr uint16_t kDefineVideoStream = 60;
constexpr uint16_t kVideoFrame = 61;
constexpr uint16_t kExportAssets = 56;
constexpr uint16_t kImportAssets2 = 71;
constexpr uint16_t kVideoId = 5;
constexpr uint16_t kImportedId = 9;
constexpr uint16_t kVideoDepth = 1;
// The character's flags: deblocking level 1 (off), as ffmpeg shows its pictures.
constexpr uint8_t kDeblockingOff = 0x02;

// Where a movie's pictures come: each in the frame of its own number, before the frame's placement
// or after it, or all in frame 0.
enum class Pictures { BeforeThePlacement, AfterThePlacement, UpFront };

constexpr auto lo = MovieBuilder::lo;
constexpr auto hi = MovieBuilder::hi;

void defineVideo(MovieBuilder& movie, const SparkStream& stream, uint8_t codec) {
    const auto count = static_cast<uint16_t>(stream.messages.size());
    movie.tag(kDefineVideoStream, {lo(kVideoId), hi(kVideoId), lo(count), hi(count), lo(uint16_t(stream.width)),
                                   hi(uint16_t(stream.width)), lo(uint16_t(stream.height)),
                                   hi(uint16_t(stream.height)), kDeblockingOff, codec});
}

void addPicture(MovieBuilder& movie, const SparkStream& stream, uint16_t frame) {
    std::vector<uint8_t> body = {lo(kVideoId), hi(kVideoId), lo(frame), hi(frame)};
    body.insert(body.end(), stream.messages[frame].payload.begin(), stream.messages[frame].payload.end());
    movie.tag(kVideoFrame, body);
}

// Frame `frame` of a timeline that shows character id at depth and ratio: placed in frame 0, moved
// after.
void showAtRatio(MovieBuilder& movie, size_t frame, uint16_t id, uint16_t ratio, uint16_t depth = kVideoDepth) {
    if (frame == 0) {
        // PlaceObject2: character, matrix and ratio.
        movie.tag(MovieBuilder::kPlaceObject2, {0x16, lo(depth), hi(depth), lo(id), hi(id), 0x00, lo(ratio), hi(ratio)});
    } else {
        // PlaceObject2: move, ratio.
        movie.tag(MovieBuilder::kPlaceObject2, {0x11, lo(depth), hi(depth), lo(ratio), hi(ratio)});
    }
}

// A movie whose frame i shows the video at ratio ratios[i]. Frame 0 defines the video and places
// it; every later frame moves it.
std::vector<uint8_t> videoMovie(const SparkStream& stream, uint8_t codec, const std::vector<uint16_t>& ratios,
                                Pictures pictures) {
    MovieBuilder movie(10, false);
    const auto count = static_cast<uint16_t>(stream.messages.size());
    defineVideo(movie, stream, codec);
    for (size_t frame = 0; frame < ratios.size(); ++frame) {
        const bool ownPicture = pictures != Pictures::UpFront && frame < count;
        if (pictures == Pictures::UpFront && frame == 0) {
            for (uint16_t each = 0; each < count; ++each) addPicture(movie, stream, each);
        } else if (ownPicture && pictures == Pictures::BeforeThePlacement) {
            addPicture(movie, stream, static_cast<uint16_t>(frame));
        }
        showAtRatio(movie, frame, kVideoId, ratios[frame]);
        if (ownPicture && pictures == Pictures::AfterThePlacement) addPicture(movie, stream, static_cast<uint16_t>(frame));
        movie.showFrame();
    }
    return movie.bytes();
}

// A movie with all the pictures in frame 0 that shows the video twice: at depth 1 at ratio
// ratios[i].first, at depth 2 at ratios[i].second.
std::vector<uint8_t> twoPlacementsMovie(const SparkStream& stream,
                                        const std::vector<std::pair<uint16_t, uint16_t>>& ratios) {
    MovieBuilder movie(10, false);
    defineVideo(movie, stream, 2);
    for (uint16_t each = 0; each < stream.messages.size(); ++each) addPicture(movie, stream, each);
    for (size_t frame = 0; frame < ratios.size(); ++frame) {
        showAtRatio(movie, frame, kVideoId, ratios[frame].first, 1);
        showAtRatio(movie, frame, kVideoId, ratios[frame].second, 2);
        movie.showFrame();
    }
    return movie.bytes();
}

// A library that exports the video, with all its pictures, as "clip".
std::vector<uint8_t> videoLibrary(const SparkStream& stream) {
    MovieBuilder library(10, false);
    defineVideo(library, stream, 2);
    for (uint16_t each = 0; each < stream.messages.size(); ++each) addPicture(library, stream, each);
    // ExportAssets: one character, its id and name.
    library.tag(kExportAssets, {1, 0, lo(kVideoId), hi(kVideoId), 'c', 'l', 'i', 'p', 0});
    library.showFrame();
    return library.bytes();
}

// A movie that imports "clip" of "library.lmv" as kImportedId and shows frame i at ratio i.
std::vector<uint8_t> importingMovie(size_t frames) {
    MovieBuilder movie(10, false);
    // ImportAssets2: the URL, load it (1), reserved, one character: its id and name.
    movie.tag(kImportAssets2, {'l', 'i', 'b', 'r', 'a', 'r', 'y', '.', 'l', 'm', 'v', 0, 1, 0, 1, 0,
                               lo(kImportedId), hi(kImportedId), 'c', 'l', 'i', 'p', 0});
    for (size_t frame = 0; frame < frames; ++frame) {
        showAtRatio(movie, frame, kImportedId, static_cast<uint16_t>(frame));
        movie.showFrame();
    }
    return movie.bytes();
}

std::vector<uint16_t> inOrder(size_t count) {
    std::vector<uint16_t> ratios(count);
    for (size_t i = 0; i < count; ++i) ratios[i] = static_cast<uint16_t>(i);
    return ratios;
}

// Every library URL resolves; the test pushes the fetched library's bytes.
class FetcherDouble final : public LibraryFetcher {
public:
    [[nodiscard]] std::optional<std::string> libraryUrl(const ScriptPlayer&, std::string_view url) override {
        return "app:/" + std::string(url);
    }
    void fetch(ScriptPlayer& library) override { fetched.push_back(&library); }

    std::vector<ScriptPlayer*> fetched;
};

// The decoding the timelines call, recording each frame they ask it to show.
class RecordingVideoDecoding final : public MovieVideoDecoding {
public:
    void showFrame(SObject& node, CharacterRecord& video, int32_t frame) override {
        asked.push_back(frame);
        decoding.showFrame(node, video, frame);
    }

    EmbeddedVideoDecoding decoding;
    std::vector<int32_t> asked;
};

class EmbeddedVideoDecodingTest : public ::testing::Test {
protected:
    void load(const std::vector<uint8_t>& bytes) {
        movie = std::make_unique<ScriptPlayer>(movieHost, "video.lmv");
        pushInChunks(*movie, bytes, 4096);
        ASSERT_EQ(movie->status(), LoadStatus::Ok);
        services.videos = &videos;
        timeline = new (&tree.gc()) ScriptThread(services, *movie, 0);
    }
    void TearDown() override {
        FrameTimelineList::Iterator timelines(registry.newThreads);
        while (NodeTimeline* each = timelines.next()) {
            if (auto* thread = dynamic_cast<ScriptThread*>(each)) thread->teardown();
        }
    }
    [[nodiscard]] const SObject* videoNode(uint16_t depth = kVideoDepth) const {
        return timeline->rootObject() != nullptr ? ChildList::atDepth(*timeline->rootObject(), depth) : nullptr;
    }

    // The largest channel difference of the picture the node at depth shows from reference frame n;
    // -1 when it has none or one of another size.
    [[nodiscard]] int32_t pictureDifference(const SparkStream& stream, size_t n, uint16_t depth = kVideoDepth) const {
        const SObject* node = videoNode(depth);
        if (node == nullptr || node->auxiliary().videoPicture == nullptr) return -1;
        return media::testing::largestPixelDifference(node->auxiliary().videoPicture->bitmap(), stream, n);
    }
    static constexpr int32_t kLargestChannelDifference = media::testing::kLargestConvertedDifference;

    // The node at depth shows reference frame n, within what the conversion drifts.
    void expectShows(const SparkStream& stream, size_t n, uint16_t depth = kVideoDepth) const {
        const int32_t difference = pictureDifference(stream, n, depth);
        EXPECT_GE(difference, 0) << "depth " << depth << ", frame " << n;
        EXPECT_LE(difference, kLargestChannelDifference) << "depth " << depth << ", frame " << n;
    }

    // Plays an 8-frame video twice round, each frame showing the picture of its own number: the
    // second time round the frames decode from their own references again.
    void expectEachFrameShowsItsRatio(Pictures pictures) {
        ScratchFolder folder;
        const SparkStream stream = makeSparkStream(folder, 96, 64, 8, "-g 4 -q:v 4");
        ASSERT_EQ(stream.messages.size(), 8u);
        load(videoMovie(stream, 2, inOrder(8), pictures));
        for (size_t played = 0; played < 16; ++played) {
            const size_t frame = played % 8;
            timeline->advanceFrame(1, false);
            ASSERT_EQ(timeline->currentFrame(), int32_t(frame));
            expectShows(stream, frame);
        }
    }

    TreeTestHost tree;
    TimelineRegistry registry{tree.gc()};
    FrameRebuild rebuild{tree.gc()};
    SObject* stage = tree.node("stage");
    TimelineServices services{tree, registry, rebuild, stage};
    RecordingMovieHost movieHost;
    RecordingVideoDecoding videos;
    FetcherDouble fetcher;
    ImportLibraries libraries{movieHost, fetcher};
    std::unique_ptr<ScriptPlayer> movie;
    ScriptThread* timeline = nullptr;
};

TEST_F(EmbeddedVideoDecodingTest, EachFrameShowsThePictureOfItsRatio) {
    expectEachFrameShowsItsRatio(Pictures::BeforeThePlacement);
}

TEST_F(EmbeddedVideoDecodingTest, EachFrameShowsThePictureOfItsRatioWhenItsPlacementComesFirst) {
    expectEachFrameShowsItsRatio(Pictures::AfterThePlacement);
}

TEST_F(EmbeddedVideoDecodingTest, AGotoShowsThePictureOfTheFrameItLandsOn) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 64, 48, 10, "-g 4 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 10u);
    load(videoMovie(stream, 2, inOrder(10), Pictures::BeforeThePlacement));
    // Forward past key frames, back into the middle of a group, back to the first one, forward again.
    for (const int32_t frame : {6, 9, 5, 1, 7}) {
        videos.asked.clear();
        timeline->gotoFrame(frame);
        ASSERT_EQ(timeline->currentFrame(), frame);
        // The frames passed on the way are not shown: only the one landed on is.
        EXPECT_EQ(videos.asked, std::vector<int32_t>{frame});
        expectShows(stream, size_t(frame));
    }
}

TEST_F(EmbeddedVideoDecodingTest, AClearedPictureShowsAgainWithTheNextFrame) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 64, 48, 4, "-g 4 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 4u);
    load(videoMovie(stream, 2, inOrder(4), Pictures::BeforeThePlacement));
    timeline->advanceFrame(1, false);
    SObject* node = ChildList::atDepth(*timeline->rootObject(), kVideoDepth);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(clearNodeVideoPicture(*node));
    EXPECT_EQ(shownVideoPicture(*node), nullptr);
    EXPECT_FALSE(clearNodeVideoPicture(*node)) << "cleared already";
    timeline->advanceFrame(1, false);
    EXPECT_NE(shownVideoPicture(*node), nullptr);
    expectShows(stream, 1);
}

TEST_F(EmbeddedVideoDecodingTest, RatiosThatJumpAboutDecodeFromTheNearestKeyFrame) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 64, 48, 12, "-g 4 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 12u);
    // Ahead over a key frame, back within a group, back across one, to the last, repeated, and
    // beyond the frame count (which wraps, as the frames' slots do).
    const std::vector<uint16_t> ratios = {0, 6, 5, 2, 11, 11, 9, 13};
    load(videoMovie(stream, 2, ratios, Pictures::UpFront));
    for (const uint16_t ratio : ratios) {
        timeline->advanceFrame(1, false);
        const size_t shown = ratio % stream.messages.size();
        expectShows(stream, shown);
    }
}

TEST_F(EmbeddedVideoDecodingTest, AVideoImportedFromALibraryShowsItsPictures) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 48, 32, 4, "-g 4 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 4u);
    services.imports = &libraries;
    load(importingMovie(4));
    timeline->advanceFrame(1, false);
    ASSERT_EQ(fetcher.fetched.size(), 1u);
    ScriptPlayer& library = *fetcher.fetched.front();
    pushInChunks(library, videoLibrary(stream), 4096);
    library.streamDone(true);
    // No timeline plays the library: its pictures come with its definitions.
    for (size_t frame = 0; frame < 4; ++frame) {
        timeline->advanceFrame(1, false);
        ASSERT_EQ(timeline->currentFrame(), int32_t(frame));
        expectShows(stream, frame);
    }
}

TEST_F(EmbeddedVideoDecodingTest, TwoPlacementsOfOneVideoShowTheirOwnFrames) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 64, 48, 8, "-g 4 -q:v 4");
    ASSERT_EQ(stream.messages.size(), 8u);
    // Side by side through a group, apart, crossing, and one of them held while the other goes on.
    const std::vector<std::pair<uint16_t, uint16_t>> ratios = {{0, 4}, {1, 5}, {2, 6}, {6, 2}, {7, 3}, {7, 0}};
    load(twoPlacementsMovie(stream, ratios));
    for (const auto& [first, second] : ratios) {
        timeline->advanceFrame(1, false);
        for (const auto& [depth, ratio] : {std::pair<uint16_t, uint16_t>{1, first}, {2, second}}) {
            expectShows(stream, ratio, depth);
        }
    }
}

TEST_F(EmbeddedVideoDecodingTest, VideoOfAnotherCodecShowsNothing) {
    ScratchFolder folder;
    const SparkStream stream = makeSparkStream(folder, 32, 32, 2, "-q:v 4");
    ASSERT_EQ(stream.messages.size(), 2u);
    // H.264 is never decoded in movies.
    load(videoMovie(stream, 7, inOrder(2), Pictures::BeforeThePlacement));
    timeline->advanceFrame(1, false);
    timeline->advanceFrame(1, false);
    ASSERT_NE(videoNode(), nullptr);
    EXPECT_EQ(videoNode()->auxiliary().videoPicture, nullptr);
    EXPECT_EQ(videoNode()->auxiliary().videoStream, nullptr);
}

// Screen video by each encoder of ffmpeg: codec 3, and codec 6 with its palette coding and priming.
class EmbeddedScreenVideoTest : public EmbeddedVideoDecodingTest,
                                public ::testing::WithParamInterface<uint8_t> {};

TEST_P(EmbeddedScreenVideoTest, ScreenVideoCharactersShowTheFramesOfTheirRatios) {
    const uint8_t codec = GetParam();
    ScratchFolder folder;
    const media::testing::ScreenVideoStream screen =
        media::testing::ffmpegScreenVideo(folder, codec, 64, 48, 8, "-g 3");
    ASSERT_EQ(screen.packets.size(), 8u);
    // Each embedded frame is a whole video tag body.
    SparkStream frames;
    frames.width = screen.width;
    frames.height = screen.height;
    for (const std::vector<uint8_t>& packet : screen.packets) frames.messages.push_back({packet[0] >> 4, packet});
    // Key frames every third frame; ratios that go on, jump ahead over a key frame and back.
    const std::vector<uint16_t> ratios = {0, 1, 5, 4, 7, 2};
    load(videoMovie(frames, codec, ratios, Pictures::UpFront));
    // ffmpeg widens version 2's 15-bit colours by repeating their top bits; compare at 5 bits.
    const uint32_t mask = codec == 6 ? 0xF8F8F8 : 0xFFFFFF;
    std::vector<uint8_t> reference = screen.reference;
    for (uint8_t& byte : reference) byte &= uint8_t(mask);
    for (const uint16_t ratio : ratios) {
        timeline->advanceFrame(1, false);
        const SObject* node = videoNode();
        ASSERT_TRUE(node != nullptr && node->auxiliary().videoPicture != nullptr);
        const NativeBitmapData& bitmap = node->auxiliary().videoPicture->bitmap();
        EXPECT_EQ(media::testing::pictureMismatch(screen, reference, ratio,
                                                  [&](int32_t x, int32_t y) { return bitmap.getPixel32(x, y) & mask; }),
                  "");
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, EmbeddedScreenVideoTest, ::testing::Values(uint8_t(3), uint8_t(6)));

// Frames in order, then a jump back into a group of pictures and one ahead past a key frame: each
// shows exactly ffmpeg's decode of its frame. With and without alpha.
class EmbeddedVp6VideoTest : public EmbeddedVideoDecodingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EmbeddedVp6VideoTest, ShowsFfmpegsPictureOfEachRatio) {
    ScratchFolder folder;
    const Vp6Stream stream = media::testing::makeVp6Stream(folder, 2, 3, 8, 4, 0x21, GetParam());
    ASSERT_EQ(stream.reference.size(), 8 * stream.frameBytes());
    const std::vector<uint16_t> ratios = {0, 1, 2, 3, 4, 5, 6, 7, 2, 6, 1};
    load(media::testing::vp6Movie(stream, ratios));
    for (const uint16_t ratio : ratios) {
        timeline->advanceFrame(1, false);
        const SObject* node = videoNode();
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->auxiliary().videoPicture, nullptr);
        EXPECT_EQ(media::testing::vp6PictureDifference(node->auxiliary().videoPicture->bitmap(), stream, ratio), 0) << "ratio " << ratio;
    }
}

INSTANTIATE_TEST_SUITE_P(Alpha, EmbeddedVp6VideoTest, ::testing::Bool());

}  // namespace
}  // namespace lumio::testing
