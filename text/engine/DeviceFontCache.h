#pragma once

#include <cstdint>

#include "text/engine/DeviceFontDescription.h"
#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontStatus.h"

namespace lumio::text {

class PlatformFontStream;

// The device fonts opened so far, one face per distinct (name, bold, italic) after the family is
// mapped to the PostScript name of its style. Faces live as long as the cache. Not thread-safe: the
// composition lock guards it.
class DeviceFontCache {
public:
    // None with a status when memory is short.
    [[nodiscard]] static DeviceFontCache* create(fonts::FontAllocator& allocator, fonts::FontStatus* status);
    void destroy();

    // The face for the description, found or opened; none with a status when no installed font
    // answers it or memory is short.
    [[nodiscard]] fonts::FontFace* fontForDescription(fonts::FontStatus* status,
                                                      const DeviceFontDescription& description);
    // Lets every cached font give back the memory of its tables.
    void purge();

    // The stream a face of this cache was opened from; none for any other face.
    [[nodiscard]] const PlatformFontStream* streamOf(const fonts::FontFace* face) const;

private:
    static constexpr int32_t kNameCapacity = 32;

    struct Entry {
        char16_t* name;
        int32_t length;
        bool bold, italic;
        PlatformFontStream* stream;
        fonts::FontFace* face;
        Entry* next;
    };

    explicit DeviceFontCache(fonts::FontAllocator& allocator) : allocator_(allocator) {}

    // The description with the family replaced by the PostScript name of its style, built in the
    // name buffer (reused by the next call).
    [[nodiscard]] DeviceFontDescription mapped(const DeviceFontDescription& description);
    [[nodiscard]] fonts::FontFace* addEntry(fonts::FontStatus* status, const DeviceFontDescription& description,
                                            PlatformFontStream* stream, fonts::FontFace* face);

    fonts::FontAllocator& allocator_;
    char16_t* nameBuffer_ = nullptr;
    Entry* entries_ = nullptr;
};

}  // namespace lumio::text
