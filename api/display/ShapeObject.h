#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "api/display/DisplayObjectObject.h"

namespace vexcore {

// The native object behind lumio.display::Shape: the shape's Graphics object, made on first read.
class ShapeObject final : public DisplayObjectObject {
public:
    ShapeObject(DispatchTable* vtable, ScriptObject* delegate) : DisplayObjectObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] ScriptObject* graphics() const { return graphics_.get(); }
    void setGraphics(ScriptObject* graphics) { graphics_ = graphics; }

private:
    pelgc::GCMember<ScriptObject> graphics_;
};

}  // namespace vexcore
