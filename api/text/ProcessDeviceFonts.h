#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <memory>

#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/shapes/TextFieldEdges.h"
#include "platform/host/SystemFonts.h"
#include "text/classic/DeviceTextFonts.h"
#include "text/engine/DeviceFonts.h"
#include "text/engine/DeviceGlyphRasterizer.h"
#include "text/fonts/FontAllocator.h"

namespace vexcore {

// The process's device fonts as text fields and composed text lines measure and draw them: the
// rasteriser of device text, and the outlines a device face draws with where a bitmap cannot show
// it (rotated text, hit tests and masks; from its installed file, opened once). Drawing holds
// drawingLock: the outlines keep a path buffer and the rasteriser its glyph images.
class ProcessDeviceFonts {
public:
    // The process's fonts, made on first use; none when the device fonts cannot be made (memory is
    // short: the next call tries again).
    [[nodiscard]] static ProcessDeviceFonts* shared();

    [[nodiscard]] lumio::classic::DeviceTextFonts& measuring() { return measuring_; }
    // Null when FreeType cannot start (device text then draws with outlines).
    [[nodiscard]] lumio::DeviceTextDrawing* drawing() { return drawing_ ? &*drawing_ : nullptr; }

    // The outlines of the face a format's request resolves to; null when it has no installed file.
    [[nodiscard]] lumio::EmbeddedFontOutlines* outlinesFor(const lumio::classic::DeviceFontRequest& request);
    // The outlines of a face of the shared device font provider; null when it has no installed file.
    [[nodiscard]] lumio::EmbeddedFontOutlines* outlinesOfFace(const lumio::fonts::FontFace* face);

    std::mutex drawingLock;

private:
    struct FileOutlines {
        // Declared first: the outlines read the mapped bytes until they are gone.
        std::optional<::host::MappedFontFile> file;
        std::unique_ptr<lumio::EmbeddedFontOutlines> outlines;
    };

    explicit ProcessDeviceFonts(lumio::text::DeviceFontProvider& provider);
    // The outlines of the face's installed file (its face of the face's index in a collection),
    // opened on the first face that uses them.
    [[nodiscard]] lumio::EmbeddedFontOutlines* outlinesOfFile(const lumio::fonts::FontFace* face);

    lumio::text::DeviceFonts fonts_;
    lumio::classic::DeviceTextFonts measuring_;
    std::unique_ptr<lumio::text::DeviceGlyphRasterizer> rasterizer_;
    std::optional<lumio::DeviceTextDrawing> drawing_;
    lumio::fonts::FixedMallocFontAllocator allocator_;
    std::mutex lookupLock_;
    // By file path and face index (a collection's faces each have their own outlines).
    std::map<std::pair<std::string, uint32_t>, FileOutlines> byFile_;
    std::unordered_map<const lumio::fonts::FontFace*, lumio::EmbeddedFontOutlines*> byFace_;
};

// Holds the drawing lock of fonts for as long as the lock lives; holds nothing without fonts.
[[nodiscard]] inline std::unique_lock<std::mutex> holdDeviceFontDrawing(ProcessDeviceFonts* fonts) {
    return fonts != nullptr ? std::unique_lock<std::mutex>(fonts->drawingLock) : std::unique_lock<std::mutex>();
}

}  // namespace vexcore
