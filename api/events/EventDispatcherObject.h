#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gc/GCMember.h"
#include "api/events/EventHost.h"
#include "api/events/ListenerTable.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {
class EventObject;
class String;
}  // namespace vexcore

namespace lumio {
enum class EventType : uint8_t;
struct LumioKey;
struct GestureRecord;
struct LocalPoint;
struct MouseEventValues;
struct TouchRecord;
class DispatchChain;
template <typename R>
class Deferred;
using EventFactory = Deferred<vexcore::EventObject*>;
using LineFactory = Deferred<vexcore::String*>;
class DisplayAccess;
class DisplayList;
class PlainEventLease;
class ScriptPlayer;
class SecurityContext;
}  // namespace lumio

namespace vexcore {

class ClassClosure;
class EventObject;
class ScriptException;
class StackTrace;
class Toplevel;

// The native object behind lumio.events::EventDispatcher and every class derived from it: the
// listener table, the aggregate target, the creator's code context, the recursion state of its
// dispatches, and the operations through which listeners are registered and events dispatched.
// Native code raises script events only through the typed creation calls below.
class EventDispatcherObject : public ScriptObject {
public:
    EventDispatcherObject(DispatchTable* vtable, ScriptObject* delegate);
    ~EventDispatcherObject() override;

    // The creation procedure of EventDispatcher and of every class without a native object of its own.
    static ScriptObject* createInstance(ClassClosure* classObject);
    // The dispatcher behind a script object (a chain entry, the application object), or null.
    [[nodiscard]] static EventDispatcherObject* fromObject(ScriptObject* object) {
        return dynamic_cast<EventDispatcherObject*>(object);
    }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    // The object's size plus its listener table's.
    [[nodiscard]] std::size_t bytesUsed() const override;

    // ---- Virtual operations of dispatchers -------------------------------------------------------------

    // Whether a live listener for type is registered in either group. With checkSecurity, the bubble
    // listeners of a LoaderInfo count only when the calling code may access their registrant.
    [[nodiscard]] virtual bool hasListener(String* type, bool checkSecurity);
    // Calls this object's listeners for the event's current phase.
    virtual void invokeListeners(EventObject& event, bool checkSecurity);
    // Runs one event through the phases over chain.
    virtual void dispatchToChain(EventObject& event, lumio::DispatchChain& chain);
    // Whether the three above are this class's: a class that overrides any of them answers false, and
    // its plain dispatches then go through them, never through the listener table alone.
    [[nodiscard]] virtual bool usesBaseListenerHooks() const { return true; }
    // Hooks after every successful addEventListener and removeEventListener.
    virtual void listenerAdded(String* /*type*/) {}
    virtual void listenerRemoved(String* /*type*/) {}
    // The display list this object is on: null for dispatchers that are no display objects.
    [[nodiscard]] virtual lumio::DisplayList* displayList();

    // ---- State ---------------------------------------------------------------------------------------------

    [[nodiscard]] lumio::EventHost* host() const { return host_; }
    [[nodiscard]] Toplevel& scriptToplevel() const;
    // The target given to the constructor, or null.
    [[nodiscard]] ScriptObject* aggregateTarget() const { return aggregateTarget_.get(); }
    void setAggregateTarget(ScriptObject* target) { aggregateTarget_ = target; }
    // What events dispatched through this object name as their target: the aggregate target or this.
    [[nodiscard]] ScriptObject* dispatchTarget() {
        return aggregateTarget_ != nullptr ? aggregateTarget_.get() : this;
    }
    [[nodiscard]] lumio::ListenerTable* listenerTable() const { return listeners_.get(); }
    [[nodiscard]] lumio::SecurityContext* getCreatorSecurityContext() const { return creatorSecurityContext_; }
    // Stores the script stack when the VM runs with a debugger.
    void captureCreationStack();
    [[nodiscard]] StackTrace* creationStack() const { return creationStack_.get(); }
    [[nodiscard]] int32_t touchListenerCount() const;
    [[nodiscard]] int32_t gestureListenerCount() const;
    // Whether the dispatch target is a display object on a stage.
    [[nodiscard]] bool isOnStage();

