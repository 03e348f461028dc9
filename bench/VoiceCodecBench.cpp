// The voice codecs, run by hand, beside libavcodec on the same data: Nellymoser encoding and
// decoding of 10 s of a 16 kHz tone (625 blocks of 256 samples), and ADPCM decoding of 10 s of a
// 22.05 kHz stereo tone in packets of 4096 frames (libavcodec's encoder makes them, both decoders
// read them). Each figure is per pass over all the data; the items are blocks or packets.

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/codecs/AdpcmDecompressor.h"
#include "media/codecs/NellyCodec.h"
#include "media/codecs/SoundDefinition.h"

namespace {

using namespace lumio::media;

// Compares two voice codecs with libavcodec's on synthetic tones. The inputs are built once, on
// first use, and kept in function statics: the Nellymoser blocks come from encodeOurs and the
// ADPCM packets from encodeLibav, and both decoders of a pair read the same ones. Each timed pass
// creates its codec state anew, runs over all the data and destroys it, so no state carries from
// one pass to the next. Setup failures in the libavcodec helpers abort the process instead of
// giving a figure.
std::vector<int16_t> tone(int32_t rate, int32_t channels, int32_t seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(rate) * channels * seconds);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The integer division gives all channels of one frame the same time: in stereo, samples 6
        // and 7 both belong to frame 3.
        const double t = double(i / static_cast<size_t>(channels)) / rate;
        // The two amplitudes add up to at most 13000, so the cast to 16 bits cannot overflow.
        samples[i] = static_cast<int16_t>(9000 * std::sin(2 * M_PI * 440 * t) + 4000 * std::sin(2 * M_PI * 1300 * t));
    }
    return samples;
}

const std::vector<int16_t>& nellyInput() {
    static const std::vector<int16_t> samples = tone(16000, 1, 10);
    return samples;
}

// Creates and destroys an encoder per call, so that cost is part of the pass when the benchmark
// times this function.
std::vector<uint8_t> encodeOurs(const std::vector<int16_t>& samples) {
    NellyHandle* encoder = nullptr;
    if (NellyEncoderCreate(&encoder) != kNellyOk) std::abort();
    // The division drops an incomplete last block. The 160000 samples of the 10 s tone divide
    // evenly by 256 into 625 blocks.
    std::vector<uint8_t> blocks(samples.size() / kNellySamplesPerBlock * kNellyBytesPerBlock);
    std::vector<int16_t> pcm(kNellySamplesPerBlock);
    for (size_t b = 0; b < samples.size() / kNellySamplesPerBlock; ++b) {
        // The block is copied so that the codec gets a writable pointer while samples stays const.
        // The factor 2 turns samples into bytes.
        std::memcpy(pcm.data(), samples.data() + b * kNellySamplesPerBlock, kNellySamplesPerBlock * 2);
        NellyBlockIO io;
        io.pcm = pcm.data();
        // Each block is written straight to its own slot, so the result needs no joining
        // afterwards.
        io.coded = blocks.data() + b * kNellyBytesPerBlock;
        io.codedSize = kNellyBytesPerBlock;
        (void)NellyEncode(encoder, &io);
    }
    (void)NellyEncoderDestroy(&encoder);
    return blocks;
}

const std::vector<uint8_t>& nellyBlocks() {
    static const std::vector<uint8_t> blocks = encodeOurs(nellyInput());
    return blocks;
}

// The rate, layout and format must be set before avcodec_open2, which reads them to configure the
// codec. The caller owns the context and frees it with avcodec_free_context.
AVCodecContext* openCodec(const AVCodec* codec, int32_t rate, int32_t channels, AVSampleFormat format) {
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_rate = rate;
    av_channel_layout_default(&context->ch_layout, channels);
    context->sample_fmt = format;
    if (avcodec_open2(context, codec, nullptr) < 0) std::abort();
    return context;
}

