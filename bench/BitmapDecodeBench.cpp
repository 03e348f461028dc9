// Image decoding into pixel stores against the plain library calls on the same data, and the rectangle
// copy against memcpy (replacing) and pixman (compositing). Pairs run in one process; the figures to
// compare are the ratios of each pair's times.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <pixman.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/CopyRect.h"
#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/GifDecoder.h"
#include "render/bitmap/decode/ImageRecordReader.h"
#include "render/bitmap/decode/JpegDecoder.h"
#include "render/bitmap/decode/JxrImage.h"
#include "render/bitmap/decode/PngDecoder.h"
#include "render/gpu/BitmapSurface.h"

// jxrlib's header defines min and max as macros; it comes last.
#include <JXRGlue.h>
#undef min
#undef max

namespace {

using namespace lumio;

// The PNG, GIF and JPEG inputs are squares of this side, and the library peers size their buffers
// from it: 512 * 512 * 4 bytes is 1 MiB per decode. The JPEG XR input is a stored file with a size
// of its own.
constexpr int kSide = 512;

// The least a decoder can be given as its host: any image size is accepted, there are no
// background workers (null) and no GPU. The PNG and JPEG XR runs create one before their loop, so
// its cache lives across the iterations while the stores do not.
class BenchHost : public ImageDecodeHost {
public:
    BitmapCache& bitmapCache() override { return cache_; }
    bool acceptsImageSize(int32_t, int32_t) override { return true; }
    int32_t contentVersion() override { return 13; }
    void requestShutdown() override {}
    BackgroundThreadManager* backgroundWorkers() override { return nullptr; }
    bool rendersOnGpu() override { return false; }

private:
    BitmapCache cache_{2};
};

// A photo-like test picture: gradients, a checker and some noise.
std::vector<uint8_t> testPicture(int channels) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * channels);
    uint32_t noise = 1;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The generator steps once per pixel whatever the channel count, so the first channel
            // of a one-channel picture equals that of a four-channel one. The unsigned product
            // wraps, which is well defined.
            noise = noise * 1103515245u + 12345u;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kSide + x) * channels];
            // At x = 100, y = 40 the first three values are 50, 20 and 40, since 100/32 + 40/32 =
            // 3 + 1 is even. The fourth lies in 128 to 255. Four values are made, so channels must
            // be 1 to 4.
            const uint8_t v[4] = {uint8_t(x / 2), uint8_t(y / 2), uint8_t(((x / 32 + y / 32) & 1) ? 200 : 40),
                                  uint8_t(128 + ((noise >> 16) & 127))};
            // Adds 0 to 7 from three noise bits that start one bit higher for the next channel.
            // The cast wraps the sum to a byte: 255 + 7 becomes 6.
            for (int c = 0; c < channels; ++c) p[c] = static_cast<uint8_t>(v[c] + ((noise >> (8 + c)) & 7));
        }
    }
    return pixels;
}

const std::vector<uint8_t>& pngData() {
    // Built on the first call and kept for the program. The benchmarks fetch it before their
    // loops, so the encoding is not timed.
    static const std::vector<uint8_t> data = [] {
        const std::vector<uint8_t> rgba = testPicture(4);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kSide;
        image.height = kSide;
        image.format = PNG_FORMAT_RGBA;
        png_alloc_size_t size = 0;
        // With no memory given, libpng only reports the size it needs. The second call writes the
        // bytes and sets size to the length used, to which the vector is then cut.
        png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
        std::vector<uint8_t> out(size);
        png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
        out.resize(size);
        return out;
    }();
    return data;
}

// Output callback of giflib: UserData is the vector passed to EGifOpen. The returned count tells
// giflib how much was written, and anything other than n counts as a write error.
int writeGifBytes(GifFileType* gif, const GifByteType* bytes, int n) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + n);
    return n;
}

