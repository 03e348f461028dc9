// Bitmap operations against their peers: flood fill of a 2048² maze against ImageMagick's floodfill
// (run as a process: its figure minus the same process copying the file is the fill's own cost), PNG
// encoding against libpng writing the same pixels at the same zlib level with all filters, and
// BitmapData's copyPixels (opaque, over, through an alpha bitmap) and fillRect on 2048² bitmaps
// against memcpy and pixman's composite and fill.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "render/bitmap/CopyRect.h"
#include "render/bitmap/PngWriter.h"
#include "render/bitmap/SurfaceSearch.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {
namespace {

// Twice 1024 plus 1: 1024 cells per side with a wall line between neighbours and around the
// border.
constexpr int32_t kBenchMazeSide = 2049;
constexpr uint32_t kBenchWall = 0xFF000000u;
constexpr uint32_t kBenchPath = 0xFFFFFFFFu;

// A perfect maze of 1-pixel corridors carved depth-first.
std::vector<uint32_t> benchMaze() {
    const int32_t side = kBenchMazeSide;
    // Cell (cx, cy) is the word at column 2 * cx + 1, row 2 * cy + 1; the even rows and columns
    // start as walls.
    const int32_t cells = (side - 1) / 2;
    std::vector<uint32_t> words(static_cast<size_t>(side) * side, kBenchWall);
    std::vector<uint8_t> seen(static_cast<size_t>(cells) * cells, 0);
    // A fixed seed and a plain remainder, with no library distribution, give the same maze with
    // any standard library.
    std::mt19937 random(2048);
    // The braces make one element, cell 0, whose word is opened two lines below.
    std::vector<int32_t> stack{0};
    seen[0] = 1;
    words[static_cast<size_t>(side) + 1] = kBenchPath;
    const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!stack.empty()) {
        const int32_t cx = stack.back() % cells, cy = stack.back() / cells;
        int32_t options[4], count = 0;
        for (const auto& step : steps) {
            const int32_t nx = cx + step[0], ny = cy + step[1];
            // The bounds are tested before seen is indexed, so cells on the border do not read
            // outside it.
            if (nx >= 0 && ny >= 0 && nx < cells && ny < cells && seen[static_cast<size_t>(ny) * cells + nx] == 0)
                options[count++] = ny * cells + nx;
        }
        // A dead end steps back to the cell it came from. A cell is marked when pushed and so
        // pushed only once, which ends the loop after all 1024 * 1024 cells have been popped.
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int32_t next = options[random() % count];
        const int32_t nx = next % cells, ny = next / cells;
        seen[static_cast<size_t>(next)] = 1;
        words[static_cast<size_t>(2 * ny + 1) * side + 2 * nx + 1] = kBenchPath;
        // Opens the wall between the two cells, whose position is the mean of theirs. From (3, 5)
        // to (4, 5) the cells are at columns 7 and 9 of row 11, and the wall is at column 3 + 4 +
        // 1 = 8.
        words[static_cast<size_t>(cy + ny + 1) * side + cx + nx + 1] = kBenchPath;
        stack.push_back(next);
    }
    return words;
}

// Copies tightly packed words, at least width * height of them, into a new surface. Going row by
// row allows for a rowBytes other than width * 4. If the lock fails, the surface is returned
// unfilled.
std::unique_ptr<MemoryBitmapSurface> benchSurface(int32_t width, int32_t height, uint32_t format,
                                                  const std::vector<uint32_t>& words) {
    auto surface = MemoryBitmapSurface::create(width, height, format);
    if (surface->lock()) {
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(surface->lockedBits() + static_cast<size_t>(y) * surface->rowBytes(),
                        words.data() + static_cast<size_t>(y) * width, static_cast<size_t>(width) * 4);
        surface->unlock();
    }
    return surface;
}

void BM_FloodFillMaze(benchmark::State& state) {
    const std::vector<uint32_t> maze = benchMaze();
    for (auto _ : state) {
        state.PauseTiming();
        // A fill recolours the corridors, so a second one on the same surface would find other
        // work. The surface is rebuilt with the clock paused; the maze itself is made once.
        auto surface = benchSurface(kBenchMazeSide, kBenchMazeSide, 1, maze);
        state.ResumeTiming();
        // Starts at (1, 1), the word of cell 0, which is open. The red is the one ImageMagick is
        // given below.
        benchmark::DoNotOptimize(
            surfaceFloodFill(*surface, SRECT{0, kBenchMazeSide, 0, kBenchMazeSide}, 1, 1, 0xFFFF0000u).changed);
    }
}
BENCHMARK(BM_FloodFillMaze)->Unit(benchmark::kMillisecond);

