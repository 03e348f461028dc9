#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"

namespace lumio {
class GraphicsCommandList;
}  // namespace lumio

namespace vexcore {

class DisplayObjectObject;
class VmCore;

// The native object behind lumio.display::Graphics: a handle on the Shape or Sprite it draws
// into. Scripts cannot construct a Graphics; the owner's graphics getter makes it, once.
class GraphicsObject final : public ScriptObject {
public:
    GraphicsObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    // Refuses the construction of Graphics itself (ArgumentError 2012); a script subclass gets an
    // object without an owner.
    static ScriptObject* createInstance(ClassClosure* classObject);
    // A new Graphics object drawing into owner; null when the code runs on no player's core or the
    // class is not loaded.
    [[nodiscard]] static GraphicsObject* createFor(VmCore* vm, DisplayObjectObject& owner);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] DisplayObjectObject* owner() const { return owner_.get(); }
    // The owner node's command list, made empty on first use; null when the owner has no node.
    [[nodiscard]] lumio::GraphicsCommandList* commands() const;

private:
    pelgc::GCMember<DisplayObjectObject> owner_;
};

}  // namespace vexcore
