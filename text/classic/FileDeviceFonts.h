#pragma once

#include <cstdint>
#include <memory>
#include <string>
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
    // Null when the file cannot be read or the engine refuses it.
    [[nodiscard]] static std::unique_ptr<FileDeviceFonts> open(fonts::FontAllocator& allocator,
                                                               const std::string& path);
    ~FileDeviceFonts() override;
    FileDeviceFonts(const FileDeviceFonts&) = delete;
    FileDeviceFonts& operator=(const FileDeviceFonts&) = delete;

    // The font file's bytes (kept while the fonts live).
    [[nodiscard]] const std::vector<uint8_t>& bytes() const { return bytes_; }

    [[nodiscard]] DeviceFontMetrics metrics(const DeviceFontRequest& request) override;
    [[nodiscard]] double measureRun(const DeviceFontRequest& request, const uint16_t* units, int32_t count) override;
    void measurePrefixes(const DeviceFontRequest& request, const uint16_t* units, int32_t count,
                         std::vector<double>& out) override;

private:
    // The advance of one code point in font units; 0 when the face refuses it.
    [[nodiscard]] int64_t codeAdvance(uint32_t code);

    explicit FileDeviceFonts(fonts::FontAllocator& allocator) : allocator_(allocator) {}

    fonts::FontAllocator& allocator_;
    std::vector<uint8_t> bytes_;
    fonts::MemoryFontSource* source_ = nullptr;
    fonts::FontFace* face_ = nullptr;
    double unitsPerEm_ = 1;
};

}  // namespace lumio::classic