// The peer as a process: with fill = false it only reads and writes the file (its overhead).
void runImageMagick(benchmark::State& state, bool fill) {
    const std::filesystem::path in = std::filesystem::temp_directory_path() / "lumio_bench_maze.ppm";
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "lumio_bench_maze_out.ppm";
    {
        // The inner block closes the file, and so flushes it, before the command reads it. The
        // format is binary PPM: a text header, then three bytes per pixel with alpha dropped, 2049
        // * 2049 * 3 in all.
        std::ofstream file(in, std::ios::binary);
        file << "P6\n" << kBenchMazeSide << " " << kBenchMazeSide << "\n255\n";
        for (uint32_t word : benchMaze()) {
            const char rgb[3] = {static_cast<char>(word >> 16), static_cast<char>(word >> 8), static_cast<char>(word)};
            file.write(rgb, 3);
        }
    }
    // The colour is quoted because the shell would otherwise interpret its parentheses.
    const std::string command = "convert " + in.string() +
                                (fill ? " -fill 'rgb(255,0,0)' -draw 'color 1,1 floodfill' " : " ") + out.string();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
    }
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}
void BM_ImageMagickFloodFillMaze(benchmark::State& state) { runImageMagick(state, true); }
void BM_ImageMagickCopyOnlyMaze(benchmark::State& state) { runImageMagick(state, false); }
// The count is fixed because the work happens in a child process, whose CPU time the library does
// not see when it chooses a count. Compare the wall times.
BENCHMARK(BM_ImageMagickFloodFillMaze)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImageMagickCopyOnlyMaze)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 1024² picture with smooth areas and noise, half of it transparent.
std::vector<uint32_t> benchPicture(int32_t side) {
    std::vector<uint32_t> words(static_cast<size_t>(side) * side);
    std::mt19937 random(1024);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            // The upper half is opaque; in the lower half alpha rises from 0 at the left to 254 at
            // the right.
            const uint32_t alpha = y < side / 2 ? 255 : static_cast<uint32_t>(x * 255 / side);
            const uint32_t grain = random() & 15;
            // Capping at alpha keeps the word premultiplied. For side 1024 at x = 200, y = 600
            // alpha is 49, so a red of 200 plus grain becomes 49. The same grain goes into the
            // three colours.
            auto channel = [&](uint32_t v) { return std::min<uint32_t>(alpha, (v + grain) & 0xFF); };
            words[static_cast<size_t>(y) * side + x] = alpha << 24 | channel(x) << 16 | channel(y) << 8 | channel(x ^ y);
        }
    return words;
}

// Collects the PNG in memory with a movable write position. begin empties the vector but keeps its
// capacity, so later encodes can reuse the memory, and bytes ends up holding the last file.
class BenchPngSink final : public PngSink {
public:
    bool begin(BitmapSurface&) override {
        bytes.clear();
        at = 0;
        return true;
    }
    bool write(const uint8_t* data, uint32_t count) override {
        // Grows only when the write passes the end, so data written after a seek back replaces
        // what was there. With 100 bytes held, seek(8) and a write of 4 leave 100 bytes and
        // position 12.
        if (bytes.size() < at + count) bytes.resize(at + count);
        std::memcpy(bytes.data() + at, data, count);
        at += count;
        return true;
    }
    uint32_t position() override { return static_cast<uint32_t>(at); }
    void seek(uint32_t offset) override { at = offset; }
    bool finish() override { return true; }
    std::vector<uint8_t> bytes;
    size_t at = 0;
};

