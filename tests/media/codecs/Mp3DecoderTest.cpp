// The MP3 decoder and decompressor: the frame probe on headers built byte by byte, the sample
// conversion's extremes, input fed in pieces and moved while it is decoded, damaged data, and MP3
// files made by lame at the nine MPEG rates in every channel mode (VBR and free format too), decoded
// to as many samples as mpg123 decodes from them and within 60 dB of its samples.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/codecs/Mp3Decoder.h"
#include "media/codecs/Mp3Decompressor.h"
#include "media/codecs/MpegFrameProbe.h"
#include "media/codecs/SoundDefinition.h"
#include "tests/media/MediaFixtures.h"

namespace lumio::media {
namespace {

using testing::ScratchFolder;

TEST(MpegFrameProbe, HeaderTable) {
    struct Case {
        uint8_t header[4];
        bool accepted;
        MpegFrameInfo expected;
    };
    const Case cases[] = {
        // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, stereo: 144 x 128000 / 44100 = 417 bytes.
        {{0xFF, 0xFB, 0x90, 0x00}, true, {417 * 8, 1152, 0, 0, 44100, 2, 0}},
        // The same with padding, single channel.
        {{0xFF, 0xFB, 0x92, 0xC0}, true, {418 * 8, 1152, 0, 0, 44100, 1, 0}},
        // MPEG-2.5 Layer III, 8 kbit/s at 8 kHz: 576 samples, 72 x 8000 / 8000 bytes.
        {{0xFF, 0xE3, 0x18, 0x00}, true, {72 * 8, 576, 2, 2, 8000, 2, 0}},
        // MPEG-2 Layer III, 64 kbit/s at 22.05 kHz.
        {{0xFF, 0xF3, 0x80, 0x00}, true, {208 * 8, 576, 1, 0, 22050, 2, 0}},
        // Layer I, 32 kbit/s at 44.1 kHz without padding: (12 x 32000 / 44100) x 32 = 256 bits.
        {{0xFF, 0xFF, 0x10, 0x00}, true, {256, 384, 0, 0, 44100, 2, 0}},
        // MPEG-1 Layer II, 192 kbit/s at 48 kHz.
        {{0xFF, 0xFD, 0xA4, 0x00}, true, {576 * 8, 1152, 0, 1, 48000, 2, 0}},
        // Refused: free format, bitrate 15, rate 3, the reserved version, layer 00, no sync.
        {{0xFF, 0xFB, 0x00, 0x00}, false, {}},
        {{0xFF, 0xFB, 0xF0, 0x00}, false, {}},
        {{0xFF, 0xFB, 0x9C, 0x00}, false, {}},
        {{0xFF, 0xEB, 0x90, 0x00}, false, {}},
        {{0xFF, 0xF9, 0x90, 0x00}, false, {}},
        {{0xFE, 0xFB, 0x90, 0x00}, false, {}},
    };
    for (const Case& c : cases) {
        MpegFrameInfo info;
        info.sampleRate = 1234;
        const bool accepted = probeMpegFrame(c.header, info);
        SCOPED_TRACE(::testing::Message() << std::hex << int(c.header[1]) << " " << int(c.header[2]) << " " << int(c.header[3]));
        ASSERT_EQ(accepted, c.accepted);
        if (!accepted) {
            EXPECT_EQ(info.frameBits, 0);
            EXPECT_EQ(info.sampleRate, 1234);
            continue;
        }
        EXPECT_EQ(info.frameBits, c.expected.frameBits);
        EXPECT_EQ(info.samplesPerFrame, c.expected.samplesPerFrame);
        EXPECT_EQ(info.versionIndex, c.expected.versionIndex);
        EXPECT_EQ(info.rateIndex, c.expected.rateIndex);
        EXPECT_EQ(info.sampleRate, c.expected.sampleRate);
        EXPECT_EQ(info.channels, c.expected.channels);
        EXPECT_FLOAT_EQ(info.durationMs, c.expected.samplesPerFrame * 1000.0f / c.expected.sampleRate);
    }
}

TEST(Mp3Decoder, SampleConversionExtremes) {
    EXPECT_EQ(Mp3Decoder::toPcm16(1 << 28), 32767);
    EXPECT_EQ(Mp3Decoder::toPcm16(-(1 << 28)), -32768);
    EXPECT_EQ(Mp3Decoder::toPcm16(1 << 12), 1);
    EXPECT_EQ(Mp3Decoder::toPcm16(0), 0);
    EXPECT_EQ(Mp3Decoder::toPcm16(0x7FFFFFFF), 32767);
    EXPECT_EQ(Mp3Decoder::toPcm16(-0x7FFFFFFF - 1), -32768);
}

// Every sample the decompressor delivers for the whole data, declared at the MP3's own rate and
// channel count (rate index for 44.1, 22.05 and 11.025 kHz).
std::vector<int16_t> decompressAll(const std::vector<uint8_t>& bytes, uint32_t rateIndex, bool stereo) {
    SoundDefinition definition;
    definition.format = (SoundDefinition::kMp3 << 4) | (rateIndex << 2) | 2 | (stereo ? 1 : 0);
    definition.data = bytes.data();
    definition.dataLength = static_cast<int32_t>(bytes.size());
    definition.sampleCount = SoundDefinition::kNoEnd;
    definition.complete = true;
    Mp3Decompressor decompressor;
    decompressor.attach(&definition, true, false);
    std::vector<int16_t> out;
    std::vector<int16_t> chunk(1000 * 2);
    for (int32_t got = 1; got > 0;) {
        got = decompressor.decompress(chunk.data(), 1000);
        out.insert(out.end(), chunk.begin(), chunk.begin() + got * definition.channels());
    }
    return out;
}

// Every sample of the decoder fed in pieces of pieceBytes, each piece in a buffer that the next one
// overwrites (what a piece leaves undecoded waits in the carry); the end gets its guard bytes.
std::vector<int16_t> decodeInPieces(const std::vector<uint8_t>& bytes, size_t pieceBytes) {
    Mp3Decoder decoder;
    std::vector<int16_t> out;
    std::vector<int16_t> frame(Mp3Decoder::kMaxFrameBytes / 2);
    std::vector<uint8_t> piece(pieceBytes);
    size_t offset = 0;
    for (;;) {
        int32_t produced = 0, rate = 0, channels = 0;
        const Mp3Status status = decoder.decode(frame.data(), Mp3Decoder::kMaxFrameBytes, produced, rate, channels);
        out.insert(out.end(), frame.begin(), frame.begin() + produced / 2);
        if (status != Mp3Status::needsInput) continue;
        if (offset < bytes.size()) {
            const size_t count = std::min(pieceBytes, bytes.size() - offset);
            std::memcpy(piece.data(), bytes.data() + offset, count);
            offset += static_cast<size_t>(decoder.feed(static_cast<int32_t>(count), piece.data()));
            continue;
        }
        if (!decoder.finishInput()) return out;
    }
}

class Mp3Files : public ::testing::Test {
protected:
    // sox runs repeatably (-R: its dither seeded alike), so every run encodes the same tone: in a
    // free-format stream the frame length is found by searching for the next sync word, and about one
    // dithered tone in 300 gives the two decoders different answers.
    static void SetUpTestSuite() {
        folder_ = new ScratchFolder();
        ASSERT_TRUE(folder_->run(
            "sox -V1 -R -n -r 48000 -b 16 -c 1 l.wav synth 0.3 sine 440 vol 0.4 && "
            "sox -V1 -R -n -r 48000 -b 16 -c 1 r.wav synth 0.3 sine 700 vol 0.4 && sox -V1 -R -M l.wav r.wav tone.wav"));
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    // Encodes the tone with lame's options into name (no info frame, so that mpg123 and the
    // decoder count the same frames) and decodes it with mpg123 into name.raw.
    static std::vector<uint8_t> encode(const std::string& name, const std::string& options) {
        return encodeWith(name, "lame --quiet -t --noreplaygain " + options + " tone.wav " + name);
    }
    // The same with twolame's Layer II, options starting with the rate in Hz (sox resamples the tone).
    static std::vector<uint8_t> encodeLayer2(const std::string& name, const std::string& rate,
                                             const std::string& options) {
        return encodeWith(name, "sox -V1 -R tone.wav -r " + rate + " " + name + ".wav && twolame --quiet " + options +
                                    " " + name + ".wav " + name);
    }
    static std::vector<uint8_t> encodeWith(const std::string& name, const std::string& command) {
        EXPECT_TRUE(folder_->run(command + " && mpg123 --no-gapless -q -s " + name + " > " + name + ".raw"));
        return folder_->bytes(name);
    }
    static inline ScratchFolder* folder_ = nullptr;
};

TEST_F(Mp3Files, EveryRateAndModeDecodesAsMpg123Does) {
    struct Case {
        const char* name;
        const char* options;
        int32_t rateIndex;  // for the decompressor at the MP3's own rate; -1: the decoder alone
    };
    const Case cases[] = {
        {"r44s.mp3", "--resample 44.1 -m s -b 128", 3},
        {"r48j.mp3", "--resample 48 -m j -b 160", -1},
        {"r32m.mp3", "--resample 32 -m m -b 64", -1},
        {"r22d.mp3", "--resample 22.05 -m d -b 64", 2},
        {"r24j.mp3", "--resample 24 -m j -b 64", -1},
        {"r16m.mp3", "--resample 16 -m m -b 32", -1},
        {"r11s.mp3", "--resample 11.025 -m s -b 32", 1},
        {"r12m.mp3", "--resample 12 -m m -b 24", -1},
        {"r8j.mp3", "--resample 8 -m j -b 16", -1},
        {"vbr.mp3", "--resample 44.1 -V 2", 3},
        {"free.mp3", "--resample 44.1 --freeformat -b 200", 3},
        // Layer II, MPEG-1 and the lower-rate MPEG-2 (twolame: the rate, then its options).
        {"l2s44.mp2", "44100 -m s -b 192", 3},
        {"l2m24.mp2", "24000 -m m -b 64", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string options = c.options;
        const std::vector<uint8_t> mp3 =
            std::string(c.name).ends_with(".mp2")
                ? encodeLayer2(c.name, options.substr(0, options.find(' ')), options.substr(options.find(' ') + 1))
                : encode(c.name, options);
        const std::vector<int16_t> reference = folder_->samples(std::string(c.name) + ".raw");
        ASSERT_FALSE(reference.empty());
        const bool mono = std::string(c.options).find("-m m") != std::string::npos;
        const std::vector<int16_t> decoded =
            c.rateIndex >= 0 ? decompressAll(mp3, static_cast<uint32_t>(c.rateIndex), !mono) : decodeInPieces(mp3, mp3.size());
        EXPECT_EQ(decoded.size(), reference.size());
        EXPECT_GE(testing::signalToError(decoded, reference), 60.0);
    }
}

TEST_F(Mp3Files, PiecesAndMovesDecodeAsTheWhole) {
    const std::vector<uint8_t> mp3 = encode("pieces.mp3", "--resample 44.1 -b 96");
    const std::vector<int16_t> whole = decodeInPieces(mp3, mp3.size());
    // Pieces of every size carry the frames cut at their ends over to the next feed.
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{300}, size_t{1000}}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(decodeInPieces(mp3, piece), whole);
    }

    // The data moves while the decoder reads it in place: rebase follows it, a range that does
    // not hold the input changes nothing.
    std::vector<uint8_t> first(mp3);
    Mp3Decoder decoder;
    ASSERT_EQ(decoder.feed(static_cast<int32_t>(first.size()), first.data()), static_cast<int32_t>(first.size()));
    std::vector<int16_t> out;
    std::vector<int16_t> frame(Mp3Decoder::kMaxFrameBytes / 2);
    for (int32_t i = 0; i < 5; ++i) {
        int32_t produced = 0, rate = 0, channels = 0;
        (void)decoder.decode(frame.data(), Mp3Decoder::kMaxFrameBytes, produced, rate, channels);
        out.insert(out.end(), frame.begin(), frame.begin() + produced / 2);
    }
    std::vector<uint8_t> elsewhere(16);
    decoder.rebase(elsewhere.data(), 16, elsewhere.data() + 8);
    EXPECT_TRUE(decoder.usesBuffer(first.data(), static_cast<int32_t>(first.size())));
    std::vector<uint8_t> second(first);
    decoder.rebase(first.data(), static_cast<int32_t>(first.size()), second.data());
    std::fill(first.begin(), first.end(), uint8_t{0});
    EXPECT_TRUE(decoder.usesBuffer(second.data(), static_cast<int32_t>(second.size())));
    for (bool more = true; more;) {
        int32_t produced = 0, rate = 0, channels = 0;
        const Mp3Status status = decoder.decode(frame.data(), Mp3Decoder::kMaxFrameBytes, produced, rate, channels);
        out.insert(out.end(), frame.begin(), frame.begin() + produced / 2);
        more = status != Mp3Status::needsInput || decoder.finishInput();
    }
    EXPECT_EQ(out, whole);
}

TEST_F(Mp3Files, DamagedDataPlaysWhatDecodes) {
    const std::vector<uint8_t> mp3 = encode("damaged.mp3", "--resample 44.1 -b 128");
    const std::vector<int16_t> clean = decompressAll(mp3, 3, true);
    // The last frame plays: every frame of the file comes out.
    EXPECT_EQ(clean.size(), folder_->samples("damaged.mp3.raw").size());

    // Junk in front, with a false sync word of emphasis 2 and one of a reserved layer: the search
    // goes on past them and the whole sound plays.
    std::vector<uint8_t> junk = {0x00, 0x13, 0xFF, 0xFB, 0x90, 0x02, 0x55, 0xFF, 0xF9, 0x90, 0x00, 0x42};
    junk.insert(junk.end(), mp3.begin(), mp3.end());
    EXPECT_EQ(decompressAll(junk, 3, true), clean);

    // Bytes damaged in the middle: what decodes plays on, nothing is read past the data.
    std::vector<uint8_t> hurt(mp3);
    for (size_t i = hurt.size() / 2; i < hurt.size() / 2 + 300; ++i) hurt[i] = static_cast<uint8_t>(i * 37);
    const std::vector<int16_t> played = decompressAll(hurt, 3, true);
    EXPECT_GT(played.size(), clean.size() / 2);
    EXPECT_LE(played.size(), clean.size() + 1152 * 2);

    // Cut off part-way: the frames that are whole play.
    std::vector<uint8_t> cut(mp3.begin(), mp3.begin() + static_cast<ptrdiff_t>(mp3.size() / 3));
    const std::vector<int16_t> truncated = decompressAll(cut, 3, true);
    EXPECT_GT(truncated.size(), clean.size() / 4);
    EXPECT_LT(truncated.size(), clean.size() / 2);
}

TEST_F(Mp3Files, RatesAndChannelsAsDeclared) {
    const std::vector<uint8_t> stereo22 = encode("s22.mp3", "--resample 22.05 -m s -b 64");
    const std::vector<int16_t> native = decompressAll(stereo22, 2, true);
    // Declared at 44.1 kHz: two output frames per input frame, each input frame repeated; each pair
    // is the earliest of the last 32 input frames, so the output trails by 31.
    const std::vector<int16_t> doubled = decompressAll(stereo22, 3, true);
    ASSERT_GE(doubled.size(), native.size() * 2 - 64 * 2);
    for (size_t k = 0; k + 31 < native.size() / 2 && k < 4000; ++k) {
        for (size_t c = 0; c < 2; ++c) {
            ASSERT_EQ(doubled[(2 * (k + 31)) * 2 + c], native[k * 2 + c]) << k;
            ASSERT_EQ(doubled[(2 * (k + 31) + 1) * 2 + c], native[k * 2 + c]) << k;
        }
    }
    // Declared mono at the same rate: the left channel, without delay.
    const std::vector<int16_t> left = decompressAll(stereo22, 2, false);
    ASSERT_EQ(left.size(), native.size() / 2);
    for (size_t k = 0; k < left.size(); ++k) ASSERT_EQ(left[k], native[k * 2]) << k;

    // A mono MP3 declared stereo: each sample twice.
    const std::vector<uint8_t> mono22 = encode("m22.mp3", "--resample 22.05 -m m -b 32");
    const std::vector<int16_t> monoNative = decompressAll(mono22, 2, false);
    const std::vector<int16_t> twice = decompressAll(mono22, 2, true);
    ASSERT_EQ(twice.size(), monoNative.size() * 2);
    for (size_t k = 0; k < monoNative.size(); ++k) {
        ASSERT_EQ(twice[2 * k], monoNative[k]);
        ASSERT_EQ(twice[2 * k + 1], monoNative[k]);
    }
}

}  // namespace
}  // namespace lumio::media
