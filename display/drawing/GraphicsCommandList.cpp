/*
 * Stores drawing calls as a packed buffer of 32-bit words, one record per call, and keeps the pen,
 * line style and bounding boxes up to date as records arrive. An append reserves a zeroed record,
 * writes its fields at fixed byte offsets, updates the shared state, then counts the record and
 * invalidates what depended on the old drawing. What doesn't fit in plain words lives beside the
 * buffer: gradients and bitmaps as attachments, path and triangle data in the store, both reached
 * through numbers in the record. Copying replays the records into a new list, so the read offsets
 * there must match the write offsets here. Cached GPU paths are dropped when segments, paths or
 * triangles are added, and on clear.
 */
#include "display/drawing/GraphicsCommandList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/geom/QuadCurve.h"
#include "base/geom/SaturatingConversion.h"
#include "display/paths/PathBounds.h"
#include "display/paths/PathData.h"
#include "display/paths/RectAccumulation.h"

namespace lumio {

namespace {

// Indexed by the numeric record kind, so the entries of the .def must stand in the order of the
// kind values. An entry that is too small for the fields written to its kind would let those
// writes run into the next record.
constexpr std::array<uint8_t, 13> kGraphicsRecordWords = {
#define GRAPHICS_RECORD(name, kind, words) words,
#include "display/drawing/GraphicsRecordKinds.def"
#undef GRAPHICS_RECORD
};

// Offsets are in bytes from the start of the record. The copies through memcpy allow fields at any
// alignment without aliasing trouble.
void writeU8(uint8_t* record, uint32_t offset, uint8_t v) { record[offset] = v; }
void writeU16(uint8_t* record, uint32_t offset, uint16_t v) { std::memcpy(record + offset, &v, 2); }
void writeI32(uint8_t* record, uint32_t offset, int32_t v) { std::memcpy(record + offset, &v, 4); }
void writeU32(uint8_t* record, uint32_t offset, uint32_t v) { std::memcpy(record + offset, &v, 4); }

// Alpha percent as the list stores it: percent x 255, clamped to 0..25500.
uint16_t storedAlpha(double percent) {
    // NaN is replaced before the clamp, because std::clamp would hand it through unchanged. 50
    // percent is stored as 12750, and the top value 25500 still fits 16 bits.
    const double clamped = std::clamp(std::isnan(percent) ? 0.0 : percent, 0.0, 100.0);
    return static_cast<uint16_t>(saturatingTruncate(clamped * 255.0));
}

}  // namespace

// An unknown kind has length 0 instead of reading past the table.
uint8_t graphicsRecordWords(uint8_t kind) { return kind < kGraphicsRecordWords.size() ? kGraphicsRecordWords[kind] : 0; }

uint16_t GraphicsRecord::u16(uint32_t offset) const {
    uint16_t v;
    std::memcpy(&v, bytes + offset, 2);
    return v;
}

int32_t GraphicsRecord::i32(uint32_t offset) const {
    int32_t v;
    std::memcpy(&v, bytes + offset, 4);
    return v;
}

// Starts from the same empty state that clear leaves, without notifying the owner.
GraphicsCommandList::GraphicsCommandList(GraphicsOwner* owner, uint64_t maxWords) : owner_(owner), maxWords_(maxWords) {
    clear(false);
}

// If caches are still held, this calls the owner, so the owner must outlive the list or have had
// the caches released before.
GraphicsCommandList::~GraphicsCommandList() { releaseGpuCaches(); }

// Returns a zeroed record with its header filled in, or null when the list may not grow. A failure
// leaves the buffer and lastCommand_ as they were and only sets appendFailed_. The pointer holds
// until the next reserve, which may move the buffer. The record is not counted until the caller
// finishes it.
uint8_t* GraphicsCommandList::reserve(GraphicsRecordKind kind) {
    const uint8_t words = graphicsRecordWords(static_cast<uint8_t>(kind));
    if (usedWords_ + words > capacity_) {
        // Capacity grows by half, or to what the record needs if that is more. The limit is
        // compared with the new capacity, not with the words in use: at capacity 700 and a limit
        // of 1000, the next growth asks for 1050 and is refused.
        const uint64_t grown = capacity_ == 0 ? kInitialWords : capacity_ * 3 / 2;
        const uint64_t needed = std::max(grown, usedWords_ + words);
        if (needed >= maxWords_) {
            appendFailed_ = true;
            return nullptr;
        }
        // From the swap on, lastCommand_ points into the freed buffer until it is set again below,
        // so nothing in between may read it.
        auto bigger = std::make_unique<uint32_t[]>(needed);
        if (usedWords_ > 0) std::memcpy(bigger.get(), buffer_.get(), usedWords_ * 4);
        buffer_ = std::move(bigger);
        capacity_ = needed;
    }
    // Zeroing makes fields that a caller leaves unwritten read as 0. Byte 0 holds the kind and
    // byte 1 the length in words, so the fields start after these two bytes.
    auto* record = reinterpret_cast<uint8_t*>(buffer_.get() + usedWords_);
    std::memset(record, 0, static_cast<size_t>(words) * 4);
    record[0] = static_cast<uint8_t>(kind);
    record[1] = words;
    lastCommand_ = record;
    usedWords_ += words;
    return record;
}

// Call this only after the fields and the bounds are written: invalidate may copy the shape box,
// and the owner is told at once.
void GraphicsCommandList::finishAppend() {
    ++commandCount_;
    invalidate();
}

void GraphicsCommandList::finishSegment() {
    finishAppend();
    // A segment changes what is drawn: the GPU paths built without it are built again.
    releaseGpuCaches();
}

// Below kSeparateEdgeBoundsVersion the edge box is no more than a copy of the shape box, so it is
// refreshed after each change. Once a line style with a miter limit has been recorded, each
// further change asks for exact bounds again until the list is cleared.
void GraphicsCommandList::invalidate() {
    if (notifyOwner_ && owner_ != nullptr) owner_->drawingChanged();
    if (contentVersion() < kSeparateEdgeBoundsVersion) state_.edgeBounds = state_.shapeBounds;
    if (maxMiterLimit_ > 0) exactBoundsNeeded_ = true;
}

// Records are raw words and can't own objects, so they hold an index into attachments_. Entries
// are only added until clear empties them all, which keeps the indices valid as long as the
// records.
uint32_t GraphicsCommandList::attach(std::shared_ptr<void> data) {
    attachments_.push_back(std::move(data));
    return static_cast<uint32_t>(attachments_.size() - 1);
}

// Newer content keeps the bare edge box and a shape box widened by a margin from width and miter
// limit. Older content takes the looser box, widened by the full line width, and leaves the edge
// box to invalidate. It must therefore run before finishSegment, and before the pen moves on.
void GraphicsCommandList::uniteSegmentBounds(const SRECT& edgeBox, const SRECT& legacyBox) {
    if (contentVersion() >= kSeparateEdgeBoundsVersion) {
        uniteRect(state_.edgeBounds, edgeBox);
        SRECT stroked = edgeBox;
        growRect(stroked, strokeMargin(state_.lineWidth, state_.miterLimit));
        uniteRect(state_.shapeBounds, stroked);
    } else {
        SRECT stroked = legacyBox;
        growRect(stroked, state_.lineWidth);
        uniteRect(state_.shapeBounds, stroked);
    }
}

// Returns false only when no record could be reserved. The colour keeps its low 24 bits, as the
// alpha has its own field.
bool GraphicsCommandList::beginSolidFill(uint32_t rgb, bool noFill, double alphaPercent) {
    uint8_t* r = reserve(GraphicsRecordKind::SolidFill);
    if (r == nullptr) return false;
    writeU8(r, graphics_field::kNoFill, noFill ? 1 : 0);
    writeU16(r, graphics_field::kFillAlpha, storedAlpha(alphaPercent));
    writeU32(r, graphics_field::kFillColor, rgb & 0xFFFFFF);
    finishAppend();
    return true;
}

// Turns script values into packed stops. Stops beyond 16 are ignored, and a negative count becomes
// 0.
bool GraphicsCommandList::beginGradientFill(bool linear, int32_t count, const uint32_t* colors,
                                            const double* alphaPercents, const uint32_t* ratios, const MATRIX& matrix,
                                            uint32_t flags, bool forStroke) {
    count = std::clamp(count, 0, 16);
    GradientStops stops;
    stops.count = static_cast<uint8_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        // The check comes before anything is reserved, so a bad ratio leaves no partial record and
        // the fill set earlier stays in force. The result is true because the list did not run out
        // of room.
        if (ratios[i] > 255) return true;  // silently nothing
        const double percent = std::clamp(std::isnan(alphaPercents[i]) ? 0.0 : alphaPercents[i], 0.0, 100.0);
        // Alpha goes into the top byte and is truncated, not rounded: 50 percent gives 127.5 and
        // is stored as 127.
        const auto alpha = static_cast<uint32_t>(saturatingTruncate(percent / 100.0 * 255.0));
        stops.ratios[i] = static_cast<uint8_t>(ratios[i]);
        stops.colors[i] = (alpha << 24) | (colors[i] & 0xFFFFFF);
    }
    return appendGradient(linear, stops, matrix, flags, forStroke);
}