void BM_EncodePng(benchmark::State& state) {
    const int32_t side = 1024;
    auto surface = benchSurface(side, side, 2, benchPicture(side));
    BenchPngSink sink;
    for (auto _ : state) benchmark::DoNotOptimize(encodePng(*surface, SRECT{0, side, 0, side}, sink, false));
    // The output size is reported beside the time, to be read against the libpng run's: a faster
    // encode may just compress less.
    state.counters["bytes"] = static_cast<double>(sink.bytes.size());
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

// Appends to the vector given to png_set_write_fn; libpng writes strictly forward here.
void benchPngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Empty but needed: for a null flush function libpng would fall back to its stdio one and treat
// the vector as a FILE.
void benchPngFlush(png_structp) {}

// libpng on the same pixels, un-premultiplied beforehand (outside the timing), level 9, every filter.
void BM_LibpngEncodePng(benchmark::State& state) {
    const int32_t side = 1024;
    std::vector<uint8_t> rgba;
    for (uint32_t word : benchPicture(side)) {
        const uint32_t a = word >> 24;
        for (int shift = 16; shift >= 0; shift -= 8) {
            const uint32_t c = (word >> shift) & 0xFF;
            // Undoes the premultiplication. Alpha 0 is passed through, which avoids dividing by
            // zero, as is 255. With a = 128, c = 64 gives 128; c equal to a gives 256, capped to
            // 255.
            rgba.push_back(static_cast<uint8_t>(a == 0 || a == 255 ? c : std::min<uint32_t>(255, c * 256 / a)));
        }
        rgba.push_back(static_cast<uint8_t>(a));
    }
    std::vector<png_bytep> rows(side);
    // The row pointers are taken once rgba is complete, since growing it could move its memory.
    for (int32_t y = 0; y < side; ++y) rows[y] = rgba.data() + static_cast<size_t>(y) * side * 4;
    std::vector<uint8_t> out;
    for (auto _ : state) {
        out.clear();
        // A write struct serves one image, so creating and destroying it is part of the timed
        // work. The rows stay owned by this function.
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &out, benchPngWrite, benchPngFlush);
        png_set_compression_level(png, 9);
        png_set_compression_mem_level(png, 9);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
        png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                     PNG_FILTER_TYPE_BASE);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct(&png, &info);
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_LibpngEncodePng)->Unit(benchmark::kMillisecond);

// One pass covers 2048 * 2048 * 4 bytes, 16 MiB.
constexpr int32_t kBenchCopySide = 2048;

// Premultiplied words of a reproducible picture; opaque ones have alpha 255.
std::unique_ptr<MemoryBitmapSurface> copyBenchSurface(uint32_t format, uint32_t seed) {
    auto surface = MemoryBitmapSurface::create(kBenchCopySide, kBenchCopySide, format);
    (void)surface->lock();
    auto* words = reinterpret_cast<uint32_t*>(surface->lockedBits());
    for (int32_t i = 0; i < kBenchCopySide * kBenchCopySide; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t a = format == 1 ? 255 : seed >> 24;
        // For format 1 alpha is 255 and the value stays as it is; otherwise it is scaled to at
        // most alpha, for example 255 under alpha 64 becomes 64.
        const uint32_t c = ((seed >> 8) & 0xff) * a / 255;
        words[i] = (a << 24) | (c << 16) | (c << 8) | c;
    }
    surface->unlock();
    return surface;
}

using BenchPixman = std::unique_ptr<pixman_image_t, decltype(&pixman_image_unref)>;

// The lock is held only to obtain the address, and the image goes on using it afterwards. This
// relies on the surface keeping its bits in place once unlocked, and the surface must outlive the
// image.
BenchPixman pixmanOf(MemoryBitmapSurface& surface, pixman_format_code_t format) {
    (void)surface.lock();
    auto* bits = reinterpret_cast<uint32_t*>(surface.lockedBits());
    surface.unlock();
    return BenchPixman(pixman_image_create_bits(format, kBenchCopySide, kBenchCopySide, bits, kBenchCopySide * 4),
                       &pixman_image_unref);
}

void countCopyBytes(benchmark::State& state) {
    // The braces widen the product to 64 bits.
    state.SetBytesProcessed(state.iterations() * int64_t{kBenchCopySide} * kBenchCopySide * 4);
}

