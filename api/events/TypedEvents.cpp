// The typed creation-and-dispatch calls of plain events: through them native code tells scripts
// about things, creating an event only when someone on its way listens.
#include "player/core/ApiClassTable.h"
#include "player/core/EngineHost.h"
#include "api/events/DispatchChain.h"
#include "api/events/DisplayAccess.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventHost.h"
#include "api/events/EventObject.h"
#include "api/events/MediaPromiseFields.h"
#include "api/events/PlainEventLease.h"
#include "api/events/TextEventObject.h"
#include "player/vm/ConstantStrings.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/String.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

Atom objectArgument(ScriptObject* object) { return object != nullptr ? object->toAtom() : kNullObjectAtom; }

// A new lumio.media::MediaPromise of owner's toplevel, its constructor run with no arguments, with the
// fields fill stores into its native object.
template <typename Fill>
Atom newMediaPromise(const ScriptObject& owner, Fill fill) {
    ClassClosure* classObject = lumio::apiClassesFor(owner).get(lumio::ApiClass::MediaPromise);
    Atom receiver[1] = {kNullObjectAtom};
    ScriptObject* promise = atomObject(classObject->construct(0, receiver));
    if (auto* fields = dynamic_cast<lumio::MediaPromiseFields*>(promise)) fill(*fields);
    return promise->toAtom();
}

}  // namespace

using lumio::ApiClass;
using lumio::booleanArgument;
using lumio::DispatchChain;

bool EventDispatcherObject::createAndDispatch(String* type, lumio::EventFactory make, bool chainInFrame) {
    // 1. Events must be able to run, and 2. someone on the chain must listen: else nothing is made.
    if (!canDispatchEvents()) return false;
    DispatchChain chain(gc());
    const auto listened = [&] { return collectDispatchChain(type, false, chain); };
    if (!chainInFrame && !listened()) return false;
    // 3. Construct and run the phases; 4. a constructor's exception goes to the reporter.
    bool prevented = false;
    (void)catchScriptException(*core(),
                               [&] { prevented = (!chainInFrame || listened()) && dispatchPrepared(make(), chain); },
                               [&](ScriptException* exception) {
                                   reportUncaught(exception);
                                   prevented = false;
                               });
    return prevented;
}

void EventDispatcherObject::createAndDeliverAtTarget(String* type, ScriptObject* target, lumio::EventFactory make) {
    if (!canDispatchEvents()) return;
    DispatchChain chain(gc());
    if (!collectDispatchChain(type, false, chain)) return;
    ScriptObject* deliveredTo = target != nullptr ? target : dispatchTarget();
    (void)catchScriptException(
        *core(),
        [&] {
            EventObject* event = make();
            event->enterTargetPhase(deliveredTo);
            invokeListeners(*event, false);
        },
        [&](ScriptException* exception) { reportUncaught(exception); });
}

bool EventDispatcherObject::dispatchSimpleEvent(String* type, bool bubbles, bool cancelable) {
    lumio::PlainEventLease lease(*this);
    bool prevented = false;
    if (dispatchPlainAtOwnTarget(type, bubbles, cancelable, lease, prevented)) return prevented;
    auto make = [&] { return lease.take(type, bubbles, cancelable); };
    return createAndDispatch(type, make);
}

void EventDispatcherObject::dispatchSimpleEventToSubtree(String* type, bool bubbles, bool cancelable) {
    (void)dispatchSimpleEvent(type, bubbles, cancelable);
    lumio::DisplayAccess* display = host_ != nullptr ? host_->display() : nullptr;
    ScriptObject* node = dispatchTarget();
    if (display == nullptr || !display->isDisplayObject(node)) return;
    for (int32_t i = 0; i < display->childCount(node); ++i) {
        auto* child = EventDispatcherObject::fromObject(display->childAt(node, i));
        if (child != nullptr) child->dispatchSimpleEventToSubtree(type, bubbles, cancelable);
    }
}

void EventDispatcherObject::dispatchEventAtTarget(String* type, ScriptObject* target) {
    lumio::PlainEventLease lease(*this);
    auto make = [&] { return lease.take(type, false, false); };
    createAndDeliverAtTarget(type, target, make);
}

bool EventDispatcherObject::dispatchTimerEvent(String* type, bool bubbles, bool cancelable) {
    auto make = [&] {
        return lumio::constructEvent(*this, ApiClass::TimerEvent,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable)});
    };
    const bool prevented = createAndDispatch(type, make);
    if (host_ != nullptr) host_->answerUpdateAfterEvent();
    return prevented;
}

bool EventDispatcherObject::dispatchProgressEvent(String* type, bool bubbles, bool cancelable, uint64_t bytesLoaded,
                                                  uint64_t bytesTotal) {
    auto make = [&] {
        const ApiClass eventClass = type->equalsLatin1(lumio::constantStringText(lumio::ConstantString::OutputProgress))
                                        ? ApiClass::OutputProgressEvent
                                        : ApiClass::ProgressEvent;
        return lumio::constructEvent(*this, eventClass,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                                      core()->doubleToAtom(static_cast<double>(bytesLoaded)),
                                      core()->doubleToAtom(static_cast<double>(bytesTotal))});
    };
    return createAndDispatch(type, make);
}

