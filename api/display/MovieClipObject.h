#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "api/display/SpriteObject.h"

namespace vexcore {

class Toplevel;

// The native object behind lumio.display::MovieClip: its frame scripts by frame, and the goto a
// frame script asked for, carried out when the script returns.
class MovieClipObject final : public SpriteObject {
public:
    static constexpr int32_t kNoPendingGoto = -1;

    MovieClipObject(DispatchTable* vtable, ScriptObject* delegate) : SpriteObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] bool takesFrameScripts() const override { return true; }
    [[nodiscard]] bool hasFrameScript(int32_t frame) const override;
    void runCurrentFrameScript() override;

    // Sets the function of frame (null or undefined removes it).
    void setFrameScript(Toplevel& toplevel, uint32_t frame, Atom function);
    // Goes to frame (0-based), then plays or stops; inside a frame script it waits for the script's end.
    void gotoFrame(int32_t frame, bool play);
    // Goes to frame (1-based) of the scene the clip is in, then plays or stops.
    void gotoFrameOfCurrentScene(int32_t frameInScene, bool play);
    void play();
    void stop();
    [[nodiscard]] bool isPlaying() const { return isPlaying_; }

private:
    // An Array by frame, made on first use.
    pelgc::GCMember<ScriptObject> frameScripts_;
    int32_t pendingGotoFrame_ = kNoPendingGoto;
    bool isPlaying_ = false;
    bool pendingPlay_ = false;
    bool inFrameScript_ = false;
};

}  // namespace vexcore