// Our copy of the whole bitmap: replacing between opaque bitmaps, over between transparent ones, or
// replacing through a transparent alpha bitmap.
void runCopyPixels(benchmark::State& state, uint32_t format, bool replace, bool masked) {
    auto source = copyBenchSurface(format, 1);
    auto dest = copyBenchSurface(format, 2);
    auto alpha = copyBenchSurface(2, 3);
    const PixelPoint origin{0, 0};
    const CopySource from = CopySource::fromSurface(*source);
    for (auto _ : state) {
        // The alpha bitmap and its origin are passed together or both left null. The alpha surface
        // is made in either case, outside the timing.
        copyRect(from, *dest, SRECT{0, kBenchCopySide, 0, kBenchCopySide}, origin, masked ? alpha.get() : nullptr,
                 masked ? &origin : nullptr, replace, nullptr, nullptr);
    }
    countCopyBytes(state);
}

void runPixmanComposite(benchmark::State& state, pixman_op_t op, pixman_format_code_t format, bool masked) {
    // Picks the surface format to match pixman's: 1 for x8r8g8b8, 2 with alpha. The seeds are
    // those of runCopyPixels, so both sides work on the same pixels.
    auto source = copyBenchSurface(format == PIXMAN_x8r8g8b8 ? 1 : 2, 1);
    auto dest = copyBenchSurface(format == PIXMAN_x8r8g8b8 ? 1 : 2, 2);
    auto alpha = copyBenchSurface(2, 3);
    // Declared after the surfaces, so the images are released before the memory they point to.
    BenchPixman src = pixmanOf(*source, format), dst = pixmanOf(*dest, format), mask = pixmanOf(*alpha, PIXMAN_a8r8g8b8);
    for (auto _ : state) {
        pixman_image_composite32(op, src.get(), masked ? mask.get() : nullptr, dst.get(), 0, 0, 0, 0, 0, 0, kBenchCopySide,
                                 kBenchCopySide);
    }
    countCopyBytes(state);
}

void BM_CopyPixelsOpaque(benchmark::State& state) { runCopyPixels(state, 1, true, false); }
void BM_MemcpyOpaque(benchmark::State& state) {
    std::vector<uint32_t> source(size_t{kBenchCopySide} * kBenchCopySide, 0xFF402010u), dest(source.size());
    for (auto _ : state) {
        for (int32_t y = 0; y < kBenchCopySide; ++y) {
            std::memcpy(&dest[size_t{kBenchCopySide} * y], &source[size_t{kBenchCopySide} * y], kBenchCopySide * 4);
        }
        benchmark::DoNotOptimize(dest.data());
    }
    countCopyBytes(state);
}
void BM_PixmanSrcOpaque(benchmark::State& state) { runPixmanComposite(state, PIXMAN_OP_SRC, PIXMAN_x8r8g8b8, false); }
void BM_CopyPixelsOver(benchmark::State& state) { runCopyPixels(state, 2, false, false); }
void BM_PixmanOver(benchmark::State& state) { runPixmanComposite(state, PIXMAN_OP_OVER, PIXMAN_a8r8g8b8, false); }
void BM_CopyPixelsAlphaBitmap(benchmark::State& state) { runCopyPixels(state, 2, true, true); }
void BM_PixmanSrcMasked(benchmark::State& state) { runPixmanComposite(state, PIXMAN_OP_SRC, PIXMAN_a8r8g8b8, true); }

void BM_FillRect(benchmark::State& state) {
    auto dest = copyBenchSurface(2, 4);
    // The same 32-bit value goes to pixman_fill in the peer.
    for (auto _ : state) fillSurfaceRect(dest.get(), SRECT{0, kBenchCopySide, 0, kBenchCopySide}, 0x80402010u);
    countCopyBytes(state);
}
void BM_PixmanFill(benchmark::State& state) {
    std::vector<uint32_t> dest(size_t{kBenchCopySide} * kBenchCopySide);
    for (auto _ : state) {
        (void)pixman_fill(dest.data(), kBenchCopySide, 32, 0, 0, kBenchCopySide, kBenchCopySide, 0x80402010u);
        benchmark::DoNotOptimize(dest.data());
    }
    countCopyBytes(state);
}

// Registered by task, ours first: opaque copy, over, alpha bitmap, fill.
BENCHMARK(BM_CopyPixelsOpaque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOpaque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanSrcOpaque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPixelsOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPixelsAlphaBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanSrcMasked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillRect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanFill)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumio
