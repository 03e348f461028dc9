// Indexing the movie box of a two-hour MP4 file (25 frames a second of tiny AVC video, AAC audio at
// 8 kHz: about 236,000 samples): our parse, and the parse with the whole record index pulled as the
// player does, beside libavformat opening the same bytes from memory (its MP4 demuxer reads the
// movie box and builds its sample index). The file is made once by ffmpeg: a ten-second clip
// encoded, then repeated into two hours without re-encoding.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "media/mp4/MemoryMediaSource.h"
#include "media/mp4/Mp4BoxParser.h"

namespace {

using namespace lumio::media;

const std::vector<uint8_t>& twoHourFile() {
    static const std::vector<uint8_t> bytes = [] {
        const std::string folder = "/tmp/lumio-mp4-index-bench";
        const std::string file = folder + "/two-hours.mp4";
        const std::string make =
            "mkdir -p " + folder + " && cd " + folder +
            " && test -s two-hours.mp4 || ("
            "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=16x16:rate=25:duration=10 "
            "-f lavfi -i sine=sample_rate=8000:duration=10 -c:v libx264 -preset ultrafast -g 250 "
            "-c:a aac -b:a 8k -ac 1 clip.mp4 && "
            "ffmpeg -loglevel error -y -stream_loop 719 -i clip.mp4 -c copy -movflags +faststart two-hours.mp4)";
        if (std::system(make.c_str()) != 0) std::fprintf(stderr, "ffmpeg could not make %s\n", file.c_str());
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    return bytes;
}

void OursParse(benchmark::State& state) {
    const std::vector<uint8_t>& file = twoHourFile();
    auto parser = std::make_unique<Mp4BoxParser>();
    const std::atomic<bool> abort{false};
    for (auto _ : state) {
        MemoryMediaSource source(file);
        if (!parser->parse(source, abort, -1)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(parser->movie().messageCount);
    }
    state.counters["records"] = double(parser->movie().messageCount);
}
BENCHMARK(OursParse)->Unit(benchmark::kMillisecond);

void OursParseAndIndex(benchmark::State& state) {
    const std::vector<uint8_t>& file = twoHourFile();
    auto parser = std::make_unique<Mp4BoxParser>();
    const std::atomic<bool> abort{false};
    std::vector<Mp4SampleRecord> index;
    for (auto _ : state) {
        MemoryMediaSource source(file);
        if (!parser->parse(source, abort, -1)) state.SkipWithError("parse failed");
        index.clear();
        index.reserve(parser->movie().messageCount);
        for (Mp4SampleRecord record; index.size() < parser->movie().messageCount && parser->nextSample(record);)
            index.push_back(record);
        benchmark::DoNotOptimize(index.data());
    }
    state.counters["records"] = double(index.size());
}
BENCHMARK(OursParseAndIndex)->Unit(benchmark::kMillisecond);

struct MemoryReader {
    const std::vector<uint8_t>* bytes;
    int64_t position;
};

int readMemory(void* opaque, uint8_t* buffer, int size) {
    auto* reader = static_cast<MemoryReader*>(opaque);
    const int64_t left = int64_t(reader->bytes->size()) - reader->position;
    if (left <= 0) return AVERROR_EOF;
    const int count = int(std::min<int64_t>(size, left));
    std::memcpy(buffer, reader->bytes->data() + reader->position, size_t(count));
    reader->position += count;
    return count;
}

int64_t seekMemory(void* opaque, int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(opaque);
    if ((whence & AVSEEK_SIZE) != 0) return int64_t(reader->bytes->size());
    if ((whence & 3) == SEEK_SET)
        reader->position = offset;
    else if ((whence & 3) == SEEK_CUR)
        reader->position += offset;
    else
        reader->position = int64_t(reader->bytes->size()) + offset;
    return reader->position;
}

void LibavformatOpen(benchmark::State& state) {
    const std::vector<uint8_t>& file = twoHourFile();
    const AVInputFormat* mp4 = av_find_input_format("mp4");
    int64_t entries = 0;
    for (auto _ : state) {
        MemoryReader reader{&file, 0};
        auto* buffer = static_cast<uint8_t*>(av_malloc(65536));
        AVIOContext* io = avio_alloc_context(buffer, 65536, 0, &reader, readMemory, nullptr, seekMemory);
        AVFormatContext* context = avformat_alloc_context();
        context->pb = io;
        if (avformat_open_input(&context, nullptr, mp4, nullptr) != 0) state.SkipWithError("open failed");
        entries = 0;
        for (unsigned stream = 0; context != nullptr && stream < context->nb_streams; ++stream)
            entries += avformat_index_get_entries_count(context->streams[stream]);
        avformat_close_input(&context);
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
    state.counters["records"] = double(entries);
}
BENCHMARK(LibavformatOpen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
