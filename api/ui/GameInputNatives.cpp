// The natives of lumio.ui::GameInput, GameInputDevice and GameInputControl over the player's game
// input: the host's game-input manager, stepped once a frame, with the script objects bound to its
// devices and controls.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api_glue.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "player/core/IntervalTimer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "api/system/CallingPlayer.h"
#include "api/ui/GameInputObject.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

// A listening GameInput, held weakly: a root over its own allocation keeps the weak reference alive,
// not the GameInput.
class GameInputListenerRef final : public pelgc::GCRoot {
public:
    GameInputListenerRef(pelgc::GC* gc, vexcore::GameInputObject& listener)
        : GCRoot(gc), listener_(gc->getWeakRef(&listener)) {}
    // Null once the collector has taken the GameInput; liveListeners uses that to drop the entry.
    [[nodiscard]] vexcore::GameInputObject* get() const { return listener_->get<vexcore::GameInputObject>(); }

private:
    pelgc::GCWeakRef* listener_;
};

// Declared ahead because the timer and the state refer to each other. The timer's destructor and
// ownerRemoved, which call into the state, are defined after its class for the same reason.
class PlayerGameInputState;

// The timer of a device that caches a row every sampleInterval milliseconds, owned by the movie whose
// code started the caching. Deleting it (the interval manager does once it is cancelled, its owner
// was unloaded, or as the player goes) unlinks it from the game input.
class GameInputSampleTimer final : public IntervalTimer {
public:
    // The interval is read from the device once, here. Setting sampleInterval later does not
    // restart a running timer, so the new value reaches the timer with the next
    // startCachingSamples.
    GameInputSampleTimer(CorePlayer& player, PlayerGameInputState& input, host::GameInputDevice& device,
                         const void* owner)
        : IntervalTimer(player, true, owner, nullptr, device.sampleInterval()), input_(&input), device_(&device) {}
    ~GameInputSampleTimer() override;

    void fire() override {
        // Null after detach, which covers a timer that fires between being cancelled and being
        // deleted.
        if (device_ != nullptr) device_->recordSampleRow();
    }
    void ownerRemoved() override;
    // The pointers are cleared before remove() so that, if this timer is deleted as a result, its
    // destructor does not call sampleTimerGone. Callers hold iterators into timers_ at this point,
    // and an erase from there would invalidate them. Nothing may touch a member after remove().
    void detach() {
        input_ = nullptr;
        device_ = nullptr;
        remove();
    }

private:
    PlayerGameInputState* input_;
    host::GameInputDevice* device_;
};

// A player's game input: the host manager, the GameInput instances that listen (in the order they were
// made) and the script objects bound to devices and controls, pinned while their native part lives.
class PlayerGameInputState final : public PlayerGameInput, private host::GameInputListener {
public:
    // The manager is given this object's address for its callbacks, so the state must stay where
    // it was made; the player holds it by pointer.
    explicit PlayerGameInputState(PlayerVmCore& vm) : vm_(vm) { manager_.setListener(this); }
    // Timers and script objects can outlive the state, so each is told to let go of what it points
    // to. The getters then answer 0 or null, and a later timer destructor does not reach back into
    // freed maps.
    ~PlayerGameInputState() override {
        for (auto& [device, timer] : timers_) timer->detach();
        for (auto& [device, object] : devices_) object->setDevice(nullptr);
        for (auto& [control, object] : controls_) object->setControl(nullptr);
    }

    // Makes the state on first use and hands it to the player, which owns it from then on. Later
    // calls find it through the cast.
    static PlayerGameInputState& of(CorePlayer& player, PlayerVmCore& vm) {
        if (auto* existing = dynamic_cast<PlayerGameInputState*>(player.gameInput())) return *existing;
        auto state = std::make_unique<PlayerGameInputState>(vm);
        // The reference is taken before the move, which leaves the unique_ptr empty; the object
        // itself does not move.
        PlayerGameInputState& made = *state;
        player.setGameInput(std::move(state));
        return made;
    }

