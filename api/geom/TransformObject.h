#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "api/display/DisplayObjectObject.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class ClassClosure;

// An instance of lumio.geom::Transform: the display object whose matrices, colour transform and
// projection it reads and writes, at every access, through the object's node.
class TransformObject : public ScriptObject {
public:
    TransformObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

    // The creation procedure of Transform and of its subclasses.
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] DisplayObjectObject* displayObject() const { return displayObject_.get(); }
    void setDisplayObject(DisplayObjectObject* object) { displayObject_ = object; }

private:
    pelgc::GCMember<DisplayObjectObject> displayObject_;
};

}  // namespace vexcore
