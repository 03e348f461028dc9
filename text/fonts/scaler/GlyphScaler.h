#pragma once

#include <cstdint>

#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/GrowArray.h"
#include "text/fonts/cff/CffFont.h"
#include "text/fonts/cff/CffHintMap.h"
#include "text/fonts/scaler/CoverageRasterizer.h"
#include "text/fonts/scaler/GlyphPath.h"
#include "text/fonts/scaler/PathRecorder.h"
#include "text/fonts/scaler/TrueTypeGlyphRunner.h"

namespace lumio::fonts {

namespace scaler_codes {
constexpr auto kScalers = FontComponent::GlyphScalers;
constexpr FontStatus kAllocation = fontCode(128, kScalers, FailureKind::Allocation);
constexpr FontStatus kRenderMode = fontCode(846, kScalers, FailureKind::InvalidArgument);
constexpr FontStatus kFlags = fontCode(880, kScalers, FailureKind::InvalidArgument);
constexpr FontStatus kOutlineMode = fontCode(865, kScalers, FailureKind::InvalidArgument);
constexpr FontStatus kTransformRange = fontCode(288, kScalers, FailureKind::ValueOutOfRange);
constexpr FontStatus kCffOutlineOpen = fontCode(329, FontComponent::OutlinePaths, FailureKind::InvalidData);
constexpr FontStatus kCffBitmapOpen = fontCode(444, FontComponent::OutlinePaths, FailureKind::InvalidData);
constexpr FontStatus kCffBitmapGrowth = fontCode(527, FontComponent::OutlinePaths, FailureKind::BufferGrowth);
constexpr auto kTrueType = FontComponent::TrueTypeScaler;
constexpr FontStatus kTrueTypeBitmapGrowth = fontCode(622, kTrueType, FailureKind::BufferGrowth);
constexpr FontStatus kTrueTypeGlyphRange = fontCode(145, kTrueType, FailureKind::InvalidArgument);
constexpr FontStatus kTrueTypeSizeSetup = fontCode(204, kTrueType, FailureKind::InvalidData);
constexpr FontStatus kMaxpMissing = fontCode(811, kTrueType, FailureKind::MissingTable);
constexpr FontStatus kMaxpInvalid = fontCode(818, kTrueType, FailureKind::InvalidData);
constexpr FontStatus kRunFailedMinus8 = fontCode(489, kTrueType, FailureKind::LimitExceeded);
constexpr FontStatus kRunFailedMinus4 = fontCode(495, kTrueType, FailureKind::Allocation);
constexpr FontStatus kRunFailedMinus1 = fontCode(492, kTrueType, FailureKind::InvalidData);
constexpr FontStatus kRunFailedOther = fontCode(520, kTrueType, FailureKind::InvalidArgument);
}  // namespace scaler_codes

enum class RenderMode : uint8_t { Monochrome = 0, Grey = 1, Lcd = 2 };

enum ScalerFlags : uint32_t {
    kScalerHinting = 0x1,
    kScalerStemDarkening = 0x2,
    kScalerNoLcdFilter = 0x4,
    kScalerNarrowLcdFilter = 0x8,
};

// A 2x2 16.16 matrix [a b; c d] mapping (x, y) to (a x + c y, b x + d y), and an origin in 16.16
// device pixels.
struct GlyphTransform {
    int32_t a = 0x10000, b = 0, c = 0, d = 0x10000;
    int32_t originX = 0, originY = 0;
};

struct GlyphBitmapResult {
    int32_t width = 0, height = 0;
    int32_t left = 0, top = 0;
    int32_t advanceX = 0, advanceY = 0;
    int32_t rowBytes = 0;
    int32_t rowCount = 0;
    uint32_t capacity = 0;
    uint8_t* pixels = nullptr;  // grown through the scaler's bitmap allocator
};

// Turns glyphs of one face into device-space outlines or coverage bitmaps at any transform. A
// scaler is used by one thread at a time; after the first glyph of a size nothing is allocated
// per glyph unless a caller's buffer is too small.
class GlyphScaler {
public:
    [[nodiscard]] static GlyphScaler* create(FontAllocator& allocator, FontStatus* status, FontFace& face,
                                             FontAllocator& bitmapAllocator, uint32_t renderMode, uint32_t flags);
    static void destroy(GlyphScaler* scaler);

    void setRenderMode(FontStatus* status, uint32_t mode);
    void setFlags(FontStatus* status, uint32_t flags);
    void setOutlineMode(FontStatus* status, uint32_t mode);
    // The anti-aliasing setting handed to the TrueType scaler with every size: 0 (the default)
    // hints to whole pixels, 1 and 2 hint for sub-pixel placement along x (sampled 8 x 4 and 6 x 3).
    // A change marks the size unset. CFF scalers ignore it.
    void setTrueTypeAntiAliasing(uint32_t setting);
    [[nodiscard]] uint32_t glyphCount() const;
    [[nodiscard]] bool isCff() const { return cff_ != nullptr; }
    [[nodiscard]] int32_t monoThreshold() const { return monoThreshold_; }
    [[nodiscard]] const CffTransform& cffTransform() const { return cffTransform_; }