    [[nodiscard]] host::GameInputManager& manager() { return manager_; }
    // Appended in order of construction, which is also the order in which announce reaches the
    // listeners.
    void addListener(vexcore::GameInputObject& listener) {
        listeners_.push_back(std::make_unique<GameInputListenerRef>(vm_.gc(), listener));
    }
    // Null is a normal answer: a device that arrived while there were no listeners has no entry.
    [[nodiscard]] vexcore::GameInputDeviceObject* scriptDevice(host::GameInputDevice& device) const {
        auto found = devices_.find(&device);
        return found != devices_.end() ? found->second : nullptr;
    }
    // The control's script object, made and bound on first use.
    vexcore::GameInputControlObject* scriptControl(host::GameInputControl& control) {
        if (auto found = controls_.find(&control); found != controls_.end()) return found->second;
        // Made through the player's class table and checked by cast. A failed creation returns
        // null and leaves controls_ untouched, so the next request tries again.
        auto* object = dynamic_cast<vexcore::GameInputControlObject*>(vm_.apiClasses().get(ApiClass::GameInputControl)->constructEmpty());
        if (object == nullptr) return nullptr;
        object->setControl(&control);
        // controls_ holds a raw pointer the collector does not follow, so the pin is what keeps
        // the object alive. deviceRemoved undoes it.
        vm_.pinnedObjects().pin(object);
        controls_[&control] = object;
        return object;
    }

    void frameStep() override { manager_.update(); }

    // A device caching on its own interval records its rows on a timer of the player's.
    void startSampleTimer(CorePlayer& player, host::GameInputDevice& device) {
        // A device has at most one timer, so one from an earlier start goes first. With an
        // interval of 0 it is left without a timer.
        stopSampleTimer(device);
        if (device.sampleInterval() == 0) return;
        auto timer = std::make_unique<GameInputSampleTimer>(player, *this, device, vm_.callingMovie());
        // Recorded before the timer is handed over. If addTimer refuses it, the timer is destroyed
        // there and its destructor erases this entry; recording it afterwards would leave a
        // dangling pointer in the map.
        timers_[&device] = timer.get();
        // A refused timer unlinks itself as it goes.
        (void)player.intervals().addTimer(std::move(timer));
    }
    void stopSampleTimer(host::GameInputDevice& device) {
        auto found = timers_.find(&device);
        if (found == timers_.end()) return;
        // Detached before the erase. Since detach clears the timer's link to this object, its
        // destructor cannot erase the entry first, and the iterator stays valid for the line
        // below.
        found->second->detach();
        timers_.erase(found);
    }
    void sampleTimerGone(GameInputSampleTimer* timer) {
        // Matches the timer and not its device, so the late end of an old timer cannot remove the
        // entry of a newer one for the same device.
        std::erase_if(timers_, [&](const auto& entry) { return entry.second == timer; });
    }

private:
    // The listeners still alive, the collected ones dropped.
    std::vector<vexcore::GameInputObject*> liveListeners() {
        std::erase_if(listeners_, [](const auto& ref) { return ref->get() == nullptr; });
        std::vector<vexcore::GameInputObject*> live;
        for (const auto& ref : listeners_) live.push_back(ref->get());
        return live;
    }

    void announce(vexcore::String* type, vexcore::GameInputDeviceObject* object) {
        // Loops over a copy. A handler may construct a GameInput, which appends to listeners_
        // without disturbing this walk; the new one hears from the next event on.
        for (vexcore::GameInputObject* listener : liveListeners()) {
            vm_.runEngineWork(std::nullopt, ".player.gameinput", listener,
                              [&] { (void)listener->dispatchGameInputEvent(type, false, false, object); });
        }
    }