const std::vector<uint8_t>& gifData() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> out;
        int error = 0;
        GifFileType* gif = EGifOpen(&out, writeGifBytes, &error);
        GifColorType colors[256];
        for (int i = 0; i < 256; ++i) colors[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
        ColorMapObject* map = GifMakeMapObject(256, colors);
        EGifPutScreenDesc(gif, kSide, kSide, 8, 0, map);
        EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr);
        const std::vector<uint8_t> picture = testPicture(1);
        std::vector<GifPixelType> line(kSide);
        for (int y = 0; y < kSide; ++y) {
            // The quotient is at most 63 and the band term at most 7 * 16 = 112, so an index stays
            // at or below 175, inside the 256-entry map. At x = 100 the picture holds 50 to 57,
            // giving 12 to 14, plus 16 for the second band: 28 to 30.
            for (int x = 0; x < kSide; ++x) line[x] = static_cast<GifPixelType>(picture[y * kSide + x] / 4 + (x / 64) * 16);
            EGifPutLine(gif, line.data(), kSide);
        }
        // Closing writes the GIF trailer, so it has to come before the vector is returned. The map
        // is freed separately because giflib works on its own copy.
        EGifCloseFile(gif, &error);
        GifFreeMapObject(map);
        return out;
    }();
    return data;
}

const std::vector<uint8_t>& jpegData() {
    static const std::vector<uint8_t> data = [] {
        const std::vector<uint8_t> rgb = testPicture(3);
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr errors{};
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_compress(&cinfo);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // Starting from a null buffer, the library allocates the output itself and updates buffer
        // and size when compression finishes. The memory belongs to the caller, hence the free
        // below.
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = kSide;
        cinfo.image_height = kSide;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 85, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            // The library's row type is not const, but the compressor only reads the row.
            // next_scanline advances with the lines written, which ends the loop.
            JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(cinfo.next_scanline) * kSide * 3]);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        std::vector<uint8_t> out(buffer, buffer + size);
        jpeg_destroy_compress(&cinfo);
        free(buffer);
        return out;
    }();
    return data;
}

const std::vector<uint8_t>& jxrData() {
    static const std::vector<uint8_t> data = [] {
        // LUMIO_BENCH_FIXTURES must expand to a string literal, as it is joined to the file name
        // at compile time. If the file cannot be opened, the vector comes out empty.
        std::ifstream in(LUMIO_BENCH_FIXTURES "/gradient256.jxr", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return data;
}

void BM_PngOurs(benchmark::State& state) {
    const std::vector<uint8_t>& data = pngData();
    BenchHost host;
    for (auto _ : state) {
        // A new store per iteration keeps the cost of its pixel memory in the measured time.
        SBitmapCore store;
        PngDecoder decoder(data.data(), static_cast<int32_t>(data.size()), &store, &host);
        // The header has to be read before the pixels; the short circuit skips decode when it
        // fails. SkipWithError does not leave the body, it stops further iterations.
        if (!decoder.readHeader() || !decoder.decode()) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(store.buffer());
    }
}

void BM_PngLibpng(benchmark::State& state) {
    const std::vector<uint8_t>& data = pngData();
    for (auto _ : state) {
        // Each decode gets new memory for its pixels, as each store does.
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[static_cast<size_t>(kSide) * kSide * 4]);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, data.data(), data.size());
        // Set after the begin call, because that call fills in the format found in the file and
        // would overwrite an earlier choice. The finish call then converts to BGRA with packed
        // rows (stride 0) and releases the reader's state.
        image.format = PNG_FORMAT_BGRA;
        png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.get());
    }
}

void BM_GifOurs(benchmark::State& state) {
    const std::vector<uint8_t>& data = gifData();
    for (auto _ : state) {
        SBitmapCore store;
        GifDecoder decoder(data.data(), static_cast<int32_t>(data.size()), &store);
        if (!decoder.readHeader() || !decoder.readImage()) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(store.buffer());
    }
}

// Read cursor over the shared GIF bytes. It must start at position 0 for every decode, so the loop
// makes a new one.
struct GifInput {
    const std::vector<uint8_t>* data;
    size_t position;
};

// Input callback of giflib: hands out at most what is left and moves the cursor. With 10 bytes
// left and 256 asked for, it copies and returns 10; at the end it returns 0, which giflib takes as
// a failed read.
int readGifBytes(GifFileType* gif, GifByteType* bytes, int n) {
    auto* input = static_cast<GifInput*>(gif->UserData);
    const size_t left = input->data->size() - input->position;
    const size_t count = std::min(left, static_cast<size_t>(n));
    std::memcpy(bytes, input->data->data() + input->position, count);
    input->position += count;
    return static_cast<int>(count);
}

