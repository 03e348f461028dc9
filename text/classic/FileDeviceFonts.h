#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "text/classic/FieldDevice.h"

namespace lumio::fonts {
class FontAllocator;
class MemoryFontSource;
struct FontFace;
}  // namespace lumio::fonts

namespace lumio::classic {

// Device fonts from one font file: every request is measured with that file's face through the font
// engine. The player keeps one per file its host's font lookup names for a face and style.
class FileDeviceFonts final : public DeviceFontProvider {
public:
    // Fonts over a font file's bytes, which the caller keeps while the fonts live (the player maps the
    // file); null when the engine refuses them.
    [[nodiscard]] static std::unique_ptr<FileDeviceFonts> open(fonts::FontAllocator& allocator, const uint8_t* data,
                                                               size_t size);
    ~FileDeviceFonts() override;
    FileDeviceFonts(const FileDeviceFonts&) = delete;
    FileDeviceFonts& operator=(const FileDeviceFonts&) = delete;

    [[nodiscard]] DeviceFontMetrics metrics(const DeviceFontRequest& request) override;
    [[nodiscard]] double measureRun(const DeviceFontRequest& request, const uint16_t* units, int32_t count) override;
    void measurePrefixes(const DeviceFontRequest& request, const uint16_t* units, int32_t count,
                         std::vector<double>& out) override;

private:
    // The advance of one code point in font units; 0 when the face refuses it.
    [[nodiscard]] int64_t codeAdvance(uint32_t code);

    FileDeviceFonts() = default;

    fonts::MemoryFontSource* source_ = nullptr;
    fonts::FontFace* face_ = nullptr;
    double unitsPerEm_ = 1;
};

}  // namespace lumio::classic
