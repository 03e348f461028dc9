/*
 * Turns a picture file into what a media promise holds: either a stream over the decoded, upright
 * picture or the file's URI and name. For a stream, the PNG is read, rotated, converted to a
 * premultiplied surface and attached as the source of a new script object.
 */
#include "api/media/PicturePromise.h"

#include <filesystem>
#include <memory>

#include "api/media/InputMediaStreamObject.h"
#include "media/mediastream/SurfaceMediaSource.h"
#include "player/core/ApiClassTable.h"
#include "player/vm/PlayerVmCore.h"
#include "render/gpu/BitmapSurface.h"
#include "platform/host/PngImage.h"
#include "vm/core/ClassClosure.h"

namespace vexcore {

namespace {

// The picture as a 32-bit surface, premultiplied, with an alpha channel only when some pixel is not
// opaque.
std::unique_ptr<lumio::BitmapSurface> promisedPictureSurface(const host::RgbaImage& image) {
    bool opaque = true;
    // Looks at each fourth byte, the alpha: 3, 7, 11 and so on. One value of 254 is enough to
    // choose the format with alpha.
    for (size_t index = 3; index < image.pixels.size(); index += 4) opaque = opaque && image.pixels[index] == 255;
    const auto format = static_cast<uint32_t>(opaque ? lumio::SurfaceFormat::Xrgb32 : lumio::SurfaceFormat::Argb32);
    auto surface = lumio::MemoryBitmapSurface::create(image.width, image.height, format);
    if (!surface || !surface->lock()) return nullptr;
    for (int32_t y = 0; y < image.height; ++y) {
        // Rows are stepped by the surface's own row size, while the source rows are packed at four
        // bytes a pixel.
        auto* row = reinterpret_cast<uint32_t*>(surface->lockedBits() + static_cast<size_t>(y) * surface->rowBytes());
        const uint8_t* source = &image.pixels[static_cast<size_t>(y) * image.width * 4];
        for (int32_t x = 0; x < image.width; ++x, source += 4) {
            const uint32_t a = source[3];
            // Adding 127 rounds to the nearest value: 101 at alpha 128 gives 13055 / 255 = 51,
            // where plain division gives 50.
            auto premultiplied = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | premultiplied(source[0]) << 16 | premultiplied(source[1]) << 8 | premultiplied(source[2]);
        }
    }
    surface->unlock();
    return surface;
}

}  // namespace

InputMediaStreamObject* newPictureStream(lumio::PlayerVmCore& vm, lumio::CorePlayer& player, const std::string& file,
                                         int32_t orientation) {
    std::optional<host::RgbaImage> upright;
    if (const auto picture = host::readPngFile(file)) upright = host::imageRotatedToOrientation(*picture, orientation);
    std::unique_ptr<lumio::BitmapSurface> surface = upright ? promisedPictureSurface(*upright) : nullptr;
    // Failures end here, before the script object is built, so no stream without a source gets
    // out.
    if (!surface) return nullptr;
    ClassClosure* classObject = vm.apiClasses().get(lumio::ApiClass::InputMediaStream);
    Atom receiver[1] = {classObject->toAtom()};
    auto* stream = static_cast<InputMediaStreamObject*>(atomObject(classObject->construct(0, receiver)));
    stream->attachSource(player, std::make_unique<lumio::media::SurfaceMediaSource>(std::move(surface)));
    return stream;
}

PromisedFile promisedFile(const std::string& file) {
    // Made absolute so that the URI does not depend on the current directory.
    const std::filesystem::path path = std::filesystem::absolute(file);
    return {"file://" + path.string(), path.filename().string()};
}

}  // namespace vexcore
