#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "player/core/StageQuality.h"
#include "api/display/DisplayObjectObject.h"
#include "vm/core/String.h"

namespace vexcore {

// The native object behind lumio.display::Stage: the display object of the stage node, with the
// window settings scripts read and write. The stage keeps what the natives read that the player
// holds nowhere else: the quality, the focus-rectangle and context-menu switches. The focus, the
// background colour, the scale mode and alignment flags and the size are the stage view's when the
// player shows the stage through a view; the flags and colour kept here serve players without one.
class StageObject final : public DisplayObjectObject {
public:
    // Stage flags: the low four bits hold the scale mode, the next four the alignment.
    static constexpr uint32_t kScaleModeMask = 0x0f;
    static constexpr uint32_t kAlignMask = 0xf0;
    static constexpr uint32_t kAlignLeft = 0x10;
    static constexpr uint32_t kAlignRight = 0x20;
    static constexpr uint32_t kAlignTop = 0x40;
    static constexpr uint32_t kAlignBottom = 0x80;
    static constexpr uint32_t kOpaqueWhite = 0xffffffffu;

    StageObject(DispatchTable* vtable, ScriptObject* delegate) : DisplayObjectObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    [[nodiscard]] static StageObject* fromObject(ScriptObject* object) { return dynamic_cast<StageObject*>(object); }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    uint32_t stageFlags = 0;
    // The quality (StageQuality.h bits) of a stage without a player.
    uint32_t quality = lumio::kDefaultQuality;
    uint32_t backgroundColor = kOpaqueWhite;
    bool stageFocusRect = true;
    bool showDefaultContextMenu = true;
    bool autoOrients = false;

    // The values made on first read and then kept (each read answers the same object).
    pelgc::GCMember<ScriptObject> softKeyboardRect;
    pelgc::GCMember<ScriptObject> supportedOrientations;
    // The stage's Vectors of its Stage3Ds and of its StageVideos, made on first read.
    pelgc::GCMember<ScriptObject> stage3Ds;
    pelgc::GCMember<ScriptObject> stageVideos;
    // The orientation and aspect ratio last asked for, null until then.
    pelgc::GCMember<String> orientation;
    pelgc::GCMember<String> aspectRatio;
    // The window this stage is bound to (lumio.display::NativeWindow), null until a window binds it.
    pelgc::GCMember<ScriptObject> nativeWindow;
};

}  // namespace vexcore
