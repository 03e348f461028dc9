/*
 * Encodes 16-bit samples into Speex packets with one encoder kept for the whole signal, so its
 * state runs on from packet to packet and a decoder should take them in order.
 */
#pragma once

#include <speex/speex.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lumio::media::testing {

// Packets of framesPerPacket Speex frames of the samples, from libspeex's encoder of that mode at
// that quality (-1: the encoder's own).
inline std::vector<std::vector<uint8_t>> speexPackets(int mode, const std::vector<int16_t>& samples,
                                                      int32_t framesPerPacket, int quality = -1) {
    void* encoder = speex_encoder_init(speex_lib_get_mode(mode));
    if (quality >= 0) speex_encoder_ctl(encoder, SPEEX_SET_QUALITY, &quality);
    int frameSize = 0;
    speex_encoder_ctl(encoder, SPEEX_GET_FRAME_SIZE, &frameSize);
    SpeexBits bits;
    speex_bits_init(&bits);
    std::vector<std::vector<uint8_t>> packets;
    std::vector<int16_t> frame(static_cast<size_t>(frameSize));
    const size_t packetSamples = static_cast<size_t>(frameSize) * framesPerPacket;
    // Only whole packets are made, and a shorter tail is dropped: 16000 wideband samples at 2
    // frames of 320 give 25 packets. framesPerPacket must be at least 1, since the loop advances
    // by it.
    for (size_t at = 0; at + packetSamples <= samples.size(); at += packetSamples) {
        // Empties the bits but not the encoder, so each packet holds just its own frames.
        speex_bits_reset(&bits);
        for (int32_t f = 0; f < framesPerPacket; ++f) {
            // The encoder takes a non-const buffer it may overwrite, hence the copy.
            std::copy_n(samples.begin() + static_cast<long>(at + static_cast<size_t>(f * frameSize)), frameSize,
                        frame.begin());
            speex_encode_int(encoder, frame.data(), &bits);
        }
        std::vector<uint8_t> packet(static_cast<size_t>(speex_bits_nbytes(&bits)));
        packet.resize(static_cast<size_t>(
            speex_bits_write(&bits, reinterpret_cast<char*>(packet.data()), static_cast<int>(packet.size()))));
        packets.push_back(std::move(packet));
    }
    speex_bits_destroy(&bits);
    speex_encoder_destroy(encoder);
    return packets;
}

}  // namespace lumio::media::testing