    // ---- Registration (ListenerRegistration.cpp) ------------------------------------------------------

    // The natives' operations; type is interned and listener is a Function.
    void addEventListener(String* type, ScriptObject* listener, bool useCapture, int32_t priority, bool weak);
    void removeEventListener(String* type, ScriptObject* listener, bool useCapture);
    // Undoes every broadcast registration and drops the table.
    void removeAllListeners();
    // Removes every record registered by code of movie.
    void removeListenersOfMovie(lumio::ScriptPlayer* movie);
    // For a display object that has just joined a display list: the pending render registrations of
    // its subtree go to the list.
    void adoptPendingRenderListeners();
    // The list of type at priority (ListenerTable::findList); a dispatch walks it through a
    // ListenerList::Walk.
    [[nodiscard]] lumio::ListenerList* findListenerList(String* type, bool capture, int32_t priority, bool create);
    // The list of type in one of this table's buckets (ListenerTable::listIn), for walks over the buckets.
    [[nodiscard]] lumio::ListenerList* bucketList(lumio::PriorityBucket& bucket, String* type) {
        return lumio::ListenerTable::listIn(bucket, type, collectionStamp());
    }
    // Walks the lists of type in group, this table's group of the phase, with its bucketCount read by
    // the caller (more than 0), highest priority first:
    // walkList gets each list's ListenerList::Walk and answers whether the walk goes on. Each bucket is
    // read from the live group at its turn: when listeners added buckets or replaced the table, the
    // walk goes on in the live group with the highest priority below the one that ran.
    template <typename WalkList>
    void walkPriorities(lumio::PriorityGroup& group, uint32_t bucketCount, String* type, bool capture,
                        WalkList&& walkList);

    // ---- Dispatch (EventDispatch.cpp) -----------------------------------------------------------------

    // Whether script events may run now.
    [[nodiscard]] bool canDispatchEvents() const;
    // The script dispatchEvent's native: false when a listener prevented the default.
    bool dispatchEventFunction(EventObject& event);
    // Whether an object the event would reach listens for type; fills chain for a display object.
    [[nodiscard]] bool collectDispatchChain(String* type, bool checkSecurity, lumio::DispatchChain& chain);
    [[nodiscard]] bool hasListenerInChain(String* type, bool checkSecurity);
    // Runs a created event through chain; answers its defaultPrevented.
    bool dispatchPrepared(EventObject* event, lumio::DispatchChain& chain);
    // Hands a script exception that escaped a listener (given when known) or an event construction to
    // the reporter.
    void reportUncaught(ScriptException* exception, const lumio::ListenerRecord* listener = nullptr);

    // ---- Typed creation and dispatch (TypedEvents.cpp, ErrorEvents.cpp) -------------------------------
    // Native code raises script events only through these. Each first tests whether an object the event
    // would reach listens for the type, and creates nothing when none does; it answers the created
    // event's defaultPrevented (false when nothing was dispatched). Exceptions of an event's constructor
    // go to the reporter, never to the caller.

