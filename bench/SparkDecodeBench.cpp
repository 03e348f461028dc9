// The Spark decoder beside libavcodec's decoder of the same stream: 30 pictures of 640 x 480 (an
// intra picture every 10), made once by libavcodec's encoder from a moving pattern. Each iteration
// decodes the whole stream; ours without the deblocking filter, as libavcodec shows it.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdlib>
#include <memory>
#include <vector>

#include "media/video/VideoCodecInstance.h"

namespace {

using namespace lumio;

// Encodes a synthetic moving picture into packets once, then times two decoders over those packets
// in memory. Each decoder is created before its timed loop and kept through it, so its picture
// state carries over between passes. That works because the stream opens with an intra picture,
// which needs nothing from the pass before. Both benchmarks report packets as items, so their
// rates can be compared, and a packet that a decoder refuses aborts the run.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kPictures = 30;

std::vector<std::vector<uint8_t>> encodeStream() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = kWidth;
    context->height = kHeight;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = {1, 30};
    context->gop_size = 10;
    context->bit_rate = 1500000;
    if (avcodec_open2(context, codec, nullptr) < 0) std::abort();
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = kWidth;
    frame->height = kHeight;
    if (av_frame_get_buffer(frame, 0) < 0) std::abort();
    AVPacket* packet = av_packet_alloc();
    std::vector<std::vector<uint8_t>> packets;
    // Runs one turn more than there are pictures: the last sends a null frame, which puts the
    // encoder into draining mode so that it gives up any packet it still holds.
    for (int32_t n = 0; n <= kPictures; ++n) {
        const bool flushing = n == kPictures;
        if (!flushing) {
            // The encoder may still hold a reference to the frame's buffer; this gives the frame a
            // buffer of its own before the pixels are overwritten.
            if (av_frame_make_writable(frame) < 0) std::abort();
            for (int32_t y = 0; y < kHeight; ++y) {
                for (int32_t x = 0; x < kWidth; ++x) {
                    // Rows lie linesize bytes apart, which may exceed the width. The cast keeps
                    // the low 8 bits of larger results; x = 100, y = 10, n = 2 gives (156 + 30 +
                    // 10) ^ 14 = 202.
                    frame->data[0][y * frame->linesize[0] + x] = uint8_t((x * x / 64 + y * 3 + n * 5) ^ (y + n * 2));
                }
            }
            for (int32_t y = 0; y < kHeight / 2; ++y) {
                for (int32_t x = 0; x < kWidth / 2; ++x) {
                    frame->data[1][y * frame->linesize[1] + x] = uint8_t(128 + x / 4 - n);
                    frame->data[2][y * frame->linesize[2] + x] = uint8_t(64 + y / 2 + n);
                }
            }
            frame->pts = n;
        }
        if (avcodec_send_frame(context, flushing ? nullptr : frame) < 0) std::abort();
        while (avcodec_receive_packet(context, packet) == 0) {
            // The bytes are copied out because the unref below lets go of the packet's data.
            packets.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return packets;
}

const std::vector<std::vector<uint8_t>>& stream() {
    static const std::vector<std::vector<uint8_t>> packets = encodeStream();
    return packets;
}

// The argument is the post-filter mode: 1 never filters, 2 always.
void BM_SparkDecodeOurs(benchmark::State& state) {
    const auto& packets = stream();
    std::unique_ptr<VideoCodecInstance> instance = VideoCodecInstance::createSpark(kWidth, kHeight);
    const VideoCodecOption mode{VideoCodecOption::kPostFilterMode, int32_t(state.range(0))};
    if (!instance || instance->setOption(mode) != VideoCodecStatus::kOk) std::abort();
    for (auto _ : state) {
        for (const auto& packet : packets) {
            if (instance->decode(packet.data(), uint32_t(packet.size()), nullptr) != VideoCodecStatus::kOk) std::abort();
        }
        benchmark::DoNotOptimize(instance->planes[0][0]);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(packets.size()));
}
BENCHMARK(BM_SparkDecodeOurs)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SparkDecodeLibavcodec(benchmark::State& state) {
    const auto& packets = stream();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_FLV1);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (avcodec_open2(context, codec, nullptr) < 0) std::abort();
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (auto _ : state) {
        for (const auto& bytes : packets) {
            // The packet borrows the vector's bytes and owns no buffer, so freeing it later leaves
            // them alone.
            packet->data = const_cast<uint8_t*>(bytes.data());
            packet->size = int(bytes.size());
            // The decoder is not drained between passes: after a null packet it would take no more
            // input until flushed.
            if (avcodec_send_packet(context, packet) < 0) std::abort();
            while (avcodec_receive_frame(context, frame) == 0) av_frame_unref(frame);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(packets.size()));
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
}
BENCHMARK(BM_SparkDecodeLibavcodec)->Unit(benchmark::kMillisecond);

}  // namespace
