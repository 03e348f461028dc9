#include "player/legacy/natives/LegacyFilterObjects.h"

#include <string_view>

#include "platform/os/AsciiCase.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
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

// The class and its prototype the path names from the global object; false when either is missing.
bool globalClassAt(LegacyRuntime& runtime, std::initializer_list<const char*> path, ScriptAtom& classValue,
                   ScriptAtom& prototype) {
    classValue = globalValueAt(runtime, path);
    ScriptObject* classObject = NativeCallRecord::objectOfValue(classValue);
    if (classObject == nullptr) return false;
    const ScriptVariable* slot = classObject->findSlot(runtime.internName("prototype"));
    if (slot == nullptr) return false;
    prototype = slot->value.unwrapped();
    return true;
}

// Makes the object an instance of the class: "constructor" hidden and permanent, the prototype link.
void linkToClass(LegacyRuntime& runtime, ScriptObject& object, ScriptAtom classValue, ScriptAtom prototype) {
    (void)object.setVariable(runtime.internName("constructor"), classValue, kHiddenPermanentName);
    (void)object.setPrototype(prototype, 0);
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

ScriptAtom globalValueAt(LegacyRuntime& runtime, std::initializer_list<const char*> path) {
    ScriptAtom value = objectAtom(runtime.getGlobalObject(true));
    for (const char* name : path) {
        ScriptObject* holder = NativeCallRecord::objectOfValue(value);
        if (holder == nullptr) return ScriptAtom::undefined();
        const ScriptVariable* slot = holder->findVariable(name);
        if (slot == nullptr) return ScriptAtom::undefined();
        value = slot->value.unwrapped();
    }
    return value;
}

bool makeInstanceOfGlobalClass(LegacyRuntime& runtime, ScriptObject& object, std::initializer_list<const char*> path) {
    ScriptAtom classValue;
    ScriptAtom prototype;
    if (!globalClassAt(runtime, path, classValue, prototype)) return false;
    linkToClass(runtime, object, classValue, prototype);
    return true;
}

void makeLegacyFilterObject(const NativeBitmapFilter& filter, LegacyRuntime& runtime, ScriptAtom* out) {
    // The short class name follows the package prefix of the filter's class path.
    const std::string_view classPath = filter.className();
    const bool inPackage = platform::asciiStartsWithNoCase(classPath, kFilterPackage);
    const std::string shortName(inPackage ? classPath.substr(kFilterPackage.size()) : std::string_view());
    ScriptAtom classValue;
    ScriptAtom prototype;
    const bool found = inPackage && globalClassAt(runtime, {"lumio", "filters", shortName.c_str()}, classValue, prototype);
    // A plain object whatever the lookup found; it becomes a filter object only of a known class.
    out->newObject(runtime);
    ScriptObject* object = NativeCallRecord::objectOfValue(*out);
    if (!found || object == nullptr) return;
    adoptFilter(*object, filter.clone());
    linkToClass(runtime, *object, classValue, prototype);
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

// The filters of a legacy array's elements: those that are filter objects.
class LegacyFilterArrayElements final : public LegacyFilterArrayView {
public:
    explicit LegacyFilterArrayElements(ScriptObject& array) : array_(array) {}
    [[nodiscard]] int32_t length() const override { return array_.getLength(); }
    [[nodiscard]] const NativeBitmapFilter* filterAt(int32_t index) const override {
        ScopedRCScriptAtom element;
        array_.getElement(index, element);
        ScriptObject* object = NativeCallRecord::objectOfValue(element);
        return object != nullptr && isLegacyFilterKind(object->kindByte()) ? filterRecordOf(*object) : nullptr;
    }

private:
    ScriptObject& array_;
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
