#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "platform/os/SpinLock.h"
#include "player/legacy/RCScriptAtom.h"

namespace lumio {

class HeapScriptNameHashTable;
class ScriptObject;
struct NativeCallRecord;
class ScriptObjectHandle;
class ScriptTargetReference;

// The play position of a Sound object, which the audio mixer's thread sets and advances: read and
// written only under its lock.
class SoundPositionRecord : public pelgc::GCObject {
public:
    void set(int32_t position);
    // Adds to the position; answers the new one.
    int32_t add(int32_t delta);
    [[nodiscard]] int32_t get();

private:
    platform::SpinLock lock_;
    int32_t position_ = 0;
};

// One link of the list of objects under shared-object change tracking that hold an object.
struct ContainerLink {
    ScriptObject* container;
    ContainerLink* next;
    bool flag;
};

// The rarer parts of a legacy object. Every object starts with the player's shared default record,
// which is never written; the first write to any of these fields gives the object a record of its own.
class AuxiliaryData : public pelgc::GCObject {
public:
    using NativeDataDestructor = void (*)(ScriptObject* object, void* nativeData);
    // A native class's dispatcher (natives/NativeCallRecord.h): it serves the call the record describes.
    using NativeDispatcher = void (*)(NativeCallRecord* call);
    // What the native data word holds, which decides how it is traced.
    enum class NativeDataKind : uint8_t { kPlain, kCollected, kVmValue };

    AuxiliaryData() = default;
    ~AuxiliaryData() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    pelgc::GCMember<SoundPositionRecord> soundPosition;
    pelgc::GCMember<HeapScriptNameHashTable, pelgc::MemberCounting::kNever> accessorTable;
    RCScriptAtom bindingName;
    pelgc::GCMember<ScriptObjectHandle, pelgc::MemberCounting::kNever> handle;
    pelgc::GCMember<ScriptTargetReference, pelgc::MemberCounting::kNever> targetReference;
    uintptr_t nativeData = 0;
    NativeDataKind nativeDataKind = NativeDataKind::kPlain;
    int32_t sharedObjectMark = -1;
    char* debugName = nullptr;  // owned (systemAlloc)
    NativeDispatcher nativeDispatcher = nullptr;
    NativeDataDestructor nativeDataDestructor = nullptr;
    ContainerLink* containerLinks = nullptr;  // owned (systemAlloc)

    // Frees the debug name and the container links.
    void freeOwnedMemory();
};

}  // namespace lumio
