#pragma once

#include <memory>
#include <optional>

#include "player/movie/shapes/TextFieldEdges.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/classic/DeviceTextFonts.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/DeviceFonts.h"
#include "text/engine/DeviceGlyphRasterizer.h"

namespace lumio::test {

// The installed fonts as device-font fields measure and draw them, made once for the test process
// (the glyph caches they fill are the process's too); null when the fonts or FreeType cannot start.
class ProcessDeviceText {
public:
    [[nodiscard]] static DeviceTextDrawing* drawing() {
        static ProcessDeviceText text;
        return text.drawing_ ? &*text.drawing_ : nullptr;
    }

private:
    ProcessDeviceText() {
        fonts::FontStatus status = 0;
        provider_ = text::DeviceFontProvider::create(allocator_, &status);
        if (provider_ == nullptr) return;
        fonts_ = std::make_unique<text::DeviceFonts>(*provider_);
        measuring_ = std::make_unique<classic::DeviceTextFonts>(*fonts_, "en");
        rasterizer_ = text::DeviceGlyphRasterizer::create(*provider_);
        if (rasterizer_) drawing_.emplace(DeviceTextDrawing{*measuring_, *rasterizer_});
    }
    ~ProcessDeviceText() {
        drawing_.reset();
        rasterizer_.reset();
        measuring_.reset();
        fonts_.reset();
        if (provider_ != nullptr) provider_->release();
    }

    fonts::testing::TestAllocator allocator_;
    text::DeviceFontProvider* provider_ = nullptr;
    std::unique_ptr<text::DeviceFonts> fonts_;
    std::unique_ptr<classic::DeviceTextFonts> measuring_;
    std::unique_ptr<text::DeviceGlyphRasterizer> rasterizer_;
    std::optional<DeviceTextDrawing> drawing_;
};

}  // namespace lumio::test