    bool dispatchSimpleEvent(String* type, bool bubbles, bool cancelable);
    // dispatchSimpleEvent on this object, then on every display object of the subtree of the dispatch
    // target, parent first, in child order.
    void dispatchSimpleEventToSubtree(String* type, bool bubbles, bool cancelable);
    // Delivered to this object's own listeners only, with target and currentTarget set to the given
    // object (or the dispatch target).
    void dispatchEventAtTarget(String* type, ScriptObject* target = nullptr);
    bool dispatchTimerEvent(String* type, bool bubbles, bool cancelable);
    // A ProgressEvent, or an OutputProgressEvent for "outputProgress".
    bool dispatchProgressEvent(String* type, bool bubbles, bool cancelable, uint64_t bytesLoaded, uint64_t bytesTotal);
    bool dispatchHttpStatus(String* type, bool bubbles, bool cancelable, int32_t status, const char* requestUrl,
                            const char* responseUrl);
    // Delivered at the target only, like dispatchEventAtTarget.
    void dispatchThrottleEvent(String* type, String* state, double targetFrameRate, ScriptObject* target = nullptr);
    // Runs even while the player cannot take other script events, unless it or its VM is going away.
    bool dispatchStageOrientationEvent(String* type, bool bubbles, bool cancelable, String* beforeOrientation,
                                       String* afterOrientation);
    bool dispatchActivityEvent(String* type, bool bubbles, bool cancelable, bool activating);
    bool dispatchFullScreenEvent(String* type, bool bubbles, bool cancelable, bool fullScreen, bool interactive);
    bool dispatchVsyncAvailabilityEvent(String* type, bool bubbles, bool cancelable, bool available);
    // The chain test too runs inside the exception frame.
    bool dispatchPermissionEvent(String* type, bool bubbles, bool cancelable, String* status);
    bool dispatchGameInputEvent(String* type, bool bubbles, bool cancelable, ScriptObject* device);
    bool dispatchRemoteNotificationEvent(String* type, bool bubbles, bool cancelable, ScriptObject* data);
    // A MediaEvent carrying a new lumio.media::MediaPromise (its constructor run with no arguments)
    // that holds a file, or a media stream object (the promise's URI and relative path stay null).
    bool dispatchMediaPromiseEvent(String* type, bool bubbles, bool cancelable, const std::string& uri,
                                   const std::string& mediaType, const std::string& relativePath);
    bool dispatchMediaStreamEvent(String* type, bool bubbles, bool cancelable, ScriptObject* stream,
                                  const std::string& mediaType);
    // A RemoteNotificationEvent with its data left null.
    bool dispatchRemoteNotificationToken(String* type, bool bubbles, bool cancelable, String* tokenId);
    bool dispatchDataEvent(String* type, bool bubbles, bool cancelable, String* data);
    bool dispatchLocationChangeEvent(String* type, bool bubbles, bool cancelable, String* location);
    bool dispatchSyncEvent(String* type, bool bubbles, bool cancelable, ScriptObject* changeList);
    bool dispatchNetDataEvent(String* type, bool bubbles, bool cancelable, double timestamp, ScriptObject* info);
    bool dispatchNetMonitorEvent(String* type, bool bubbles, bool cancelable, ScriptObject* netStream);
    bool dispatchServerSocketConnectEvent(String* type, bool bubbles, bool cancelable, ScriptObject* socket);
    bool dispatchDatagramSocketDataEvent(String* type, bool bubbles, bool cancelable, String* sourceAddress,
                                         int32_t sourcePort, String* destinationAddress, int32_t destinationPort,
                                         ScriptObject* data);
    bool dispatchSampleDataEvent(String* type, bool bubbles, bool cancelable, double position, ScriptObject* data);
    bool dispatchShaderEvent(String* type, bool bubbles, bool cancelable, ScriptObject* bitmapData,
                             ScriptObject* byteArray, ScriptObject* vector);
    // latitude, longitude, altitude, horizontal and vertical accuracy, speed, heading, timestamp.
    bool dispatchGeolocationEvent(String* type, bool bubbles, bool cancelable, const double (&values)[8]);
    bool dispatchAccelerometerEvent(String* type, bool bubbles, bool cancelable, double x, double y, double z,
                                    double timestamp);
    bool dispatchDeviceRotationEvent(String* type, bool bubbles, bool cancelable, ScriptObject* quaternion,
                                     double roll, double pitch, double yaw, double timestamp);
    // A TextEvent, with a copy of the key press that typed the text when one is given.
    bool dispatchTextEvent(String* type, bool bubbles, bool cancelable, String* text,
                           const lumio::LumioKey* key = nullptr);
    // The "textInput" a text about to be entered raises on its target (bubbling, cancelable), with the
    // key that typed it when one is given; true when a listener cancelled it.
    bool dispatchTextInput(std::u16string_view text, const lumio::LumioKey* key = nullptr);

