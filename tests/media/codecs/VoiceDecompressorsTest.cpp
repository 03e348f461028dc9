// The Nellymoser and G.711 decompressors: pulls of any size serve the decoder's blocks whole and in
// order, an incomplete block ends the pull, the factory makes each kind; G.711 packets come out
// through the concealer 30 samples late, a lost packet is concealed at the last packet's size, and
// a pull of more than 990 samples gives nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "media/codecs/SoundDefinition.h"
#include "media/codecs/VoiceDecompressors.h"
#include "media/sound/SoundDecompressors.h"

namespace lumio::media {
namespace {

SoundDefinition definitionOf(uint32_t code, const std::vector<uint8_t>& data) {
    SoundDefinition definition;
    definition.format = code << 4 | 2;
    definition.data = data.data();
    definition.dataLength = static_cast<int32_t>(data.size());
    definition.complete = true;
    return definition;
}

// Three blocks of a ramp, encoded.
std::vector<uint8_t> nellyBlocks() {
    NellyHandle* encoder = nullptr;
    EXPECT_EQ(NellyEncoderCreate(&encoder), kNellyOk);
    std::vector<uint8_t> blocks(3 * kNellyBytesPerBlock);
    std::vector<int16_t> pcm(kNellySamplesPerBlock);
    for (int32_t b = 0; b < 3; ++b) {
        for (int32_t i = 0; i < kNellySamplesPerBlock; ++i) pcm[static_cast<size_t>(i)] = static_cast<int16_t>((i * 97 + b * 31) % 4000 - 2000);
        NellyBlockIO io;
        io.pcm = pcm.data();
        io.coded = blocks.data() + b * kNellyBytesPerBlock;
        io.codedSize = kNellyBytesPerBlock;
        EXPECT_EQ(NellyEncode(encoder, &io), kNellyOk);
    }
    (void)NellyEncoderDestroy(&encoder);
    return blocks;
}

TEST(VoiceDecompressors, NellymoserPullsOfAnySizeServeTheBlocksInOrder) {
    const std::vector<uint8_t> blocks = nellyBlocks();
    SoundDefinition sound = definitionOf(SoundDefinition::kNellymoser8k, blocks);
    NellyDecompressor whole(nullptr), pieces(nullptr);
    whole.attach(&sound, true, false);
    pieces.attach(&sound, true, false);
    std::vector<int16_t> expected(3 * kNellySamplesPerBlock), got(3 * kNellySamplesPerBlock);
    ASSERT_EQ(whole.decompress(expected.data(), 3 * kNellySamplesPerBlock), 3 * kNellySamplesPerBlock);
    // Odd pulls and a skip of 50 samples inside a block.
    int32_t at = 0;
    for (const int32_t pull : {100, 1, 200}) {
        ASSERT_EQ(pieces.decompress(got.data() + at, pull), pull);
        at += pull;
    }
    ASSERT_EQ(pieces.decompress(nullptr, 50), 50);
    at += 50;
    ASSERT_EQ(pieces.decompress(got.data() + at, 3 * kNellySamplesPerBlock - at), 3 * kNellySamplesPerBlock - at);
    for (int32_t i = 0; i < 3 * kNellySamplesPerBlock; ++i) {
        if (i >= 301 && i < 351) continue;
        ASSERT_EQ(got[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(pieces.decompress(got.data(), 1), 0);

    // 100 bytes: one whole block plays, the cut one ends the next pull.
    const std::vector<uint8_t> cut(blocks.begin(), blocks.begin() + 100);
    SoundDefinition cutSound = definitionOf(SoundDefinition::kNellymoser8k, cut);
    auto made = createSoundDecompressor(SoundDefinition::kNellymoser8k);
    ASSERT_NE(made, nullptr);
    made->attach(&cutSound, true, false);
    EXPECT_EQ(made->decompress(got.data(), 256), 256);
    EXPECT_EQ(made->decompress(got.data(), 256), 0);
    for (const uint32_t code : {SoundDefinition::kNellymoser16k, SoundDefinition::kNellymoser, SoundDefinition::kAlaw,
                                SoundDefinition::kUlaw}) {
        EXPECT_NE(createSoundDecompressor(code), nullptr) << code;
    }
}

TEST(VoiceDecompressors, G711PacketsPassTheConcealerAndLossesAreConcealed) {
    for (const bool alaw : {true, false}) {
        SCOPED_TRACE(alaw ? "A-law" : "mu-law");
        std::vector<uint8_t> packet(160);
        for (size_t i = 0; i < packet.size(); ++i) packet[i] = static_cast<uint8_t>(i * 37);
        SoundDefinition sound = definitionOf(alaw ? SoundDefinition::kAlaw : SoundDefinition::kUlaw, packet);
        G711Decompressor decompressor(alaw);
        decompressor.attach(&sound, true, false);
        std::vector<int16_t> out(1000, 7);
        ASSERT_EQ(decompressor.decompress(out.data(), 200), 160);
        for (size_t i = 0; i < 30; ++i) ASSERT_EQ(out[i], 0) << i;
        for (size_t i = 30; i < 160; ++i) ASSERT_EQ(out[i], alaw ? alawToLinear(packet[i - 30]) : ulawToLinear(packet[i - 30])) << i;
        // No new data: a concealed frame of the packet's size, never more than was asked for.
        EXPECT_EQ(decompressor.decompressLost(out.data(), 200), 160);
        out.assign(1000, 7);
        EXPECT_EQ(decompressor.decompressLost(out.data(), 50), 50);
        EXPECT_EQ(out[50], 7);
        // The next packet follows in the ring.
        decompressor.attach(&sound, true, false);
        EXPECT_EQ(decompressor.decompress(out.data(), 160), 160);
    }
    // A pull of more than 990 samples cannot pass the concealer.
    const std::vector<uint8_t> large(1000, 0x55);
    SoundDefinition sound = definitionOf(SoundDefinition::kAlaw, large);
    G711Decompressor decompressor(true);
    decompressor.attach(&sound, true, false);
    std::vector<int16_t> out(1000);
    EXPECT_EQ(decompressor.decompress(out.data(), 1000), 0);
}

}  // namespace
}  // namespace lumio::media
