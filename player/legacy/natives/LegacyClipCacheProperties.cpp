/*
 * Keeps the cache-related properties of a clip in its node's rendering state. A bit in
 * cacheReasons tells whether a property is set, and separate fields hold its value, so a getter
 * tests the bit before it trusts the fields. Setters change the bit through setNodeCacheReason;
 * those with a value then write the fields and mark the state dirty.
 */
#include "player/legacy/natives/LegacyClipCacheProperties.h"

#include <array>
#include <string>

#include "base/geom/SaturatingConversion.h"
#include "display/list/NodeCacheTarget.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyGeometryObjects.h"
#include "player/legacy/natives/LegacyMovieClipNatives.h"
#include "player/legacy/natives/LegacyNativeArgumentReaders.h"

namespace lumio {

namespace {

using namespace native_arguments;

constexpr int32_t kCacheTwipsPerPixel = 20;
constexpr uint32_t kRgbMask = 0xFFFFFF;

bool hasReason(const NodeRenderingState& target, CacheReason reason) { return (target.cacheReasons & reason) != 0; }

}  // namespace

void getCacheAsBitmap(NativeCallRecord& call, SObject& node) {
    const NodeRenderingState& target = ensureNodeCacheTarget(node);
    // Filters force a cache too, so a clip with filters still reads true after the script has set
    // the property to false.
    call.result.makeBoolean(hasReason(target, kCacheReasonCacheAsBitmap) || hasReason(target, kCacheReasonFilters));
}

void setCacheAsBitmap(NativeCallRecord& call, SObject& node) {
    (void)setNodeCacheReason(node, kCacheReasonCacheAsBitmap, truthAt(call, 1, false));
}

void getOpaqueBackground(NativeCallRecord& call, SObject& node) {
    const NodeRenderingState& target = ensureNodeCacheTarget(node);
    // Leaving early keeps the result as it was, which the script sees as undefined.
    if (!hasReason(target, kCacheReasonOpaqueBackground)) return;
    call.result.makeInt((int32_t{target.opaqueRed} << 16) | (int32_t{target.opaqueGreen} << 8) | target.opaqueBlue,
                        *call.runtime);
}

void setOpaqueBackground(NativeCallRecord& call, SObject& node) {
    NodeRenderingState& target = ensureNodeCacheTarget(node);
    const bool given = call.argc >= 1 && NativeCallRecord::isNumberValue(call.args[0]);
    (void)setNodeCacheReason(node, kCacheReasonOpaqueBackground, given);
    // Clearing leaves the old colour bytes in place. They no longer show because the getter tests
    // the reason first.
    if (given) {
        // Bits above the low 24 are dropped: 0x1FF8000 becomes 0xFF8000, stored as 255, 128 and 0.
        const uint32_t colour = static_cast<uint32_t>(intAt(call, 1, 0)) & kRgbMask;
        target.opaqueRed = static_cast<uint8_t>(colour >> 16);
        target.opaqueGreen = static_cast<uint8_t>(colour >> 8);
        target.opaqueBlue = static_cast<uint8_t>(colour);
    }
    target.dirty = true;
    markScriptChanged(node);
}

void getScrollRect(NativeCallRecord& call, SObject& node) {
    const NodeRenderingState& target = ensureNodeCacheTarget(node);
    if (!hasReason(target, kCacheReasonScrollRect)) return;
    // The division drops the fraction of a pixel, so a width set as 12.75 is kept as 255 twips and
    // read back as 12.
    makeRectangleObject(call, target.scrollX / kCacheTwipsPerPixel, target.scrollY / kCacheTwipsPerPixel,
                        target.scrollWidth / kCacheTwipsPerPixel, target.scrollHeight / kCacheTwipsPerPixel);
}

void setScrollRect(NativeCallRecord& call, SObject& given) {
    ScriptObject* rectangle = NativeCallRecord::objectOfValue(call.arg(0));
    // The four values are collected here first, so a refused member cannot leave the node with a
    // partly changed rectangle.
    std::array<int32_t, 4> twips{};
    bool refused = false;
    if (rectangle != nullptr) {
        LegacyRuntime& runtime = *call.runtime;
        static constexpr std::array<const char*, 4> kNames{"x", "y", "width", "height"};
        // The loop ends at the first refused member, so the getters of later members do not run.
        for (size_t i = 0; i < kNames.size() && !refused; ++i) {
            const ScriptAtom value = memberValue(runtime, *rectangle, kNames[i]);
            if (NativeCallRecord::objectOfValue(value) != nullptr) {
                const std::string warning = std::string("SafeToRect(): '") + kNames[i] +
                                            "' must be numeric. Object.valueOf() is not supported.\n";
                runtime.traceWarning(warning.c_str());
                refused = true;
            } else {
                // The scaling comes before the truncation, which keeps fractions down to a
                // twentieth of a pixel. Values too large for 32 bits saturate.
                twips[i] = saturatingTruncate(atomToNumber(runtime, value) * kCacheTwipsPerPixel);
            }
        }
    }
    // The members' getters and conversions may have removed the clip.
    SObject* node = rectangle != nullptr ? liveClipNode(call) : &given;
    // A removed clip ends the call before any state is touched.
    if (node == nullptr) return;
    NodeRenderingState& target = ensureNodeCacheTarget(*node);
    (void)setNodeCacheReason(*node, kCacheReasonScrollRect, rectangle != nullptr);
    if (refused) return;  // the reason stays set
    if (rectangle != nullptr) {
        target.scrollX = twips[0];
        target.scrollY = twips[1];
        target.scrollWidth = twips[2];
        target.scrollHeight = twips[3];
    }
    target.dirty = true;
    markScriptChanged(*node);
}

}  // namespace lumio