    // ---- Video events (VideoEvents.cpp) -------------------------------------------------------------------
    // The optional values (null: none) go into the event's constant fields after construction, each
    // from the root movie's content version that knows it.
    bool dispatchStageVideoAvailabilityEvent(String* type, bool bubbles, bool cancelable, String* availability,
                                             String* reason, String* driver);
    bool dispatchStageVideoEvent(String* type, bool bubbles, bool cancelable, String* status, String* colorSpace,
                                 const char* codecInfo);
    bool dispatchVideoTextureEvent(String* type, bool bubbles, bool cancelable, String* status, String* colorSpace,
                                   const char* codecInfo);
    bool dispatchVideoEvent(String* type, bool bubbles, bool cancelable, String* status, const char* codecInfo);

    // ---- Input events (InputEvents.cpp) -----------------------------------------------------------------
    // Only an InteractiveObject takes them. A related object of a security context that the dispatcher
    // may not reach (or that may not reach it) is withheld: the event carries null and says so in
    // isRelatedObjectInaccessible. After a dispatch the handled flag (when given) is set and the
    // player's update-after-event request cleared. The modifier keys are all up on this platform.

    // A MouseEvent; its movement values are the raw point when values.movement is set, else 0.
    bool dispatchMouseEvent(String* type, bool bubbles, bool cancelable, ScriptObject* relatedObject,
                            const lumio::MouseEventValues& values, bool* handled = nullptr);
    // A TouchEvent; the record's samples move to the event (the record no longer owns them).
    bool dispatchTouchEvent(String* type, bool bubbles, bool cancelable, lumio::TouchRecord& record,
                            const lumio::LocalPoint& local, ScriptObject* relatedObject, bool* handled = nullptr);
    // One event per phase of the record (begin, update, end; all only when none of those): a
    // PressAndTapGestureEvent for "gesturePressAndTap", a TransformGestureEvent for a transform, else a
    // GestureEvent. Answers the last event's defaultPrevented.
    bool dispatchGestureEvent(String* type, bool bubbles, bool cancelable, const lumio::GestureRecord& record,
                              const lumio::LocalPoint& local, bool* handled = nullptr);
    // A NativeDragEvent of a drag: its clipboard, its allowed actions (a NativeDragOptions) and the drop
    // action's name; the button counts as down except on the drop and the completion.
    bool dispatchNativeDragEvent(String* type, const lumio::LocalPoint& local, ScriptObject* clipboard,
                                 ScriptObject* allowedActions, String* dropAction, bool* handled = nullptr);
    // A KeyboardEvent; answers whether a listener prevented its default.
    bool dispatchKeyboardEvent(String* type, bool bubbles, bool cancelable, uint32_t charCode, uint32_t keyCode,
                               uint32_t keyLocation, bool* handled = nullptr);
    // A FocusEvent; direction null gives "none".
    bool dispatchFocusEvent(String* type, bool bubbles, bool cancelable, ScriptObject* relatedObject, uint32_t keyCode,
                            String* direction);
    // A FocusEvent without a related object on any dispatcher: marked inaccessible when the related object
    // exists but scripts may not see it; not marked when there is none (a web view's own focus change).
    bool dispatchUnrelatedFocusEvent(String* type, bool bubbles, bool cancelable, String* direction, bool inaccessible);
    bool dispatchInaccessibleFocusEvent(String* type, bool bubbles, bool cancelable, String* direction) {
        return dispatchUnrelatedFocusEvent(type, bubbles, cancelable, direction, true);
    }
    // A SoftKeyboardEvent; the related object is passed as it is.
    bool dispatchSoftKeyboardEvent(String* type, bool bubbles, bool cancelable, ScriptObject* relatedObject,
                                   String* triggerType);
    // "imeStartComposition" on this object's display list's view (or the player's main one): nothing
    // while an earlier one still runs. The view learns the IME client the listeners chose.
    bool dispatchImeStartComposition();
    // Sets a public Boolean property of an event when the event has it.
    void setEventProperty(EventObject& event, const char* name, bool value);

