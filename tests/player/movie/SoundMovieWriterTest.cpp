#include "player/movie/SoundMovieWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/sound/MovieMpegFrames.h"
#include "player/movie/ByteRing.h"
#include "player/movie/ScriptPlayer.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

// A host that reads MPEG frames as the player does.
struct SoundLoadHost {
    SoundLoadHost() { host.mpegFrames = &media::readMovieMpegFrame; }
    RecordingMovieHost host;
};

std::filesystem::path soundScratchFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("sound_movie_" + std::to_string(::getpid()) + "_" + name);
}

void writeSoundScratch(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A sine tone encoded by lame at the tone's rate without its information frame, so that every frame is
// one mpg123 decodes.
struct SoundTone {
    int32_t rate;
    int32_t channels;
    int32_t kbps;
    int32_t expectedFrameRate;  // 1000 / the frame's milliseconds, truncated
};

std::vector<uint8_t> encodeSoundTone(const SoundTone& tone) {
    const std::filesystem::path file = soundScratchFile("tone.mp3");
    commandOutput("sox -n -r " + std::to_string(tone.rate) + " -b 16 -c " + std::to_string(tone.channels) +
                " -t wav - synth 0.5 sine 440 vol 0.5 2>/dev/null | lame --quiet -t --noreplaygain --resample " +
                std::to_string(tone.rate / 1000.0) + " -b " + std::to_string(tone.kbps) + (tone.channels == 1 ? " -m m" : "") +
                " - " + file.string());
    std::vector<uint8_t> bytes = readFileBytes(file);
    std::filesystem::remove(file);
    return bytes;
}

// The samples per channel mpg123 decodes from the file, every frame whole.
int64_t mpg123Samples(const std::vector<uint8_t>& mp3, int32_t channels) {
    const std::filesystem::path file = soundScratchFile("decode.mp3");
    writeSoundScratch(file, mp3);
    const std::string pcm = commandOutput("mpg123 --no-gapless -q -s " + file.string() + " 2>/dev/null");
    std::filesystem::remove(file);
    return static_cast<int64_t>(pcm.size()) / (2 * channels);
}

std::string soundMovieDump(const uint8_t* movie, int32_t length) {
    const std::filesystem::path file = soundScratchFile("dump.lmv");
    writeSoundScratch(file, std::vector<uint8_t>(movie, movie + length));
    const std::string dump = commandOutput(buildPath(LMVC_COMMAND).string() + " --dump " + file.string());
    std::filesystem::remove(file);
    return dump;
}

size_t wordCount(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// The sample count of every SoundStreamBlock of a movie, in order.
std::vector<int32_t> streamBlockSamples(const std::vector<uint8_t>& movie) {
    std::vector<int32_t> samples;
    LmvReader reader;
    reader.attach(movie.data(), 21, static_cast<int32_t>(movie.size()));
    while (reader.position() < static_cast<int32_t>(movie.size())) {
        const int code = reader.readTagHeader(static_cast<int32_t>(movie.size()));
        if (code <= 0) break;
        const int32_t end = reader.end();
        if (code == static_cast<int>(TagCode::SoundStreamBlock)) samples.push_back(reader.readU16());
        reader.setPosition(end);
        reader.setEnd(static_cast<int32_t>(movie.size()));
    }
    return samples;
}

const SoundTone kSoundTones[] = {
    {44100, 2, 128, 38},
    {48000, 2, 96, 41},
    {32000, 1, 64, 27},
    {22050, 1, 32, 38},
};

TEST(SoundMovieWriterTest, AWholeMp3BecomesSoundOneWithMpg123sSampleCount) {
    for (const SoundTone& tone : kSoundTones) {
        SCOPED_TRACE(tone.rate);
        const std::vector<uint8_t> mp3 = encodeSoundTone(tone);
        ASSERT_GT(mp3.size(), 1000u);
        const int64_t samples = mpg123Samples(mp3, tone.channels);
        ASSERT_GT(samples, 0);
        // Junk before the first frame is passed over.
        std::vector<uint8_t> loaded = {0x00, 0xFF, 0x12, 0x34, 0x56};
        loaded.insert(loaded.end(), mp3.begin(), mp3.end());
        SoundLoadHost sounds;
        ScriptPlayer movie(sounds.host, "tone.mp3");
        movie.setSoundLoad(SoundLoad::Whole);
        pushInChunks(movie, loaded, 700);
        ASSERT_EQ(movie.status(), LoadStatus::Ok);
        EXPECT_EQ(movie.contentKind(), ContentKind::Mp3);
        EXPECT_NE(soundMovieDump(movie.dataBlock()->data(), movie.dataLength()).find(" 1022 "), std::string::npos);
        const CharacterRecord* sound = movie.dictionary().find(kWrappedSoundId);
        ASSERT_NE(sound, nullptr);
        ASSERT_NE(sound->sound, nullptr);
        EXPECT_EQ(sound->sound->format, 0x2F);
        EXPECT_EQ(int64_t{sound->sound->sampleCount}, (samples * 44100 + tone.rate / 2) / tone.rate);
        EXPECT_EQ(sound->sound->dataLength, mp3.size());
        EXPECT_EQ(sound->sound->data[0], 0xFF);
        EXPECT_TRUE(sounds.host.failures.empty());
    }
}

// The first frame is found after junk longer than any frame, whatever the chunks: each chunk's search
// resumes before the bytes held, as far back as a frame and the next header reach.
TEST(SoundMovieWriterTest, AFrameAfterLongJunkIsFoundInAnyChunks) {
    const std::vector<uint8_t> mp3 = encodeSoundTone(kSoundTones[0]);
    std::vector<uint8_t> loaded(3 * kLargestMpegFrameBytes, 0x00);
    loaded.insert(loaded.end(), mp3.begin(), mp3.end());
    for (const size_t chunk : {size_t{1}, size_t{3}, size_t{2000}}) {
        SCOPED_TRACE(chunk);
        SoundLoadHost sounds;
        ScriptPlayer movie(sounds.host, "tone.mp3");
        movie.setSoundLoad(SoundLoad::Whole);
        pushInChunks(movie, loaded, chunk);
        ASSERT_EQ(movie.status(), LoadStatus::Ok);
        EXPECT_EQ(movie.contentKind(), ContentKind::Mp3);
        const CharacterRecord* sound = movie.dictionary().find(kWrappedSoundId);
        ASSERT_NE(sound, nullptr);
        ASSERT_NE(sound->sound, nullptr);
        EXPECT_EQ(sound->sound->dataLength, mp3.size());
    }
}

// Every chunk size gives the same movie: a frame per MP3 frame, each with one block of it, after the
// stream head and the first frame's block of silence; blocks of 1152 samples at 44.1 kHz.
TEST(SoundMovieWriterTest, AStreamedMp3BecomesAFramePerMp3Frame) {
    for (const SoundTone& tone : kSoundTones) {
        SCOPED_TRACE(tone.rate);
        const std::vector<uint8_t> mp3 = encodeSoundTone(tone);
        const int64_t samples = mpg123Samples(mp3, tone.channels);
        const int32_t samplesPerFrame = tone.rate >= 32000 ? 1152 : 576;
        const int64_t frames = samples / samplesPerFrame;
        ASSERT_GT(frames, 5);
        std::vector<uint8_t> first;
        for (const size_t chunk : {size_t{1}, size_t{417}, size_t{5001}, mp3.size()}) {
            SCOPED_TRACE(chunk);
            SoundLoadHost sounds;
            ScriptPlayer movie(sounds.host, "tone.mp3");
            movie.setSoundLoad(SoundLoad::Streamed);
            pushInChunks(movie, mp3, chunk);
            ASSERT_EQ(movie.status(), LoadStatus::Ok);
            EXPECT_EQ(movie.contentKind(), ContentKind::StreamedMp3);
            EXPECT_EQ(movie.frameCount(), frames);
            EXPECT_EQ(movie.lastCompleteFrame(), ScriptPlayer::kAllFramesComplete);
            const uint8_t* bytes = movie.dataBlock()->data();
            EXPECT_EQ(bytes[18], tone.expectedFrameRate);
            const std::vector<uint8_t> whole(bytes, bytes + movie.dataLength());
            if (first.empty()) first = whole;
            EXPECT_EQ(whole, first);
            const std::string dump = soundMovieDump(bytes, movie.dataLength());
            EXPECT_EQ(wordCount(dump, " ShowFrame"), size_t(frames)) << dump;
            EXPECT_EQ(wordCount(dump, " SoundStreamBlock"), size_t(frames + 1));
            EXPECT_EQ(wordCount(dump, " SoundStreamHead"), 1u);
            EXPECT_NE(dump.find(" End"), std::string::npos);
        }
        // The blocks' samples at 44.1 kHz carry their remainders: after the first frame's silence they
        // add up to the stream's samples at 44.1 kHz, and the 44.1 and 22.05 kHz streams have 1152 in each.
        const std::vector<int32_t> blocks = streamBlockSamples(first);
        ASSERT_EQ(blocks.size(), size_t(frames + 1));
        int64_t total = 0;
        for (size_t i = 1; i < blocks.size(); ++i) total += blocks[i];
        EXPECT_EQ(total, frames * samplesPerFrame * 44100 / tone.rate);
        if (tone.rate == 44100 || tone.rate == 22050) {
            EXPECT_EQ(std::count(blocks.begin(), blocks.end(), 1152), std::ptrdiff_t(blocks.size()));
        }
    }
}

TEST(SoundMovieWriterTest, AStreamedFrameWaitsForItsLastByte) {
    const std::vector<uint8_t> mp3 = encodeSoundTone(kSoundTones[0]);
    MpegFrame frame;
    ASSERT_TRUE(media::readMovieMpegFrame(mp3.data(), frame));
    StreamedSoundWriter writer(10, &media::readMovieMpegFrame);
    // The first frame in two chunks: nothing is written after the first.
    const int32_t split = frame.frameBytes() - 1;
    EXPECT_TRUE(writer.write(mp3.data(), split).empty());
    const std::vector<uint8_t> piece = writer.write(mp3.data() + split, frame.frameBytes() + 4 - split);
    ASSERT_FALSE(piece.empty());
    EXPECT_EQ(writer.frameCount(), 1);
    // A version-10 load writes the version-6 form; head 2F 2F and 1152 samples.
    EXPECT_EQ(piece[3], 6);
    const std::vector<uint8_t> head = {0xBF, 0x04, 0x06, 0x00, 0x00, 0x00, 0x2F, 0x2F, 0x80, 0x04, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(piece.begin() + 21, piece.begin() + 33), head);
}

TEST(SoundMovieWriterTest, TheRingTakesWhatFitsAndReadsInOrder) {
    ByteRing ring(8);
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(ring.write(bytes, 8));  // a ring of 8 holds 7
    EXPECT_TRUE(ring.write(bytes, 5));
    uint8_t out[8] = {};
    EXPECT_EQ(ring.read(out, 3, true), 3);
    EXPECT_TRUE(ring.write(bytes + 5, 4));  // wraps
    EXPECT_EQ(ring.fill(), 6);
    ring.peek(out, 2, 4);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{6, 7, 8, 9}));
    EXPECT_EQ(ring.read(out, 10, true), 6);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(ring.fill(), 0);
}

// A sound load refuses what is not MP3: RIFF data and movies define nothing and stop nothing.
TEST(SoundMovieWriterTest, ASoundLoadOfOtherDataDefinesNothing) {
    const std::vector<uint8_t> mp3 = encodeSoundTone(kSoundTones[0]);
    std::vector<uint8_t> riff = {'R', 'I', 'F', 'F'};
    riff.insert(riff.end(), mp3.begin(), mp3.end());
    const std::vector<uint8_t> movieBytes = readFileBytes(MOVIE_LMVC_NONE);
    for (const std::vector<uint8_t>* data : std::initializer_list<const std::vector<uint8_t>*>{&riff, &movieBytes}) {
        SoundLoadHost sounds;
        ScriptPlayer movie(sounds.host, "other");
        movie.setSoundLoad(SoundLoad::Whole);
        pushInChunks(movie, *data, 512);
        EXPECT_NE(movie.contentKind(), ContentKind::Mp3);
        EXPECT_EQ(movie.dictionary().find(kWrappedSoundId), nullptr);
        EXPECT_TRUE(sounds.host.failures.empty());
    }
}

}  // namespace
}  // namespace lumio::testing
