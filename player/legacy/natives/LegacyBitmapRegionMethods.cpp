// The legacy BitmapData methods that take a source bitmap, a rectangle of it and a destination point
// (copyPixels, applyFilter, threshold, pixelDissolve, paletteMap, merge, copyChannel), and draw.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/errors/PlayerErrorTable.h"
#include "display/list/SObject.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyNativeArgumentReaders.h"
#include "player/legacy/natives/LegacyBitmapDataNatives.h"
#include "player/legacy/natives/LegacyColorTransform.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "player/legacy/natives/LegacyFilterObjects.h"
#include "player/legacy/natives/LegacyGeometryObjects.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/display/DrawnNodes.h"
#include "player/movie/display/NodeSurfaceDraw.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/ChannelOps.h"
#include "render/bitmap/CopyRect.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/bitmap/SurfaceNoise.h"
#include "render/filters/BitmapFilterApply.h"
#include "render/filters/NativeBitmapFilter.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {

namespace {

using Method = LegacyBitmapDataMethod;
using Result = LegacyBitmapResult;
using namespace native_arguments;

// The index of a text in this table is cast straight to a ThresholdOperation, so the order here
// and the order of that enum must stay the same.
constexpr std::array<const char*, 6> kThresholdNames = {"<", ">", "==", "!=", "<=", ">="};

// The status is answered as its own number, without going through LegacyBitmapResult, so the
// numeric values of BitmapRegionStatus are what scripts see.
void setReaderCode(NativeCallRecord& call, BitmapRegionStatus status) {
    call.result.makeInt(static_cast<int32_t>(status), *call.runtime);
}

// The (source, rectangle, point) the region methods open with, and where their pixels land.
struct Region {
    // Held for the whole call: a getter may rebuild the source's object and let its bitmap go.
    std::shared_ptr<NativeBitmapData> source;
    // The rectangle is in the source's pixels and the point in the destination's. Neither is
    // clipped here, so either may reach outside its bitmap.
    SRECT rectangle;
    PixelPoint point;

