#pragma once

#include <cstdint>
#include <optional>

#include "platform/host/SystemFonts.h"
#include "text/engine/DeviceFontDescription.h"
#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontStatus.h"
#include "text/fonts/MemoryFontSource.h"

namespace lumio::text {

// One installed font opened by name: the font file mapped into memory and the source the font
// engine reads its tables from. Table bytes are views of the mapping, valid until the stream is
// destroyed; none is copied.
class PlatformFontStream {
public:
    // The installed font for the description (its name, and its style when the name is a family);
    // none with a status when no font has the name, the font has no outlines, or memory is short.
    [[nodiscard]] static PlatformFontStream* create(fonts::FontAllocator& allocator, fonts::FontStatus* status,
                                                    const DeviceFontDescription& description);

    // The table's bytes and length; none with length 0 when the status is already set or the font
    // has no such table.
    [[nodiscard]] const uint8_t* copyTable(fonts::FontStatus* status, uint32_t tag, uint64_t* outLength);
    [[nodiscard]] bool hasTable(fonts::FontStatus* status, uint32_t tag);
    [[nodiscard]] uint64_t tableLength(fonts::FontStatus* status, uint32_t tag);
    // Gives the memory of the mapped tables back; the views stay valid.
    void purgeTables();
    void destroy();

    // What a face is built over, and which face of a collection.
    [[nodiscard]] fonts::FontSource& source() { return *source_; }
    [[nodiscard]] uint32_t faceIndex() const { return match_.faceIndex; }
    // The installed file and face, for code that draws the font through another renderer.
    [[nodiscard]] const host::SystemFontMatch& match() const { return match_; }

private:
    PlatformFontStream(fonts::FontAllocator& allocator, host::SystemFontMatch match, host::MappedFontFile file)
        : allocator_(allocator), match_(std::move(match)), file_(std::move(file)) {}
    ~PlatformFontStream();

    fonts::FontAllocator& allocator_;
    host::SystemFontMatch match_;
    host::MappedFontFile file_;
    fonts::MemoryFontSource* source_ = nullptr;
};

}  // namespace lumio::text
