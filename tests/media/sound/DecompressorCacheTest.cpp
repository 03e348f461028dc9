// The per-stream decompressor cache: one decompressor per kind, shared by the codes of a kind, made
// only when asked; G.711 packets of both laws through the one G.711 decompressor, a lost packet
// concealed from the packets before it.
#include <gtest/gtest.h>

#include <vector>

#include "media/codecs/G711.h"
#include "media/codecs/SoundDefinition.h"
#include "media/sound/DecompressorCache.h"

namespace lumio::media {
namespace {

TEST(DecompressorCache, OneDecompressorPerKindCarriedAcrossPackets) {
    DecompressorCache cache;
    EXPECT_EQ(cache.get(SoundDefinition::kAlaw << 4, false), nullptr);
    SoundDecompressor* g711 = cache.get(SoundDefinition::kAlaw << 4, true);
    ASSERT_NE(g711, nullptr);
    EXPECT_EQ(cache.get(SoundDefinition::kUlaw << 4, true), g711);
    SoundDecompressor* nelly = cache.get(SoundDefinition::kNellymoser8k << 4, true);
    ASSERT_NE(nelly, nullptr);
    EXPECT_EQ(cache.get(SoundDefinition::kNellymoser16k << 4, false), nelly);
    EXPECT_NE(cache.get(SoundDefinition::kSpeex << 4, true), nullptr);
    SoundDecompressor* pcm = cache.get(SoundDefinition::kPcmNative << 4, true);
    EXPECT_NE(pcm, nullptr);
    EXPECT_EQ(cache.get(SoundDefinition::kPcmLittleEndian << 4, false), pcm);
    EXPECT_NE(cache.get(SoundDefinition::kAdpcm << 4, true), pcm);
    EXPECT_EQ(cache.get(9u << 4, true), nullptr);
    EXPECT_EQ(cache.get(SoundDefinition::kGenerated << 4, true), nullptr);

    // An A-law packet, then a mu-law one, each 30 samples late through the same concealer.
    const std::vector<uint8_t> packet(160, 0x9C);
    std::vector<int16_t> out(160);
    SoundDefinition alaw;
    alaw.format = SoundDefinition::kAlaw << 4 | 2;
    alaw.data = packet.data();
    alaw.dataLength = 160;
    g711->attach(&alaw, true, false);
    ASSERT_EQ(g711->decompress(out.data(), 160), 160);
    EXPECT_EQ(out[159], alawToLinear(0x9C));
    SoundDefinition ulaw = alaw;
    ulaw.format = SoundDefinition::kUlaw << 4 | 2;
    g711->attach(&ulaw, true, false);
    ASSERT_EQ(g711->decompress(out.data(), 160), 160);
    EXPECT_EQ(out[29], alawToLinear(0x9C));
    EXPECT_EQ(out[30], ulawToLinear(0x9C));
    // The next packet is lost: a frame of the same size made from the last ones, not silence.
    ASSERT_EQ(g711->decompressLost(out.data(), 160), 160);
    EXPECT_NE(out[100], 0);
}

}  // namespace
}  // namespace lumio::media
