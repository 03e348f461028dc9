/*
 * Checks how sound tags become playing sounds: definitions kept in the dictionary, event and
 * button sounds started on a mixer, and a stream fed frame by frame. The fixture loads one movie
 * and keeps its tag list, from which a reader is placed on a chosen tag's body and handed to the
 * sound code. A recording mixer takes the place of real output, so the tests inspect the channels
 * it holds. For a stream, the head is read first, then the first block starts a channel, and a
 * feed source built for the tests controls how much data and how many frames the feeder sees. The
 * damage cases need no movie and use tag bodies built in code.
 */
#include <gtest/gtest.h>

#include <vector>

#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/buttons/ButtonActions.h"
#include "player/movie/sound/EventSounds.h"
#include "player/movie/sound/StreamSound.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

// The sound fixture: a WAV sound, a sound of an unplayable compression, event sounds, and a stream
// whose first block has the short tag header and whose second has the long one.
class SoundTagsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a loaded
    // movie and a filled tag list.
    void SetUp() override {
        pushInChunks(movie_, readFileBytes(MOVIE_SOUNDS), 4096);
        tags_ = defineCharacters(movie_);
        ASSERT_TRUE(host_.failures.empty());
    }
    // A reader at the body of the index-th tag of code.
    void readerAt(LmvReader& reader, TagCode code, int index = 0) {
        for (const TagLine& tag : tags_) {
            // The index counts down on tags of the wanted code alone, because the left test
            // short-circuits for the others. With index 1 the first match is skipped (1 > 0) and
            // the second is taken (0 > 0 is false).
            if (tag.code != static_cast<int>(code) || index-- > 0) continue;
            reader.attachShared(movie_.dataBlock(), tag.offset, movie_.dataLength());
            // Reading the header leaves the reader at the body with its end at the tag's end. A
            // failed ASSERT returns from this helper only, so the calling test would carry on.
            ASSERT_EQ(reader.readTagHeader(movie_.dataLength()), static_cast<int>(code));
            return;
        }
        FAIL() << "no such tag";
    }
    // Declared before movie_, which takes it by reference on construction and is destroyed first.
    RecordingMovieHost host_;
    ScriptPlayer movie_{host_, "sounds.lmv"};
    std::vector<TagLine> tags_;
};

TEST_F(SoundTagsTest, DefinitionsKeepPlayableSoundsOnly) {
    const CharacterRecord* tone = movie_.dictionary().find(1);
    ASSERT_NE(tone, nullptr);
    ASSERT_NE(tone->sound, nullptr);
    EXPECT_EQ(tone->sound->format, 0x36);  // uncompressed, 11 kHz, 16-bit, mono
    EXPECT_EQ(tone->sound->sampleCount, 64u);
    // 64 mono samples of 2 bytes each.
    EXPECT_EQ(tone->sound->dataLength, 128u);
    EXPECT_EQ(movie_.dictionary().find(2), nullptr);  // compression 9 leaves no character
}

