#pragma once

#include <cstdint>

namespace vexcore {
class CodeContext;
class EventDispatcherObject;
class ScriptException;
class ScriptObject;
class String;
class VmCore;
}  // namespace vexcore

namespace lumio {

class DisplayAccess;
class DisplayList;
class ListenerRecord;
class PlayerTelemetry;
class ScriptPlayer;
class SecurityContext;

// The text-input side of a view while an input method starts a composition: told when the start
// event runs and given the IME client its listeners chose.
class ImeCompositionView {
public:
    virtual ~ImeCompositionView() = default;
    virtual void setCompositionStarting(bool starting) = 0;
    virtual void setImeClient(vexcore::ScriptObject* client) = 0;
};

// The weak broadcast lists of the player and of a display list that a dispatcher joins while it has
// listeners for their type.
enum class BroadcastList : uint8_t { kEnterFrame, kFrameConstructed, kExitFrame, kFrameLabel, kActivate, kDeactivate,
                                     kThrottle };

// What the event model needs of the player that runs it: its state, settings and lists, the security
// context and movie of running code, the uncaught-exception reporter and the console. The player
// implements it for its VM; lsrun has a stand-in. A core reaches its host through of().
class EventHost {
public:
    // Becomes the host of core's events (through the core's engine host) until it is destroyed.
    explicit EventHost(vexcore::VmCore& core);
    virtual ~EventHost();
    EventHost(const EventHost&) = delete;
    EventHost& operator=(const EventHost&) = delete;

    // The host of core, or null.
    [[nodiscard]] static EventHost* of(vexcore::VmCore& core);
    [[nodiscard]] vexcore::VmCore& core() const { return core_; }

    // ---- The player's state and settings ------------------------------------------------------------

    // False while the player or its VM is being destroyed, while the player clears its display list,
    // and once a quit is requested.
    [[nodiscard]] virtual bool acceptsScriptEvents() const = 0;
    // How many dispatches of one dispatcher may be running at once.
    [[nodiscard]] virtual uint16_t maxDispatchDepth() const = 0;
    // The number of collections completed so far: weak listeners are swept once per collection.
    [[nodiscard]] virtual uint32_t collectionCount() const = 0;
    // Refreshes the player's cached timer reading before a listener runs.
    virtual void refreshTimer() = 0;
    // updateAfterEvent of an input or timer event: the player is to draw its stages when the dispatch
    // ends. answerUpdateAfterEvent (after every timer or input dispatch) draws them if asked and
    // clears the request.
    virtual void requestUpdateAfterEvent() = 0;
    virtual void answerUpdateAfterEvent() = 0;
    // Asks the player to quit at the next frame.
    virtual void requestQuit() = 0;
    [[nodiscard]] virtual bool samplerRunning() const = 0;
    [[nodiscard]] virtual bool debuggerAttached() const = 0;
    // The player's telemetry, which hears a span around each object's listener calls; null without.
    [[nodiscard]] virtual PlayerTelemetry* telemetry() const { return nullptr; }
    // The root movie's content version; 0 without a root movie.
    [[nodiscard]] virtual int32_t rootContentVersion() const { return 0; }

    // ---- Code and its origin ------------------------------------------------------------------------

    // The security context and the movie of code of the context (null for none).
    [[nodiscard]] virtual SecurityContext* securityContextOf(const vexcore::CodeContext* context) const = 0;
    [[nodiscard]] virtual ScriptPlayer* movieOf(const vexcore::CodeContext* context) const = 0;
    // The code context of the code that called the event model: the innermost movie code past the API
    // code it called (a class whose script half overrides addEventListener), else the running code's.
    [[nodiscard]] virtual const vexcore::CodeContext* callingCodeContext() const;
    // The NativeApplication object, or null.
    [[nodiscard]] virtual vexcore::ScriptObject* nativeApplication() const = 0;
    // The display list, or null when the host has none.
    [[nodiscard]] virtual DisplayAccess* display() = 0;
    // The composition side of the view of a display list (the player's main one for null), or null
    // when there is no view.
    [[nodiscard]] virtual ImeCompositionView* imeViewOf(DisplayList* displayList) {
        (void)displayList;
        return nullptr;
    }
    // Set while an imeStartComposition event runs: its listeners cannot start another. One per player,
    // since players of workers run on their own threads.
    bool imeStartRunning = false;

    // ---- Registrations --------------------------------------------------------------------------------

    // Adds the dispatcher weakly to a broadcast list (displayList is null for the player's own lists);
    // removeBroadcastListener undoes it.
    virtual void addBroadcastListener(BroadcastList list, DisplayList* displayList,
                                      vexcore::EventDispatcherObject& dispatcher) = 0;
    virtual void removeBroadcastListener(BroadcastList list, DisplayList* displayList,
                                         vexcore::EventDispatcherObject& dispatcher) = 0;
    // Render registrations of a dispatcher on a display list, one per security context.
    virtual void addRenderListener(DisplayList& displayList, vexcore::EventDispatcherObject& dispatcher,
                                   SecurityContext* context) = 0;
    virtual void removeRenderListener(DisplayList& displayList, vexcore::EventDispatcherObject& dispatcher) = 0;
    // Adds the dispatcher weakly to the VM's allComplete list.
    virtual void addAllCompleteListener(vexcore::EventDispatcherObject& dispatcher) = 0;

    // The count of "uncaughtError" registrations on every dispatcher of the VM.
    void addUncaughtErrorListener() { ++uncaughtErrorListeners_; }
    void removeUncaughtErrorListener() {
        if (uncaughtErrorListeners_ > 0) --uncaughtErrorListeners_;
    }
    [[nodiscard]] bool hasUncaughtErrorListeners() const { return uncaughtErrorListeners_ > 0; }

    // ---- Reports --------------------------------------------------------------------------------------

    // The reporter of a script exception that escaped a listener or an event construction, with the
    // dispatcher it was raised for (or null) and the listener that threw it (null outside a listener):
    // offered to the uncaughtError listeners of the failing code's movie and printed unless one
    // prevents it. An exception raised while reporting is dropped. A host with a reporter of its own
    // (the player's VM core) replaces the whole sequence.
    virtual void uncaughtException(vexcore::ScriptException* exception, vexcore::EventDispatcherObject* dispatcher,
                                   const ListenerRecord* listener = nullptr);
    // Writes a line to the player's console.
    virtual void consoleWriteLine(vexcore::String* line) = 0;

protected:
    // Prints an uncaught exception the way the host shows uncaught errors.
    virtual void printUncaughtException(vexcore::ScriptException* exception) = 0;

private:
    vexcore::VmCore& core_;
    int32_t uncaughtErrorListeners_ = 0;
    bool reporting_ = false;
};

}  // namespace lumio