void EventDispatcherObject::dispatchThrottleEvent(String* type, String* state, double targetFrameRate,
                                                  ScriptObject* target) {
    auto make = [&] {
        return lumio::constructEvent(*this, ApiClass::ThrottleEvent,
                                     {stringAtom(type), kFalseAtom, kFalseAtom, lumio::stringArgument(state),
                                      core()->doubleToAtom(targetFrameRate)});
    };
    createAndDeliverAtTarget(type, target, make);
}

bool EventDispatcherObject::dispatchStageOrientationEvent(String* type, bool bubbles, bool cancelable,
                                                          String* beforeOrientation, String* afterOrientation) {
    if (host_ == nullptr || !host_->acceptsScriptEvents()) return false;
    DispatchChain chain(gc());
    if (!collectDispatchChain(type, false, chain)) return false;
    bool prevented = false;
    (void)catchScriptException(
        *core(),
        [&] {
            EventObject* event = lumio::constructEvent(
                *this, ApiClass::StageOrientationEvent,
                {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                 lumio::stringArgument(beforeOrientation), lumio::stringArgument(afterOrientation)});
            dispatchToChain(*event, chain);
            prevented = event->isDefaultPrevented();
        },
        [&](ScriptException* exception) { reportUncaught(exception); });
    return prevented;
}

// The members whose values follow type, bubbles and cancelable in the constructor's order.
#define TYPED_EVENT_CALL(eventClass, ...)                                                                   \
    auto make = [&] {                                                                                    \
        return lumio::constructEvent(*this, ApiClass::eventClass,                                     \
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable), \
                                      __VA_ARGS__});                                                     \
    };                                                                                                   \
    return createAndDispatch(type, make)

bool EventDispatcherObject::dispatchActivityEvent(String* type, bool bubbles, bool cancelable, bool activating) {
    TYPED_EVENT_CALL(ActivityEvent, booleanArgument(activating));
}

bool EventDispatcherObject::dispatchFullScreenEvent(String* type, bool bubbles, bool cancelable, bool fullScreen,
                                                    bool interactive) {
    TYPED_EVENT_CALL(FullScreenEvent, booleanArgument(fullScreen), booleanArgument(interactive));
}

bool EventDispatcherObject::dispatchVsyncAvailabilityEvent(String* type, bool bubbles, bool cancelable, bool available) {
    TYPED_EVENT_CALL(VsyncStateChangeAvailabilityEvent, booleanArgument(available));
}

bool EventDispatcherObject::dispatchPermissionEvent(String* type, bool bubbles, bool cancelable, String* status) {
    auto make = [&] {
        return lumio::constructEvent(*this, ApiClass::PermissionEvent,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                                      lumio::stringArgument(status)});
    };
    return createAndDispatch(type, make, true);
}

bool EventDispatcherObject::dispatchGameInputEvent(String* type, bool bubbles, bool cancelable, ScriptObject* device) {
    TYPED_EVENT_CALL(GameInputEvent, objectArgument(device));
}

bool EventDispatcherObject::dispatchRemoteNotificationEvent(String* type, bool bubbles, bool cancelable,
                                                            ScriptObject* data) {
    TYPED_EVENT_CALL(RemoteNotificationEvent, objectArgument(data));
}

bool EventDispatcherObject::dispatchMediaPromiseEvent(String* type, bool bubbles, bool cancelable,
                                                      const std::string& uri, const std::string& mediaType,
                                                      const std::string& relativePath) {
    const auto file = [&](lumio::MediaPromiseFields& fields) { fields.setFile(uri, mediaType, relativePath); };
    TYPED_EVENT_CALL(MediaEvent, newMediaPromise(*this, file));
}

bool EventDispatcherObject::dispatchMediaStreamEvent(String* type, bool bubbles, bool cancelable, ScriptObject* stream,
                                                     const std::string& mediaType) {
    const auto media = [&](lumio::MediaPromiseFields& fields) { fields.setStream(stream, mediaType); };
    TYPED_EVENT_CALL(MediaEvent, newMediaPromise(*this, media));
}

bool EventDispatcherObject::dispatchRemoteNotificationToken(String* type, bool bubbles, bool cancelable,
                                                            String* tokenId) {
    TYPED_EVENT_CALL(RemoteNotificationEvent, kNullObjectAtom, lumio::stringArgument(tokenId));
}

bool EventDispatcherObject::dispatchDataEvent(String* type, bool bubbles, bool cancelable, String* data) {
    TYPED_EVENT_CALL(DataEvent, lumio::stringArgument(data));
}

bool EventDispatcherObject::dispatchLocationChangeEvent(String* type, bool bubbles, bool cancelable, String* location) {
    TYPED_EVENT_CALL(LocationChangeEvent, lumio::stringArgument(location));
}