// Takes stops that are already packed, so that copyFor can pass them on without converting the
// alpha a second time.
bool GraphicsCommandList::appendGradient(bool linear, const GradientStops& stops, const MATRIX& matrix, uint32_t flags,
                                         bool forStroke) {
    // Reserving first means a refused record leaves no unused attachment behind.
    uint8_t* r = reserve(GraphicsRecordKind::GradientFill);
    if (r == nullptr) return false;
    auto data = std::make_shared<GraphicsGradient>();
    data->matrix = matrix;
    data->stops = stops;
    writeU8(r, graphics_field::kForStroke, forStroke ? 1 : 0);
    writeU16(r, graphics_field::kLinear, linear ? 1 : 0);
    writeU32(r, graphics_field::kAttachment, attach(std::move(data)));
    writeU32(r, graphics_field::kGradientFlags, flags);
    finishAppend();
    return true;
}

bool GraphicsCommandList::beginBitmapFill(std::shared_ptr<const BitmapStore> store, const MATRIX& matrix, bool clipped,
                                          bool smooth, bool forStroke) {
    uint8_t* r = reserve(GraphicsRecordKind::BitmapFill);
    if (r == nullptr) return false;
    // The attachment holds a share of the pixel store, which keeps the pixels alive until the list
    // is cleared.
    auto data = std::make_shared<GraphicsBitmap>();
    data->matrix = matrix;
    data->store = std::move(store);
    writeU8(r, 4, 1);
    writeU8(r, graphics_field::kForStroke, forStroke ? 1 : 0);
    writeU8(r, graphics_field::kClipped, clipped ? 1 : 0);
    writeU8(r, graphics_field::kSmooth, smooth ? 1 : 0);
    writeU32(r, graphics_field::kAttachment, attach(std::move(data)));
    finishAppend();
    return true;
}

