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
    [[nodiscard]] int32_t runGlyph(uint32_t glyph, const TrueTypeRunSwitches& run, const TrueTypePlacement& placement,
                                   PathSink& sink, int32_t& advanceX, int32_t& advanceY) override;

    // Request flags of the last glyph (grid fitting inhibited, program errors).
    [[nodiscard]] int32_t lastFlags() const { return request_.flags; }
    // The hinting mode of the size: render mode and interpreter factors.
    [[nodiscard]] const RunRequest& runRequest() const { return request_; }
    [[nodiscard]] bool hintingAvailable() const { return hintingAvailable_; }
    // How often the control value program ran since the scaler was made (tests read it).
    [[nodiscard]] uint32_t controlValueRuns() const { return controlValueRuns_; }

private:
    TrueTypeScaler(FontAllocator& allocator, FontFace& face) : allocator_(allocator), face_(face) {}
    ~TrueTypeScaler();

    [[nodiscard]] int32_t open();
    [[nodiscard]] bool acquireTable(SfntTable* table, TableSpan& span, TableBytes& bytes);
    [[nodiscard]] int32_t planMemory();
    void resetTwilightZone();
    [[nodiscard]] bool chooseSampling(uint32_t antiAliasing);
    [[nodiscard]] bool setTransformation(int32_t factor);
    [[nodiscard]] int32_t runOrRestoreControlValueProgram(int32_t slot);
    [[nodiscard]] int32_t gridFit(uint32_t glyph, const TrueTypeRunSwitches& run, bool hint,
                                  const TrueTypePlacement& placement, PathSink& sink, int32_t& advanceX,
                                  int32_t& advanceY);

    // What the control value program leaves at one scale (the normal one, or twice it for a retry):
    // kept so that a switch of scale restores it instead of running the program again. Stale after
    // every size change until the program has run at that scale.
    struct ControlValueSlot {
        int32_t* storage = nullptr;
        int32_t* cvt = nullptr;
        uint8_t* twilight = nullptr;
        GraphicsState defaults, current;
        bool stale = true;
        bool saved = false;
    };
    void saveControlValueState(ControlValueSlot& slot);
    void restoreControlValueState(const ControlValueSlot& slot);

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
    ControlValueSlot slots_[2];
    uint32_t controlValueRuns_ = 0;
    GlobalState global_;
    Zone twilight_;
    GlyphWork work_;
    RunRequest request_;
    bool hintingAvailable_ = false;
    int32_t compensation_ = 92682;
    TrueTypeSizeRequest size_;
    int32_t transformFactor_ = 1;  // the retry factor the present transformation was made for
    TransformScales scales_;
    ScalerMatrix pixelMatrix_{};
    int32_t classWord_ = 0;
    int16_t samplingX_ = 1, samplingY_ = 1;  // the sub-pixel mode's sampling factors
};

}  // namespace lumio::fonts::truetype