    void glyphOutline(FontStatus* status, uint32_t glyph, const GlyphTransform& transform, GlyphPath& out);
    void glyphBitmap(FontStatus* status, uint32_t glyph, const GlyphTransform& transform, GlyphBitmapResult& out);

    // How often the per-size setup, the decomposition and a glyph's load and hinting ran (tests and
    // benchmarks read them).
    [[nodiscard]] uint32_t sizeSetups() const { return sizeSetups_; }
    [[nodiscard]] uint32_t decompositions() const { return decompositions_; }
    [[nodiscard]] uint32_t glyphRuns() const { return glyphRuns_; }

private:
    GlyphScaler(FontAllocator& allocator, FontAllocator& bitmapAllocator, FontFace& face);
    ~GlyphScaler();

    [[nodiscard]] bool checkTransform(const GlyphTransform& transform);
    void decompose(const GlyphTransform& transform, int32_t oversampling);
    void setupCffSize(uint32_t glyph, const GlyphTransform& transform, int32_t oversampling);
    // Runs the glyph into the sink (twice with reversed offsets when darkening thins it); the
    // advance is written in 16.16 device pixels without the origin.
    void runGlyph(uint32_t glyph, PathSink& sink, FontStatus openCode, int32_t& advanceX, int32_t& advanceY,
                  bool recording, GlyphPath* path);
    void setupTrueTypeSize(const GlyphTransform& transform, int32_t oversampling);
    void setupTrueTypeDarkening(bool darkening);
    bool runCffOnce(uint32_t glyph, PathSink& sink, FontStatus openCode, int32_t& width);
    void readMaximumProfile();
    // The last outline handed out is kept (in the native curve kinds, the segments the glyph run
    // sent) so that a bitmap of the same glyph under the same transform and settings rasterises
    // it instead of loading and hinting the glyph again.
    void keepOutline(uint32_t glyph, const GlyphTransform& transform, const GlyphPath& path, int32_t advanceX,
                     int32_t advanceY);
    [[nodiscard]] bool hasKeptOutline(uint32_t glyph, const GlyphTransform& transform) const;
    // Sends the kept outline to the rasteriser, moved by the transform's whole-pixel origin.
    void replayKeptOutline(const GlyphTransform& transform);

    FontAllocator& allocator_;
    FontAllocator& bitmapAllocator_;
    FontFace& face_;
    FontStatus status_ = 0;
    RenderMode renderMode_ = RenderMode::Grey;
    uint32_t flags_ = 0;
    OutlineMode outlineMode_ = OutlineMode::Native;
    int32_t boldX_ = 0, boldY_ = 0;
    // The last transform and oversampling the size values were made for.
    bool sizeSet_ = false;
    int32_t cachedMatrix_[4]{};
    int32_t cachedFontMatrix_[4]{};
    int32_t cachedOversampling_ = 0;
    bool cachedDarkening_ = false;
    // The decomposition: 16.16 scale part and rotation rows.
    int32_t sx_ = 0, shear_ = 0, sy_ = 0;
    CffTransform cffTransform_;
    int32_t stemWidthX_ = 0, stemWidthY_ = 0;
    int32_t monoThreshold_ = 128;
    PathRecorder recorder_;
    CoverageRasterizer rasterizer_;
    CffFont* cff_ = nullptr;
    Blues blues_;
    HintState hints_;
    TrueTypeGlyphRunner* trueType_ = nullptr;
    uint32_t trueTypeAntiAliasing_ = 0;
    int32_t transformA_ = 0x10000, transformB_ = 0;  // first row of the last glyph transform
    // TrueType darkening in 16.16 device pixels (0 when off): x (negated), the y bold and the y darkening.
    int32_t trueTypeDarkenX_ = 0, trueTypeBoldY_ = 0, trueTypeDarkenY_ = 0;
    uint16_t maximumProfile_[14]{};
    bool outlineKept_ = false;
    uint32_t keptGlyph_ = 0;
    GlyphTransform keptTransform_;
    int32_t keptAdvanceX_ = 0, keptAdvanceY_ = 0;
    FontStatus keptStatus_ = 0;  // a kept copy that cannot grow only means no reuse
    GrowArray keptPath_{};
    uint32_t sizeSetups_ = 0, decompositions_ = 0, glyphRuns_ = 0;
};

}  // namespace lumio::fonts