    // A device that arrives while nobody listens gets no script object.
    void deviceAdded(host::GameInputDevice& device) override {
        // devices_ is filled only in this method, so a device skipped here is not given an object
        // when a listener appears later, and getDeviceAt answers null for it.
        if (liveListeners().empty()) return;
        auto* object = dynamic_cast<vexcore::GameInputDeviceObject*>(vm_.apiClasses().get(ApiClass::GameInputDevice)->constructEmpty());
        if (object == nullptr) return;
        object->setDevice(&device);
        vm_.pinnedObjects().pin(object);
        // Bound, pinned and entered in the map before the event goes out, so that a handler can
        // already use the object and gets the same one from getDeviceAt.
        devices_[&device] = object;
        announce(vm_.constantString(ConstantString::DeviceAdded), object);
    }

    // The script objects let go of the device and its controls, which go when this returns.
    void deviceRemoved(host::GameInputDevice& device) override {
        // First, because the timer holds a pointer to the device and could otherwise record from
        // it after it has gone.
        stopSampleTimer(device);
        vexcore::GameInputDeviceObject* object = scriptDevice(device);
        for (uint32_t index = 0; index < device.numControls(); ++index) {
            auto found = controls_.find(device.controlAt(index));
            // Control objects are made on request, so a control that script never asked for has
            // nothing to release.
            if (found == controls_.end()) continue;
            // Script may still hold the object, so its pointer is cleared before the control goes.
            // From then on its value, minValue and maxValue read 0, and its id and device null.
            found->second->setControl(nullptr);
            vm_.pinnedObjects().unpin(found->second);
            controls_.erase(found);
        }
        if (object != nullptr) {
            // Cleared before the event, so handlers of the removal see a device with no controls
            // that is not enabled, while the object itself is still the one they were given on
            // arrival.
            object->setDevice(nullptr);
            devices_.erase(&device);
        }
        // The object is null for a device that never had one; the event is still sent, carrying
        // null.
        announce(vm_.constantString(ConstantString::DeviceRemoved), object);
        // Last, because the event above still uses the object and the map entry that named it is
        // already gone.
        if (object != nullptr) vm_.pinnedObjects().unpin(object);
    }

    void controlChanged(host::GameInputControl& control) override {
        auto found = controls_.find(&control);
        // A control without a script object has no listeners to tell, so its changes are dropped
        // here without making one.
        if (found == controls_.end()) return;
        vexcore::GameInputControlObject* object = found->second;
        vm_.runEngineWork(std::nullopt, ".player.gameinput", object,
                          [&] { (void)object->dispatchSimpleEvent(vm_.constantString(ConstantString::Change), false, false); });
    }

    PlayerVmCore& vm_;
    host::GameInputManager manager_;
    std::vector<std::unique_ptr<GameInputListenerRef>> listeners_;
    // Keyed by host pointers, as the two maps below are, so entries must be erased before the host
    // frees the device or control. The script objects are raw pointers kept alive by their pins.
    std::map<host::GameInputDevice*, vexcore::GameInputDeviceObject*> devices_;
    std::map<host::GameInputControl*, vexcore::GameInputControlObject*> controls_;
    // Does not own the timers, which belong to the player's interval manager. An entry goes when
    // its timer is stopped or destroyed, whichever comes first.
    std::map<host::GameInputDevice*, GameInputSampleTimer*> timers_;
};

// input_ is still set when the timer ends without being detached, such as one refused by addTimer,
// and its map entry must then go with it.
GameInputSampleTimer::~GameInputSampleTimer() {
    if (input_ != nullptr) input_->sampleTimerGone(this);
}

void GameInputSampleTimer::ownerRemoved() {
    // Goes through the state so that the map entry is dropped and the timer detached together. The
    // timer may be gone on return, so no member is read after the call.
    if (input_ != nullptr && device_ != nullptr) input_->stopSampleTimer(*device_);
}

// The game input of the master player calling; null in a worker's player or a core without one.
PlayerGameInputState* gameInputOf(vexcore::MethodEnv* env) {
    // Unlike existingGameInput, this makes the state when there is none, so even asking
    // isSupported or numDevices sets up the player's game input.
    CorePlayer* player = system_services::callingPlayer(env);
    if (player == nullptr || !player->isMaster()) return nullptr;
    return &PlayerGameInputState::of(*player, static_cast<PlayerVmCore&>(*env->core()));
}

