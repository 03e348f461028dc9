#pragma once

#include "platform/gc/GCRoot.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

// A legacy object held from outside the collected heap: counted, and kept reachable by a root over
// the pointer, until the holder goes. The holder never moves (the root covers its own field).
struct HeldScriptObject {
    HeldScriptObject(pelgc::GC& gc, ScriptObject& held) : object(&held), root(&gc, &object, sizeof object) {
        held.incrementRef();
    }
    ~HeldScriptObject() { pelgc::RCObject::decrementRef(object); }
    HeldScriptObject(const HeldScriptObject&) = delete;
    HeldScriptObject& operator=(const HeldScriptObject&) = delete;

    ScriptObject* object;
    pelgc::GCRoot root;
};

}  // namespace lumio
