/*
 * Decodes the ADPCM codes of a 16-bit sound into PCM frames, or passes over them when there is no
 * destination. After prepare has reset the state, decompress reads the code size once from the
 * head of the data, then works through decodeFrames and skipPackets. The bit position, the frame
 * count and each channel's sample and step index carry over between calls, so a call may stop
 * inside a packet. A packet opens with a fresh sample and index per channel, which is what lets
 * whole packets be skipped undecoded.
 */
#include "media/codecs/AdpcmDecompressor.h"

#include <algorithm>

#include "media/codecs/SoundDefinition.h"

namespace lumio::media {

namespace {

// Selected by the step index, 0 to 88. The 6 bits of a packet header reach 63 at most, so they
// need no clamp.
constexpr int32_t kAdpcmSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Index changes by a code's magnitude bits, for 2- to 5-bit codes.
constexpr int32_t kAdpcmIndex2[] = {-1, 2};
constexpr int32_t kAdpcmIndex3[] = {-1, -1, 2, 4};
constexpr int32_t kAdpcmIndex4[] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int32_t kAdpcmIndex5[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
// Selected by the code size. Sizes 0 and 1 have no table, so decodeFrames must not run before
// readCodeSize has succeeded.
constexpr const int32_t* kAdpcmIndexTables[6] = {nullptr,      nullptr,      kAdpcmIndex2,
                                                 kAdpcmIndex3, kAdpcmIndex4, kAdpcmIndex5};

// A packet's header per channel: the sample and the step index.
constexpr int32_t kHeaderBits = 22;

}  // namespace

void AdpcmDecompressor::prepare(SoundDefinition* sound, bool /*reset*/, bool /*count*/) {
    stereo_ = sound != nullptr && sound->stereo();
    sixteenBit_ = sound != nullptr && sound->sixteenBit();
    // Zero means not read yet, and makes readCodeSize take the size from the data.
    codeBits_ = 0;
    predicted_ = {};
    stepIndex_ = {};
    sampleCounter_ = 0;
    bits_.init(nullptr, 0);
}

bool AdpcmDecompressor::readCodeSize() {
    if (codeBits_ != 0) return true;
    if (!bits_.hasBits(2)) return false;
    // Two bits give 0 to 3, hence codes of 2 to 5 bits, the sizes that have an index table.
    codeBits_ = 2 + bits_.readBits(2);
    return true;
}

int32_t AdpcmDecompressor::decodeFrames(int16_t* destination, int32_t frames) {
    const int32_t channels = stereo_ ? 2 : 1;
    const int32_t* indexTable = kAdpcmIndexTables[codeBits_];
    const int32_t signBit = 1 << (codeBits_ - 1);
    int32_t done = 0;
    for (; done < frames; ++done) {
        // The counter counts frames, not samples, so both stereo channels read their headers in
        // the same frame.
        const bool packetStart = sampleCounter_ % kPacketFrames == 0;
        // A frame needs all its channels' bits.
        if (!bits_.hasBits(packetStart ? kHeaderBits : codeBits_)) break;
        ++sampleCounter_;
        for (int32_t c = 0; c < channels; ++c) {
            if (packetStart) {
                if (!bits_.hasBits(kHeaderBits)) return done;
                predicted_[static_cast<size_t>(c)] = static_cast<int16_t>(bits_.readBits(16));
                stepIndex_[static_cast<size_t>(c)] = bits_.readBits(6);
            } else {
                if (!bits_.hasBits(codeBits_)) return done;
                const int32_t code = bits_.readBits(codeBits_);
                int32_t step = kAdpcmSteps[stepIndex_[static_cast<size_t>(c)]];
                // Starts from half the weight of the lowest magnitude bit. With 4-bit codes, step
                // 7 and code 5 (0101), this is 7 >> 3 = 0; the loop adds 7 for bit 4, skips bit 2
                // and adds 1 for bit 1, giving 8. A sample of 100 becomes 108, or 92 for code 13,
                // which has the sign bit set.
                int32_t magnitude = step >> (codeBits_ - 1);
                for (int32_t bit = signBit >> 1; bit != 0; bit >>= 1) {
                    if ((code & bit) != 0) magnitude += step;
                    step >>= 1;
                }
                int32_t& sample = predicted_[static_cast<size_t>(c)];
                sample = std::clamp((code & signBit) != 0 ? sample - magnitude : sample + magnitude, -32768, 32767);
                // The mask drops the sign, so codes 5 and 13 both use entry 5, which raises the
                // index by 4.
                stepIndex_[static_cast<size_t>(c)] =
                    std::clamp(stepIndex_[static_cast<size_t>(c)] + indexTable[code & (signBit - 1)], 0, 88);
            }
            if (destination != nullptr)
                destination[done * channels + c] = static_cast<int16_t>(predicted_[static_cast<size_t>(c)]);
        }
    }
    return done;
}

int32_t AdpcmDecompressor::skipPackets(int32_t packets) {
    const int64_t packetBits = int64_t{stereo_ ? 2 : 1} * (kHeaderBits + int64_t{kPacketFrames - 1} * codeBits_);
    int32_t passed = 0;
    // Adding whole packets keeps the counter on a packet start. The stale sample and index do no
    // harm, as the next frame decoded reads a header.
    for (; passed < packets && bits_.skipBits(packetBits); ++passed) sampleCounter_ += kPacketFrames;
    return passed * kPacketFrames;
}

int32_t AdpcmDecompressor::decompress(int16_t* destination, int32_t frames) {
    if (sound_ == nullptr || !sixteenBit_ || sound_->data == nullptr || frames <= 0) return 0;
    // Done on each call because prepare leaves the reader on null data with length 0.
    bits_.rebase(sound_->data, sound_->dataLength);
    if (!readCodeSize()) return 0;
    if (destination != nullptr) return decodeFrames(destination, frames);
    // A skip: to the next packet's start by decoding, whole packets by their size, then the rest.
    int32_t skipped = 0;
    const int32_t intoPacket = sampleCounter_ % kPacketFrames;
    if (intoPacket != 0) {
        // Codes inside a packet depend on those before them, so the rest of a started packet has
        // to be decoded even when skipping.
        const int32_t count = std::min(frames, kPacketFrames - intoPacket);
        const int32_t got = decodeFrames(nullptr, count);
        skipped += got;
        if (got < count) return skipped;
    }
    const int32_t packets = (frames - skipped) / kPacketFrames;
    const int32_t passed = skipPackets(packets);
    skipped += passed;
    if (passed < packets * kPacketFrames) return skipped;
    // Fewer frames than a packet holds are left, and if there are any they begin with a header.
    skipped += decodeFrames(nullptr, frames - skipped);
    return skipped;
}

}  // namespace lumio::media