PlayerGameInputState* existingGameInput(vexcore::MethodEnv* env) {
    CorePlayer* player = system_services::callingPlayer(env);
    // Does not make a state. The device and control calls use this one, since an object bound to a
    // device or control was bound by a state that already exists.
    return player != nullptr ? dynamic_cast<PlayerGameInputState*>(player->gameInput()) : nullptr;
}

// A device call that needs an enabled device: IOError 2037 otherwise.
host::GameInputDevice& enabledGameDevice(vexcore::MethodEnv* env, vexcore::GameInputDeviceObject* self) {
    host::GameInputDevice* device = self->device();
    // A removed device (null) and a disabled one raise the same error. The throw does not return,
    // which is why the dereference below needs no further test.
    if (device == nullptr || !device->enabled()) {
        env->toplevel()->throwIOError(playerError(PlayerError::FunctionsCalledIncorrectSequence));
    }
    return *device;
}

// A script string as a control id; a unit no Latin-1 id holds matches none.
std::string gameControlIdText(const vexcore::String* text) {
    std::string id;
    for (int32_t index = 0; index < text->length(); ++index) {
        const char16_t unit = text->codeUnitAt(index);
        // One wide unit voids the whole id; it is not dropped or replaced, as that could make the
        // text match a different control. U+00E9 is kept as the byte E9, while U+0100 gives the
        // empty result.
        if (unit > 0xFF) return {};
        id.push_back(static_cast<char>(unit));
    }
    return id;
}

}  // namespace

}  // namespace lumio

namespace vexcore {

using lumio::PlayerGameInputState;

ScriptObject* GameInputObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) GameInputObject(instances, classObject->prototypePtr());
}

ScriptObject* GameInputDeviceObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) GameInputDeviceObject(instances, classObject->prototypePtr());
}

ScriptObject* GameInputControlObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) GameInputControlObject(instances, classObject->prototypePtr());
}

void GameInput_ctor(MethodEnv* env, GameInputObject* self) {
    // Where there is no game input, as in a worker, the object is still constructed but not
    // registered, and so hears no device events.
    if (PlayerGameInputState* input = lumio::gameInputOf(env)) input->addListener(*self);
}

bool GameInput_static_get_isSupported(MethodEnv* env, ClassClosure* /*cls*/) {
    PlayerGameInputState* input = lumio::gameInputOf(env);
    return input != nullptr && input->manager().isSupported();
}

int32_t GameInput_static_get_numDevices(MethodEnv* env, ClassClosure* /*cls*/) {
    PlayerGameInputState* input = lumio::gameInputOf(env);
    // Counts the host's devices, including those without a script object, so getDeviceAt may
    // return null for an index below this number.
    return input != nullptr ? input->manager().numDevices() : 0;
}

Atom GameInput_static_getDeviceAt(MethodEnv* env, ClassClosure* /*cls*/, int32_t index) {
    PlayerGameInputState* input = lumio::gameInputOf(env);
    if (input == nullptr) return kNullObjectAtom;
    host::GameInputDevice* device = input->manager().deviceAt(index);
    // An index the manager has no device for throws, and the throw does not return. A valid device
    // without a script object is a different case and answers null below.
    if (device == nullptr) env->toplevel()->throwRangeError(ErrorId::InvalidRange);
    GameInputDeviceObject* object = input->scriptDevice(*device);
    return object != nullptr ? object->toAtom() : kNullObjectAtom;
}

int32_t GameInputDevice_get_numControls(MethodEnv* /*env*/, GameInputDeviceObject* self) {
    return self->device() != nullptr ? static_cast<int32_t>(self->device()->numControls()) : 0;
}

