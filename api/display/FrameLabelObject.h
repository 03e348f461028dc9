#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"

namespace pelgc {
class GCWeakRef;
}

namespace vexcore {

// The native object behind lumio.display::FrameLabel: the label's name and its 1-based frame within
// its scene, and, for labels a clip handed out, the first frame of that scene and a weak reference to
// the clip, so that the label's place in the whole timeline stays known.
class FrameLabelObject final : public ScriptObject {
public:
    FrameLabelObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    void setLabel(String* name, int32_t frame) {
        name_ = name;
        frame_ = frame;
    }
    [[nodiscard]] String* name() const { return name_.get(); }
    [[nodiscard]] int32_t frame() const { return frame_; }

    void setOwner(pelgc::GCWeakRef* clip, int32_t sceneFirstFrame) {
        clip_ = clip;
        sceneFirstFrame_ = sceneFirstFrame;
    }
    // The clip the label came from, or null once it is gone (or for a label a script made).
    [[nodiscard]] ScriptObject* clip() const;
    [[nodiscard]] int32_t sceneFirstFrame() const { return sceneFirstFrame_; }

private:
    pelgc::GCMember<String> name_;
    pelgc::GCWeakRef* clip_ = nullptr;
    int32_t frame_ = 0;
    int32_t sceneFirstFrame_ = 0;
};

}  // namespace vexcore
