// Pictures encoded for a stream: an opaque surface as a JPEG at quality 90 and one with alpha as a PNG,
// read through the stream's reader, named by ImageMagick's identify and compared by its compare with
// the picture they came from (the JPEG by PSNR, the PNG pixel for pixel).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "media/mediastream/InputMediaStreamReader.h"
#include "media/mediastream/SurfaceMediaSource.h"
#include "render/gpu/BitmapSurface.h"
#include "tests/media/MediaFixtures.h"

namespace lumio::media {
namespace {

// A gradient with a dark square; alpha 0 outside a disc when withAlpha (colours premultiplied: 0).
std::unique_ptr<MemoryBitmapSurface> pictureSurface(int32_t width, int32_t height, bool withAlpha, std::vector<uint8_t>& rgba) {
    // Width and height must both be at least 2, since the gradients divide by width - 1 and height
    // - 1. At 64 by 48, red runs from 0 at x = 0 to 255 at x = 63.
    auto surface = MemoryBitmapSurface::create(width, height, static_cast<uint32_t>(withAlpha ? SurfaceFormat::Argb32 : SurfaceFormat::Xrgb32));
    if (!surface || !surface->lock()) return nullptr;
    rgba.clear();
    for (int32_t y = 0; y < height; ++y) {
        // Rows are found by rowBytes, not by width times 4, so padding at the end of a row does no
        // harm.
        auto* row = reinterpret_cast<uint32_t*>(surface->lockedBits() + static_cast<size_t>(y) * surface->rowBytes());
        for (int32_t x = 0; x < width; ++x) {
            const bool inSquare = x >= 10 && x < 30 && y >= 8 && y < 24;
            uint32_t r = inSquare ? 20 : static_cast<uint32_t>(x * 255 / (width - 1));
            uint32_t g = inSquare ? 20 : static_cast<uint32_t>(y * 255 / (height - 1));
            uint32_t b = 128;
            uint32_t a = 255;
            const int32_t dx = x - width / 2;
            const int32_t dy = y - height / 2;
            // The disc is centred and its radius is half the height. At 64 by 48 the square's
            // corner (10, 8) gives 22 * 22 + 16 * 16 = 740, above 576, so transparency wins over
            // the square there. Alpha is 255 or 0 with zero colours, so premultiplied and straight
            // values agree and the PNG can be compared exactly.
            if (withAlpha && dx * dx + dy * dy > (height / 2) * (height / 2)) r = g = b = a = 0;
            row[x] = a << 24 | r << 16 | g << 8 | b;
            rgba.insert(rgba.end(), {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)});
        }
    }
    surface->unlock();
    return surface;
}

// Every byte of the picture through a reader run, as a stream's reader hands them out.
std::vector<uint8_t> streamedBytes(std::unique_ptr<MediaSource> source) {
    std::mutex lock;
    std::condition_variable posted;
    int32_t pending = 0;
    // The callback uses lock, posted and pending by reference. They are declared before the
    // reader, so they are destroyed after it.
    InputMediaStreamReader reader(std::move(source), [&] {
        std::lock_guard hold(lock);
        ++pending;
        posted.notify_all();
    });
    reader.start();
    std::vector<uint8_t> bytes;
    for (;;) {
        {
            std::unique_lock hold(lock);
            // The count keeps a notice that comes before the wait begins, and one notice is used
            // up per turn. Five seconds without one ends the loop with the bytes gathered so far.
            if (!posted.wait_for(hold, std::chrono::seconds(5), [&] { return pending > 0; })) break;
            --pending;
        }
        const MediaStreamEvents events = reader.takeEvents();
        const uint32_t available = reader.bytesAvailable();
        const size_t at = bytes.size();
        bytes.resize(at + available);
        // The bytes are taken before the closing events are looked at, so those that arrive with
        // the last event are kept. A failed read gives an empty vector, which the caller's
        // ASSERT_FALSE catches.
        if (!reader.read(bytes.data() + at, available)) return {};
        reader.eventsDispatched();
        if (events.complete || events.close || events.ioError) break;
    }
    return bytes;
}

TEST(SurfaceMediaSource, OpaquePicturesAreJpegAndTransparentOnesPng) {
    struct Case {
        bool withAlpha;
        const char* format;
        const char* file;
        const char* metric;
        double limit;  // PSNR at least, or pixels differing at most
    };
    const Case cases[] = {{false, "JPEG", "picture.jpg", "PSNR", 30}, {true, "PNG", "picture.png", "AE", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        testing::ScratchFolder folder;
        std::vector<uint8_t> rgba;
        auto surface = pictureSurface(64, 48, c.withAlpha, rgba);
        ASSERT_NE(surface, nullptr);
        const std::vector<uint8_t> bytes = streamedBytes(std::make_unique<SurfaceMediaSource>(std::move(surface)));
        ASSERT_FALSE(bytes.empty());
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the shell commands open it.
        std::ofstream(folder.path() / c.file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(folder.path() / "source.rgba", std::ios::binary).write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));

        ASSERT_TRUE(folder.run(std::string("identify -format '%m %wx%h' ") + c.file + " > identified.txt"));
        const std::vector<uint8_t> identified = folder.bytes("identified.txt");
        EXPECT_EQ(std::string(identified.begin(), identified.end()), std::string(c.format) + " 64x48");

        // The compare tool writes its metric to stderr and exits with a non-zero status when the
        // pictures differ, as a JPEG's do. The closing "true" keeps that from counting as a failed
        // command.
        ASSERT_TRUE(folder.run(std::string("compare -metric ") + c.metric + " -size 64x48 -depth 8 rgba:source.rgba " + c.file +
                               " null: 2> metric.txt; true"));
        const std::vector<uint8_t> metricText = folder.bytes("metric.txt");
        const double value = std::stod(std::string(metricText.begin(), metricText.end()));
        // The limits point opposite ways: a higher PSNR means a closer picture, while AE counts
        // the pixels that differ, so 0 demands an exact match.
        if (c.withAlpha) {
            EXPECT_LE(value, c.limit);
        } else {
            EXPECT_GE(value, c.limit);
        }
    }
}

// With no surface to encode, load reports failure and the source stays unloaded, so even a read of
// one byte at offset 0 is refused.
TEST(SurfaceMediaSource, APictureThatCannotBeHadEndsWithAnError) {
    SurfaceMediaSource empty(nullptr);
    EXPECT_FALSE(empty.load());
    EXPECT_FALSE(empty.isLoaded());
    uint8_t byte = 0;
    EXPECT_FALSE(empty.read(&byte, 0, 1));
}

}  // namespace
}  // namespace lumio::media