Atom GameInputDevice_getControlAt(MethodEnv* env, GameInputDeviceObject* self, int32_t index) {
    host::GameInputDevice* device = self->device();
    PlayerGameInputState* input = lumio::existingGameInput(env);
    // A removed device answers null for any index, before the index is checked.
    if (device == nullptr || input == nullptr) return kNullObjectAtom;
    host::GameInputControl* control = device->controlAt(index);
    if (control == nullptr) env->toplevel()->throwRangeError(ErrorId::InvalidRange);
    // Made on the first request and the same object afterwards, so listeners added to it stay
    // attached to the control until the device is removed.
    GameInputControlObject* object = input->scriptControl(*control);
    return object != nullptr ? object->toAtom() : kNullObjectAtom;
}

bool GameInputDevice_get_enabled(MethodEnv* /*env*/, GameInputDeviceObject* self) {
    return self->device() != nullptr && self->device()->enabled();
}

void GameInputDevice_set_enabled(MethodEnv* /*env*/, GameInputDeviceObject* self, bool enabled) {
    // Has no effect on a removed device, whereas setting sampleInterval throws for one.
    if (self->device() != nullptr) self->device()->setEnabled(enabled);
}

String* GameInputDevice_get_id(MethodEnv* env, GameInputDeviceObject* self) {
    return self->device() != nullptr ? env->core()->newStringLatin1(self->device()->id().c_str()) : nullptr;
}

String* GameInputDevice_get_name(MethodEnv* env, GameInputDeviceObject* self) {
    return self->device() != nullptr ? env->core()->newStringLatin1(self->device()->name().c_str()) : nullptr;
}

int32_t GameInputDevice_get_sampleInterval(MethodEnv* /*env*/, GameInputDeviceObject* self) {
    return self->device() != nullptr ? self->device()->sampleInterval() : 0;
}

void GameInputDevice_set_sampleInterval(MethodEnv* env, GameInputDeviceObject* self, int32_t milliseconds) {
    // The device is checked before the argument, so a disabled device raises the IOError even when
    // the interval is negative as well.
    host::GameInputDevice& device = lumio::enabledGameDevice(env, self);
    if (milliseconds < 0) {
        env->toplevel()->throwRangeError(ErrorId::OutOfRange, env->core()->intToString(milliseconds),
                                         env->core()->intToString(0));
    }
    device.setSampleInterval(milliseconds);
}

void GameInputDevice_startCachingSamples(MethodEnv* env, GameInputDeviceObject* self, int32_t numSamples, Atom controls) {
    host::GameInputDevice& device = lumio::enabledGameDevice(env, self);
    // The atom is tested before it is unpacked, and only a Vector of objects passes the cast.
    // Null, a plain Array or an empty Vector ends in the ArgumentError below.
    auto* list = isObjectAtom(controls) ? dynamic_cast<ObjectVectorObject*>(atomObject(controls)) : nullptr;
    if (list == nullptr || list->getLength() == 0) env->toplevel()->throwArgumentError(ErrorId::InvalidArgument, "controls");
    // Refusing values below 1 also makes the later cast to an unsigned count lossless.
    if (numSamples < 1) {
        env->toplevel()->throwRangeError(ErrorId::OutOfRange, env->core()->intToString(numSamples),
                                         env->core()->intToString(1));
    }
    // At least 1 after the check on the list above, so the size test can divide by it.
    const uint32_t columns = list->getLength();
    // Eight bytes a value, within the largest cache a device keeps.
    if (static_cast<uint64_t>(numSamples) > uint64_t{32000} / (uint64_t{8} * columns)) {
        // With four controls a row takes 32 bytes, so 32000 / 32 allows 1000 rows and 1001 throws.
        // Beyond 4000 controls the quotient is 0, and even a single row is refused.
        env->toplevel()->throwMemoryError(ErrorId::IndexOutOfBounds);
    }
    std::vector<std::string> ids;
    for (uint32_t index = 0; index < columns; ++index) {
        const Atom entry = list->entryAt(index);
        // An entry that is not a string still adds an id, an empty one, so ids keeps one element
        // per column in the order of the Vector.
        ids.push_back(isStringAtom(entry) ? lumio::gameControlIdText(atomString(entry)) : std::string());
    }
    PlayerGameInputState* input = lumio::existingGameInput(env);
    // The old timer goes before the device is set up again, so it cannot record a row in between.
    // If the start is then refused, no timer is left running.
    if (input != nullptr) input->stopSampleTimer(device);
    if (!device.startCachingSamples(static_cast<uint32_t>(numSamples), ids)) {
        env->toplevel()->throwArgumentError(ErrorId::InvalidArgument, "controls");
    }
    // The new timer starts after the device has accepted the ids. A non-null input came from the
    // same calling player, so the pointer dereferenced here is not null.
    if (input != nullptr) input->startSampleTimer(*lumio::system_services::callingPlayer(env), device);
}