    // The point plus the rectangle's size, clipped to the destination.
    [[nodiscard]] SRECT destinationIn(const NativeBitmapData& destination) const {
        // For example, a rectangle 20 wide placed at x 10 on a destination 25 wide covers x 10 to
        // 25 instead of 10 to 30.
        return clipToBitmap(destinationRect(point, rectangle), destination.width(), destination.height());
    }
};

// Whether the destination and the source still have pixels once the method's arguments were read
// (their getters may have disposed either); else the call answers -1 for the destination, -3 for the
// source (false).
bool pixelsRemain(NativeCallRecord& call, const NativeBitmapData& destination, const Region& region) {
    // The destination is tested first, so when both bitmaps have lost their pixels the answer is
    // the destination's code. The source is dereferenced without a null test, so this may run only
    // after openRegion has read one.
    if (destination.surface() == nullptr) {
        setCode(call, Result::kNotDone);
        return false;
    }
    if (region.source->surface() == nullptr) {
        setCode(call, Result::kBadArgument);
        return false;
    }
    return true;
}

// The region, or the reader's code as the call's answer (false).
bool openRegion(NativeCallRecord& call, const NativeBitmapData& destination, Region& region) {
    SRECT rectangle;
    SPOINT point;
    // The source goes directly into the region, whose shared reference then keeps it alive until
    // runBitmapRegionMethod returns.
    const BitmapRegionStatus status = readBitmapRegionArguments(call, &region.source, &rectangle, &point);
    if (status != BitmapRegionStatus::kOk) {
        setReaderCode(call, status);
        return false;
    }
    // A source without a surface gets one attempt to rebuild it. Only when refresh fails as well
    // is the call answered with kBadArgument.
    if (region.source->surface() == nullptr && !region.source->refresh()) {
        setCode(call, Result::kBadArgument);
        return false;
    }
    region.rectangle = rectangle;
    region.point = PixelPoint{point.x, point.y};
    return pixelsRemain(call, destination, region);
}

// The whole area the region covers is reported as changed, even if the operation altered only some
// of its pixels. A region that lies entirely outside the destination reports nothing.
void markDestination(NativeBitmapData& destination, const Region& region) {
    const SRECT changed = region.destinationIn(destination);
    if (!changed.isEmpty()) destination.invalidateRect(changed, true);
}

// The maximum edges are exclusive, so rectangles that only touch do not overlap: x 0 to 10 and x
// 10 to 20 fail the test because 10 < 10 is false.
bool overlaps(const SRECT& a, const SRECT& b) {
    return a.xmin < b.xmax && b.xmin < a.xmax && a.ymin < b.ymax && b.ymin < a.ymax;
}

// Reads the optional alpha bitmap, alpha point and merge flag, then takes raw surface pointers,
// and replaces the source with a private copy when the bitmap would overwrite pixels it still has
// to read.
void copyPixels(NativeCallRecord& call, NativeBitmapData& destination, Region& region) {
    // This reference keeps the alpha bitmap alive while the point's getters run. An alpha bitmap
    // that is opaque, has no size or has no surface is ignored rather than refused, and the copy
    // then runs without it.
    std::shared_ptr<NativeBitmapData> alphaBitmap;
    PixelPoint alphaAt;
    bool alphaPointRead = false;
    if (call.argc >= 5) {
        alphaBitmap = resolveBitmapArg(call, call.arg(3), true);
        SPOINT at;
        alphaPointRead = readPointValue(*call.runtime, call.arg(4), &at);
        if (alphaPointRead) alphaAt = PixelPoint{at.x, at.y};
    }
    // truthAt and intAt count arguments from 1 while call.arg counts from 0, so 6 here is the
    // argument that follows the alpha point at arg(4).
    const bool merge = truthAt(call, 6, false);
    // The alpha point was read after openRegion made its test, and its getters may have disposed
    // either bitmap. The surface pointers below are therefore taken only after a second test.
    if (!pixelsRemain(call, destination, region)) return;
    // The alpha bitmap as it is after the point's getters ran.
    BitmapSurface* alpha = alphaBitmap != nullptr && alphaBitmap->width() > 0 && alphaBitmap->height() > 0 &&
                                   alphaBitmap->isTransparent()
                               ? alphaBitmap->surface()
                               : nullptr;
    BitmapSurface* source = region.source->surface();
    SRECT from = region.rectangle;
    PixelPoint to = region.point;
    SelfCopySource copy;
    // A copy is needed only when a bitmap is copied onto an overlapping part of itself. With
    // separate areas no written pixel is read again, so the surface can be read directly.
    if (region.source.get() == &destination && overlaps(from, region.destinationIn(destination))) {
        copy = copyForSelfCopy(*destination.surface(), destination.width(), destination.height(), from);
        if (copy.pixels == nullptr) return setCode(call, Result::kBadPointOrSurface);
        // The copy starts where the clipped rectangle does: the points follow the same shift.
        to = copy.moved(to);
        // The alpha point shifts with the destination point so that each source pixel keeps its
        // own alpha pixel. If the rectangle starts at x -5, the copy starts at 0 and both points
        // move right by 5.
        alphaAt = copy.moved(alphaAt);
        source = copy.pixels.get();
        // The copy holds just the clipped rectangle, so from now on the source rectangle is the
        // whole copy, counted from its own origin.
        from = SRECT{0, copy.pixels->width(), 0, copy.pixels->height()};
    }
    // copyRect fills in the area it really wrote, and that area is reported instead of the
    // region's, which is why markDestination is not used here.
    SRECT changed;
    (void)copyRect(CopySource::fromSurface(*source), *destination.surface(), from, to, alpha,
                   alpha != nullptr && alphaPointRead ? &alphaAt : nullptr, !merge, &changed, nullptr);
    if (!changed.isEmpty()) destination.invalidateRect(changed, true);
    setCode(call, Result::kSuccess);
}

void applyFilter(NativeCallRecord& call, NativeBitmapData& destination, const Region& region) {
    const NativeBitmapFilter* filter = legacyFilterOf(call.arg(3));
    // The filter is looked at after the region was opened, so a call with both a bad source and a
    // bad filter is answered with the source's code.
    if (filter == nullptr) return setCode(call, Result::kNotAFilterOrRefused);
    const BitmapFilterOutcome outcome = applyFilterBetweenBitmaps(*filter, *region.source, region.rectangle, region.point,
                                                                  destination, call.runtime->contentVersion());
    // Every outcome other than kApplied gives the script the same code, so it cannot tell the
    // failures apart.
    setCode(call, outcome == BitmapFilterOutcome::kApplied ? Result::kSuccess : Result::kFilterFailed);
}

// The comparison a threshold operation text names, exactly; any other text compares with "<".
ThresholdOperation thresholdOperationOf(NativeCallRecord& call) {
    // The text is a separate allocation owned by this function. It must be freed with systemFree,
    // and only after the last comparison.
    char* text = atomToString(*call.runtime, call.arg(3));
    size_t found = 0;
    while (found < kThresholdNames.size() && std::strcmp(text, kThresholdNames[found]) != 0) ++found;
    pelgc::systemFree(text);
    // ">=" is found at index 5. A text such as "=" matches nothing, leaves found at 6 and becomes
    // operation 0.
    return static_cast<ThresholdOperation>(found < kThresholdNames.size() ? found : 0);
}

void threshold(NativeCallRecord& call, NativeBitmapData& destination, const Region& region) {
    const ThresholdOperation operation = thresholdOperationOf(call);
    const auto colour = static_cast<uint32_t>(intAt(call, 6, 0));
    // From content version 9 the colour is stored premultiplied by its own alpha.
    const uint32_t stored = call.runtime->contentVersion() >= 9 ? storedWordOf(colour, true) : colour;
    // Argument 5 is the value compared with, 7 the mask and 8 whether unmatched source pixels are
    // copied. An absent mask is -1, which as an unsigned word is 0xFFFFFFFF, so all bits of a
    // pixel take part.
    const uint32_t matched =
        thresholdSurface(*destination.surface(), *region.source->surface(), region.rectangle, region.point,
                         static_cast<uint32_t>(intAt(call, 5, 0)), stored,
                         static_cast<uint32_t>(intAt(call, 7, -1)), operation, truthAt(call, 8, false));
    // The count is unsigned and is answered as a Number, so one above 2147483647 would not turn
    // negative.
    call.result.makeNumber(*call.runtime, matched);
    markDestination(destination, region);
}

// A palette table from an object's elements 0..255 (absent ones 0); false for a non-object.
bool paletteTable(LegacyRuntime& runtime, ScriptAtom value, std::array<uint32_t, 256>& table) {
    ScriptObject* object = NativeCallRecord::objectOfValue(value);
    if (object == nullptr) return false;
    // Clearing the table first is what makes an absent element 0. An object holding only element
    // "5" fills table[5] and leaves the other 255 entries at 0.
    table.fill(0);
    for (size_t i = 0; i < table.size(); ++i) {
        // The holder is new for each element, so the value read is released before the next
        // lookup.
        ScopedRCScriptAtom element;
        if (!getMemberByMovieCase(runtime, *object, runtime.internName(std::to_string(i).c_str()), element, 0,
                                  nullptr)) {
            continue;
        }
        table[i] = static_cast<uint32_t>(atomToInt(runtime, element.unwrapped()));
    }
    return true;
}

void paletteMap(NativeCallRecord& call, NativeBitmapData& destination, const Region& region) {
    std::array<std::array<uint32_t, 256>, 4> tables{};
    // A null entry means that the channel has no table, which differs from a table full of zeros.
    // The pointers refer to the arrays in tables, so both must live until paletteMapSurface
    // returns.
    std::array<const uint32_t*, 4> used{};
    for (size_t channel = 0; channel < 4; ++channel) {
        // Channels 0 to 3 take their tables from arg(3) to arg(6), the order in which they are
        // handed on below.
        if (paletteTable(*call.runtime, call.arg(static_cast<int32_t>(channel) + 3), tables[channel])) {
            used[channel] = tables[channel].data();
        }
    }
    // Reading up to 1024 elements can run getters that dispose a bitmap, so the surfaces are
    // tested again before they are dereferenced.
    if (!pixelsRemain(call, destination, region)) return;
    paletteMapSurface(*destination.surface(), *region.source->surface(), region.rectangle, region.point, used[0],
                      used[1], used[2], used[3]);
    markDestination(destination, region);
}

void merge(NativeCallRecord& call, NativeBitmapData& destination, const Region& region) {
    // Multipliers are limited to 0 to 256, so 300 counts as 256 and -5 as 0. An absent multiplier
    // is 0 for the first three and 256 for the last.
    const auto multiplier = [&call](int32_t index, int32_t absent) {
        return std::clamp(intAt(call, index, absent), 0, 256);
    };
    mergeSurfaces(*destination.surface(), *region.source->surface(), region.rectangle, region.point,
                  multiplier(4, 0), multiplier(5, 0), multiplier(6, 0), multiplier(7, 256));
    markDestination(destination, region);
}

void pixelDissolve(NativeCallRecord& call, NativeBitmapData& destination, const Region& region) {
    // Arguments 4, 5 and 6 are the seed, the number of pixels and the fill colour. The fill is
    // stored premultiplied in every content version, without the version test that threshold
    // makes.
    const uint32_t next = surfacePixelDissolve(
        *region.source->surface(), region.rectangle, destination.surface(), region.point,
        static_cast<uint32_t>(intAt(call, 4, 0)), static_cast<uint32_t>(intAt(call, 5, 0)),
        storedWordOf(static_cast<uint32_t>(intAt(call, 6, 0)), true));
    // The result is the seed for the next call. One of 0x80000000 or more reads as a negative
    // number in the script, and the cast back to unsigned above restores the same bits when it is
    // passed in again.
    call.result.makeInt(static_cast<int32_t>(next), *call.runtime);
    markDestination(destination, region);
}

// Whether the running script may read every clip whose content the draw reads (the subtree and the
// masks of its masked nodes); a refusal is reported. A clip with a legacy object is asked about through
// it; one whose object was never made is compared by its movie's context, and no object is made for it
// here: one made now would carry the running script's own contexts. Nodes that are no clips are not
// asked about.
bool mayDrawSubtree(LegacyRuntime& runtime, SObject& root) {
    const SecurityContext* caller = runtime.currentSecurityContext();
    // The callback answers true for a node that is refused, so a null result of the walk means
    // that everything drawn may be read.
    return firstRefusedDrawnNode(root, [&runtime, caller](SObject& node) {
        if (auto* object = dynamic_cast<ScriptClipObject*>(node.scriptObject())) {
            return !runtime.canAccessScriptObject(*object, true);
        }
        const SecurityContext* owner = runtime.clipMovieContext(node);
        if (caller == nullptr || owner == nullptr || owner == caller || runtime.canAccessContext(*caller, *owner)) {
            return false;
        }
        runtime.reportSecurityViolation(static_cast<int32_t>(PlayerError::SecuritySandboxViolationCannot),
                                        "BitmapData.draw", caller, owner);
        return true;
    }) == nullptr;
}

void draw(NativeCallRecord& call, NativeBitmapData& destination) {
    LegacyRuntime& runtime = *call.runtime;
    // Success is set in advance, and each failing return below replaces it with its own code.
    setCode(call, Result::kSuccess);
    SurfaceDrawSettings settings;
    settings.factor = runtime.bitmapDrawFactor();
    settings.clip = SRECT{0, destination.width(), 0, destination.height()};
    // An absent matrix leaves the default in the settings, but one that is given and cannot be
    // read ends the call.
    if (call.argc >= 2 && !readMatrixValue(runtime, call.arg(1), &settings.matrix)) {
        return setCode(call, Result::kBadPointOrSurface);
    }
    if (const LegacyColorTransformRecord* record = colorTransformRecordOf(NativeCallRecord::objectOfValue(call.arg(2)))) {
        (void)toEngineColorTransform(*record, settings.colorTransform);
    }
    // The blend mode and the clip are read into locals first, so an unreadable argument leaves the
    // default in place instead of a half-read value.
    uint8_t mode = settings.blendMode;
    if (call.argc >= 4 && parseBlendMode(runtime, call.arg(3), &mode)) settings.blendMode = mode;
    SRECT clip;
    if (call.argc >= 5 && readRectangleValue(runtime, call.arg(4), &clip)) settings.clip = clip;
    const bool smoothing = truthAt(call, 6, false);
    // The matrix, clip and other arguments may have run script that disposed the destination, so
    // its surface is tested after all of them.
    if (destination.surface() == nullptr) return setCode(call, Result::kNotDone);
    SObject* timelineNode = call.thread != nullptr ? call.thread->rootObject() : nullptr;
    // The object's kind decides the branch, so a BitmapData is never tried as a target path.
    // Smoothing is passed on for bitmaps only.
    if (ScriptObject* object = NativeCallRecord::objectOfValue(call.arg(0));
        object != nullptr && object->kind() == ScriptObjectKind::kBitmapData) {
        std::shared_ptr<NativeBitmapData> pixels = resolveBitmapArg(call, call.arg(0), false);
        if (pixels == nullptr || !pixels->isValid()) return setCode(call, Result::kBadArgument);
        if (timelineNode == nullptr) return setCode(call, Result::kNotDone);
        // A bitmap drawn into itself is read from a copy while it is written.
        if (pixels.get() == &destination) pixels = pixels->clone();
        (void)drawBitmapIntoSurface(timelineNode->host(), std::move(pixels), *destination.surface(), settings, smoothing);
    } else if (SObject* node = targetPathArgToNode(call, call.arg(0))) {
        // Access is settled for the whole subtree before the first pixel is written, so a refused
        // draw leaves the destination as it was.
        if (!mayDrawSubtree(runtime, *node)) return setCode(call, Result::kNotAFilterOrRefused);
        (void)drawIntoSurface(*node, *destination.surface(), settings);
    } else {
        return setCode(call, Result::kBadSource);
    }
    // The clip may come from the script and exceed the bitmap: x 50 to 300 on a bitmap 200 wide
    // marks 50 to 200. The clip is marked, not the extent of what was drawn.
    const SRECT changed = clipToBitmap(settings.clip, destination.width(), destination.height());
    if (!changed.isEmpty()) destination.invalidateRect(changed, true);
}

}  // namespace

