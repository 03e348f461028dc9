#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "player/events/EventDispatcherObject.h"

namespace lumio {
class SObject;
}

namespace vexcore {

// The native object behind lumio.display::DisplayObject and its subclasses: the display-list node the
// object stands for, and the frame-script operations the player's frame queue asks of it (a plain
// display object has no frame scripts; a MovieClip does).
class DisplayObjectObject : public EventDispatcherObject {
public:
    // displayFlags bits.
    static constexpr uint32_t kMouseEnabled = 0x01;
    static constexpr uint32_t kMouseChildren = 0x02;
    static constexpr uint32_t kButtonMode = 0x04;
    static constexpr uint32_t kChildrenConstructed = 0x08;
    static constexpr uint32_t kIsMovieClip = 0x10;
    static constexpr uint32_t kPlacedByTimeline = 0x20;
    static constexpr uint32_t kDoubleClickEnabled = 0x40;
    static constexpr uint32_t kNeedsSoftKeyboard = 0x80;
    static constexpr uint32_t kNativeViewHost = 0x100;

    DisplayObjectObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}

    // The creation procedure of DisplayObject and of every subclass without a native object of its own.
    static ScriptObject* createInstance(ClassClosure* classObject);
    // The display object behind a script object, or null.
    [[nodiscard]] static DisplayObjectObject* fromObject(ScriptObject* object) {
        return dynamic_cast<DisplayObjectObject*>(object);
    }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] lumio::SObject* node() const { return node_.get(); }
    // Binds the object and the node to each other.
    void bindNode(lumio::SObject& node);

    [[nodiscard]] uint32_t displayFlags() const { return displayFlags_; }
    void setDisplayFlag(uint32_t flag, bool on) { displayFlags_ = on ? (displayFlags_ | flag) : (displayFlags_ & ~flag); }

    [[nodiscard]] ScriptObject* metaData() const { return metaData_.get(); }
    void setMetaData(ScriptObject* metadata) { metaData_ = metadata; }

    // Whether the object runs frame scripts at all (a MovieClip).
    [[nodiscard]] virtual bool takesFrameScripts() const { return false; }
    [[nodiscard]] virtual bool hasFrameScript(int32_t /*frame*/) const { return false; }
    // Runs the frame script of the node's current frame, when there is one.
    virtual void runCurrentFrameScript() {}

private:
    // Nodes are not counted; the glue that includes this header sees SObject only declared.
    pelgc::GCMember<lumio::SObject, pelgc::MemberCounting::kNever> node_;
    pelgc::GCMember<ScriptObject> metaData_;
    uint32_t displayFlags_ = kMouseEnabled | kMouseChildren;
};

}  // namespace vexcore
