// The native half of lumio.display::FrameLabel: the label's name and frame, and for labels a clip
// handed out, the clip (held weakly) and the first frame of the label's scene.
#include "api_glue.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "api/display/FrameLabelObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

ScriptObject* FrameLabelObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) FrameLabelObject(instances, classObject->prototypePtr());
}

bool FrameLabelObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        name_.trace(gc);
        if (clip_ != nullptr) gc->traceObject(clip_);
    }
    return ScriptObject::trace(gc, cursor);
}

ScriptObject* FrameLabelObject::clip() const { return clip_ != nullptr ? clip_->get<ScriptObject>() : nullptr; }

void FrameLabel_ctor(MethodEnv* /*env*/, FrameLabelObject* self, String* name, int32_t frame) {
    self->setLabel(name, frame);
}

String* FrameLabel_get_name(MethodEnv* /*env*/, FrameLabelObject* self) { return self->name(); }

int32_t FrameLabel_get_frame(MethodEnv* /*env*/, FrameLabelObject* self) { return self->frame(); }

}  // namespace vexcore