// The test relies on the filter kinds being consecutive, from kDropShadowFilter to
// kDisplacementMapFilter. A value that is no object counts as kind 0, which must stay below that
// range because the object is dereferenced afterwards.
const NativeBitmapFilter* native_arguments::legacyFilterOf(ScriptAtom value) {
    ScriptObject* object = NativeCallRecord::objectOfValue(value);
    const auto kind = object != nullptr ? static_cast<uint8_t>(object->kind()) : 0;
    if (kind < static_cast<uint8_t>(ScriptObjectKind::kDropShadowFilter) ||
        kind > static_cast<uint8_t>(ScriptObjectKind::kDisplacementMapFilter)) {
        return nullptr;
    }
    return filterRecordOfKind(*object, object->kind());
}

void runBitmapRegionMethod(NativeCallRecord& call, LegacyBitmapDataMethod method, NativeBitmapData& destination) {
    // draw takes a source and a matrix instead of a rectangle and a point, so it must branch off
    // before openRegion reads the arguments.
    if (method == Method::kDraw) return draw(call, destination);
    Region region;
    if (!openRegion(call, destination, region)) return;
    switch (method) {
        case Method::kCopyPixels: copyPixels(call, destination, region); return;
        case Method::kApplyFilter: applyFilter(call, destination, region); return;
        case Method::kThreshold: threshold(call, destination, region); return;
        case Method::kPixelDissolve: pixelDissolve(call, destination, region); return;
        case Method::kPaletteMap: paletteMap(call, destination, region); return;
        case Method::kMerge: merge(call, destination, region); return;
        case Method::kCopyChannel:
            // Arguments 4 and 5 choose the source and destination channels. As with paletteMap and
            // merge, no code is set on success.
            copySurfaceChannel(*destination.surface(), *region.source->surface(), region.rectangle, region.point,
                               static_cast<uint32_t>(intAt(call, 4, 0)), static_cast<uint32_t>(intAt(call, 5, 0)));
            markDestination(destination, region);
            return;
        default: return;
    }
}

}  // namespace lumio
