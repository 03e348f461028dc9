#pragma once

#include <cstdint>
#include <memory>

#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyFilterCallArguments.h"
#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class FilterList;
class NativeBitmapFilter;

// A legacy filter object is a script object of one of the nine filter kinds (28 to 36) that owns one
// engine filter as its native data, deleted with the object.

// The object a filter constructor turns into a filter object: this, when the call constructs on a
// plain generic object; else null.
[[nodiscard]] ScriptObject* filterConstructionTarget(const NativeCallRecord& call);
// The object's filter when its kind is the given one, else null.
[[nodiscard]] NativeBitmapFilter* filterRecordOfKind(const ScriptObject& object, ScriptObjectKind kind);
// Makes a plain generic object a filter object: the filter's legacy kind, the filter as native data.
void attachFilterRecord(LegacyRuntime& runtime, ScriptObject& object, std::unique_ptr<NativeBitmapFilter> filter);
// The native-data destructor of filter objects: deletes the filter (nothing for null).
void deleteFilterRecord(ScriptObject* object, void* nativeData);

// A new legacy object for an engine filter, stored in out: an instance of the filter's class under
// the global "lumio.filters" (as findLumioClass finds it) holding a copy of the filter, or a plain
// empty object when the global object has no such class (the shader filter has none).
void makeLegacyFilterObject(const NativeBitmapFilter& filter, LegacyRuntime& runtime, ScriptAtom* out);
// A new legacy Array with one makeLegacyFilterObject per filter of the list, in order; null when it
// cannot be made.
[[nodiscard]] ScriptObject* legacyFilterArray(LegacyRuntime& runtime, const FilterList& list);
// Replaces the list's filters by copies of those of the array's filter objects, in order (other
// elements are passed over); the length is read once and only the first kMaxFilterArrayLength
// elements are looked at. A value that is no object empties the list.
void setFilterListFromLegacyArray(FilterList& list, ScriptAtom array);

// The steps of a filter class's call once its arguments are converted: index 0 makes the filter from
// the call's arguments on a plain object being constructed; indices 1 to 2 * propertyCount get (odd)
// or set (even) property (index + 1) / 2 of an object of the class's kind. Anything else does nothing.
template <typename Filter, typename Property>
void runFilterCall(NativeCallRecord& call, ScriptObjectKind kind, int64_t propertyCount,
                   void (*get)(NativeCallRecord&, const Filter&, Property), void (*set)(NativeCallRecord&, Filter&, Property)) {
    ScriptObject* self = call.thisObject();
    if (self == nullptr) return;
    if (call.methodIndex == 0) {
        if (filterConstructionTarget(call) != nullptr) {
            attachFilterRecord(*call.runtime, *self, std::make_unique<Filter>(LegacyFilterCallArguments(call)));
        }
        return;
    }
    auto* filter = static_cast<Filter*>(filterRecordOfKind(*self, kind));
    if (filter == nullptr || call.methodIndex < 1 || call.methodIndex > 2 * propertyCount) return;
    const auto property = static_cast<Property>((call.methodIndex + 1) / 2);
    if (call.methodIndex % 2 != 0) {
        get(call, *filter, property);
    } else {
        set(call, *filter, property);
    }
}

// A new legacy Array of the numbers, undefined when it cannot be made.
template <typename Values>
[[nodiscard]] ScriptAtom legacyNumberArray(LegacyRuntime& runtime, const Values& values) {
    ScriptObject* array = runtime.newArrayObject();
    if (array == nullptr) return ScriptAtom::undefined();
    for (const auto value : values) array->push(runtime.boxNumber(static_cast<double>(value)), 0);
    ScriptAtom result;
    result.makeObject(array);
    return result;
}

// The method of the filter copy class (1112) that copies a filter object.
inline constexpr int64_t kFilterCopyMethod = 1;
// Class 1112: method 1 on a filter object answers a new object of its kind holding a copy of its
// filter; any other call answers undefined.
void legacyFilterCopyNative(NativeCallRecord* call);

}  // namespace lumio
