/*
 * Guards a sound's play position with a lock, and traces and frees what a legacy object's
 * auxiliary record refers to.
 */
#include "player/legacy/AuxiliaryData.h"

#include "platform/gc/GC.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/ScriptNameHashTable.h"
#include "player/legacy/ScriptObjectHandle.h"

namespace lumio {

void SoundPositionRecord::set(int32_t position) {
    platform::SpinLock::Guard guard(lock_);
    position_ = position;
}

int32_t SoundPositionRecord::add(int32_t delta) {
    platform::SpinLock::Guard guard(lock_);
    // Added as unsigned so that overflow wraps instead of being undefined: 2147483647 plus 1 gives
    // -2147483648.
    position_ = static_cast<int32_t>(static_cast<uint32_t>(position_) + static_cast<uint32_t>(delta));
    return position_;
}

int32_t SoundPositionRecord::get() {
    platform::SpinLock::Guard guard(lock_);
    return position_;
}

AuxiliaryData::~AuxiliaryData() {
    freeOwnedMemory();
    // While the whole heap is being torn down, what the name refers to may already be gone, so it
    // is left alone.
    if (!gc()->isDestroying()) bindingName.clearInObject(gc());
}

void AuxiliaryData::freeOwnedMemory() {
    pelgc::systemFree(debugName);
    // Both pointers end up null, so the destructor can run this again after an earlier call.
    debugName = nullptr;
    while (containerLinks != nullptr) {
        ContainerLink* next = containerLinks->next;
        pelgc::systemFree(containerLinks);
        containerLinks = next;
    }
}

bool AuxiliaryData::trace(pelgc::GC* gc, std::size_t) {
    soundPosition.trace(gc);
    accessorTable.trace(gc);
    bindingName.trace(gc);
    handle.trace(gc);
    targetReference.trace(gc);
    switch (nativeDataKind) {
        case NativeDataKind::kPlain: break;
        // The word itself does not show what it holds, so nativeData and nativeDataKind must
        // change together.
        case NativeDataKind::kCollected: gc->traceObject(reinterpret_cast<const void*>(nativeData)); break;
        case NativeDataKind::kVmValue: gc->traceAtom(nativeData); break;
    }
    return false;
}

}  // namespace lumio
