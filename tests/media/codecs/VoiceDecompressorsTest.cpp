// The ADPCM, Nellymoser and G.711 decompressors: ADPCM packets from ffmpeg decoded as ffmpeg decodes
// them, skips from inside a packet landing on the requested frame, cut data ending the pull;
// Nellymoser pulls of any size serve the decoder's blocks whole and in order, an incomplete block ends
// the pull, the factory makes each kind; G.711 packets come out through the concealer 30 samples late,
// a lost packet is concealed at the last packet's size, and a pull of more than 990 samples gives
// nothing; Speex packets of libspeex's narrow- and wideband encoders decoded in pulls of any size as a
// wideband decoder of their own decodes them, with a lost frame's concealment and the activity.
#include <gtest/gtest.h>
#include <speex/speex.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "media/codecs/AdpcmDecompressor.h"
#include "media/codecs/SoundDefinition.h"
#include "media/codecs/SpeexDecompressor.h"
#include "media/codecs/VoiceDecompressors.h"
#include "media/sound/SoundDecompressors.h"
#include "tests/media/MediaFixtures.h"
#include "tests/media/codecs/SpeexPackets.h"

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
        for (int32_t i = 0; i < kNellySamplesPerBlock; ++i)
            pcm[static_cast<size_t>(i)] = static_cast<int16_t>((i * 97 + b * 31) % 4000 - 2000);
        NellyBlockIO io;
        io.pcm = pcm.data();
        io.coded = blocks.data() + b * kNellyBytesPerBlock;
        io.codedSize = kNellyBytesPerBlock;
        EXPECT_EQ(NellyEncode(encoder, &io), kNellyOk);
    }
    (void)NellyEncoderDestroy(&encoder);
    return blocks;
}

// The audio tags' payloads of an FLV file (the flags byte dropped).
std::vector<std::vector<uint8_t>> flvAudioPayloads(const std::vector<uint8_t>& file) {
    std::vector<std::vector<uint8_t>> payloads;
    size_t at = 13;
    while (at + 11 <= file.size()) {
        const size_t size = size_t{file[at + 1]} << 16 | size_t{file[at + 2]} << 8 | file[at + 3];
        if (at + 11 + size > file.size()) break;
        if (file[at] == 8 && size > 1)
            payloads.emplace_back(file.begin() + static_cast<long>(at + 12),
                                  file.begin() + static_cast<long>(at + 11 + size));
        at += 11 + size + 4;
    }
    return payloads;
}

// Appends count bits of from, starting at bit first, to bits (most significant first).
void appendBits(std::vector<bool>& bits, const std::vector<uint8_t>& from, size_t first, size_t count) {
    for (size_t i = first; i < first + count && i / 8 < from.size(); ++i)
        bits.push_back(((from[i / 8] >> (7 - i % 8)) & 1) != 0);
}