bool GraphicsCommandList::setLineStyle(int32_t widthPixels, uint32_t rgb, bool noLine, uint16_t lineFlags,
                                       int32_t miterTimes256, double alphaPercent) {
    // At most 255 pixels, or 5100 twips, which fits the 16-bit field and divides evenly by 20 when
    // copyFor turns it back into pixels.
    const int32_t width = std::clamp(widthPixels, 0, 255) * 20;
    int32_t miter = 0;
    // Without this flag bit the limit stays 0, which invalidate reads as no need for exact bounds.
    if ((lineFlags & 0x20) != 0) miter = std::clamp(miterTimes256, 256, 0xFFFF);
    uint8_t* r = reserve(GraphicsRecordKind::LineStyle);
    if (r == nullptr) return false;
    // This maximum only rises until clear, so a later style without a miter limit does not cancel
    // the need for exact bounds. It must be set before finishAppend, whose invalidate tests it.
    maxMiterLimit_ = std::max(maxMiterLimit_, miter);
    writeU8(r, graphics_field::kNoLine, noLine ? 1 : 0);
    writeU16(r, graphics_field::kMiter, static_cast<uint16_t>(miter));
    writeU16(r, graphics_field::kLineFlags, lineFlags);
    writeU16(r, graphics_field::kLineWidth, static_cast<uint16_t>(width));
    writeU16(r, graphics_field::kLineAlpha, storedAlpha(alphaPercent));
    writeU32(r, graphics_field::kLineColor, rgb & 0xFFFFFF);
    // The current style changes only once the record exists, so a refused call leaves later bounds
    // measured with the old one.
    state_.lineWidth = width;
    state_.miterLimit = miter;
    finishAppend();
    return true;
}

bool GraphicsCommandList::endFill() {
    if (reserve(GraphicsRecordKind::EndFill) == nullptr) return false;
    finishAppend();
    return true;
}

