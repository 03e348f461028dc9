#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "player/events/EventDispatcherObject.h"

namespace vexcore {

// The native object behind lumio.media::StageVideo: the plane's viewport in stage pixels, the part
// of the picture it shows (pan -1 to 1 about the centre, zoom 1 to 16), its order among planes and
// the colour spaces it reports, made on first read and kept, and the camera attached to it.
class StageVideoObject final : public EventDispatcherObject {
public:
    StageVideoObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    double viewX = 0;
    double viewY = 0;
    double viewRight = 0;
    double viewBottom = 0;
    double panX = 0;
    double panY = 0;
    double zoomX = 1;
    double zoomY = 1;
    int32_t depth = 0;
    pelgc::GCMember<ScriptObject> colorSpaces;
    // The Camera last attached, or null.
    pelgc::GCMember<ScriptObject> attached;
};

}  // namespace vexcore