TEST(VoiceDecompressors, AdpcmDecodesAsFfmpegAndSkipsLandExactly) {
    testing::ScratchFolder folder;
    // The one ADPCM encoder the FLV muxer accepts is FLV's own sound format.
    ASSERT_TRUE(
        folder.run("sox -V1 -n -r 22050 -b 16 -c 2 tone.wav synth 1 sine 440 sine 900 vol 0.6 && "
                   "for e in $(ffmpeg -hide_banner -encoders | awk '$1 ~ /^A/ && $2 ~ /^adpcm_/ {print $2}'); do "
                   "ffmpeg -nostdin -y -loglevel quiet -i tone.wav -c:a $e -f flv a.flv && break; done && "
                   "ffmpeg -loglevel error -i a.flv -f s16le a.raw"));
    const std::vector<std::vector<uint8_t>> packets = flvAudioPayloads(folder.bytes("a.flv"));
    const std::vector<int16_t> reference = folder.samples("a.raw");
    ASSERT_GE(packets.size(), 3u);
    // One sound of all the packets: the code size once, then each packet's bits (ffmpeg's 4-bit codes).
    const size_t packetBits = 2 * (22 + 4095 * 4);
    std::vector<bool> bits;
    appendBits(bits, packets[0], 0, 2 + packetBits);
    for (size_t p = 1; p < packets.size(); ++p)
        appendBits(bits, packets[p], 2, p + 1 < packets.size() ? packetBits : packets[p].size() * 8 - 2);
    std::vector<uint8_t> data((bits.size() + 7) / 8);
    for (size_t i = 0; i < bits.size(); ++i) data[i / 8] |= static_cast<uint8_t>(bits[i] ? 0x80 >> (i % 8) : 0);
    SoundDefinition sound = definitionOf(SoundDefinition::kAdpcm, data);
    sound.format |= 1;
    const auto frames = static_cast<int32_t>(reference.size() / 2);
    AdpcmDecompressor whole;
    whole.attach(&sound, true, false);
    std::vector<int16_t> out(reference.size() + 64);
    ASSERT_EQ(whole.decompress(out.data(), frames + 10), frames);
    for (size_t i = 0; i < reference.size(); ++i) ASSERT_EQ(out[i], reference[i]) << i;
    // Skips from a packet's start, from inside one and across two, each landing on its frame.
    struct Skip {
        int32_t before;
        int32_t skip;
    };
    for (const Skip s : {Skip{0, 5000}, Skip{100, 8000}, Skip{4000, 96}, Skip{3, 4093}}) {
        SCOPED_TRACE(::testing::Message() << s.before << " then " << s.skip);
        AdpcmDecompressor skipping;
        skipping.attach(&sound, true, false);
        ASSERT_EQ(skipping.decompress(out.data(), s.before), s.before);
        ASSERT_EQ(skipping.decompress(nullptr, s.skip), s.skip);
        ASSERT_EQ(skipping.decompress(out.data(), 300), 300);
        const size_t at = static_cast<size_t>(s.before + s.skip) * 2;
        for (size_t i = 0; i < 600; ++i) ASSERT_EQ(out[i], reference[at + i]) << i;
    }
    // The data block moves between pulls (a download growing): decoding goes on in the new block.
    {
        std::vector<uint8_t> first = data;
        SoundDefinition moving = definitionOf(SoundDefinition::kAdpcm, first);
        moving.format |= 1;
        moving.dataMayMove = true;
        AdpcmDecompressor follower;
        follower.attach(&moving, true, false);
        ASSERT_EQ(follower.decompress(out.data(), 1000), 1000);
        std::vector<uint8_t> second = data;
        moving.data = second.data();
        std::fill(first.begin(), first.end(), uint8_t{0xAA});
        ASSERT_EQ(follower.decompress(out.data(), 500), 500);
        for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(out[i], reference[2000 + i]) << i;
    }
    // Cut data ends the pull where the frames end; a sound declared 8-bit decodes nothing.
    const std::vector<uint8_t> cut(data.begin(), data.begin() + 1000);
    SoundDefinition cutSound = definitionOf(SoundDefinition::kAdpcm, cut);
    cutSound.format |= 1;
    AdpcmDecompressor cutDecoder;
    cutDecoder.attach(&cutSound, true, false);
    const int32_t got = cutDecoder.decompress(out.data(), frames);
    EXPECT_GT(got, 900);
    EXPECT_LT(got, 1000);
    EXPECT_EQ(cutDecoder.decompress(out.data(), frames), 0);
    SoundDefinition eightBit = sound;
    eightBit.format &= ~2u;
    AdpcmDecompressor refused;
    refused.attach(&eightBit, true, false);
    EXPECT_EQ(refused.decompress(out.data(), 100), 0);
    EXPECT_NE(createSoundDecompressor(SoundDefinition::kAdpcm), nullptr);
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
        G711Decompressor decompressor;
        decompressor.attach(&sound, true, false);
        std::vector<int16_t> out(1000, 7);
        ASSERT_EQ(decompressor.decompress(out.data(), 200), 160);
        for (size_t i = 0; i < 30; ++i) ASSERT_EQ(out[i], 0) << i;
        for (size_t i = 30; i < 160; ++i)
            ASSERT_EQ(out[i], alaw ? alawToLinear(packet[i - 30]) : ulawToLinear(packet[i - 30])) << i;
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
    G711Decompressor decompressor;
    decompressor.attach(&sound, true, false);
    std::vector<int16_t> out(1000);
    EXPECT_EQ(decompressor.decompress(out.data(), 1000), 0);
}