// A move draws nothing, so it widens no bounds and keeps the GPU caches. A synthetic move is
// recorded but leaves state_.pen where it was, and later segments are still measured from the old
// position.
bool GraphicsCommandList::moveTo(int32_t x, int32_t y, bool synthetic) {
    uint8_t* r = reserve(GraphicsRecordKind::Move);
    if (r == nullptr) return false;
    writeU8(r, graphics_field::kSynthetic, synthetic ? 1 : 0);
    writeI32(r, graphics_field::kPoint, x);
    writeI32(r, graphics_field::kPoint + 4, y);
    if (!synthetic) state_.pen = {x, y};
    finishAppend();
    return true;
}

bool GraphicsCommandList::lineTo(int32_t x, int32_t y) {
    uint8_t* r = reserve(GraphicsRecordKind::Line);
    if (r == nullptr) return false;
    writeU8(r, graphics_field::kAdvancesPen, 1);
    writeI32(r, graphics_field::kPoint, x);
    writeI32(r, graphics_field::kPoint + 4, y);
    // The box runs from the old pen, so the pen may only be moved afterwards. For a straight line
    // the tight and the loose box are the same.
    const SRECT box = controlBounds(curveFromLine(state_.pen, {x, y}));
    uniteSegmentBounds(box, box);
    state_.pen = {x, y};
    finishSegment();
    return true;
}

bool GraphicsCommandList::curveTo(int32_t cx, int32_t cy, int32_t ax, int32_t ay) {
    uint8_t* r = reserve(GraphicsRecordKind::Curve);
    if (r == nullptr) return false;
    writeI32(r, 4, cx);
    writeI32(r, 8, cy);
    writeI32(r, 12, ax);
    writeI32(r, 16, ay);
    const QuadCurve curve = makeCurve(state_.pen, {cx, cy}, {ax, ay});
    // With the pen at (0,0), control (100,200) and anchor (200,0), the tight box reaches y = 100,
    // where the curve turns, while the control box reaches y = 200. The content version decides
    // which one counts.
    uniteSegmentBounds(tightBounds(curve), controlBounds(curve));
    state_.pen = {ax, ay};
    finishSegment();
    return true;
}

bool GraphicsCommandList::cubicCurveTo(const SPOINT& c1, const SPOINT& c2, const SPOINT& anchor) {
    uint8_t* r = reserve(GraphicsRecordKind::Cubic);
    if (r == nullptr) return false;
    const SPOINT points[3] = {c1, c2, anchor};
    for (int i = 0; i < 3; ++i) {
        // Each point takes 8 bytes, so the second control point lands at bytes 12 and 16. copyFor
        // reads the points back at 4, 12 and 20.
        writeI32(r, 4 + 8 * i, points[i].x);
        writeI32(r, 8 + 8 * i, points[i].y);
    }
    const SRECT box = cubicBounds(state_.pen, c1, c2, anchor);
    // Cubics use the tight box for any content version, so they bypass uniteSegmentBounds. For
    // older content, invalidate then overwrites the edge box with the stroked one.
    uniteRect(state_.edgeBounds, box);
    SRECT stroked = box;
    growRect(stroked, strokeMargin(state_.lineWidth, state_.miterLimit));
    uniteRect(state_.shapeBounds, stroked);
    state_.pen = anchor;
    finishSegment();
    return true;
}

bool GraphicsCommandList::appendPath(std::span<const int32_t> commands, std::span<const double> coordinates,
                                     PathWinding winding) {
    // The list passes itself as the receiver of the records, and addMove and addPath return
    // nothing, so a refused record is reported through this flag. It has to be reset here, or an
    // earlier failure would make them drop their records.
    appendFailed_ = false;
    state_.contentVersion = contentVersion();
    graphicsDrawPath(state_, *this, commands, coordinates, winding);
    if (!appendFailed_) releaseGpuCaches();
    return !appendFailed_;
}

bool GraphicsCommandList::appendTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                                          std::span<const double> uvt, TriangleCulling culling) {
    appendFailed_ = false;
    // The helper is handed the drawing state rather than the version, so the version is refreshed
    // in that state before each call.
    state_.contentVersion = contentVersion();
    graphicsDrawTriangles(state_, *this, vertices, indices, uvt, culling);
    if (!appendFailed_) releaseGpuCaches();
    return !appendFailed_;
}

