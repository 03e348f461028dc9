/*
 * Dispatches the native calls of legacy buttons by method index. Construction is handled first and
 * alone; for the other methods the argument is converted to plain data, then the live node is
 * looked up, and only then is the property read or written. That order matters because conversion
 * can run script that removes the button. Most of the properties are handed to helpers that work
 * on any node.
 */
#include "player/legacy/natives/LegacyButtonNatives.h"

#include <array>

#include "display/list/SObject.h"
#include "player/legacy/LegacyNodeObjects.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyClipCacheProperties.h"
#include "player/legacy/natives/LegacyClipCreation.h"
#include "player/legacy/natives/LegacyClipFilters.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "player/legacy/natives/LegacyGeometryObjects.h"
#include "player/legacy/natives/LegacyNativeArgumentReaders.h"

namespace lumio {

namespace {

using ButtonMethod = LegacyButtonMethod;
using namespace native_arguments;

// The scaling grid is a property of buttons from this movie version on.
constexpr int32_t kFirstScale9GridVersion = 8;

// A copy of a rectangle argument holding the numbers of its "x", "y", "width" and "height" (what
// their getters and conversions give), so that setting the grid later runs no script code. Members
// the rectangle lacks stay missing.
void toNumericRectangle(LegacyRuntime& runtime, ScriptAtom* value) {
    ScriptObject* rectangle = NativeCallRecord::objectOfValue(*value);
    if (rectangle == nullptr) return;
    ScriptObject* copy = runtime.newPlainObject();
    // Without a copy the argument stays the script's own object.
    if (copy == nullptr) return;
    static constexpr std::array<const char*, 4> kNames{"x", "y", "width", "height"};
    for (const char* name : kNames) {
        // The flag separates a missing member from one whose value is undefined: only a member
        // that exists is converted and stored.
        bool found = false;
        const ScriptAtom member = memberValue(runtime, *rectangle, name, &found);
        if (found) (void)copy->setNumberVariable(name, atomToNumber(runtime, member));
    }
    value->makeObject(copy);
}

void convertArguments(NativeCallRecord& call, ButtonMethod method) {
    if (call.argc < 1) return;
    // The argument is replaced in the call record itself, so the setter that runs later sees the
    // converted value.
    if (method == ButtonMethod::kSetScale9Grid) toNumericRectangle(*call.runtime, &call.args[0]);
    if (method == ButtonMethod::kSetTabIndex) coerceObjectArgToNumber(*call.runtime, &call.args[0]);
}

}  // namespace

void legacyButtonNative(NativeCallRecord* call) {
    const auto method = static_cast<ButtonMethod>(call->methodIndex);
    if (method == ButtonMethod::kConstructor) {
        // A plain object under construction has no button node yet, so this must come before the
        // node lookup.
        constructNodeObject(*call, ScriptObjectKind::kButton);
        return;
    }
    convertArguments(*call, method);
    SObject* found = liveNodeOfCall(*call, ScriptObjectKind::kButton);
    if (found == nullptr) return;
    SObject& node = *found;
    LegacyRuntime& runtime = *call->runtime;
    // The version is that of the button's own movie. In older movies the getter leaves the result
    // untouched and the setter does nothing, although its argument was already converted.
    const bool gridVersion = node.lmvVersion() >= kFirstScale9GridVersion;
    switch (method) {
        case ButtonMethod::kGetTabIndex: call->result = legacyTabIndexValue(runtime, node); return;
        case ButtonMethod::kSetTabIndex:
            if (call->argc >= 1) setLegacyTabIndex(runtime, node, call->args[0]);
            return;
        // Nodes store depths with the script offset added, so it is taken off for the script.
        case ButtonMethod::kGetDepth: call->result.makeInt(node.depth - kScriptDepthOffset, runtime); return;
        case ButtonMethod::kGetScale9Grid:
            if (gridVersion) getScaleGridAsRectangle(*call, node);
            return;
        case ButtonMethod::kSetScale9Grid:
            if (gridVersion) (void)setScaleGridFromArgument(node, *call);
            return;
        case ButtonMethod::kGetFilters: getClipFilters(*call, node); return;
        case ButtonMethod::kSetFilters: setClipFilters(*call, node); return;
        case ButtonMethod::kGetCacheAsBitmap: getCacheAsBitmap(*call, node); return;
        case ButtonMethod::kSetCacheAsBitmap: setCacheAsBitmap(*call, node); return;
        case ButtonMethod::kGetBlendMode: call->result = legacyBlendModeValue(runtime, node); return;
        case ButtonMethod::kSetBlendMode:
            // The node is marked only when the setter reports that it took the value.
            if (call->argc >= 1 && setLegacyBlendMode(runtime, node, call->args[0])) markScriptChanged(node);
            return;
        default: return;
    }
}

}  // namespace lumio
