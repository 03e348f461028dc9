/*
 * Answers the script calls of a displacement-map filter object: constructing it, and reading or
 * writing one of its nine properties. A call passes two stages: its arguments are first converted
 * in place in the call record, then runFilterCall is handed the two accessors that work on the
 * native filter. MapProperty ties the stages together, since its numbers serve the constructor's
 * argument positions as well as the method indices. Conversion comes first, so setProperty works
 * on the converted values.
 */
#include "player/legacy/natives/LegacyDisplacementMapFilter.h"

#include <memory>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "player/legacy/natives/LegacyGeometryObjects.h"
#include "player/legacy/natives/LegacyFilterCallArguments.h"
#include "player/legacy/natives/LegacyFilterObjects.h"
#include "render/filters/BitmapDisplacementMap.h"

namespace lumio {

namespace {

// The order is a contract: numbering from 1 lets a setter's method index be halved to its property
// (14 gives 7, the mode) and lets constructor argument i stand for property i + 1. Moving or
// inserting an entry shifts both mappings.
enum class MapProperty : int64_t {
    kMapBitmap = 1,
    kMapPoint,
    kComponentX,
    kComponentY,
    kScaleX,
    kScaleY,
    kMode,
    kColor,
    kAlpha,
};
// Has to equal the last enumerator's number, as it bounds the constructor loop and the range of
// setter indices.
constexpr int64_t kMapProperties = 9;

// How a property's argument is converted before this is looked at.
void convertArgument(NativeCallRecord& call, int32_t index, MapProperty property) {
    // The constructor loop walks all nine positions whatever the call passed, so absent arguments
    // are passed over here.
    if (index >= call.argc) return;
    switch (property) {
        case MapProperty::kMapBitmap: targetPathArgToClip(call, &call.args[index]); return;
        case MapProperty::kMapPoint: copyPointArgument(call, index); return;
        case MapProperty::kMode: convertStringArgument(call, index); return;
        default: convertNumberArguments(call, index, 1); return;
    }
}

void convertArguments(NativeCallRecord& call) {
    if (call.methodIndex == 0) {
        // The constructor's arguments stand in the order of the properties.
        for (int32_t i = 0; i < static_cast<int32_t>(kMapProperties); ++i) convertArgument(call, i, static_cast<MapProperty>(i + 1));
        return;
    }
    // Setters have the even indices 2 to 18 and their value is argument 0; a getter's odd index
    // converts nothing.
    if (call.methodIndex >= 2 && call.methodIndex <= 2 * kMapProperties && call.methodIndex % 2 == 0) {
        convertArgument(call, 0, static_cast<MapProperty>(call.methodIndex / 2));
    }
}

// A new point of the "lumio.geom.Point" class, as the geometry makers make their objects.
void makePointObject(NativeCallRecord& call, int32_t x, int32_t y) {
    const double coordinates[] = {double(x), double(y)};
    constructGeometryObject(call, kPointClassPath, coordinates, 2);
}

void getProperty(NativeCallRecord& call, const NativeDisplacementMapFilter& filter, MapProperty property) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptAtom& out = call.result;
    switch (property) {
        case MapProperty::kMapBitmap: {
            // Only a map that is a BitmapDisplacementMap with a bitmap can be shown to scripts;
            // for any other the result is left untouched.
            const auto* map = dynamic_cast<const BitmapDisplacementMap*>(filter.mapBitmap().get());
            if (map == nullptr || map->bitmap() == nullptr) return;
            makeBitmapDataObject(call, map->bitmap());
            return;
        }
        case MapProperty::kMapPoint: makePointObject(call, filter.mapPointX(), filter.mapPointY()); return;
        case MapProperty::kComponentX: out.makeNumber(runtime, static_cast<int32_t>(filter.componentX())); return;
        case MapProperty::kComponentY: out.makeNumber(runtime, static_cast<int32_t>(filter.componentY())); return;
        case MapProperty::kScaleX: out.makeNumber(runtime, filter.scaleX()); return;
        case MapProperty::kScaleY: out.makeNumber(runtime, filter.scaleY()); return;
        case MapProperty::kMode: out.makeString(runtime, filter.modeName(), runtime.contentVersion()); return;
        // Colour and alpha share one 32-bit word: 0x80FF0000 reads as colour 0xFF0000 here and as
        // alpha 128 / 255, about 0.502, below.
        case MapProperty::kColor: out.makeNumber(runtime, filter.color() & 0xffffffu); return;
        case MapProperty::kAlpha: out.makeNumber(runtime, (filter.color() >> 24) / 255.0); return;
    }
}

void setProperty(NativeCallRecord& call, NativeDisplacementMapFilter& filter, MapProperty property) {
    if (call.argc < 1) return;
    LegacyRuntime& runtime = *call.runtime;
    const ScriptAtom value = call.args[0];
    switch (property) {
        // A path that names no clip was turned into null by the conversion, and null gives no
        // bitmap, so such an assignment ends here without effect.
        case MapProperty::kMapBitmap: {
            // A value that gives no bitmap leaves the map as it is.
            if (std::shared_ptr<NativeBitmapData> bitmap = resolveBitmapArg(call, value, false)) {
                filter.setMapBitmap(std::make_shared<BitmapDisplacementMap>(std::move(bitmap)));
            }
            return;
        }
        case MapProperty::kMapPoint: {
            int32_t x = 0;
            int32_t y = 0;
            // Both coordinates are reset on failure, so a half-read point can't leave a mixed
            // value.
            if (!readIntegerPoint(runtime, value, x, y)) x = y = 0;
            filter.setMapPoint(x, y);
            return;
        }
        // A negative number wraps in the cast: -1 is handed on as 4294967295.
        case MapProperty::kComponentX: filter.setComponentX(static_cast<uint32_t>(atomToInt(runtime, value))); return;
        case MapProperty::kComponentY: filter.setComponentY(static_cast<uint32_t>(atomToInt(runtime, value))); return;
        case MapProperty::kScaleX: filter.setScaleX(atomToNumber(runtime, value)); return;
        case MapProperty::kScaleY: filter.setScaleY(atomToNumber(runtime, value)); return;
        case MapProperty::kMode: {
            // The name is compared with its case; any other text is "wrap".
            char* name = atomToString(runtime, value);
            // The text has to live until setModeName has compared it; it is released right after,
            // whether or not the name was known.
            if (!filter.setModeName(name)) filter.setMode(DisplacementMode::Wrap);
            pelgc::systemFree(name);
            return;
        }
        case MapProperty::kColor: filter.setColor(static_cast<uint32_t>(atomToInt(runtime, value))); return;
        case MapProperty::kAlpha: filter.setAlpha(atomToNumber(runtime, value)); return;
    }
}

}  // namespace

void legacyDisplacementMapFilterNative(NativeCallRecord* call) {
    convertArguments(*call);
    runFilterCall<NativeDisplacementMapFilter, MapProperty>(*call, ScriptObjectKind::kDisplacementMapFilter,
                                                            kMapProperties, &getProperty, &setProperty);
}

}  // namespace lumio