// Returns null unless the newest record is a path. The result points to one decoded copy in the
// list, which the next call overwrites; changing it would not change the record. The count is
// tested first because lastCommand_ is null after clear.
const PathRange* GraphicsCommandList::lastPathRecord() const {
    if (commandCount_ == 0 || lastCommand_[0] != static_cast<uint8_t>(GraphicsRecordKind::Path)) return nullptr;
    lastPath_ = pathRange(GraphicsRecord{GraphicsRecordKind::Path, lastCommand_});
    return &lastPath_;
}

// After a refused record the rest of the same call is dropped too, so no later piece is stored
// without the one before it.
void GraphicsCommandList::addMove(const SPOINT& to, uint8_t flag) {
    if (appendFailed_) return;
    (void)moveTo(to.x, to.y, flag == GraphicsRecords::kMoveKeepsPen);
}

// Stores only positions into the shared path data, not the data itself. It counts the record but
// neither updates bounds nor invalidates; copyFor does both itself after calling it.
void GraphicsCommandList::addPath(const PathRange& range) {
    if (appendFailed_) return;
    uint8_t* r = reserve(GraphicsRecordKind::Path);
    if (r == nullptr) return;
    writeU32(r, 4, range.firstCommand);
    writeU32(r, 8, range.endCommand);
    writeU32(r, 12, range.firstData);
    writeU32(r, 16, range.endData);
    writeI32(r, 20, static_cast<int32_t>(range.winding));
    writeI32(r, 24, range.continuation);
    ++commandCount_;
}

void GraphicsCommandList::addTriangles(const TriangleRange& range) {
    if (appendFailed_) return;
    uint8_t* r = reserve(GraphicsRecordKind::Triangles);
    if (r == nullptr) return;
    // The range record shares the command record's layout: header, then the six indices and culling.
    std::memcpy(r + 4, &range.firstVertex, 28);
    ++commandCount_;
}

// The byte offsets mirror those in addPath and must change together with them.
PathRange GraphicsCommandList::pathRange(const GraphicsRecord& record) const {
    PathRange range;
    range.firstCommand = static_cast<uint32_t>(record.i32(4));
    range.endCommand = static_cast<uint32_t>(record.i32(8));
    range.firstData = static_cast<uint32_t>(record.i32(12));
    range.endData = static_cast<uint32_t>(record.i32(16));
    range.winding = static_cast<PathWinding>(record.i32(20));
    range.continuation = record.i32(24);
    return range;
}

TriangleRange GraphicsCommandList::triangleRange(const GraphicsRecord& record) const {
    TriangleRange range;
    // Reads back the same 28 bytes that addTriangles copied. Those members of TriangleRange must
    // stay adjacent and in order, starting with firstVertex.
    std::memcpy(&range.firstVertex, record.bytes + 4, 28);
    return range;
}

// The cast from void is unchecked, so the record must be a gradient fill of this same list. The
// reference stays good until clear, even when more attachments are added.
const GraphicsGradient& GraphicsCommandList::gradient(const GraphicsRecord& record) const {
    return *static_cast<const GraphicsGradient*>(attachments_[static_cast<uint32_t>(record.i32(graphics_field::kAttachment))].get());
}

// The same conditions hold here for bitmap fill records.
const GraphicsBitmap& GraphicsCommandList::bitmap(const GraphicsRecord& record) const {
    return *static_cast<const GraphicsBitmap*>(attachments_[static_cast<uint32_t>(record.i32(graphics_field::kAttachment))].get());
}

// Empties the list but keeps the buffer and its capacity for reuse, so only the counters are
// reset. Record pointers and attachment references obtained earlier must not be used afterwards.
void GraphicsCommandList::clear(bool notify) {
    attachments_.clear();
    commandCount_ = 0;
    usedWords_ = 0;
    lastCommand_ = nullptr;
    if (state_.store) state_.store->clear();
    state_.edgeBounds.setEmpty();
    state_.shapeBounds.setEmpty();
    exactBoundsNeeded_ = false;
    if (notify && owner_ != nullptr) owner_->drawingChanged();
    state_.pen = {0, 0};
    state_.lineWidth = 0;
    state_.miterLimit = 0;
    maxMiterLimit_ = 0;
    releaseGpuCaches();
}