TEST(VoiceDecompressors, SpeexPacketsDecodeAsLibspeexDecodesThem) {
    testing::ScratchFolder folder;
    ASSERT_TRUE(
        folder.run("sox -V1 -n -r 16000 -b 16 -c 1 -t raw -e signed -L wide.raw synth 1 sine 300 sine 1700 vol 0.5 && "
                   "sox -V1 -n -r 8000 -b 16 -c 1 -t raw -e signed -L narrow.raw synth 1 sine 300 vol 0.5"));
    for (const int mode : {SPEEX_MODEID_NB, SPEEX_MODEID_WB}) {
        SCOPED_TRACE(mode == SPEEX_MODEID_NB ? "narrowband" : "wideband");
        const auto packets =
            testing::speexPackets(mode, folder.samples(mode == SPEEX_MODEID_NB ? "narrow.raw" : "wide.raw"), 2);
        ASSERT_GE(packets.size(), 10u);
        // The reference: a wideband decoder of its own, every frame of every packet.
        void* decoder = speex_decoder_init(speex_lib_get_mode(SPEEX_MODEID_WB));
        int enhance = 1;
        speex_decoder_ctl(decoder, SPEEX_SET_ENH, &enhance);
        SpeexBits bits;
        speex_bits_init(&bits);
        std::vector<int16_t> reference;
        std::vector<int16_t> frame(SpeexDecompressor::kFrameSamples);
        for (const auto& packet : packets) {
            speex_bits_read_from(&bits, reinterpret_cast<const char*>(packet.data()), static_cast<int>(packet.size()));
            for (int32_t f = 0; f < 2; ++f) {
                ASSERT_EQ(speex_decode_int(decoder, &bits, frame.data()), 0);
                reference.insert(reference.end(), frame.begin(), frame.end());
            }
        }
        speex_bits_destroy(&bits);
        speex_decoder_destroy(decoder);
        // Ours: each packet attached, pulled 100 samples at a time until its frames end.
        auto speex = createSoundDecompressor(SoundDefinition::kSpeex);
        ASSERT_NE(speex, nullptr);
        std::vector<int16_t> decoded;
        std::vector<int16_t> pull(100);
        for (const auto& packet : packets) {
            SoundDefinition sound = definitionOf(SoundDefinition::kSpeex, packet);
            speex->attach(&sound, true, false);
            int32_t got = 0;
            do {
                got = speex->decompress(pull.data(), 100);
                decoded.insert(decoded.end(), pull.begin(), pull.begin() + got);
            } while (got == 100);
        }
        ASSERT_EQ(decoded.size(), reference.size());
        for (size_t i = 0; i < reference.size(); ++i) ASSERT_EQ(decoded[i], reference[i]) << i;
        EXPECT_GE(speex->activity(), 0);
        EXPECT_LE(speex->activity(), 100);
        // A lost packet: the decoder's concealment, at most a frame.
        std::vector<int16_t> lost(400, 7);
        EXPECT_EQ(speex->decompressLost(lost.data(), 400), SpeexDecompressor::kFrameSamples);
        EXPECT_EQ(lost[SpeexDecompressor::kFrameSamples], 7);
    }
}

}  // namespace
}  // namespace lumio::media
