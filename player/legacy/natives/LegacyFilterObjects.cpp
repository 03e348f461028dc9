#include "player/legacy/natives/LegacyFilterObjects.h"

#include <algorithm>
#include <string_view>

#include "platform/os/AsciiCase.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/natives/LegacyGeometryObjects.h"
#include "render/filters/FilterList.h"

namespace lumio {

namespace {

constexpr std::string_view kFilterPackage = "lumio.filters.";

NativeBitmapFilter* filterRecordOf(const ScriptObject& object) {
    return static_cast<NativeBitmapFilter*>(object.getNativeData());
}

// Gives the object the filter (owned from now on) with the kind it answers.
void adoptFilter(ScriptObject& object, std::unique_ptr<NativeBitmapFilter> filter) {
    object.setKind(static_cast<uint8_t>(filter->legacyKind()));
    object.setNativeData(filter.release());
    object.setNativeDataDestructor(&deleteFilterRecord);
}

}  // namespace

ScriptObject* filterConstructionTarget(const NativeCallRecord& call) {
    ScriptObject* self = call.thisObject();
    return call.constructing && self != nullptr && self->isPlainGenericObject() ? self : nullptr;
}

NativeBitmapFilter* filterRecordOfKind(const ScriptObject& object, ScriptObjectKind kind) {
    return object.kind() == kind ? filterRecordOf(object) : nullptr;
}

void attachFilterRecord(LegacyRuntime& runtime, ScriptObject& object, std::unique_ptr<NativeBitmapFilter> filter) {
    adoptFilter(object, std::move(filter));
    runtime.nativeInstanceCreated(object);
}

void deleteFilterRecord(ScriptObject*, void* nativeData) { delete static_cast<NativeBitmapFilter*>(nativeData); }

void makeLegacyFilterObject(const NativeBitmapFilter& filter, LegacyRuntime& runtime, ScriptAtom* out) {
    // The short class name follows the package prefix of the filter's class path.
    const std::string_view classPath = filter.className();
    const bool inPackage = platform::asciiStartsWithNoCase(classPath, kFilterPackage);
    const std::string shortName(inPackage ? classPath.substr(kFilterPackage.size()) : std::string_view());
    ScriptObject* classObject = nullptr;
    ScriptAtom prototype;
    const bool found = inPackage && findLumioClass(runtime, "filters", shortName.c_str(), &classObject, &prototype);
    // A plain object whatever the lookup found; it becomes a filter object only of a known class.
    out->newObject(runtime);
    ScriptObject* object = NativeCallRecord::objectOfValue(*out);
    if (!found || object == nullptr) return;
    adoptFilter(*object, filter.clone());
    makeInstanceOfClass(runtime, *object, *classObject, prototype);
}

namespace {

// Appends one legacy filter object per engine filter to a legacy Array.
class LegacyFilterArrayAppender final : public LegacyFilterArrayBuilder {
public:
    LegacyFilterArrayAppender(LegacyRuntime& runtime, ScriptObject& array) : runtime_(runtime), array_(array) {}
    bool append(const NativeBitmapFilter& filter) override {
        ScriptAtom element;
        makeLegacyFilterObject(filter, runtime_, &element);
        array_.push(element, 0);
        return true;
    }

private:
    LegacyRuntime& runtime_;
    ScriptObject& array_;
};

// The filters of a legacy array's elements: those that are filter objects. The length is read once
// (a "length" object's valueOf runs once) and capped, so that a script's "length" of billions cannot
// stall the player; the elements are then read without reading the length again.
class LegacyFilterArrayElements final : public LegacyFilterArrayView {
public:
    explicit LegacyFilterArrayElements(ScriptObject& array)
        : array_(array), length_(std::clamp(array.getLength(), 0, kMaxFilterArrayLength)) {}
    [[nodiscard]] int32_t length() const override { return length_; }
    [[nodiscard]] const NativeBitmapFilter* filterAt(int32_t index) const override {
        if (index < 0 || index >= length_) return nullptr;
        const ScriptVariable* slot = array_.findSlot(array_.indexName(index));
        ScriptObject* object = slot != nullptr ? NativeCallRecord::objectOfValue(slot->value) : nullptr;
        return object != nullptr && isLegacyFilterKind(object->kindByte()) ? filterRecordOf(*object) : nullptr;
    }

private:
    ScriptObject& array_;
    const int32_t length_;
};

}  // namespace

ScriptObject* legacyFilterArray(LegacyRuntime& runtime, const FilterList& list) {
    ScriptObject* array = runtime.newArrayObject();
    if (array == nullptr) return nullptr;
    LegacyFilterArrayAppender appender(runtime, *array);
    (void)list.toLegacyArray(appender);
    return array;
}

void setFilterListFromLegacyArray(FilterList& list, ScriptAtom array) {
    ScriptObject* elements = NativeCallRecord::objectOfValue(array);
    if (elements == nullptr) {
        list.setFromLegacyArray(nullptr);
        return;
    }
    const LegacyFilterArrayElements view(*elements);
    list.setFromLegacyArray(&view);
}

void legacyFilterCopyNative(NativeCallRecord* call) {
    if (call->methodIndex != kFilterCopyMethod) return;
    ScriptObject* source = call->thisObject();
    if (source == nullptr || !isLegacyFilterKind(source->kindByte())) return;
    LegacyRuntime& runtime = *call->runtime;
    call->result.newObject(runtime);
    ScriptObject* copy = NativeCallRecord::objectOfValue(call->result);
    const NativeBitmapFilter* filter = filterRecordOf(*source);
    if (copy == nullptr || filter == nullptr) return;
    std::unique_ptr<NativeBitmapFilter> record = filter->clone();
    if (record == nullptr) return;
    // The copy shares the source's prototype, as the source's "__proto__" holds it.
    if (const ScriptVariable* proto = source->findSlotExact(runtime.internName("__proto__"))) {
        (void)copy->setPrototype(proto->value.unwrapped(), 0);
    }
    adoptFilter(*copy, std::move(record));
}

}  // namespace lumio