void BM_GifGiflib(benchmark::State& state) {
    const std::vector<uint8_t>& data = gifData();
    for (auto _ : state) {
        GifInput input{&data, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&input, readGifBytes, &error);
        // Decodes the whole file into SavedImages as one-byte palette indexes; no colours are
        // looked up here. The close below frees those images, so the result is used before it.
        DGifSlurp(gif);
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &error);
    }
}

void BM_JpegGlue(benchmark::State& state) {
    const std::vector<uint8_t>& data = jpegData();
    // Created once and reused, as the peer reuses its decompress object. The reader is made anew
    // per iteration to start at the first byte again.
    auto decoder = JpegDecoder::create();
    for (auto _ : state) {
        ImageRecordReader reader(data.data(), static_cast<int32_t>(data.size()));
        bool fatal = false;
        SBitmapCore store;
        if (!decoder->readHeader(reader, fatal) || !decoder->decodeInto(store, fatal, 0, 1)) {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(store.buffer());
    }
}

void BM_JpegScanlines(benchmark::State& state) {
    const std::vector<uint8_t>& data = jpegData();
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[static_cast<size_t>(kSide) * kSide * 4]);
        jpeg_mem_src(&cinfo, data.data(), data.size());
        jpeg_read_header(&cinfo, TRUE);
        // Reading the header resets the output colour space to its default, so this is repeated
        // per image and stands between the header and the start. The BGRA constant is an extension
        // of libjpeg-turbo.
        cinfo.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = &pixels[static_cast<size_t>(cinfo.output_scanline) * kSide * 4];
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        // Returns the object to its idle state, ready for the next source; it is destroyed only
        // after the loop.
        jpeg_finish_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.get());
    }
    jpeg_destroy_decompress(&cinfo);
}

// The whole JPEG XR decode as the player runs it: header and pixels in one exchange with a decode
// child, the child's start (after every quota of requests) included.
void BM_JxrGlue(benchmark::State& state) {
    const std::vector<uint8_t>& data = jxrData();
    BenchHost host;
    for (auto _ : state) {
        SBitmapCore store;
        JxrImage image(data.data(), static_cast<int32_t>(data.size()), &store, &host);
        if (!image.decode()) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(store.buffer());
    }
}

