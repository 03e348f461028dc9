#pragma once

#include <cstdint>
#include <string_view>

namespace vexcore {
class CallStack;
class VmCore;
}

namespace lumio {

class SObject;
class ScriptAtom;
class ScriptObject;
class ScriptPlayer;
class SecurityContext;

// What the player core asks of its VM instance (the player's VM core implements it; the player holds
// none until its first bytecode block). The core layer reaches the VM only through this seam.
class PlayerVm {
public:
    PlayerVm() = default;
    virtual ~PlayerVm() = default;
    PlayerVm(const PlayerVm&) = delete;
    PlayerVm& operator=(const PlayerVm&) = delete;

    // The VM core's call stack, which the entry guards put back after an out-of-memory abort; null
    // while the VM has none (it is being built).
    [[nodiscard]] virtual vexcore::CallStack* callStack() = 0;
    // True while script runs from a call of the engine: the exit check then waits for it to return.
    [[nodiscard]] virtual bool isScriptCallInProgress() const = 0;
    // Dispatches enter-frame to every stage.
    virtual void dispatchEnterFrame() = 0;
    // Runs the frame's queued script actions (frame scripts and constructors, in queue order).
    virtual void executeQueuedActions() = 0;
    // Marks the worker this VM runs as terminating (a worker's player was asked to shut down).
    virtual void markWorkerTerminating() = 0;
    // The script core, which telemetry samples; null while the VM has none.
    [[nodiscard]] virtual vexcore::VmCore* scriptCore() { return nullptr; }
    // The security context the VM decides for a movie's content; null where it decides none.
    [[nodiscard]] virtual SecurityContext* movieSecurityContext(ScriptPlayer& movie) { return (void)movie, nullptr; }
    // Releases script-held resources before the player shuts down.
    virtual void prepareForShutdown() = 0;
    // "activate" or "deactivate" to every listener of the player.
    virtual void dispatchActivation(bool activated) { (void)activated; }
    // The content is reset: the player's and every stage's listener lists and render registries are
    // emptied, so that no listener of the old content hears the player's events.
    virtual void dropContentListeners() {}
    // The content is reset: the script work its frames queued (constructions, frame scripts, block
    // initialisations) is dropped undone, so that none of it runs in a later frame.
    virtual void dropQueuedFrameWork() {}
    // Stops the script-timeout clock while a modal operation holds the player, and restarts it with the
    // held time left out.
    virtual void setScriptTimeoutPaused(bool paused) { (void)paused; }
    // The start of a frame under a debugging session: the tool's messages are handled; true when the
    // frame is to be skipped (the tool has not confirmed the last frame yet).
    virtual bool debuggerFrameStart() { return false; }
    // The end of a frame's work: a session that was sent something asks the tool to confirm the frame.
    virtual void debuggerFrameEnd() {}
    // Whether a debugger session is attached, and a trace line sent to it.
    [[nodiscard]] virtual bool isDebuggerActive() const { return false; }
    virtual void traceToDebugger(std::string_view text) { (void)text; }
    // A legacy object was made, or goes (a clip's own object goes when its clip's timeline ends, or
    // when it is freed): the debugger names legacy objects by id.
    virtual void legacyObjectCreated(ScriptObject& object) { (void)object; }
    virtual void legacyObjectGone(ScriptObject& object) { (void)object; }
    // A legacy native made the object an instance of its class (its native properties are in place):
    // the debugger tells the tool the values of its getter-backed properties.
    virtual void legacyInstanceBuilt(ScriptObject& object) { (void)object; }
    // A legacy object's variable was assigned or deleted: the debugger tells the tool.
    virtual void legacyVariableChanged(ScriptObject& object, const ScriptAtom& name, const ScriptAtom& value, uint16_t flags) {
        (void)object, (void)name, (void)value, (void)flags;
    }
    virtual void legacyVariableDeleted(ScriptObject& object, const ScriptAtom& name) { (void)object, (void)name; }
    // A line (without its line feed) to the trace output script traces go to.
    virtual void writeTraceLine(std::string_view line) { (void)line; }
    // The network phase of the policy files: new ones start fetching, loaded ones decide their checks.
    virtual void processPolicyFiles() {}
    // The player's throttle states, as scripts see them in throttle events.
    enum class ThrottleState { Throttle, Pause, Resume };
    // Tells scripts that the player throttled, paused or resumed, and at what frame rate it now runs.
    virtual void dispatchThrottle(ThrottleState state, double frameRate) { (void)state, (void)frameRate; }
    // Sets one of a node's display properties by its legacy number (x, y, the scales, alpha, visibility,
    // width, height, rotation) in the legacy units, as the display-object natives do.
    virtual void setNodeDisplayProperty(SObject& node, int32_t number, double value) {
        (void)node, (void)number, (void)value;
    }
};

}  // namespace lumio
