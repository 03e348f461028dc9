// The filter objects of lumio.filters: each class's instances are made around a native filter of the
// class's kind, and a filter becomes a script object of its class again (when a display object's
// filters are read).
#include <array>

#include "api_glue.h"
#include "player/core/ApiClassTable.h"
#include "player/vm/PlayerVmCore.h"
#include "api/filters/BitmapFilterObject.h"
#include "api/filters/FilterArguments.h"
#include "render/filters/NativeBlurFilter.h"
#include "render/filters/NativeColorMatrixFilter.h"
#include "render/filters/NativeConvolutionFilter.h"
#include "render/filters/NativeDisplacementMapFilter.h"
#include "render/filters/NativeGradientFilter.h"
#include "render/filters/NativeShaderFilter.h"
#include "render/filters/ShadowKinds.h"
#include "vm/core/ClassClosure.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::FilterKind;

// The script class of each filter kind, in the kinds' order.
constexpr std::array<lumio::ApiClass, lumio::kFilterKindCount> kFilterObjectClasses{{
#define FILTER_KIND(name, className, movieFilterId, legacyKind) lumio::ApiClass::name##Filter,
#include "render/filters/FilterKinds.def"
#undef FILTER_KIND
}};

// A filter of the kind with its native defaults (the class's constructor then sets each property).
std::unique_ptr<lumio::NativeBitmapFilter> newFilterOfKind(FilterKind kind) {
    switch (kind) {
        case FilterKind::DropShadow: return std::make_unique<lumio::NativeDropShadowFilter>();
        case FilterKind::Blur: return std::make_unique<lumio::NativeBlurFilter>();
        case FilterKind::Glow: return std::make_unique<lumio::NativeGlowFilter>();
        case FilterKind::Bevel: return std::make_unique<lumio::NativeBevelFilter>();
        case FilterKind::GradientGlow: return std::make_unique<lumio::NativeGradientFilter>(false);
        case FilterKind::GradientBevel: return std::make_unique<lumio::NativeGradientFilter>(true);
        case FilterKind::Convolution: return std::make_unique<lumio::NativeConvolutionFilter>();
        case FilterKind::ColorMatrix: return std::make_unique<lumio::NativeColorMatrixFilter>();
        case FilterKind::DisplacementMap: return std::make_unique<lumio::NativeDisplacementMapFilter>();
        // No shader service runs filters: the filter only keeps its settings.
        case FilterKind::Shader: return std::make_unique<lumio::NativeShaderFilter>(nullptr);
    }
    return nullptr;
}

template <FilterKind kind>
ScriptObject* createFilterObjectInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        BitmapFilterObject(instances, classObject->prototypePtr(), newFilterOfKind(kind));
}

template <FilterKind kind>
ClassClosure* createFilterObjectClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &createFilterObjectInstance<kind>);
    classObject->createPlainPrototype();
    return classObject;
}

// Makes the script object of a filter's class around a given copy of a filter.
class ScriptFilterFactory final : public lumio::FilterScriptHost {
public:
    explicit ScriptFilterFactory(Toplevel& toplevel) : toplevel_(toplevel) {}

    lumio::FilterScriptObject* createFilterObject(const char* /*className*/,
                                                  std::unique_ptr<lumio::NativeBitmapFilter> filter) override {
        auto& core = static_cast<lumio::PlayerVmCore&>(*toplevel_.core());
        ClassClosure* filterClass = core.apiClasses().get(kFilterObjectClasses[static_cast<size_t>(filter->kind())]);
        auto* object = static_cast<BitmapFilterObject*>(filterClass->constructEmpty());
        object->replaceFilter(std::move(filter));
        return object;
    }

private:
    Toplevel& toplevel_;
};

}  // namespace

BitmapFilterObject* BitmapFilterObject::fromAtom(Atom value) {
    if (filterArgumentMissing(value)) return nullptr;
    return dynamic_cast<BitmapFilterObject*>(atomObject(value));
}

ScriptObject* BitmapFilterObject::fromRecord(Toplevel& toplevel, const lumio::NativeBitmapFilter& record) {
    ScriptFilterFactory factory(toplevel);
    return static_cast<BitmapFilterObject*>(record.createScriptObject(factory));
}

ClassClosure* DropShadowFilter_createClass(DispatchTable* classTable) {
    return createFilterObjectClass<FilterKind::DropShadow>(classTable);
}
ClassClosure* BlurFilter_createClass(DispatchTable* classTable) {
    return createFilterObjectClass<FilterKind::Blur>(classTable);
}
ClassClosure* GlowFilter_createClass(DispatchTable* classTable) {
    return createFilterObjectClass<FilterKind::Glow>(classTable);
}
ClassClosure* BevelFilter_createClass(DispatchTable* classTable) {
    return createFilterObjectClass<FilterKind::Bevel>(classTable);
}
ClassClosure* GradientGlowFilter_createClass(DispatchTable* classTable) {
    return createFilterObjectClass<FilterKind::GradientGlow>(classTable);
}
ClassClosure* GradientBevelFilter_createClass(DispatchTable* classTable) {
    return createFilterObjectClass<FilterKind::GradientBevel>(classTable);
}
ClassClosure* ConvolutionFilter_createClass(DispatchTable* classTable) {
    return createFilterObjectClass<FilterKind::Convolution>(classTable);
}
ClassClosure* ColorMatrixFilter_createClass(DispatchTable* classTable) {
    return createFilterObjectClass<FilterKind::ColorMatrix>(classTable);
}
ClassClosure* DisplacementMapFilter_createClass(DispatchTable* classTable) {
    return createFilterObjectClass<FilterKind::DisplacementMap>(classTable);
}
ClassClosure* ShaderFilter_createClass(DispatchTable* classTable) {
    return createFilterObjectClass<FilterKind::Shader>(classTable);
}

}  // namespace vexcore
