// Device fonts answered by one font file through the font engine.
#include "text/classic/FileDeviceFonts.h"

#include "text/fonts/FontFace.h"
#include "text/fonts/MemoryFontSource.h"

namespace lumio::classic {

namespace {
constexpr uintptr_t kFileDeviceFontIdentifier = 0x46444556;
}

std::unique_ptr<FileDeviceFonts> FileDeviceFonts::open(fonts::FontAllocator& allocator, const uint8_t* data,
                                                       size_t size) {
    // Held by the unique_ptr from the start, so each early return below runs the destructor, which
    // frees whichever of source and face was already obtained.
    std::unique_ptr<FileDeviceFonts> fontsOut(new FileDeviceFonts());
    fonts::FontStatus status = 0;
    uint32_t faces = 0;
    fontsOut->source_ = fonts::MemoryFontSource::create(allocator, &status, data, size,
                                                        kFileDeviceFontIdentifier, &faces);
    if (fontsOut->source_ == nullptr || status != 0) return nullptr;
    fontsOut->face_ = fonts::createFace(allocator, &status, fontsOut->source_, 0, nullptr);
    if (fontsOut->face_ == nullptr || status != 0) return nullptr;
    fontsOut->unitsPerEm_ = fonts::unitsPerEm(fontsOut->face_);
    // Every measurement divides by this value, so zero or less is refused here.
    if (fontsOut->unitsPerEm_ <= 0) return nullptr;
    return fontsOut;
}

FileDeviceFonts::~FileDeviceFonts() {
    // The face was created over the source and goes first.
    if (face_ != nullptr) fonts::destroyFace(face_);
    if (source_ != nullptr) source_->release();
}

DeviceFontMetrics FileDeviceFonts::metrics(const DeviceFontRequest& request) {
    const double scale = request.size / unitsPerEm_;
    // The descender's sign is flipped, so one stored as negative comes out as a positive depth: at
    // size 12 with 2048 units per em, 1536 and -512 give 9 and 3.
    return {face_->ascender * scale, -face_->descender * scale};
}

int64_t FileDeviceFonts::codeAdvance(uint32_t code) {
    fonts::FontStatus status = 0;
    const uint16_t glyph = fonts::glyphForCode(&status, *face_, code);
    if (status != 0) return 0;
    const int32_t width = fonts::advance(&status, *face_, glyph);
    return status == 0 ? width : 0;
}

double FileDeviceFonts::measureRun(const DeviceFontRequest& request, const uint16_t* units, int32_t count) {
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600. An unpaired surrogate is measured as it stands.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        total += codeAdvance(code);
    }
    // Advances are summed as whole font units and scaled once, so no rounding builds up along the
    // run.
    return static_cast<double>(total) * request.size / unitsPerEm_;
}

// Sets out[n] to the width of the first n units, so out must already hold at least count + 1
// entries. The last one equals what measureRun gives for the same run.
void FileDeviceFonts::measurePrefixes(const DeviceFontRequest& request, const uint16_t* units, int32_t count,
                                      std::vector<double>& out) {
    auto scaled = [&](int64_t total) { return static_cast<double>(total) * request.size / unitsPerEm_; };
    out[0] = scaled(0);
    int64_t total = 0;
    for (int32_t i = 0; i < count;) {
        const uint32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // The prefix that ends inside the pair measures its high surrogate alone.
            out[static_cast<std::size_t>(i) + 1] = scaled(total + codeAdvance(unit));
            total += codeAdvance(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            i += 2;
        } else {
            total += codeAdvance(unit);
            ++i;
        }
        out[static_cast<std::size_t>(i)] = scaled(total);
    }
}

}  // namespace lumio::classic