void GameInputDevice_stopCachingSamples(MethodEnv* env, GameInputDeviceObject* self) {
    host::GameInputDevice& device = lumio::enabledGameDevice(env, self);
    // The timer is stopped before the cache, so no row is recorded for a device that has stopped
    // caching.
    if (PlayerGameInputState* input = lumio::existingGameInput(env)) input->stopSampleTimer(device);
    device.stopCachingSamples();
}

int32_t GameInputDevice_getCachedSamples(MethodEnv* env, GameInputDeviceObject* self, Atom data, bool append) {
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(data);
    if (bytes == nullptr) env->toplevel()->throwArgumentError(ErrorId::InvalidArgument, "data");
    host::GameInputDevice& device = lumio::enabledGameDevice(env, self);
    // A device that is not caching leaves the array as it was, even when the call asked to replace
    // its contents.
    if (!device.caching()) return 0;
    ByteArray& array = bytes->array();
    // Replacing empties the array even when no rows are new.
    if (!append) array.setLength(0);
    // Read after the possible emptying: 0 when replacing, the old length when appending.
    const uint32_t start = array.length();
    std::vector<double> values;
    const uint32_t rows = device.takeCachedSamples(values);
    // With nothing to write, the array's position is left alone.
    if (rows == 0) return 0;
    array.setPosition(start);
    for (const double value : values) array.writeDouble(value);
    // Writing moved the position to the end; it is put back so that script can read the new data
    // at once. Appending six values to a 16-byte array writes 48 bytes, leaving a length of 64 and
    // a position of 16.
    array.setPosition(start);
    // Counts rows, not values or bytes; each row may hold several values.
    return static_cast<int32_t>(rows);
}

double GameInputControl_get_value(MethodEnv* env, GameInputControlObject* self) {
    host::GameInputControl* control = self->control();
    if (control == nullptr) return 0;
    // A control whose device was removed has already answered 0 above, so the error is for a
    // device that is present but disabled. minValue and maxValue do not need an enabled device.
    if (!control->device().enabled()) env->toplevel()->throwIOError(lumio::playerError(lumio::PlayerError::FunctionsCalledIncorrectSequence));
    return control->value();
}

double GameInputControl_get_minValue(MethodEnv* /*env*/, GameInputControlObject* self) {
    return self->control() != nullptr ? self->control()->minValue() : 0;
}

double GameInputControl_get_maxValue(MethodEnv* /*env*/, GameInputControlObject* self) {
    return self->control() != nullptr ? self->control()->maxValue() : 0;
}

Atom GameInputControl_get_device(MethodEnv* env, GameInputControlObject* self) {
    PlayerGameInputState* input = lumio::existingGameInput(env);
    if (self->control() == nullptr || input == nullptr) return kNullObjectAtom;
    // Looks the device object up without making one, so the answer is the object that was
    // announced with the device, or null if there is none.
    GameInputDeviceObject* device = input->scriptDevice(self->control()->device());
    return device != nullptr ? device->toAtom() : kNullObjectAtom;
}

String* GameInputControl_get_id(MethodEnv* env, GameInputControlObject* self) {
    // The id is widened from Latin-1, the same encoding gameControlIdText narrows to, so an id
    // read here can be passed back to startCachingSamples. A removed control gives null.
    return self->control() != nullptr ? env->core()->newStringLatin1(self->control()->id().c_str()) : nullptr;
}

}  // namespace vexcore
