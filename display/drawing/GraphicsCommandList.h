#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "display/paths/GraphicsPathCalls.h"
#include "render/software/GradientFill.h"

namespace lumio {

struct BitmapStore;

enum class GraphicsRecordKind : uint8_t {
#define GRAPHICS_RECORD(name, kind, words) name = kind,
#include "display/drawing/GraphicsRecordKinds.def"
#undef GRAPHICS_RECORD
};

// The first content version whose bounds keep the geometry apart from the strokes: a drawing's and
// a shape's edge bounds.
inline constexpr int32_t kSeparateEdgeBoundsVersion = 8;

// Size in words of each record kind; 0 for a byte that is no kind.
[[nodiscard]] uint8_t graphicsRecordWords(uint8_t kind);

// The display-list node a command list draws for: its content version (the LMV version of the
// movie driving it: 44 without a timeline, 0 for a timeline without a movie) and what a change
// of its drawing must do to it (invalidate, free its render cache, redraw its cached bitmap).
class GraphicsOwner {
public:
    virtual ~GraphicsOwner() = default;
    [[nodiscard]] virtual int32_t contentVersion() const = 0;
    virtual void drawingChanged() = 0;
    // The GPU compositor's hook, before the list drops its GPU path caches.
    virtual void gpuCachesReleasing() {}
};

// A GPU tessellation of the list, built and drawn by the GPU renderer; the list owns it until a
// change drops it.
class GraphicsGpuCache {
public:
    virtual ~GraphicsGpuCache() = default;
};

// A gradient record's data: its matrix (gradient square to twips) and its ramp.
struct GraphicsGradient {
    MATRIX matrix;
    GradientStops stops;
};

// A bitmap record's data: its matrix (bitmap pixels to twips) and the pixel store it draws.
struct GraphicsBitmap {
    MATRIX matrix;
    std::shared_ptr<const BitmapStore> store;
};

// One record read from the list: its kind and its words (header included). Fields sit at the byte
// offsets the list writes them at; the accessors below read them.
struct GraphicsRecord {
    GraphicsRecordKind kind;
    const uint8_t* bytes;
    [[nodiscard]] uint8_t u8(uint32_t offset) const { return bytes[offset]; }
    [[nodiscard]] uint16_t u16(uint32_t offset) const;
    [[nodiscard]] int32_t i32(uint32_t offset) const;
    [[nodiscard]] SPOINT point(uint32_t offset) const { return {i32(offset), i32(offset + 4)}; }
};

// Byte offsets of the record fields.
namespace graphics_field {
inline constexpr uint32_t kSynthetic = 2;       // move
inline constexpr uint32_t kAdvancesPen = 3;     // line
inline constexpr uint32_t kNoFill = 4;          // solid fill
inline constexpr uint32_t kForStroke = 5;       // gradient, bitmap, shader fill
inline constexpr uint32_t kFillAlpha = 6;       // solid fill: alpha percent x 255
inline constexpr uint32_t kLinear = 6;          // gradient: 1 linear, 0 radial
inline constexpr uint32_t kClipped = 6;         // bitmap
inline constexpr uint32_t kSmooth = 7;          // bitmap
inline constexpr uint32_t kFillColor = 8;       // solid fill: RGB
inline constexpr uint32_t kAttachment = 8;      // gradient, bitmap: index of the record's data
inline constexpr uint32_t kGradientFlags = 24;  // gradient
inline constexpr uint32_t kPoint = 4;           // move, line: x, y; curve, cubic: the first point
inline constexpr uint32_t kNoLine = 2;          // line style
inline constexpr uint32_t kMiter = 4;           // line style: miter limit x 256
inline constexpr uint32_t kLineFlags = 6;
inline constexpr uint32_t kLineWidth = 8;       // twips
inline constexpr uint32_t kLineAlpha = 10;      // alpha percent x 255
inline constexpr uint32_t kLineColor = 12;      // RGB
inline constexpr uint32_t kRange = 4;           // path, triangles: the range record from here
}  // namespace graphics_field

// Gradient flag bits of a gradient record.
namespace gradient_flags {
inline constexpr uint32_t kFocalMask = 0x1FF;  // focal ratio x 255, 9-bit two's complement
inline constexpr uint32_t kLinearRgb = 0x200;
inline constexpr uint32_t kReflect = 0x800;
inline constexpr uint32_t kRepeat = 0x1000;
}  // namespace gradient_flags

// The drawing commands of one display-list node: a flat buffer of variable-length records (fills,
// line styles, moves, lines, quadratic and cubic curves, path and triangle ranges), and the two
// rectangles every append keeps current: the geometry alone (edgeBounds) and the geometry with
// its strokes (strokeBounds), in twips. Written by the Graphics natives, text field borders and
// legacy drawing; read by the edge builders, the GPU path conversion and the read-back.
class GraphicsCommandList final : private GraphicsRecords {
public:
    // The buffer may not reach this many words: the next growth fails instead (MemoryError).
    static constexpr uint64_t kMaxWords = uint64_t{1} << 30;
    static constexpr uint32_t kInitialWords = 280;