TEST_F(SoundTagsTest, EventSoundsReachTheMixerWithTheirSoundInfo) {
    struct Case {
        const char* name;
        int tagIndex;
        bool muted, refuse;
        bool started;
        uint16_t loops;
    };
    // The muted and refused cases reuse the tag of the looping tone, so the flag alone accounts
    // for the missing channel.
    const Case cases[] = {
        {"looping tone", 0, false, false, true, 3},
        {"unplayable sound", 1, false, false, false, 0},
        {"muted movie", 0, true, false, false, 0},
        {"refused by the mixer", 0, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSoundMixer mixer;
        mixer.refuse = c.refuse;
        LmvReader reader;
        readerAt(reader, TagCode::StartSound, c.tagIndex);
        const auto channel = startEventSound(movie_, reader, mixer, c.muted);
        EXPECT_EQ(channel != nullptr, c.started);
        EXPECT_EQ(mixer.channels.size(), c.started ? 1u : 0u);
        if (channel) {
            // The same object, not an equal one: the channel plays the sound that the dictionary
            // holds.
            EXPECT_EQ(channel->sound, movie_.dictionary().find(1)->sound.get());
            EXPECT_EQ(channel->info.loopCount, c.loops);
            EXPECT_EQ(mixer.versions.front(), 10);
        }
    }
}

TEST_F(SoundTagsTest, ButtonSoundsPlayTheEntryOfTheirTransition) {
    // DefineButtonSound data: entry 0 silent; entry 1 the tone looping twice (HasLoops, 2); entry 2
    // the tone once; entry 3 a sound id the movie lacks.
    const std::vector<uint8_t> table{0, 0, 1, 0, 0x04, 2, 0, 1, 0, 0x00, 7, 0, 0x00};
    CharacterRecord button;
    button.kind = CharacterKind::Button;
    // The bytes split as 0 0 | 1 0 04 2 0 | 1 0 00 | 7 0 00. An id of zero has no sound info after
    // it, and a loop count follows the flags only where 0x04 is set, so entries differ in length
    // and must be walked from the start.
    button.button.soundTable = {table.data(), static_cast<uint32_t>(table.size()), 0};
    struct Case {
        ButtonTransition transition;
        bool started;
        uint16_t loops;
    };
    // The loop count tells which entry was used: 2 means entry 1, shared by both transitions out
    // of idle, and 0 with a channel means entry 2. Where nothing starts, the result is the same
    // for a silent entry and an unknown id.
    const Case cases[] = {
        {ButtonTransition::IdleToOverUp, true, 2},     {ButtonTransition::IdleToOverDown, true, 2},
        {ButtonTransition::OverUpToOverDown, true, 0}, {ButtonTransition::OverUpToIdle, false, 0},
        {ButtonTransition::OverDownToOverUp, false, 0}, {ButtonTransition::OverDownToOutDown, false, 0},
        {ButtonTransition::OutDownToOverDown, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.transition));
        RecordingSoundMixer mixer;
        const auto channel = startButtonSound(movie_, button, c.transition, mixer);
        EXPECT_EQ(channel != nullptr, c.started);
        if (channel) {
            EXPECT_EQ(channel->sound, movie_.dictionary().find(1)->sound.get());
            EXPECT_EQ(channel->info.loopCount, c.loops);
        }
    }
    // Data that ends inside the entries before the chosen one starts nothing.
    const std::vector<uint8_t> cut{0, 0, 1, 0, 0x04, 2};
    // The cut falls inside the loop count of entry 1, after its low byte. OverUpToOverDown uses
    // entry 2, which can't be reached without passing that entry.
    button.button.soundTable = {cut.data(), static_cast<uint32_t>(cut.size()), 0};
    RecordingSoundMixer mixer;
    EXPECT_EQ(startButtonSound(movie_, button, ButtonTransition::OverUpToOverDown, mixer), nullptr);
    EXPECT_TRUE(mixer.channels.empty());
}

// The feeder over a movie's data, recording the sound tags it meets.
class FixtureFeedSource final : public StreamFeedSource {
public:
    // The length is a copy, so a test can shorten what the feeder sees without touching the movie;
    // allDataPresent() then turns false, as during a load.
    explicit FixtureFeedSource(ScriptPlayer& movie) : movie_(movie), length(movie.dataLength()) {}
    [[nodiscard]] DataBlock* streamData() const override { return movie_.dataBlock(); }
    [[nodiscard]] int32_t streamDataLength() const override { return length; }
    [[nodiscard]] int32_t lastCompleteFrame() const override { return completeFrames; }
    [[nodiscard]] bool allDataPresent() const override { return length == movie_.dataLength(); }
    [[nodiscard]] double frameIntervalMs() const override { return 1000.0 / 24; }
    // With 24 frames per second, one second of buffer comes to 24 frames.
    [[nodiscard]] double bufferSeconds() const override { return 1; }
    void handleSoundTag(uint16_t code, LmvReader&) override { soundTags.push_back(code); }
    void requestShutdown() override { ++shutdowns; }

    ScriptPlayer& movie_;
    int32_t length;
    int32_t completeFrames = 0;
    std::vector<uint16_t> soundTags;
    int shutdowns = 0;
};