    // The error and status members: unlike the others, when nobody listens they build the unhandled
    // line, create the event anyway, offer it as an uncaught error and print the line unless an
    // uncaughtError listener prevented it. They answer false then.
    bool dispatchErrorEvent(String* type, bool bubbles, bool cancelable, String* text, int32_t errorId);
    // The text is the player's message of errorId.
    bool dispatchErrorEventById(String* type, bool bubbles, bool cancelable, int32_t errorId);
    // The text is the message of errorId, followed, with a debugger attached, by the URL (or the path).
    bool dispatchIOErrorEvent(String* type, bool bubbles, bool cancelable, int32_t errorId, const char* url);
    bool dispatchFileIOErrorEvent(String* type, bool bubbles, bool cancelable, int32_t errorId, const char* path);
    // An IOErrorEvent (not bubbling, not cancelable) whose text is given whole, for a load whose failure
    // the loading pipeline has worded.
    bool dispatchIOErrorEventWithText(String* type, String* text, int32_t errorId);
    // A "securityError" event; the text is the message of errorId with up to three arguments.
    bool dispatchSecurityErrorEvent(int32_t errorId, String* a1 = nullptr, String* a2 = nullptr, String* a3 = nullptr);
    // Nothing without an error holder; a held error that is no object asks the player to quit instead.
    bool dispatchAsyncErrorEvent(String* type, bool bubbles, bool cancelable, int32_t errorId, String* argument,
                                 const Atom* error);
    // Unheard, only the level "error" is reported.
    bool dispatchStatusEvent(String* type, bool bubbles, bool cancelable, String* code, String* level);
    // An InvokeEvent: the current directory (null: none), the arguments (an Array) and the reason.
    bool dispatchInvokeEvent(String* type, bool bubbles, bool cancelable, ScriptObject* directory,
                             ScriptObject* arguments, String* reason);
    // Unheard, only an info object whose level is "error" is reported.
    bool dispatchNetStatusEvent(String* type, bool bubbles, bool cancelable, ScriptObject* info);
    // Runs the script's dispatchHttpStatusEvent with the response's status, URL and headers; anything it
    // throws is dropped.
    void dispatchHttpResponseStatus(int32_t status, String* requestUrl, String* responseUrl, String* headers);

private:
    friend class EventDispatcherAccess;

    // The host's collection count, which tells the listener lists when to sweep weak records.
    [[nodiscard]] uint32_t collectionStamp() const { return host_ != nullptr ? host_->collectionCount() : 0; }
    friend class lumio::PlainEventLease;

