#include "player/legacy/natives/LegacyFilterCallArguments.h"

#include <algorithm>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "render/filters/BitmapDisplacementMap.h"

namespace lumio {

namespace {

bool hasArgument(const NativeCallRecord& call, int32_t index) { return index >= 0 && index < call.argc; }

// The named member of an object as a number; false when the object has no such member.
bool memberNumber(LegacyRuntime& runtime, ScriptObject& object, const char* name, double& out) {
    ScopedRCScriptAtom value;
    if (!getMemberByMovieCase(runtime, object, runtime.internName(name), value, 0, nullptr)) return false;
    out = atomToNumber(runtime, value.unwrapped());
    return true;
}

}  // namespace

double LegacyFilterCallArguments::number(int32_t index) const { return atomToNumber(*call_.runtime, call_.arg(index)); }

int32_t LegacyFilterCallArguments::integer(int32_t index) const { return atomToInt(*call_.runtime, call_.arg(index)); }

bool LegacyFilterCallArguments::truth(int32_t index) const { return call_.arg(index).toBoolean(*call_.runtime); }

std::string LegacyFilterCallArguments::text(int32_t index) const {
    char* converted = atomToString(*call_.runtime, call_.arg(index));
    std::string result(converted);
    pelgc::systemFree(converted);
    return result;
}

bool LegacyFilterCallArguments::isNull(int32_t index) const { return call_.arg(index).unwrapped().isNull(); }

int32_t LegacyFilterCallArguments::arrayLength(int32_t index) const {
    ScriptObject* array = NativeCallRecord::objectOfValue(call_.arg(index));
    return array != nullptr ? array->getLength() : -1;
}

double LegacyFilterCallArguments::arrayNumber(int32_t index, int32_t element) const {
    ScopedRCScriptAtom value;
    if (ScriptObject* array = NativeCallRecord::objectOfValue(call_.arg(index))) array->getElement(element, value);
    return atomToNumber(*call_.runtime, value.unwrapped());
}

std::shared_ptr<DisplacementMapSource> LegacyFilterCallArguments::bitmap(int32_t index) const {
    std::shared_ptr<NativeBitmapData> bitmap = resolveBitmapArg(call_, call_.arg(index), false);
    if (bitmap == nullptr) return nullptr;
    return std::make_shared<BitmapDisplacementMap>(std::move(bitmap));
}

bool LegacyFilterCallArguments::point(int32_t index, double& x, double& y) const {
    int32_t readX = 0;
    int32_t readY = 0;
    if (!readIntegerPoint(*call_.runtime, call_.arg(index), readX, readY)) return false;
    x = readX;
    y = readY;
    return true;
}

void convertNumberArguments(NativeCallRecord& call, int32_t first, int32_t count) {
    for (int32_t i = first; i < first + count && i < call.argc; ++i) coerceObjectArgToNumber(*call.runtime, &call.args[i]);
}

void convertStringArgument(NativeCallRecord& call, int32_t index) {
    if (hasArgument(call, index)) coerceObjectArgToString(*call.runtime, &call.args[index]);
}

int32_t objectArgumentLength(NativeCallRecord& call, int32_t index) {
    ScriptObject* object = NativeCallRecord::objectOfValue(call.arg(index));
    return object != nullptr ? object->getLength() : -1;
}

void copyArrayArgument(NativeCallRecord& call, int32_t index, int32_t length) {
    if (!hasArgument(call, index)) return;
    LegacyRuntime& runtime = *call.runtime;
    const ScriptAtom value = call.args[index].unwrapped();
    if (value.isUndefined() || value.isNull()) return;
    // The source is held while its elements are converted (their conversions may run script).
    ScopedRCScriptAtom source;
    source.assign(objectAtom(toScriptObject(runtime, value)));
    ScriptObject* from = NativeCallRecord::objectOfValue(source);
    if (from == nullptr) return;
    const int32_t sourceLength = from->getLength();
    const int32_t wanted = length == kOwnLength ? sourceLength : length;
    if (wanted < 0) {
        call.args[index] = ScriptAtom::undefined();
        return;
    }
    const int32_t copied = std::min(wanted, kMaxFilterArrayLength);
    ScriptObject* to = runtime.newArrayObject();
    if (to == nullptr) return;
    to->setLength(copied, true);
    for (int32_t i = 0; i < copied && i < sourceLength; ++i) {
        ScopedRCScriptAtom element;
        from->getElement(i, element);
        to->setElement(i, runtime.boxNumber(atomToNumber(runtime, element.unwrapped())));
    }
    call.args[index] = objectAtom(to);
}

bool readIntegerPoint(LegacyRuntime& runtime, ScriptAtom value, int32_t& x, int32_t& y) {
    ScriptObject* point = NativeCallRecord::objectOfValue(value);
    if (point == nullptr) return false;
    ScopedRCScriptAtom readX;
    ScopedRCScriptAtom readY;
    if (!getMemberByMovieCase(runtime, *point, runtime.internName("x"), readX, 0, nullptr) ||
        !getMemberByMovieCase(runtime, *point, runtime.internName("y"), readY, 0, nullptr)) {
        return false;
    }
    x = atomToInt(runtime, readX.unwrapped());
    y = atomToInt(runtime, readY.unwrapped());
    return true;
}

void copyPointArgument(NativeCallRecord& call, int32_t index) {
    if (!hasArgument(call, index)) return;
    LegacyRuntime& runtime = *call.runtime;
    ScopedRCScriptAtom source;
    source.assign(call.args[index].unwrapped());
    ScriptObject* from = NativeCallRecord::objectOfValue(source);
    if (from == nullptr) return;
    ScriptObject* to = runtime.newArrayObject();
    if (to == nullptr) return;
    for (const char* name : {"x", "y"}) {
        double coordinate = 0.0;
        if (memberNumber(runtime, *from, name, coordinate)) (void)to->setNumberVariable(name, coordinate);
    }
    call.args[index] = objectAtom(to);
}

}  // namespace lumio
