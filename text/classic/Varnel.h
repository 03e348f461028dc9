#pragma once

#include <cstdint>

#include "platform/os/SpinLock.h"
#include "text/classic/CsmTables.h"
#include "text/classic/GlyphCaches.h"
#include "text/classic/GpuGlyphRun.h"
#include "text/classic/TextRenderSettings.h"

namespace lumio::classic {

// The process's anti-aliased glyph context: the built-in CSM tables, the display mode and default
// grid fit, and the glyph caches with the lock that guards them (players of several threads and
// rasteriser workers place, render and release glyphs).
class Varnel {
public:
    // The context, made on first use.
    [[nodiscard]] static Varnel& instance();
    // The context when it was made, else null.
    [[nodiscard]] static Varnel* existing();

    [[nodiscard]] const CSMTableList& globalTables() const { return globalTables_; }
    [[nodiscard]] platform::SpinLock& glyphLock() { return glyphLock_; }
    // The caches: use them with the glyph lock held.
    [[nodiscard]] GlyphCaches& caches() { return caches_; }
    // The bitmaps the GPU renderers' glyph atlases hold.
    [[nodiscard]] GlyphAtlasImages& atlasImages() { return atlasImages_; }

    // Each frame: the caches' stamp becomes the player's time and entries unused for 30 seconds go.
    void expireGlyphCaches(int32_t nowMilliseconds);

    int32_t defaultGridFit = kTextSettingDefault;

private:
    Varnel() = default;

    CSMTableList globalTables_ = CSMTableList::builtin();
    platform::SpinLock glyphLock_;
    GlyphCaches caches_;
    GlyphAtlasImages atlasImages_;
};

}  // namespace lumio::classic