// Replays the records through the normal append methods, which rebuild the pen, line style and
// bounds along the way. GPU caches are not copied.
std::unique_ptr<GraphicsCommandList> GraphicsCommandList::copyFor(GraphicsOwner* owner) const {
    auto copy = std::make_unique<GraphicsCommandList>(owner, maxWords_);
    // Cloned before the replay because path and triangle bounds are measured from it. The ranges
    // are positions, so they stay correct in the clone.
    if (state_.store) copy->state_.store = state_.store->clone(state_.gc);
    copy->state_.gc = state_.gc;
    forEachRecord([&](const GraphicsRecord& r) {
        namespace f = graphics_field;
        switch (r.kind) {
            // Stored alpha is percent times 255, so it is divided back into the percent the method
            // expects: 12750 becomes 50.
            case GraphicsRecordKind::SolidFill:
                (void)copy->beginSolidFill(static_cast<uint32_t>(r.i32(f::kFillColor)), r.u8(f::kNoFill) != 0,
                                           r.u16(f::kFillAlpha) / 255.0);
                break;
            case GraphicsRecordKind::GradientFill: {
                const GraphicsGradient& g = gradient(r);
                (void)copy->appendGradient(r.u16(f::kLinear) != 0, g.stops, g.matrix,
                                           static_cast<uint32_t>(r.i32(f::kGradientFlags)), r.u8(f::kForStroke) != 0);
                break;
            }
            case GraphicsRecordKind::BitmapFill: {
                // Unlike the path data, the pixel store is shared between the two lists.
                const GraphicsBitmap& b = bitmap(r);
                (void)copy->beginBitmapFill(b.store, b.matrix, r.u8(f::kClipped) != 0, r.u8(f::kSmooth) != 0,
                                            r.u8(f::kForStroke) != 0);
                break;
            }
            case GraphicsRecordKind::LineStyle: {
                const int32_t keepMax = copy->maxMiterLimit_;
                (void)copy->setLineStyle(r.u16(f::kLineWidth) / 20, static_cast<uint32_t>(r.i32(f::kLineColor)),
                                         r.u8(f::kNoLine) != 0, r.u16(f::kLineFlags), r.u16(f::kMiter),
                                         r.u16(f::kLineAlpha) / 255.0);
                // A copy measures its strokes by the estimate; it does not ask for exact bounds.
                copy->maxMiterLimit_ = keepMax;
                break;
            }
            case GraphicsRecordKind::EndFill:
                (void)copy->endFill();
                break;
            case GraphicsRecordKind::Move:
                (void)copy->moveTo(r.i32(4), r.i32(8), r.u8(f::kSynthetic) != 0);
                break;
            case GraphicsRecordKind::Line:
                (void)copy->lineTo(r.i32(4), r.i32(8));
                break;
            case GraphicsRecordKind::Curve:
                (void)copy->curveTo(r.i32(4), r.i32(8), r.i32(12), r.i32(16));
                break;
            case GraphicsRecordKind::Cubic:
                (void)copy->cubicCurveTo(r.point(4), r.point(12), r.point(20));
                break;
            case GraphicsRecordKind::Path: {
                const PathRange range = pathRange(r);
                // This only writes the record, so the bounds are measured here, with the pen and
                // line style the replay has reached.
                copy->addPath(range);
                if (copy->state_.store) {
                    const PathBoundsResult b = pathBounds(*copy->state_.store, range, copy->contentVersion(),
                                                          copy->state_.lineWidth, copy->state_.miterLimit, copy->state_.pen);
                    uniteRect(copy->state_.edgeBounds, b.edges);
                    uniteRect(copy->state_.shapeBounds, b.shape);
                }
                // Must follow the unions, since older content copies the finished shape box to the
                // edge box here.
                copy->invalidate();
                break;
            }
            case GraphicsRecordKind::Triangles: {
                const TriangleRange range = triangleRange(r);
                // Handled like a path, except that the bounds do not depend on the pen or the
                // content version.
                copy->addTriangles(range);
                if (copy->state_.store) {
                    const PathBoundsResult b = triangleBounds(*copy->state_.store, range, copy->state_.lineWidth,
                                                              copy->state_.miterLimit);
                    uniteRect(copy->state_.edgeBounds, b.edges);
                    uniteRect(copy->state_.shapeBounds, b.shape);
                }
                copy->invalidate();
                break;
            }
            // Records of these kinds are left out of the copy.
            case GraphicsRecordKind::ShaderFill:
            case GraphicsRecordKind::Reserved:
                break;
        }
    });
    // During the replay setLineStyle invalidates while its raised maximum is still in place, which
    // can set this flag, so it is dropped once at the end.
    copy->exactBoundsNeeded_ = false;
    return copy;
}

