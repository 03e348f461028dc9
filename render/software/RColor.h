#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "base/geom/ColorTransform.h"
#include "base/geom/SRECT.h"
#include "render/software/RPixel.h"
#include "render/software/RasterTables.h"

namespace lumio {

class Rasterizer;
class RBlendGroup;
struct GradientStops;
struct MATRIX;
struct BitmapStore;
class BlendShaderJob;
class FillShaderJob;
class GlyphRunSource;
struct ProjectedMapping;

// What a fill record paints.
enum class FillKind : uint8_t {
    Solid = 0,
    Bitmap = 1,
    Gradient = 2,
    GlyphRunOverTarget = 3,  // reads the target below it
    GlyphRun = 4,
    Clip = 5,  // paints nothing; gates the records whose clip list holds it
    ProjectedBitmap = 6,
    Shader = 7,
    Eraser = 8,  // clears to transparent black
};

// How a record combines with what lies below.
inline constexpr uint8_t kModeOpaque = 0;       // covers everything below
inline constexpr uint8_t kModeSourceOver = 1;   // source-over with alpha
// 2..15: a blend mode number (BlendModes.h).

// The per-kind data of a record, shared read-only with the record's worker copies.
class FillKindData {
public:
    virtual ~FillKindData() = default;
};

// The rasteriser's fill record: one paintable source and the three painters the scan converter
// calls for it. Producers construct it, set its kind and colour (or gradient, bitmap), its depth in
// `order` (and `mode`, `clipNext` where needed), prepare it for a rasteriser and attach it to
// edges. The scan state (`inside`, the active-list links, the cached pixel colour) belongs to one
// thread: band workers paint with their own copies (forThread).
class RColor {
public:
    using PaintRun = void (*)(RColor& fill, int32_t x0, int32_t x1, bool opaque);
    using CompositeRun = void (*)(RColor& fill, int32_t x0, int32_t x1, RPixel* dst);
    using PixelColor = void (*)(RColor& fill, int32_t x);

    static constexpr uint32_t kNoPixel = 0x80008000;
    static constexpr uint8_t kPreparedBit = 0x80;

    // With noThreadCopies the record is a worker's copy and keeps no copies of its own.
    explicit RColor(bool noThreadCopies = false);
    virtual ~RColor();
    RColor(const RColor&) = delete;
    RColor& operator=(const RColor&) = delete;

    // The record to use on the rasteriser's thread: this one on the main rasteriser, else a copy
    // made on first use for that worker.
    virtual RColor* forThread(Rasterizer& rasterizer);

    // The marker that ends a clip list (null means unclipped).
    [[nodiscard]] static RColor* clipListEnd();

    void setFillKind(FillKind newKind);
    // A solid colour from unpremultiplied channels; opaque colours get mode 0.
    void setSolid(const ColorTransform* transform, uint8_t red, uint8_t green, uint8_t blue, uint8_t alphaValue);
    // A gradient (linear flag false for radial ones); the transform applies to the stops. The
    // producer then sets the gradient's device inverse (GradientFill::inverse).
    void setGradient(const ColorTransform& transform, bool linear, uint8_t spreadInterp, int32_t focal,
                     const MATRIX& matrix, const GradientStops& stops);
    // A bitmap through a matrix, repeating or clipped, smoothed when allowed; without pixels the
    // record paints transparent.
    void setBitmap(const ColorTransform* transform, std::shared_ptr<const BitmapStore> bitmap, const MATRIX& matrix,
                   bool clipped, bool smooth);
    // A bitmap through a projective mapping (kind 6: textured triangles), repeating or clipped,
    // smoothed when allowed; without pixels the record paints transparent.
    void setProjectedBitmap(const ColorTransform* transform, std::shared_ptr<const BitmapStore> bitmap,
                            const ProjectedMapping& mapping, bool clipped, bool smooth);
    // A shader fill (kind 7) running `job`, mode 1; the producer then sets the fill's device
    // inverse (ShaderFill::inverse). The job's run settings are reset and its input samplers
    // aimed at pixel centres.
    void setShader(const ColorTransform* transform, const MATRIX& matrix, FillShaderJob* job);
    // A glyph run (kind 4) composited from the source's glyphs, mode 1; without a source the record
    // paints transparent.
    void setGlyphRun(std::shared_ptr<GlyphRunSource> source);
    // Binds the record to a rasteriser and builds its cached data; a prepared record stays bound
    // until releaseCache.
    void prepare(Rasterizer* target);
    void releaseCache();
    [[nodiscard]] bool isPrepared() const { return (state & kPreparedBit) != 0; }
    // Two rectangles for the producers, created empty on first use.
    [[nodiscard]] std::array<SRECT, 2>& bounds();
    void clearThreadCopies();
    // Installs the painters every kind uses inside a blend group.
    void installPlainPainters();
    // A record with mode 0 and no clip list or blend group hides everything below it.
    [[nodiscard]] bool hidesBelow() const { return mode == kModeOpaque && !clipNext && !blendGroup; }

    template <typename Data>
    [[nodiscard]] Data& data() const {
        return static_cast<Data&>(*kindData);
    }

    // What the scan reads for every crossing and span (the list links, the visibility tests, the
    // colour) shares the record's first cache line with the table pointer.
    uint32_t pixelKey = kNoPixel;
    uint32_t order = 0;
    RPixel color;
    RColor* activeNext = nullptr;  // the record below in the active fill list
    RColor* activePrev = nullptr;
    RColor* clipNext = nullptr;
    uint8_t mode = kModeOpaque;
    uint8_t inside = 0;
    FillKind kind = FillKind::Solid;
    uint8_t state = 0;
    std::unique_ptr<RBlendGroup> blendGroup;
    RColor* insertHint = nullptr;
    Rasterizer* rasterizer = nullptr;
    RColor* chainNext = nullptr;
    const BlendShaderJob* blendShader = nullptr;
    PaintRun paintRun;
    CompositeRun compositeRun;
    PixelColor pixelColor;
    std::unique_ptr<std::array<SRECT, 2>> boundsRecord;
    // The record's two keys in a rasteriser's fill-set sums, mixed from its address on first use
    // (`setKeysOf` is the record they were mixed for: a moved record mixes them again).
    uint64_t setKey = 0;
    uint64_t setCheck = 0;
    const RColor* setKeysOf = nullptr;
    FillKind savedKind = FillKind::Solid;
    std::shared_ptr<FillKindData> kindData;
    // A solid record prepared for a 16-bit target: its pixels under each value of the 4 x 4
    // dither, by dither row and column, built once per preparation.
    std::array<std::array<uint16_t, 4>, 4> dither565{};
    bool hasDither565 = false;

private:
    void installInertPainters();
    void prepareSolid();
    // A record that cannot paint its kind paints transparent instead.
    void becomeTransparentSolid();

    // One copy per band painter: up to the most workers, and the calling thread's band. Held in
    // the record: most records are made for one paint on one thread and never copied.
    std::array<std::unique_ptr<RColor>, kMaxRasterWorkers + 1> threadCopies_;
    // Set by a band painter that made its copy; read and cleared between paints.
    std::atomic<bool> hasThreadCopies_{false};
    bool isThreadCopy_ = false;
};

}  // namespace lumio
