#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "api/text/engine/ContentElementObject.h"

namespace vexcore {

// An inline display object: the graphic sits in a holder sprite made with the element.
class GraphicElementObject final : public ContentElementObject {
public:
    GraphicElementObject(DispatchTable* vtable, ScriptObject* delegate) : ContentElementObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] int32_t textLength() const override { return 1; }
    [[nodiscard]] String* rawText(VmCore& core) const override;
    [[nodiscard]] String* displayText(VmCore& core) const override;

    pelgc::GCMember<ScriptObject> graphic;
    pelgc::GCMember<ScriptObject> holder;
    double elementHeight = 0;
    double elementWidth = 0;
};

}  // namespace vexcore
