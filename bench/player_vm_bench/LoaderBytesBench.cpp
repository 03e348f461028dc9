// Loader.loadBytes of a 2048 x 2048 PNG up to its BitmapData (the movie object sniffing the bytes, our
// decoder into a new store, the Bitmap content attached to the Loader) beside libpng decoding the same
// file into new RGBA memory, one run each. Goal: the Loader at most 1.3x libpng.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/player_vm_bench/BenchPlayer.h"
#include "player/core/ApiClassTable.h"
#include "api/display/BitmapObject.h"
#include "api/display/LoaderMovies.h"
#include "api/display/LoaderObject.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ClassClosure.h"

namespace {

constexpr uint32_t kImageSide = 2048;

// A photo-like RGBA picture (gradients, a checker and noise), written by libpng.
const std::vector<uint8_t>& loaderBenchPng() {
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> rgba(size_t{kImageSide} * kImageSide * 4);
        uint32_t noise = 7;
        for (uint32_t y = 0; y < kImageSide; ++y) {
            for (uint32_t x = 0; x < kImageSide; ++x) {
                noise = noise * 1103515245u + 12345u;
                uint8_t* p = &rgba[(size_t{y} * kImageSide + x) * 4];
                p[0] = static_cast<uint8_t>(x / 8 + ((noise >> 16) & 7));
                p[1] = static_cast<uint8_t>(y / 8 + ((noise >> 19) & 7));
                p[2] = static_cast<uint8_t>(((x / 64 + y / 64) & 1) ? 200 : 40);
                p[3] = static_cast<uint8_t>(160 + ((noise >> 22) & 63));
            }
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kImageSide;
        image.height = kImageSide;
        image.format = PNG_FORMAT_RGBA;
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
        std::vector<uint8_t> out(size);
        png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
        out.resize(size);
        return out;
    }();
    return file;
}

void LoaderLoadBytesPng(benchmark::State& state) {
    const std::vector<uint8_t>& file = loaderBenchPng();
    lumio::bench::withBenchPlayer(state, [&](lumio::PlayerVmCore& core, lumio::PlayerMovieContent& movie) {
        // One load: the bytes go in; the image becomes the Loader's Bitmap when its init is delivered.
        const auto loadOnce = [&] {
            vexcore::LoaderObject* loader = nullptr;
            vexcore::ScriptException* failed = core.runScriptEntry([&] {
                vexcore::Atom argv[1] = {vexcore::kNullObjectAtom};
                loader = vexcore::LoaderObject::fromObject(
                    vexcore::atomObject(core.apiClasses().get(lumio::ApiClass::Loader)->construct(0, argv)));
                vexcore::LoaderObject::LoadContext context;
                context.applicationDomain = core.engineToplevel()->newObject();
                loader->loadBytes(file, context);
            });
            movie.loaderMovies().deliverPendingInits(core);
            auto* bitmap = loader != nullptr ? dynamic_cast<vexcore::BitmapObject*>(loader->content()) : nullptr;
            return failed == nullptr && bitmap != nullptr && bitmap->bitmapData() != nullptr &&
                   bitmap->bitmapData()->width() == static_cast<int32_t>(kImageSide);
        };
        for (auto _ : state) {
            if (!loadOnce()) state.SkipWithError("the image did not load");
        }
    });
}
BENCHMARK(LoaderLoadBytesPng)->Iterations(1)->Unit(benchmark::kMillisecond);

// The pixels go to new memory, as the Loader's BitmapData gets a new store.
void libpngDecodeOnce(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> pixels(size_t{kImageSide} * kImageSide * 4);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, file.data(), file.size());
    image.format = PNG_FORMAT_RGBA;
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
}

void LibpngDecodePng(benchmark::State& state) {
    const std::vector<uint8_t>& file = loaderBenchPng();
    for (auto _ : state) libpngDecodeOnce(file);
}
BENCHMARK(LibpngDecodePng)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
