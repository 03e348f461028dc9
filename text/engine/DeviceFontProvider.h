#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/gc/OOMListener.h"
#include "platform/host/SystemFonts.h"
#include "text/engine/ComposerAllocator.h"
#include "text/engine/CompositionLock.h"
#include "text/engine/DeviceFontCache.h"
#include "text/engine/DeviceFontFallback.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/MemoryFontSource.h"

namespace lumio::text {

// The process's device fonts, shared by the text engine, the classic text fields and the shell's
// device text: the composer's allocator, the device font cache (installed fonts by name, through
// their stand-ins), the fallback table, the built-in fallback face and the composition lock. Made
// on first use on the player thread; faces it hands out live until destroy(). Composition and
// every use of the cache hold the composition lock; the heap's request to free memory purges the
// cache only when the lock is free, and never waits for it.
class DeviceFontProvider final : public pelgc::OOMListener {
public:
    // The provider, made on first use over the heap's FixedMalloc; none with a status when it
    // cannot be made (the next call tries again).
    [[nodiscard]] static DeviceFontProvider* shared(fonts::FontStatus* status);
    // Destroys the shared provider (when the last player is gone).
    static void destroy();

    // A provider of its own over the given memory (tests; the shared one is made by shared()).
    [[nodiscard]] static DeviceFontProvider* create(fonts::FontAllocator& memory, fonts::FontStatus* status);
    void release();

    // The face for a device font name and style; none with a status when no installed font
    // answers the name (kind 16) or memory is short (kind 1).
    [[nodiscard]] fonts::FontFace* fontForDescription(fonts::FontStatus* status,
                                                      const DeviceFontDescription& description);
    [[nodiscard]] fonts::FontFace* fontForName(fonts::FontStatus* status, std::u16string_view name, bool bold,
                                               bool italic);
    // The built-in face that maps nothing (its only glyph is the empty notdef), opened on first use.
    [[nodiscard]] fonts::FontFace* fallbackFace(fonts::FontStatus* status);
    // The fonts to try for a character the current face lacks; destroy the iterator after use.
    [[nodiscard]] FallbackFontIterator* fallbackFonts(fonts::FontStatus* status, int script, uint32_t character,
                                                      const fonts::LocaleRow* locale, bool bold, bool italic);
    // The installed file and face of a device face (to draw it through another renderer); none for
    // the fallback face and for faces of embedded fonts.
    [[nodiscard]] std::optional<host::SystemFontMatch> platformFontOf(const fonts::FontFace* face) const;

    [[nodiscard]] ComposerAllocator& allocator() { return allocator_; }
    [[nodiscard]] CompositionLock& compositionLock() { return lock_; }
    [[nodiscard]] DeviceFontCache& cache() { return *cache_; }

    // Purges the cache when the heap asks for memory and no composition runs.
    void memoryStatusChanged(pelgc::MemoryStatus oldStatus, pelgc::MemoryStatus newStatus) override;

private:
    explicit DeviceFontProvider(fonts::FontAllocator& memory) : allocator_(memory) {}
    ~DeviceFontProvider() override;

    ComposerAllocator allocator_;
    CompositionLock lock_;
    DeviceFontCache* cache_ = nullptr;
    DeviceFontFallbackTable* fallbackTable_ = nullptr;
    fonts::MemoryFontSource* fallbackSource_ = nullptr;
    fonts::FontFace* fallbackFace_ = nullptr;
    bool listening_ = false;
};

}  // namespace lumio::text