// The lowest bit of the mode picks the slot, so modes 0 and 2 share one. A cache already in that
// slot is destroyed.
void GraphicsCommandList::setGpuCache(int32_t mode, std::unique_ptr<GraphicsGpuCache> cache) {
    gpuCaches_[mode & 1] = std::move(cache);
    gpuCached_ = gpuCaches_[0] || gpuCaches_[1];
}

void GraphicsCommandList::releaseGpuCaches() {
    // This runs for each added segment, so the flag makes the usual case cheap and spares the
    // owner needless calls.
    if (!gpuCached_) return;
    // The owner is told while the caches still exist, before either is destroyed.
    if (owner_ != nullptr) owner_->gpuCachesReleasing();
    gpuCaches_[0].reset();
    gpuCaches_[1].reset();
    gpuCached_ = false;
}

void GraphicsCommandList::onGpuCacheDestroyed(const GraphicsGpuCache* cache) {
    for (auto& slot : gpuCaches_) {
        // The slot gives up the pointer without deleting it, because the object is already going
        // away; reset would destroy it a second time.
        if (slot.get() == cache) (void)slot.release();
    }
    gpuCached_ = gpuCaches_[0] || gpuCaches_[1];
}

// Finds the tight box of a cubic by taking the end points and adding the curve's value wherever it
// turns along x or y. For y values 0, 100, 100, 0 the turn is at t = 0.5 with value 75, so the box
// ends at 75 and not at the control points' 100.
SRECT cubicBounds(const SPOINT& p0, const SPOINT& c1, const SPOINT& c2, const SPOINT& p3) {
    float lo[2] = {std::min<float>(p0.x, p3.x), std::min<float>(p0.y, p3.y)};
    float hi[2] = {std::max<float>(p0.x, p3.x), std::max<float>(p0.y, p3.y)};
    const float pts[4][2] = {{static_cast<float>(p0.x), static_cast<float>(p0.y)},
                             {static_cast<float>(c1.x), static_cast<float>(c1.y)},
                             {static_cast<float>(c2.x), static_cast<float>(c2.y)},
                             {static_cast<float>(p3.x), static_cast<float>(p3.y)}};
    for (int axis = 0; axis < 2; ++axis) {
        const float q0 = pts[0][axis], q1 = pts[1][axis], q2 = pts[2][axis], q3 = pts[3][axis];
        // Coefficients of the curve's derivative, a·t² + b·t + c; its zeros are the turning points
        // on this axis.
        const float a = -3 * q0 + 9 * q1 - 9 * q2 + 3 * q3;
        const float b = 6 * q0 - 12 * q1 + 6 * q2;
        const float c = -3 * q0 + 3 * q1;
        float roots[2];
        int count = 0;
        // The quadratic term vanishes for evenly shaped curves such as the example above, with b =
        // -600 and c = 300, and dividing by 2a would fail. If b is 0 too, the axis has no turning
        // point and the end points suffice.
        if (a == 0) {
            if (b != 0) roots[count++] = -c / b;
        } else {
            const float disc = b * b - 4 * a * c;
            // A negative value means the axis never turns. Zero gives the same root twice, which
            // does not change the box.
            if (disc >= 0) {
                const float s = std::sqrt(disc);
                roots[count++] = (-b + s) / (2 * a);
                roots[count++] = (-b - s) / (2 * a);
            }
        }
        for (int i = 0; i < count; ++i) {
            const float t = roots[i];
            // The end points are already in the box, so only turns strictly between them matter.
            // Written as a negation, the test also skips a NaN root.
            if (!(t > 0 && t < 1)) continue;
            const float u = 1 - t;
            const float v = u * u * u * q0 + 3 * u * u * t * q1 + 3 * u * t * t * q2 + t * t * t * q3;
            lo[axis] = std::min(lo[axis], v);
            hi[axis] = std::max(hi[axis], v);
        }
    }
    SRECT r;
    r.xmin = saturatingRound(lo[0]);
    r.ymin = saturatingRound(lo[1]);
    r.xmax = saturatingRound(hi[0]);
    r.ymax = saturatingRound(hi[1]);
    return r;
}

}  // namespace lumio
