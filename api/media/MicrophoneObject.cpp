/*
 * Builds script Microphones, keeps their sample byte array alive for the collector, and tells the
 * player's instance when "sampleData" listeners change. Both listener hooks lead to one method,
 * which finds the instance through the player's state and asks it to update.
 */
#include "api/media/MicrophoneObject.h"

#include "media/capture/MicrophoneInstance.h"
#include "api/media/PlayerMicrophoneState.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

ScriptObject* MicrophoneObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) MicrophoneObject(instances, classObject->prototypePtr());
}

bool MicrophoneObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) sampleBytes_.trace(gc);
    return EventDispatcherObject::trace(gc, cursor);
}

ScriptObject* MicrophoneObject::sampleBytes() {
    // Made once and held by the traced member, so later calls return the same array.
    if (sampleBytes_.get() == nullptr) sampleBytes_ = ByteArrayClass::newByteArray(scriptToplevel());
    return sampleBytes_.get();
}

void MicrophoneObject::listenerAdded(String* type) { sampleListenersChanged(type); }

void MicrophoneObject::listenerRemoved(String* type) { sampleListenersChanged(type); }

void MicrophoneObject::sampleListenersChanged(String* type) {
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(core());
    // Listeners for other events do not concern the capture and end here.
    if (vm == nullptr || type == nullptr || !type->equals(vm->constantString(lumio::ConstantString::SampleData))) return;
    lumio::CorePlayer* player = vm->owner().player();
    if (player == nullptr) return;
    lumio::media::MicrophoneInstance* instance = lumio::media::PlayerMicrophoneState::of(*player, *vm).instanceOf(*this);
    // The instance is not told whether a listener came or went; both cases make the same call.
    if (instance != nullptr) instance->update(false);
}

}  // namespace vexcore