// The jxrlib glue alone, in this process: the child's cost is the difference to BM_JxrGlue.
void BM_JxrCodecInProcess(benchmark::State& state) {
    const std::vector<uint8_t>& data = jxrData();
    for (auto _ : state) {
        JxrCodec codec(data.data(), static_cast<int32_t>(data.size()));
        JxrImageInfo info;
        if (!codec.open(info)) state.SkipWithError("open failed");
        // open must come first, as it fills in the sizes. The buffer is sized by jxrAllocatedSide
        // and not by the bare width and height, and the stride passed to decodeInto is that same
        // allocated width, in words.
        std::vector<uint32_t> pixels(static_cast<size_t>(jxrAllocatedSide(info.width)) * jxrAllocatedSide(info.height));
        if (!codec.decodeInto(pixels.data(), static_cast<size_t>(jxrAllocatedSide(info.width)))) {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_JxrLibrary(benchmark::State& state) {
    const std::vector<uint8_t>& data = jxrData();
    for (auto _ : state) {
        std::vector<uint8_t> pixels(256 * 256 * 3 + 4096);
        WMPStream* stream = nullptr;
        CreateWS_Memory(&stream, const_cast<uint8_t*>(data.data()), data.size());
        PKImageDecode* decoder = nullptr;
        PKImageDecode_Create_WMP(&decoder);
        decoder->Initialize(decoder, stream);
        // Takes the 256 rows as 16 strips of 16, the height of a JPEG XR macroblock. The rectangle
        // is x, y, width, height and the stride is 256 * 3 = 768 bytes.
        for (int y = 0; y < 256; y += 16) {
            PKRect rect{0, y, 256, 16};
            decoder->Copy(decoder, &rect, pixels.data(), 256 * 3);
        }
        benchmark::DoNotOptimize(pixels.data());
        // The decoder goes before the stream it was initialized on.
        decoder->Release(&decoder);
        stream->Close(&stream);
    }
}

constexpr int kCopySide = 1024;

// Fills a surface with reproducible premultiplied greys; equal seeds give equal pixels. The words
// are written as one flat run, which relies on rows without padding.
std::unique_ptr<MemoryBitmapSurface> benchSurface(uint32_t seed) {
    auto surface = MemoryBitmapSurface::create(kCopySide, kCopySide, 2);
    (void)surface->lock();
    auto* words = reinterpret_cast<uint32_t*>(surface->lockedBits());
    for (int i = 0; i < kCopySide * kCopySide; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t a = seed >> 24;
        // Scaling by alpha keeps the colour at or below it, as premultiplied pixels require: a raw
        // 200 with alpha 128 gives 200 * 128 / 255 = 100, the word 0x80646464.
        const uint32_t c = ((seed >> 8) & 0xff) * a / 255;
        words[i] = (a << 24) | (c << 16) | (c << 8) | c;
    }
    surface->unlock();
    return surface;
}

void BM_CopyRectReplace(benchmark::State& state) {
    auto source = benchSurface(1);
    auto dest = benchSurface(2);
    const CopySource from = CopySource::fromSurface(*source);
    for (auto _ : state) {
        copyRect(from, *dest, SRECT{0, kCopySide, 0, kCopySide}, {0, 0}, nullptr, nullptr, true, nullptr, nullptr);
    }
    state.SetBytesProcessed(state.iterations() * kCopySide * kCopySide * 4);
}

void BM_CopyMemcpy(benchmark::State& state) {
    std::vector<uint32_t> source(kCopySide * kCopySide, 0x80402010u), dest(kCopySide * kCopySide);
    for (auto _ : state) {
        // Copies row by row, 1024 calls of 4096 bytes, as a rectangle copy has to.
        for (int y = 0; y < kCopySide; ++y) std::memcpy(&dest[y * kCopySide], &source[y * kCopySide], kCopySide * 4);
        benchmark::DoNotOptimize(dest.data());
    }
    state.SetBytesProcessed(state.iterations() * kCopySide * kCopySide * 4);
}

void BM_CopyRectOver(benchmark::State& state) {
    auto source = benchSurface(3);
    auto dest = benchSurface(4);
    const CopySource from = CopySource::fromSurface(*source);
    for (auto _ : state) {
        // The destination is not reset, so later passes composite over the result of the one
        // before. BM_PixmanOver does the same from the same seeds, 3 and 4.
        copyRect(from, *dest, SRECT{0, kCopySide, 0, kCopySide}, {0, 0}, nullptr, nullptr, false, nullptr, nullptr);
    }
}

void BM_PixmanOver(benchmark::State& state) {
    auto source = benchSurface(3);
    auto dest = benchSurface(4);
    (void)source->lock();
    (void)dest->lock();
    // pixman keeps the raw pointer and does not own the bits, so both surfaces stay locked until
    // the images are released. Its stride is in bytes.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kCopySide, kCopySide,
                                                   reinterpret_cast<uint32_t*>(source->lockedBits()), kCopySide * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kCopySide, kCopySide,
                                                   reinterpret_cast<uint32_t*>(dest->lockedBits()), kCopySide * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kCopySide, kCopySide);
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    source->unlock();
    dest->unlock();
}

// Peers are registered next to each other so that the times to compare stand together in the
// output.
BENCHMARK(BM_PngOurs);
BENCHMARK(BM_PngLibpng);
BENCHMARK(BM_GifOurs);
BENCHMARK(BM_GifGiflib);
BENCHMARK(BM_JpegGlue);
BENCHMARK(BM_JpegScanlines);
BENCHMARK(BM_JxrGlue);
BENCHMARK(BM_JxrCodecInProcess);
BENCHMARK(BM_JxrLibrary);
BENCHMARK(BM_CopyRectReplace);
BENCHMARK(BM_CopyMemcpy);
BENCHMARK(BM_CopyRectOver);
BENCHMARK(BM_PixmanOver);

}  // namespace
