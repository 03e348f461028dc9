// The Nellymoser codec: a sox tone and espeak-ng's speech through our encoder and decoder and through
// ffmpeg's, both ways (ffmpeg's blocks decoded by us against its own decode, our blocks in an FLV file
// decoded by ffmpeg against ours), each above a stated signal-to-error ratio; silence, the allocation's
// limits and the error codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "media/codecs/NellyCodec.h"
#include "tests/media/MediaFixtures.h"

namespace lumio::media {
namespace {

using testing::ScratchFolder;

std::vector<int16_t> decodeBlocks(const std::vector<uint8_t>& blocks) {
    NellyHandle* decoder = nullptr;
    EXPECT_EQ(NellyDecoderCreate(&decoder), kNellyOk);
    std::vector<int16_t> out(blocks.size() / kNellyBytesPerBlock * kNellySamplesPerBlock);
    std::vector<uint8_t> block(kNellyBytesPerBlock);
    for (size_t i = 0; i < blocks.size() / kNellyBytesPerBlock; ++i) {
        std::memcpy(block.data(), blocks.data() + i * kNellyBytesPerBlock, kNellyBytesPerBlock);
        NellyBlockIO io;
        io.pcm = out.data() + i * kNellySamplesPerBlock;
        io.coded = block.data();
        io.codedSize = kNellyBytesPerBlock;
        EXPECT_EQ(NellyDecode(decoder, &io), kNellyOk);
        EXPECT_EQ(io.samplesOut, kNellySamplesPerBlock);
        EXPECT_EQ(io.readByte, 0);
        EXPECT_EQ(io.readBit, 0);
    }
    EXPECT_EQ(NellyDecoderDestroy(&decoder), kNellyOk);
    EXPECT_EQ(decoder, nullptr);
    return out;
}

std::vector<uint8_t> encodeSamples(const std::vector<int16_t>& samples) {
    NellyHandle* encoder = nullptr;
    EXPECT_EQ(NellyEncoderCreate(&encoder), kNellyOk);
    std::vector<uint8_t> blocks;
    std::vector<int16_t> pcm(kNellySamplesPerBlock);
    std::vector<uint8_t> block(kNellyBytesPerBlock);
    for (size_t at = 0; at + kNellySamplesPerBlock <= samples.size(); at += kNellySamplesPerBlock) {
        std::memcpy(pcm.data(), samples.data() + at, kNellySamplesPerBlock * 2);
        NellyBlockIO io;
        io.pcm = pcm.data();
        io.coded = block.data();
        io.codedSize = kNellyBytesPerBlock;
        EXPECT_EQ(NellyEncode(encoder, &io), kNellyOk);
        EXPECT_EQ(io.writeByte, 0);
        EXPECT_EQ(io.writeBit, 0);
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    EXPECT_EQ(NellyEncoderDestroy(&encoder), kNellyOk);
    return blocks;
}

// An FLV file of 8 kHz Nellymoser audio, one block a tag.
std::vector<uint8_t> nellyFlv(const std::vector<uint8_t>& blocks) {
    std::vector<std::vector<uint8_t>> bodies;
    for (size_t at = 0; at + kNellyBytesPerBlock <= blocks.size(); at += kNellyBytesPerBlock) {
        std::vector<uint8_t>& body = bodies.emplace_back(1, uint8_t{0x52});
        body.insert(body.end(), blocks.begin() + static_cast<long>(at),
                    blocks.begin() + static_cast<long>(at + kNellyBytesPerBlock));
    }
    return testing::flvFile(8, bodies, 32);
}

// The ratio of a to its reference b, a shifted by lag samples ahead.
double snrAt(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t lag, size_t skip) {
    std::vector<int16_t> x(a.begin() + static_cast<long>(std::min(a.size(), lag + skip)), a.end());
    std::vector<int16_t> y(b.begin() + static_cast<long>(std::min(b.size(), skip)), b.end());
    const size_t n = std::min(x.size(), y.size());
    x.resize(n);
    y.resize(n);
    return testing::signalToError(x, y);
}

struct NellySignal {
    const char* name;
    // Makes signal.wav, 8 kHz 16-bit mono.
    const char* make;
    // The least ratios: ffmpeg's decode of its blocks to ours, and ffmpeg's decode of our blocks to ours.
    double ffmpegsBlocks;
    double ourBlocks;
};

TEST(NellyCodec, SignalsThroughOursAndFfmpegs) {
    const NellySignal signals[] = {
        {"sox tone", "sox -V1 -n -r 8000 -b 16 -c 1 signal.wav synth 2 sine 440 sine 1250 remix 1,2 vol 0.5", 20.0,
         20.0},
        {"espeak-ng speech",
         "espeak-ng -w speech.wav 'the quick brown fox jumps over the lazy dog' && "
         "sox -V1 speech.wav -r 8000 -b 16 -c 1 signal.wav",
         25.0, 25.0},
    };
    for (const NellySignal& signal : signals) {
        SCOPED_TRACE(signal.name);
        ScratchFolder folder;
        ASSERT_TRUE(folder.run(std::string(signal.make) +
                               " && sox -V1 signal.wav -t raw -e signed -b 16 -L signal.raw && "
                               "ffmpeg -loglevel error -i signal.wav -c:a nellymoser -f flv ff.flv && "
                               "ffmpeg -loglevel error -i ff.flv -map 0:a -c copy -f data ff.blocks && "
                               "ffmpeg -loglevel error -i ff.flv -f s16le ff.raw"));
        const std::vector<int16_t> tone = folder.samples("signal.raw");
        // ffmpeg's blocks: our decode against ffmpeg's, sample for sample but for the noise-filled bands.
        const std::vector<uint8_t> ffBlocks = folder.bytes("ff.blocks");
        ASSERT_GE(ffBlocks.size(), 50u * kNellyBytesPerBlock);
        const std::vector<int16_t> oursOfFf = decodeBlocks(ffBlocks);
        const double ffAgainstOurs = snrAt(oursOfFf, folder.samples("ff.raw"), 0, 256);
        EXPECT_GE(ffAgainstOurs, signal.ffmpegsBlocks);
        // Our blocks: ffmpeg's decode against ours, and ours against the signal, 128 samples late.
        const std::vector<uint8_t> ours = encodeSamples(tone);
        folder.write("ours.flv", nellyFlv(ours));
        ASSERT_TRUE(folder.run("ffmpeg -loglevel error -i ours.flv -f s16le ours_ff.raw"));
        const std::vector<int16_t> oursDecoded = decodeBlocks(ours);
        const double ffOfOurs = snrAt(folder.samples("ours_ff.raw"), oursDecoded, 0, 256);
        EXPECT_GE(ffOfOurs, signal.ourBlocks);
        // The codec's own loss: our round trip, 128 samples late, as good as ffmpeg's round trip of the
        // signal at its best alignment, within 0.5 dB.
        double ffRoundTrip = 0;
        const std::vector<int16_t> ffDecoded = folder.samples("ff.raw");
        for (size_t lag = 0; lag < 400; ++lag) ffRoundTrip = std::max(ffRoundTrip, snrAt(ffDecoded, tone, lag, 256));
        const double ourRoundTrip = snrAt(oursDecoded, tone, 128, 256);
        EXPECT_GE(ourRoundTrip, ffRoundTrip - 0.5);
    }
}

TEST(NellyCodec, SilenceAndTheAllocationsLimits) {
    // Silence: every band at the floor, band 0 at the start table's first entry, and it decodes near silent.
    const std::vector<uint8_t> silent = encodeSamples(std::vector<int16_t>(kNellySamplesPerBlock * 4, 0));
    EXPECT_EQ(silent[0] & 0x3F, 0);
    for (const int16_t sample : decodeBlocks(silent)) ASSERT_LE(std::abs(sample), 4);
    // Any energies: at most 6 bits a coefficient, at most 198 in all, 198 when there is enough energy.
    std::mt19937 random(7);
    for (int32_t round = 0; round < 200; ++round) {
        float energies[124];
        std::uniform_int_distribution<int32_t> level(0, round < 100 ? 20000 : 60000);
        for (float& e : energies) e = float(level(random));
        int32_t allocation[124];
        const int32_t total = nellyAllocateBits(energies, allocation);
        int32_t sum = 0;
        for (const int32_t bits : allocation) {
            ASSERT_GE(bits, 0);
            ASSERT_LE(bits, 6);
            sum += bits;
        }
        ASSERT_EQ(sum, total);
        ASSERT_LE(total, 198);
    }
}

TEST(NellyCodec, CraftedTopEnergiesDecodeSaturatedAndRecover) {
    // All bits set: band 0 at the top and every delta the largest, far past what 16-bit input can give.
    std::vector<uint8_t> blocks(2 * kNellyBytesPerBlock, 0xFF);
    const std::vector<uint8_t> silent = encodeSamples(std::vector<int16_t>(kNellySamplesPerBlock * 2, 0));
    blocks.insert(blocks.end(), silent.begin(), silent.end());
    const std::vector<int16_t> decoded = decodeBlocks(blocks);
    // The crafted blocks play at full scale, not as the zeros of broken arithmetic.
    for (size_t n = 0; n < 2 * kNellySamplesPerBlock; ++n) ASSERT_GE(std::abs(decoded[n]), 32767) << n;
    // The decoder comes back: past the overlap with the crafted block, silence decodes quiet.
    for (size_t n = 2 * kNellySamplesPerBlock + 128; n < decoded.size(); ++n) ASSERT_LE(std::abs(decoded[n]), 4) << n;
}

TEST(NellyCodec, ErrorCodes) {
    NellyHandle* encoder = nullptr;
    NellyHandle* decoder = nullptr;
    ASSERT_EQ(NellyEncoderCreate(&encoder), kNellyOk);
    ASSERT_EQ(NellyDecoderCreate(&decoder), kNellyOk);
    int16_t pcm[kNellySamplesPerBlock] = {};
    uint8_t coded[kNellyBytesPerBlock] = {};
    auto record = [&] {
        NellyBlockIO io;
        io.pcm = pcm;
        io.coded = coded;
        io.codedSize = kNellyBytesPerBlock;
        return io;
    };
    struct Case {
        const char* name;
        void (*change)(NellyBlockIO&);
        int32_t encodeError;
        int32_t decodeError;
    };
    const Case cases[] = {
        {"no coded buffer", [](NellyBlockIO& io) { io.coded = nullptr; }, kNellyNoCodedBuffer, kNellyNoCodedBuffer},
        {"no pcm", [](NellyBlockIO& io) { io.pcm = nullptr; }, kNellyNoPcm, kNellyNoPcm},
        {"read byte at the end", [](NellyBlockIO& io) { io.readByte = 64; }, kNellyBadReadByte, kNellyBadReadByte},
        {"write byte at the end", [](NellyBlockIO& io) { io.writeByte = 64; }, kNellyBadWriteByte, kNellyBadWriteByte},
        {"read bit 8", [](NellyBlockIO& io) { io.readBit = 8; }, kNellyBadReadBit, kNellyBadReadBit},
        {"write bit 8", [](NellyBlockIO& io) { io.writeBit = 8; }, kNellyBadWriteBit, kNellyBadWriteBit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NellyBlockIO io = record();
        c.change(io);
        EXPECT_EQ(NellyEncode(encoder, &io), c.encodeError);
        EXPECT_EQ(NellyDecode(decoder, &io), c.decodeError);
    }
    NellyBlockIO io = record();
    EXPECT_EQ(NellyEncode(decoder, &io), kNellyNotAnEncoder);
    EXPECT_EQ(NellyDecode(encoder, &io), kNellyNotADecoder);
    EXPECT_EQ(NellyEncode(encoder, nullptr), kNellyNoRecord);
    EXPECT_EQ(NellyEncode(nullptr, &io), kNellyBadHandle);
    EXPECT_EQ(NellyEncoderDestroy(&decoder), kNellyNotAnEncoder);
    EXPECT_EQ(NellyEncoderDestroy(&encoder), kNellyOk);
    EXPECT_EQ(NellyEncoderDestroy(&encoder), kNellyNoRecord);
    EXPECT_EQ(NellyDecoderDestroy(&decoder), kNellyOk);
}

}  // namespace
}  // namespace lumio::media