    explicit GraphicsCommandList(GraphicsOwner* owner, uint64_t maxWords = kMaxWords);
    ~GraphicsCommandList() override;
    GraphicsCommandList(const GraphicsCommandList&) = delete;
    GraphicsCommandList& operator=(const GraphicsCommandList&) = delete;

    // Each recording operation answers false when the buffer could not grow (nothing recorded).
    [[nodiscard]] bool beginSolidFill(uint32_t rgb, bool noFill, double alphaPercent);
    // count stops (at most 16); alphas in percent; ratios 0..255 (a larger one records nothing).
    [[nodiscard]] bool beginGradientFill(bool linear, int32_t count, const uint32_t* colors, const double* alphaPercents,
                                         const uint32_t* ratios, const MATRIX& matrix, uint32_t flags, bool forStroke);
    [[nodiscard]] bool beginBitmapFill(std::shared_ptr<const BitmapStore> store, const MATRIX& matrix, bool clipped,
                                       bool smooth, bool forStroke);
    // Width in whole pixels (clamped to 0..255), alpha in percent (clamped to 0..100).
    [[nodiscard]] bool setLineStyle(int32_t widthPixels, uint32_t rgb, bool noLine, uint16_t lineFlags,
                                    int32_t miterTimes256, double alphaPercent);
    [[nodiscard]] bool endFill();
    [[nodiscard]] bool moveTo(int32_t x, int32_t y, bool synthetic = false);
    [[nodiscard]] bool lineTo(int32_t x, int32_t y);
    [[nodiscard]] bool curveTo(int32_t cx, int32_t cy, int32_t ax, int32_t ay);
    [[nodiscard]] bool cubicCurveTo(const SPOINT& c1, const SPOINT& c2, const SPOINT& anchor);
    [[nodiscard]] bool appendPath(std::span<const int32_t> commands, std::span<const double> coordinates,
                                  PathWinding winding);
    [[nodiscard]] bool appendTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                                       std::span<const double> uvt, TriangleCulling culling);
    // Empties the list and keeps the buffer; with notify the owner hears of it.
    void clear(bool notify = true);
    // A copy for another owner: every record appended again (bounds recomputed), data copied.
    [[nodiscard]] std::unique_ptr<GraphicsCommandList> copyFor(GraphicsOwner* owner) const;

    // The GPU path caches, one per drawing mode of the GPU renderer.
    [[nodiscard]] GraphicsGpuCache* gpuCache(int32_t mode) const { return gpuCaches_[mode & 1].get(); }
    void setGpuCache(int32_t mode, std::unique_ptr<GraphicsGpuCache> cache);
    void releaseGpuCaches();
    // A cache destroyed by the GPU renderer's own eviction: its slot forgets it.
    void onGpuCacheDestroyed(const GraphicsGpuCache* cache);
    [[nodiscard]] bool gpuCached() const { return gpuCached_; }