bool EventDispatcherObject::dispatchInvokeEvent(String* type, bool bubbles, bool cancelable, ScriptObject* directory,
                                                ScriptObject* arguments, String* reason) {
    TYPED_EVENT_CALL(InvokeEvent, objectArgument(directory), objectArgument(arguments), lumio::stringArgument(reason));
}

bool EventDispatcherObject::dispatchSyncEvent(String* type, bool bubbles, bool cancelable, ScriptObject* changeList) {
    TYPED_EVENT_CALL(SyncEvent, objectArgument(changeList));
}

bool EventDispatcherObject::dispatchNetDataEvent(String* type, bool bubbles, bool cancelable, double timestamp,
                                                 ScriptObject* info) {
    TYPED_EVENT_CALL(NetDataEvent, core()->doubleToAtom(timestamp), objectArgument(info));
}

bool EventDispatcherObject::dispatchNetMonitorEvent(String* type, bool bubbles, bool cancelable,
                                                    ScriptObject* netStream) {
    TYPED_EVENT_CALL(NetMonitorEvent, objectArgument(netStream));
}

bool EventDispatcherObject::dispatchServerSocketConnectEvent(String* type, bool bubbles, bool cancelable,
                                                             ScriptObject* socket) {
    TYPED_EVENT_CALL(ServerSocketConnectEvent, objectArgument(socket));
}

bool EventDispatcherObject::dispatchDatagramSocketDataEvent(String* type, bool bubbles, bool cancelable,
                                                            String* sourceAddress, int32_t sourcePort,
                                                            String* destinationAddress, int32_t destinationPort,
                                                            ScriptObject* data) {
    TYPED_EVENT_CALL(DatagramSocketDataEvent, lumio::stringArgument(sourceAddress), core()->intToAtom(sourcePort),
                     lumio::stringArgument(destinationAddress), core()->intToAtom(destinationPort),
                     objectArgument(data));
}

bool EventDispatcherObject::dispatchSampleDataEvent(String* type, bool bubbles, bool cancelable, double position,
                                                    ScriptObject* data) {
    TYPED_EVENT_CALL(SampleDataEvent, core()->doubleToAtom(position), objectArgument(data));
}

bool EventDispatcherObject::dispatchShaderEvent(String* type, bool bubbles, bool cancelable, ScriptObject* bitmapData,
                                                ScriptObject* byteArray, ScriptObject* vector) {
    TYPED_EVENT_CALL(ShaderEvent, objectArgument(bitmapData), objectArgument(byteArray), objectArgument(vector));
}

bool EventDispatcherObject::dispatchGeolocationEvent(String* type, bool bubbles, bool cancelable,
                                                     const double (&values)[8]) {
    VmCore& vm = *core();
    TYPED_EVENT_CALL(GeolocationEvent, vm.doubleToAtom(values[0]), vm.doubleToAtom(values[1]),
                     vm.doubleToAtom(values[2]), vm.doubleToAtom(values[3]), vm.doubleToAtom(values[4]),
                     vm.doubleToAtom(values[5]), vm.doubleToAtom(values[6]), vm.doubleToAtom(values[7]));
}

// The constructor takes the timestamp first.
bool EventDispatcherObject::dispatchAccelerometerEvent(String* type, bool bubbles, bool cancelable, double x, double y,
                                                       double z, double timestamp) {
    VmCore& vm = *core();
    TYPED_EVENT_CALL(AccelerometerEvent, vm.doubleToAtom(timestamp), vm.doubleToAtom(x), vm.doubleToAtom(y),
                     vm.doubleToAtom(z));
}

// The constructor takes the timestamp, the three angles, then the quaternion.
bool EventDispatcherObject::dispatchDeviceRotationEvent(String* type, bool bubbles, bool cancelable,
                                                        ScriptObject* quaternion, double roll, double pitch, double yaw,
                                                        double timestamp) {
    VmCore& vm = *core();
    TYPED_EVENT_CALL(DeviceRotationEvent, vm.doubleToAtom(timestamp), vm.doubleToAtom(roll), vm.doubleToAtom(pitch),
                     vm.doubleToAtom(yaw), objectArgument(quaternion));
}

#undef TYPED_EVENT_CALL

bool EventDispatcherObject::dispatchTextEvent(String* type, bool bubbles, bool cancelable, String* text,
                                              const lumio::LumioKey* key) {
    auto make = [&] {
        EventObject* event = lumio::constructEvent(*this, ApiClass::TextEvent,
                                                   {stringAtom(type), booleanArgument(bubbles),
                                                    booleanArgument(cancelable), lumio::stringArgument(text)});
        if (key != nullptr) static_cast<TextEventObject*>(event)->setKeyRecord(*key);
        return event;
    };
    return createAndDispatch(type, make);
}

bool EventDispatcherObject::dispatchTextInput(std::u16string_view text, const lumio::LumioKey* key) {
    VmCore& vm = *core();
    return dispatchTextEvent(vm.internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::TextInput)),
                             true, true, vm.newStringUTF16(text.data(), static_cast<int32_t>(text.size())), key);
}

}  // namespace vexcore