TEST_F(SoundTagsTest, TheStreamFeedsOneFrameOfBlocksPerCall) {
    StreamSound sound;
    LmvReader head;
    readerAt(head, TagCode::SoundStreamHead);
    // The head supplies the samples per frame, which the channel started below takes as its
    // frameSamples.
    sound.readHead(head, false);
    EXPECT_EQ(sound.samplesPerFrame(), 256);
    RecordingSoundMixer mixer;
    LmvReader block;
    readerAt(block, TagCode::SoundStreamBlock);
    const int32_t firstBody = block.position();
    FixtureFeedSource source(movie_);
    ASSERT_TRUE(sound.startBlock(block, 0, mixer, 10, source));
    ASSERT_EQ(mixer.channels.size(), 1u);
    SoundChannel& channel = *mixer.channels.front();
    EXPECT_EQ(channel.frameSamples, 256);
    // Starting the channel doesn't use up the block: feeding begins at its header, so the first
    // feed hands on this same block.
    EXPECT_EQ(sound.feedPosition(), block.tagStart());  // a short header: its own start, not 6 bytes before the body

    LmvReader longBlock;
    readerAt(longBlock, TagCode::SoundStreamBlock, 1);
    const int32_t secondBody = longBlock.position();
    struct Step {
        bool supplied;
        int32_t framesFed;
        int32_t body;  // where the block handed on starts
        size_t soundTags;
        bool ended;
    };
    // Meeting the End tag still returns true and leaves the last block in place while marking the
    // stream ended; the call after that is the first to return false.
    const Step steps[] = {
        {true, 1, firstBody, 0, false},
        {true, 2, secondBody, 1, false},  // the long-header block, then the StartSound of its frame
        {true, 2, secondBody, 1, true},   // the End tag
        {false, 2, secondBody, 1, true},
    };
    for (const Step& step : steps) {
        // The mixer feeds the stream through its channel.
        EXPECT_EQ(channel.feed(), step.supplied);
        EXPECT_EQ(sound.framesFed(), step.framesFed);
        ASSERT_NE(sound.stream().data, nullptr);
        // The subtraction gives an offset because the stream points into the movie's own data
        // block.
        EXPECT_EQ(sound.stream().data - movie_.dataBlock()->data(), step.body);
        EXPECT_EQ(sound.stream().dataLength, 8u);
        EXPECT_EQ(source.soundTags.size(), step.soundTags);
        EXPECT_EQ(sound.ended(), step.ended);
        EXPECT_EQ(channel.ended, step.ended);
    }
    // Reaching the End tag is a normal finish and asks for no shutdown.
    EXPECT_EQ(source.shutdowns, 0);
    sound.stop(mixer, true);
    EXPECT_TRUE(mixer.channels.front()->stopped);
    EXPECT_EQ(sound.channel(), nullptr);
}

TEST_F(SoundTagsTest, TheFeederWaitsForABufferOfFramesAfterRunningDry) {
    StreamSound sound;
    LmvReader head;
    readerAt(head, TagCode::SoundStreamHead);
    sound.readHead(head, false);
    RecordingSoundMixer mixer;
    LmvReader block;
    readerAt(block, TagCode::SoundStreamBlock);
    FixtureFeedSource source(movie_);
    ASSERT_TRUE(sound.startBlock(block, 0, mixer, 10, source));
    // The first block is whole here, yet the feed below fails and closes the gate: a block without
    // the data after it doesn't make a frame.
    source.length = block.end();  // the data stops after the first block
    EXPECT_FALSE(sound.feed(source));
    EXPECT_TRUE(sound.gate());
    source.length = movie_.dataLength();
    // All bytes are visible again, so allDataPresent() is true, but the gate still holds at 23
    // complete frames.
    source.completeFrames = 23;  // one second at 24 frames per second is 24 frames
    EXPECT_FALSE(sound.feed(source));
    source.completeFrames = 24;
    EXPECT_TRUE(sound.feed(source));
    // The feed that succeeds also opens the gate.
    EXPECT_FALSE(sound.gate());
}

// Damaged sound definitions fail their tag, so the movie stops by the damaged-tag rule.
TEST(SoundTagsDamageTest, DefinitionsEndingBeforeTheirDataFailTheTag) {
    struct Case {
        const char* name;
        std::vector<uint8_t> body;  // from the id
        bool failed;
    };
    // A body is a two-byte id, a format byte, a four-byte sample count and then data; the MP3 case
    // has one byte of its two-byte seek. The last case passes with one byte although 64 16-bit
    // samples would take 128, so a count larger than the data isn't a failure.
    const Case cases[] = {
        {"no data", {0x01, 0x00, 0x36, 0x40, 0x00, 0x00, 0x00}, true},
        {"MP3 without its seek", {0x01, 0x00, 0x2E, 0x40, 0x00, 0x00, 0x00, 0x01}, true},
        {"cut in the sample count", {0x01, 0x00, 0x36, 0x40}, true},
        {"one byte of data", {0x01, 0x00, 0x36, 0x40, 0x00, 0x00, 0x00, 0x7F}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterDictionary dictionary(nullptr);
        LmvReader reader;
        reader.attach(c.body.data(), 0, static_cast<int32_t>(c.body.size()));
        // The return value is dropped because the reader's failed state is what reports the
        // damage.
        static_cast<void>(dictionary.defineFromTag(static_cast<uint16_t>(TagCode::DefineSound), reader));
        EXPECT_EQ(reader.failed(), c.failed);
    }
}

}  // namespace
}  // namespace lumio::testing