    void buildAncestorChain(lumio::DisplayAccess& display, lumio::DispatchChain& chain);
    // The display object halves of collectDispatchChain and dispatchToChain, kept apart so that a
    // dispatcher outside the display list runs lean code.
    [[nodiscard]] bool collectDisplayChain(lumio::DisplayAccess& display, String* type, bool checkSecurity,
                                           lumio::DispatchChain& chain);
    void dispatchThroughPhases(EventObject& event, lumio::DispatchChain& chain, lumio::DisplayAccess& display,
                               ScriptObject* target);
    [[nodiscard]] lumio::ListenerTable& ensureTable();
    void countRegistration(lumio::EventType listed, int32_t step);
    void updateBroadcastRegistration(lumio::EventType listed, int32_t step, lumio::SecurityContext* caller);
    // count is walk.length(), read once by the caller.
    bool invokeWalk(EventObject& event, const lumio::ListenerList::Walk& walk, uint32_t count, bool filtered,
                    lumio::SecurityContext* targetContext);
    // The walk of invokeListeners: this object's listeners of type in the group of the phase, highest
    // priority first, in one telemetry span, filtered as invokeWalk. ensureEvent answers the event, set
    // up for the phase, when the walk first reaches a list that has records (invokeListeners hands its
    // own; a plain dispatch makes its event then). Answers that event, or null when no list of type
    // had records.
    template <typename EnsureEvent>
    EventObject* walkListeners(String* type, bool capture, bool filtered, lumio::SecurityContext* targetContext,
                               EnsureEvent&& ensureEvent);
    // dispatchSimpleEvent's way for a dispatcher outside the display list whose plain event is made
    // without running script and whose listener hooks are the base class's: one lookup serves the
    // chain test and the target walk, and the event is made when the walk reaches the first listener
    // list that has records. Answers whether the call is settled: it dispatched, or nothing listens or
    // may run (prevented then tells the event's defaultPrevented, false when none was made). It
    // answers false, and the caller takes the common sequence, when it does not apply or when no
    // listener of the target phase was found and the table has a capture group.
    bool dispatchPlainAtOwnTarget(String* type, bool bubbles, bool cancelable, lumio::PlainEventLease& lease,
                                  bool& prevented);
    // The common sequence of the typed creation calls; with chainInFrame, the frame that reports the
    // constructor's exception covers the chain test as well.
    bool createAndDispatch(String* type, lumio::EventFactory make, bool chainInFrame = false);
    // The common shape of the error and status members: the event for listeners, or the unhandled line
    // (when line answers one), the event, the offer and the print for nobody.
    bool dispatchOrReport(String* type, lumio::EventFactory make, lumio::LineFactory line, bool lightCheck = false);
    // The related object an input event may carry (null when withheld); withheld tells whether it was.
    [[nodiscard]] ScriptObject* accessibleRelatedObject(ScriptObject* relatedObject, bool& withheld);
    // The common sequence of the input members: chain test, construction and dispatch of each event
    // make answers (null: stop), handled and the update-after-event request.
    bool dispatchInputEvents(String* type, bool* handled, lumio::EventFactory make, int32_t eventCount);
    bool dispatchIOError(String* type, bool bubbles, bool cancelable, int32_t errorId, const char* location,
                         const char* locationLabel, bool lightCheck);
    // The target-only delivery of dispatchEventAtTarget and dispatchThrottleEvent.
    void createAndDeliverAtTarget(String* type, ScriptObject* target, lumio::EventFactory make);
    [[nodiscard]] bool isKeyboardEvent(EventObject& event) const;
    [[nodiscard]] lumio::SecurityContext* securityContextOfTarget(ScriptObject* target) const;

    pelgc::GCMember<ScriptObject> aggregateTarget_;
    pelgc::GCMember<lumio::ListenerTable> listeners_;
    lumio::EventHost* host_ = nullptr;
    // Taken when the object is made: the code context that made it can go before the object does,
    // while the security table keeps its contexts for the core's life.
    lumio::SecurityContext* creatorSecurityContext_ = nullptr;
    uint16_t dispatchDepth_ = 0;
    bool depthErrorRaised_ = false;
    // Whether a plain dispatch is using the spare event now, and whether a plain event was dispatched
    // before (PlainEventLease).
    bool spareEventInUse_ = false;
    bool hadPlainDispatch_ = false;
    pelgc::GCMember<lumio::ListenerList> recordList_;
    pelgc::GCMember<StackTrace> creationStack_;
    // The plain event that the next plain dispatch makes new again instead of creating one.
    pelgc::GCMember<EventObject> spareEvent_;
};

template <typename WalkList>
void EventDispatcherObject::walkPriorities(lumio::PriorityGroup& group, uint32_t bucketCount, String* type,
                                           bool capture, WalkList&& walkList) {
    lumio::PriorityGroup* current = &group;
    uint32_t b = bucketCount;
    uint32_t bucketsMade = current->bucketsMade();
    while (b-- > 0) {
        lumio::PriorityBucket& bucket = *current->bucketAt(b);
        lumio::ListenerList* list = bucketList(bucket, type);
        if (list == nullptr) continue;
        {
            // The records registered when the bucket's turn came, whatever the listeners change.
            const lumio::ListenerList::Walk walk(*list);
            if (!walkList(walk)) return;
        }
        // Only listeners change the table; while the group and its buckets stay, the indices hold.
        lumio::PriorityGroup* live = listeners_ != nullptr ? listeners_->group(capture) : nullptr;
        if (live == current && live->bucketsMade() == bucketsMade) continue;
        if (live == nullptr) return;
        current = live;
        b = current->bucketCount();
        bucketsMade = current->bucketsMade();
        while (b > 0 && current->bucketAt(b - 1)->priority() >= bucket.priority()) --b;
    }
}

}  // namespace vexcore