    // Reading.
    [[nodiscard]] uint32_t commandCount() const { return commandCount_; }
    [[nodiscard]] uint64_t capacityWords() const { return capacity_; }
    template <typename Visit>
    void forEachRecord(Visit&& visit) const {
        const uint8_t* at = reinterpret_cast<const uint8_t*>(buffer_.get());
        for (uint32_t i = 0; i < commandCount_; ++i) {
            visit(GraphicsRecord{static_cast<GraphicsRecordKind>(at[0]), at});
            at += static_cast<size_t>(at[1]) * 4;
        }
    }
    [[nodiscard]] const GraphicsGradient& gradient(const GraphicsRecord& record) const;
    [[nodiscard]] const GraphicsBitmap& bitmap(const GraphicsRecord& record) const;
    [[nodiscard]] PathRange pathRange(const GraphicsRecord& record) const;
    [[nodiscard]] TriangleRange triangleRange(const GraphicsRecord& record) const;
    [[nodiscard]] const PathData* pathData() const { return state_.store.get(); }

    [[nodiscard]] const SRECT& strokeBounds() const { return state_.shapeBounds; }
    [[nodiscard]] const SRECT& edgeBounds() const { return state_.edgeBounds; }
    void setStrokeBounds(const SRECT& bounds) { state_.shapeBounds = bounds; }
    [[nodiscard]] SPOINT pen() const { return state_.pen; }
    [[nodiscard]] int32_t lineWidth() const { return state_.lineWidth; }
    [[nodiscard]] int32_t miterLimit() const { return state_.miterLimit; }
    [[nodiscard]] bool exactBoundsNeeded() const { return exactBoundsNeeded_; }
    void clearExactBoundsNeeded() { exactBoundsNeeded_ = false; }
    [[nodiscard]] bool notifyOwner() const { return notifyOwner_; }
    void setNotifyOwner(bool notify) { notifyOwner_ = notify; }
    [[nodiscard]] GraphicsOwner* owner() const { return owner_; }

private:
    // GraphicsRecords: what the shared drawPath and drawTriangles recording asks of the list.
    [[nodiscard]] const PathRange* lastPathRecord() const override;
    void addMove(const SPOINT& to, uint8_t flag) override;
    void addPath(const PathRange& range) override;
    void addTriangles(const TriangleRange& range) override;
    void invalidate() override;

    // Room for a record of kind behind the last one; null when the buffer cannot grow.
    [[nodiscard]] uint8_t* reserve(GraphicsRecordKind kind);
    [[nodiscard]] bool appendGradient(bool linear, const GradientStops& stops, const MATRIX& matrix, uint32_t flags,
                                      bool forStroke);
    // The common end of every append: count, owner notification, version rules.
    void finishAppend();
    // The same for a segment (line or curve), which also drops the GPU caches built so far.
    void finishSegment();
    [[nodiscard]] int32_t contentVersion() const { return owner_ ? owner_->contentVersion() : kNoTimelineVersion; }
    [[nodiscard]] uint32_t attach(std::shared_ptr<void> data);
    void uniteSegmentBounds(const SRECT& edgeBox, const SRECT& legacyBox);

    static constexpr int32_t kNoTimelineVersion = 44;

    GraphicsOwner* owner_;
    uint64_t maxWords_;
    std::unique_ptr<uint32_t[]> buffer_;
    uint64_t capacity_ = 0;
    uint64_t usedWords_ = 0;
    uint8_t* lastCommand_ = nullptr;
    uint32_t commandCount_ = 0;
    GraphicsPathState state_;
    int32_t maxMiterLimit_ = 0;
    bool notifyOwner_ = true;
    bool exactBoundsNeeded_ = false;
    bool gpuCached_ = false;
    bool appendFailed_ = false;
    std::array<std::unique_ptr<GraphicsGpuCache>, 2> gpuCaches_;
    std::vector<std::shared_ptr<void>> attachments_;
    mutable PathRange lastPath_;
};

// The bounds of a cubic from p0 through the controls to p3 (extreme points included), rounded.
[[nodiscard]] SRECT cubicBounds(const SPOINT& p0, const SPOINT& c1, const SPOINT& c2, const SPOINT& p3);

}  // namespace lumio
