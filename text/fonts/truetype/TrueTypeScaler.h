#pragma once

#include <cstdint>

#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/scaler/TrueTypeGlyphRunner.h"
#include "text/fonts/truetype/GlyphLoader.h"
#include "text/fonts/truetype/OutlineFinishing.h"
#include "text/fonts/truetype/TrueTypeState.h"

namespace lumio::fonts::truetype {

// The TrueType scaler of one face: opens the font, keeps the per-size interpreter state (the
// font program's definitions, the scaled CVT, the state the control value program leaves) and
// loads, hints and emits glyphs. Its memory is planned from the maximum profile and taken once.
class TrueTypeScaler final : public TrueTypeGlyphRunner {
public:
    // Null when memory fails; otherwise check openCode() (0 when the font opened).
    [[nodiscard]] static TrueTypeScaler* create(FontAllocator& allocator, FontFace& face);
    static void destroy(TrueTypeScaler* scaler);

    [[nodiscard]] int32_t openCode() const { return openCode_; }
    [[nodiscard]] bool setupSize(const TrueTypeSizeRequest& size) override;
    [[nodiscard]] int32_t runGlyph(uint32_t glyph, bool hinting, const TrueTypePlacement& placement, PathSink& sink,
                                   int32_t& advanceX, int32_t& advanceY) override;

    // Request flags of the last glyph (grid fitting inhibited, program errors).
    [[nodiscard]] int32_t lastFlags() const { return request_.flags; }
    [[nodiscard]] bool hintingAvailable() const { return hintingAvailable_; }

private:
    TrueTypeScaler(FontAllocator& allocator, FontFace& face) : allocator_(allocator), face_(face) {}
    ~TrueTypeScaler();

    [[nodiscard]] int32_t open();
    [[nodiscard]] bool acquireTable(SfntTable* table, TableSpan& span, TableBytes& bytes);
    [[nodiscard]] int32_t planMemory();
    void resetTwilightZone();
    [[nodiscard]] int32_t runOrRestoreControlValueProgram();
    void saveControlValueState();
    void restoreControlValueState();
    [[nodiscard]] int32_t gridFit(uint32_t glyph, bool hint, const TrueTypePlacement& placement, PathSink& sink,
                                  int32_t& advanceX, int32_t& advanceY);

    FontAllocator& allocator_;
    FontFace& face_;
    int32_t openCode_ = 0;
    MaxProfile maxp_{};
    GlyphSource source_;
    TableSpan locaSpan_, glyfSpan_, cvtSpan_, fpgmSpan_, prepSpan_;
    TableBytes cvtBytes_;
    // The per-size block (storage, definitions, CVT, twilight zone, the saved state) and the glyph
    // work block (zones, element pool, stack).
    uint8_t* sizeBlock_ = nullptr;
    uint8_t* workBlock_ = nullptr;
    uint8_t* twilightArrays_ = nullptr;
    size_t twilightBytes_ = 0;
    uint8_t* pointArrays_ = nullptr;
    size_t pointBytes_ = 0;
    int32_t* savedStorage_ = nullptr;
    int32_t* savedCvt_ = nullptr;
    uint8_t* savedTwilight_ = nullptr;
    GraphicsState savedDefaults_, savedCurrent_;
    bool savedValid_ = false;
    GlobalState global_;
    Zone twilight_;
    GlyphWork work_;
    RunRequest request_;
    bool hintingAvailable_ = false;
    bool controlValuePending_ = true;
    int32_t compensation_ = 92682;
    TransformScales scales_;
    ScalerMatrix pixelMatrix_{};
    int32_t classWord_ = 0;
    int32_t sizeY_ = 0x10000;  // the y scale of the size request (16.16)
};

}  // namespace lumio::fonts::truetype