// libavcodec's encoder over the samples in frames of its frame size; answers the packets.
std::vector<std::vector<uint8_t>> encodeLibav(AVCodecID id, AVSampleFormat format, const std::vector<int16_t>& samples,
                                              int32_t rate, int32_t channels) {
    AVCodecContext* context = openCodec(avcodec_find_encoder(id), rate, channels, format);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    std::vector<std::vector<uint8_t>> packets;
    // Opening the encoder fills in frame_size, so it can be read only after openCodec.
    const auto frameFrames = static_cast<size_t>(context->frame_size);
    // Only whole frames are sent; a shorter tail is left out. The 10 s stereo tone has 441000
    // samples and a packet of 4096 frames takes 8192, so 53 frames are sent and 6824 samples
    // remain.
    for (size_t at = 0; at + frameFrames * channels <= samples.size(); at += frameFrames * channels) {
        // av_frame_get_buffer sizes its allocation from the sample count, format and layout, so
        // all three come first. They are set again for each frame because av_frame_unref clears
        // them.
        frame->nb_samples = context->frame_size;
        frame->format = format;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        if (av_frame_get_buffer(frame, 0) < 0) std::abort();
        for (size_t i = 0; i < frameFrames * channels; ++i) {
            // Float samples are scaled to the range -1 to just under 1: 16384 becomes 0.5. Both
            // formats used here are interleaved, so data[0] holds every channel.
            if (format == AV_SAMPLE_FMT_FLT) {
                reinterpret_cast<float*>(frame->data[0])[i] = samples[at + i] / 32768.0f;
            } else {
                reinterpret_cast<int16_t*>(frame->data[0])[i] = samples[at + i];
            }
        }
        if (avcodec_send_frame(context, frame) < 0) std::abort();
        // One frame may yield no packet or several, so packets are taken until the encoder has
        // none ready.
        while (avcodec_receive_packet(context, packet) == 0) {
            // The bytes are copied out first, since av_packet_unref releases the packet's buffer.
            packets.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
        av_frame_unref(frame);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return packets;
}

// One pass of libavcodec's decoder over the packets; answers the samples made.
int64_t decodeLibav(AVCodecContext* context, const std::vector<std::vector<uint8_t>>& packets) {
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int64_t made = 0;
    for (const auto& bytes : packets) {
        // The packet borrows the vector's bytes and holds no buffer reference, so av_packet_free
        // leaves them alone. The cast only satisfies the field's type.
        packet->data = const_cast<uint8_t*>(bytes.data());
        packet->size = static_cast<int>(bytes.size());
        // Taking every ready frame after each packet leaves the decoder able to accept the next
        // one.
        if (avcodec_send_packet(context, packet) < 0) std::abort();
        while (avcodec_receive_frame(context, frame) == 0) made += frame->nb_samples;
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    return made;
}

void BM_NellyEncodeOurs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(encodeOurs(nellyInput()).data());
    // Items are blocks: 625 for each iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nellyInput().size() / kNellySamplesPerBlock));
}

void BM_NellyEncodeLibavcodec(benchmark::State& state) {
    for (auto _ : state) {
        // Opening the encoder and storing the packets are timed here, as creating the encoder and
        // filling the block vector are in encodeOurs.
        benchmark::DoNotOptimize(encodeLibav(AV_CODEC_ID_NELLYMOSER, AV_SAMPLE_FMT_FLT, nellyInput(), 16000, 1).size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nellyInput().size() / kNellySamplesPerBlock));
}

void BM_NellyDecodeOurs(benchmark::State& state) {
    const std::vector<uint8_t>& blocks = nellyBlocks();
    // Both buffers are allocated once and reused for each block, so only the last block's samples
    // remain after a pass.
    std::vector<int16_t> pcm(kNellySamplesPerBlock);
    std::vector<uint8_t> block(kNellyBytesPerBlock);
    for (auto _ : state) {
        NellyHandle* decoder = nullptr;
        (void)NellyDecoderCreate(&decoder);
        for (size_t b = 0; b < blocks.size() / kNellyBytesPerBlock; ++b) {
            std::memcpy(block.data(), blocks.data() + b * kNellyBytesPerBlock, kNellyBytesPerBlock);
            NellyBlockIO io;
            io.pcm = pcm.data();
            io.coded = block.data();
            io.codedSize = kNellyBytesPerBlock;
            (void)NellyDecode(decoder, &io);
        }
        (void)NellyDecoderDestroy(&decoder);
        benchmark::DoNotOptimize(pcm.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(blocks.size() / kNellyBytesPerBlock));
}

void BM_NellyDecodeLibavcodec(benchmark::State& state) {
    const std::vector<uint8_t>& blocks = nellyBlocks();
    std::vector<std::vector<uint8_t>> packets;
    // The blocks are cut into one packet each before the timed loop, which keeps that copying out
    // of the figure.
    for (size_t b = 0; b < blocks.size() / kNellyBytesPerBlock; ++b) {
        packets.emplace_back(blocks.begin() + static_cast<long>(b * kNellyBytesPerBlock),
                             blocks.begin() + static_cast<long>((b + 1) * kNellyBytesPerBlock));
    }
    for (auto _ : state) {
        // A new context per pass matches the new decoder handle in the other benchmark, so both
        // figures include setup.
        AVCodecContext* context = openCodec(avcodec_find_decoder(AV_CODEC_ID_NELLYMOSER), 16000, 1, AV_SAMPLE_FMT_FLT);
        benchmark::DoNotOptimize(decodeLibav(context, packets));
        avcodec_free_context(&context);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(packets.size()));
}

// The ADPCM codec that FLV files carry as sound format 1, found through the FLV muxer's own tag tables.
AVCodecID flvAdpcmCodec() {
    const AVOutputFormat* flv = av_guess_format("flv", nullptr, nullptr);
    // If the muxer is not found, table starts null, the loop is skipped and the process aborts.
    for (const AVCodecTag* const* table = flv ? flv->codec_tag : nullptr; table && *table; ++table) {
        // Each table is searched alone, wrapped in the null-terminated list that av_codec_get_id
        // expects. A table without tag 1 gives AV_CODEC_ID_NONE, which is not of audio type, so
        // the search moves on.
        const AVCodecTag* const one[] = {*table, nullptr};
        const AVCodecID id = av_codec_get_id(one, 1);
        if (avcodec_get_type(id) == AVMEDIA_TYPE_AUDIO) return id;
    }
    std::abort();
}

const std::vector<std::vector<uint8_t>>& adpcmPackets() {
    // The rate and channel count given to tone must match those given to the encoder, and those in
    // BM_AdpcmDecodeLibavcodec.
    static const auto packets = encodeLibav(flvAdpcmCodec(), AV_SAMPLE_FMT_S16, tone(22050, 2, 10), 22050, 2);
    return packets;
}

void BM_AdpcmDecodeOurs(benchmark::State& state) {
    const auto& packets = adpcmPackets();
    // Room for one packet of stereo output, two samples per frame; each packet overwrites the one
    // before.
    std::vector<int16_t> out(AdpcmDecompressor::kPacketFrames * 2);
    for (auto _ : state) {
        AdpcmDecompressor decompressor;
        for (const auto& packet : packets) {
            SoundDefinition definition;
            definition.format = (SoundDefinition::kAdpcm << 4) | 0xB;
            definition.data = packet.data();
            definition.dataLength = static_cast<int32_t>(packet.size());
            // The packet must be attached before decompress is called. The definition points at
            // the packet's bytes, which outlive the loop in adpcmPackets' static.
            decompressor.attach(&definition, true, false);
            benchmark::DoNotOptimize(decompressor.decompress(out.data(), AdpcmDecompressor::kPacketFrames));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(packets.size()));
}

void BM_AdpcmDecodeLibavcodec(benchmark::State& state) {
    const auto& packets = adpcmPackets();
    for (auto _ : state) {
        AVCodecContext* context = openCodec(avcodec_find_decoder(flvAdpcmCodec()), 22050, 2, AV_SAMPLE_FMT_S16);
        benchmark::DoNotOptimize(decodeLibav(context, packets));
        avcodec_free_context(&context);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(packets.size()));
}

BENCHMARK(BM_NellyEncodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NellyEncodeLibavcodec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NellyDecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NellyDecodeLibavcodec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdpcmDecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdpcmDecodeLibavcodec)->Unit(benchmark::kMillisecond);

}  // namespace
