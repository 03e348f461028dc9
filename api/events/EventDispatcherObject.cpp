#include "api/events/EventDispatcherObject.h"

#include "api/events/DisplayAccess.h"
#include "api/events/EventHost.h"
#include "api/events/EventObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/StackTrace.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

using lumio::DisplayAccess;
using lumio::EventHost;

// The creator is the code running now, API code included, unlike a registration's caller (the movie
// code past the API code): an object a sandbox's API code makes is of that sandbox, whichever code
// called into it.
EventDispatcherObject::EventDispatcherObject(DispatchTable* vtable, ScriptObject* delegate)
    : ScriptObject(vtable, delegate),
      host_(EventHost::of(*core())),
      creatorSecurityContext_(host_ != nullptr ? host_->securityContextOf(core()->codeContext()) : nullptr) {}

// The fields release what they hold.
EventDispatcherObject::~EventDispatcherObject() = default;

ScriptObject* EventDispatcherObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) EventDispatcherObject(instances, classObject->prototypePtr());
}

bool EventDispatcherObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        aggregateTarget_.trace(gc);
        listeners_.trace(gc);
        recordList_.trace(gc);
        creationStack_.trace(gc);
        spareEvent_.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

std::size_t EventDispatcherObject::bytesUsed() const {
    return ScriptObject::bytesUsed() + (listeners_ != nullptr ? listeners_->bytesUsed() : 0);
}

lumio::DisplayList* EventDispatcherObject::displayList() { return nullptr; }

Toplevel& EventDispatcherObject::scriptToplevel() const { return static_cast<Toplevel&>(toplevel()); }

void EventDispatcherObject::captureCreationStack() {
    if (host_ != nullptr && host_->debuggerAttached()) creationStack_ = StackTrace::captureFromFrames(*core());
}

int32_t EventDispatcherObject::touchListenerCount() const {
    return listeners_ != nullptr ? listeners_->counts.touch : 0;
}

int32_t EventDispatcherObject::gestureListenerCount() const {
    return listeners_ != nullptr ? listeners_->counts.gesture : 0;
}

bool EventDispatcherObject::isOnStage() {
    DisplayAccess* display = host_ != nullptr ? host_->display() : nullptr;
    ScriptObject* target = dispatchTarget();
    return display != nullptr && display->isDisplayObject(target) && display->stageOf(target) != nullptr;
}

}  // namespace vexcore
