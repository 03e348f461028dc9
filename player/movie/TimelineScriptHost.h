#pragma once

#include <cstdint>

namespace pelgc {
class GCObject;
}

namespace lumio {

class CodeBlockSink;
class ScriptPlayer;
class SecurityContext;
class SObject;

// What the timelines of script movies ask of the player's VM: a movie's code goes to the VM at
// ShowFrame, and the nodes they place and the frames they show queue script work that runs later in
// the player's frame, once every timeline handled its tags. The VM layer implements it.
class TimelineScriptHost {
public:
    virtual ~TimelineScriptHost() = default;
    // Whether a loaded movie may play: 0 when it gets a security context of its own URL and a toplevel
    // to run its code in, else the security error that refuses it (requester: the context of the
    // content that asked for the load, none for a level).
    [[nodiscard]] virtual int32_t admitMovie(ScriptPlayer& movie, const SecurityContext* requester) = 0;
    // Hands movie's code blocks and class bindings to the VM (made on first use).
    [[nodiscard]] virtual CodeBlockSink& codeSinkFor(ScriptPlayer& movie) = 0;
    // The collected object that keeps movie's code alive, with the classes its symbols are bound to;
    // null while the movie has none. Each timeline of the movie holds it, so that a clip of an
    // unloaded movie still places its symbols as their classes.
    [[nodiscard]] virtual pelgc::GCObject* codeHolder(ScriptPlayer& movie) = 0;
    // The node's script object is built in the frame's construction phase.
    virtual void queueForConstruction(SObject& node) = 0;
    // The frame script of the node's current frame runs in the frame's script phase.
    virtual void queueForFrameScript(SObject& node) = 0;
    // Whether the node's script object exists and has a frame script for frame.
    [[nodiscard]] virtual bool hasFrameScript(const SObject& node, int32_t frame) = 0;
};

}  // namespace lumio
