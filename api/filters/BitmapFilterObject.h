#pragma once

#include <memory>

#include "render/filters/NativeBitmapFilter.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {
class Toplevel;
}

namespace lumio {
// What the filters' script-object factory hands back: a filter object of the script classes.
class FilterScriptObject {};
}  // namespace lumio

namespace vexcore {

// The native object behind every lumio.filters class: the native filter of its class's kind, which
// the property natives read and write and which the display list and the pixel store copy. A class's
// constructor has set every property through its natives before the object is used.
class BitmapFilterObject final : public ScriptObject, public lumio::FilterScriptObject {
public:
    BitmapFilterObject(DispatchTable* vtable, ScriptObject* delegate, std::unique_ptr<lumio::NativeBitmapFilter> filter)
        : ScriptObject(vtable, delegate), filter_(std::move(filter)) {}
    [[nodiscard]] static BitmapFilterObject* fromAtom(Atom value);

    // The object's own filter; callers copy it rather than keep it.
    [[nodiscard]] lumio::NativeBitmapFilter& filterRecord() const { return *filter_; }
    // The filter as the class's native type.
    template <class Filter>
    [[nodiscard]] Filter& filterAs() const {
        return static_cast<Filter&>(*filter_);
    }
    // Makes the filter ready for a display list or a bitmap: nothing, except that a ShaderFilter always
    // refuses (ArgumentError 2171 without byte code, else 2004: no kernel is ever compiled).
    void prepare(Toplevel& toplevel) const;

    // A new script object of the filter's class holding a copy of the filter: the class is constructed
    // with its defaults, then its filter replaced, so no property native runs.
    [[nodiscard]] static ScriptObject* fromRecord(Toplevel& toplevel, const lumio::NativeBitmapFilter& record);
    // Replaces the filter by another of the same kind.
    void replaceFilter(std::unique_ptr<lumio::NativeBitmapFilter> filter) { filter_ = std::move(filter); }

private:
    std::unique_ptr<lumio::NativeBitmapFilter> filter_;
};

}  // namespace vexcore
