#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "api/display/DisplayObjectObject.h"

namespace vexcore {

// The native object behind lumio.display::Sprite and its subclasses: the sprite's Graphics object
// (made on first read), its hit area, and the sprite's default for tabEnabled.
class SpriteObject : public DisplayObjectObject {
public:
    SpriteObject(DispatchTable* vtable, ScriptObject* delegate) : DisplayObjectObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    [[nodiscard]] static SpriteObject* fromObject(ScriptObject* object) { return dynamic_cast<SpriteObject*>(object); }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] ScriptObject* graphics() const { return graphics_.get(); }
    void setGraphics(ScriptObject* graphics) { graphics_ = graphics; }
    [[nodiscard]] ScriptObject* hitArea() const { return hitArea_.get(); }
    void setHitArea(ScriptObject* sprite) { hitArea_ = sprite; }

    // tabEnabled while no value was written: a sprite in button mode takes the focus by tab.
    [[nodiscard]] bool defaultTabEnabled() const;

private:
    pelgc::GCMember<ScriptObject> graphics_;
    pelgc::GCMember<ScriptObject> hitArea_;
};

}  // namespace vexcore
