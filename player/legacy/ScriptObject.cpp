/*
 * Builds, extends and tears down the objects of the legacy language. A new object gets its slot
 * array at once but shares one extension record with others, and the setters give it a record of
 * its own only when a value really changes. clear runs once, from the destructor or earlier, and
 * works from the outside in: native data, then handles, then the runtime's notice, then the slots.
 * Each step asks whether the heap or the runtime is going, or whether the other object dies in the
 * same sweep, before touching it. Clip objects add a weak link to their timeline, which is cut
 * before the common teardown.
 */
#include "player/legacy/ScriptObject.h"

#include <cstring>

#include "platform/gc/GC.h"
#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/legacy/ScriptSlotIndex.h"
#include "player/legacy/ScriptVariableArray.h"
#include "vm/core/Atom.h"
#include "vm/core/VmCore.h"

namespace lumio {

ScriptObject::ScriptObject(LegacyRuntime& runtime, uint32_t capacity)
    : aux_(runtime.sharedAuxiliaryData()), runtime_(&runtime) {
    // A request for 3 gives 4 slots and no index; a request for 8 gives 8 slots and, unless the
    // runtime is shutting down, an index.
    slotCapacity_ = capacity > kMinCapacity ? capacity : kMinCapacity;
    slots_ = ScriptVariableArray::create(gc(), slotCapacity_);
    cachedSlot_ = slots_->slots();
    if (slotCapacity_ >= kIndexedSlots && !runtime.isShuttingDown()) {
        nameIndex_ = ScriptSlotIndex::create(gc(), slotCapacity_);
    }
    debuggerId_ = reinterpret_cast<uintptr_t>(this);
    // Objects made by content of LMV 8 and older are not reclaimed by counting before they were first
    // counted: they leave the zero-count table again.
    const SecurityContext* current = runtime.currentSecurityContext();
    if (current != nullptr && runtime.securityContextVersion(*current) <= 8 && inZct()) {
        gc()->zeroRefTable().removeListed(composite());
        clearZctIndex();
    }
}

// clear does nothing if it ran before, and it leaves the names, the super target and the prototype
// alone, so an object cleared early keeps those until here. While the whole heap is being
// destroyed they are not released one by one.
ScriptObject::~ScriptObject() {
    clear();
    if (gc()->isDestroying()) return;
    className_.clearInObject(gc());
    globalName_.clearInObject(gc());
    superTarget_.clearInObject(gc());
    prototype_ = nullptr;
    nameIndex_ = nullptr;
}

bool ScriptObject::isFunction() const { return isNativeFunction(); }

bool ScriptObject::isNativeFunction() const { return auxiliaryData().nativeDispatcher != nullptr; }

bool ScriptObject::trace(pelgc::GC* gc, std::size_t) {
    // aux_ is a plain integer whose low bit marks the shared record, so the bit is masked off to
    // give the collector the record's real address.
    gc->traceObject(reinterpret_cast<const void*>(aux_ & ~uintptr_t{1}));
    globalName_.trace(gc);
    className_.trace(gc);
    superTarget_.trace(gc);
    nameIndex_.trace(gc);
    prototype_.trace(gc);
    slots_.trace(gc);
    return false;
}

// The bound is the capacity, not the count, so the slot returned may not be in use yet. clear sets
// the capacity to 0, which keeps this from reaching for the array it gave up.
ScriptVariable* ScriptObject::slot(uint32_t index) const {
    return index < slotCapacity_ ? &slots_->slots()[index] : nullptr;
}

SecurityContext* ScriptObject::getSecurityContext() const {
    return ownContext_ != nullptr ? ownContext_ : baseContext_;
}

// An object is held directly, but a clip is held by handle and resolved anew at each call, so the
// answer can become null once the clip is gone.
ScriptObject* ScriptObject::getSuperTarget() const {
    const ScriptAtom target = superTarget_.unwrapped();
    if (!target.hasPayload()) return nullptr;
    if (target.tag() == ScriptAtom::kObjectTag) return target.objectValue();
    if (target.tag() == ScriptAtom::kMovieClipTag)
        return target.handleValue()->resolve(ScriptObjectHandle::kSkipAccessRule);
    return nullptr;
}

// ---- Extension record -----------------------------------------------------------------------------

const AuxiliaryData& ScriptObject::auxiliaryData() const {
    // A torn-down object has none; it reads as the shared record.
    const uintptr_t record = aux_ != 0 ? aux_ : runtime_->sharedAuxiliaryData();
    // Do not keep this reference across a setter: the setter may switch the object from the shared
    // record to its own, and the reference would go on reading the shared one.
    return *reinterpret_cast<const AuxiliaryData*>(record & ~uintptr_t{1});
}

// The new record starts with its own defaults and copies nothing from the shared one. An aligned
// address has its low bit clear, which is what marks the record as private. Since aux_ is an
// integer and not a GC member, the write barrier has to be called by hand.
AuxiliaryData& ScriptObject::ownAuxiliaryData() {
    if (aux_ == 0 || (aux_ & 1) != 0) {
        auto* record = new (gc()) AuxiliaryData();
        gc()->writeBarrier(this, &aux_, record);
    }
    return *reinterpret_cast<AuxiliaryData*>(aux_);
}

void ScriptObject::setNativeData(void* data) {
    if (getNativeData() == data) return;
    AuxiliaryData& record = ownAuxiliaryData();
    record.nativeData = reinterpret_cast<uintptr_t>(data);
    record.nativeDataKind = AuxiliaryData::NativeDataKind::kPlain;
}

void ScriptObject::setNativeDataGC(void* data) {
    if (getNativeData() == data) return;
    AuxiliaryData& record = ownAuxiliaryData();
    record.nativeDataKind = AuxiliaryData::NativeDataKind::kCollected;
    // Unlike the plain pointer of setNativeData, this one refers to collected memory, so a
    // collection in its marking phase must learn of the store.
    gc()->writeBarrier(&record, &record.nativeData, data);
}

void ScriptObject::setVMValue(uintptr_t value) {
    // Set before the early return, so the kind is right even when the value is unchanged; clear
    // relies on it to drop the atom.
    kind_ = static_cast<uint8_t>(ScriptObjectKind::kVmValue);
    // An equal word in the shared record is not enough: the atom has to be stored in a record of
    // the object's own.
    if (auxiliaryData().nativeData == value && hasPrivateAuxiliaryData()) return;
    AuxiliaryData& record = ownAuxiliaryData();
    record.nativeDataKind = AuxiliaryData::NativeDataKind::kVmValue;
    vexcore::VmCore::atomWriteBarrier(gc(), &record, reinterpret_cast<vexcore::Atom*>(&record.nativeData), value);
}

void ScriptObject::setNativeDataDestructor(AuxiliaryData::NativeDataDestructor destructor) {
    if (auxiliaryData().nativeDataDestructor == destructor) return;
    ownAuxiliaryData().nativeDataDestructor = destructor;
}

void ScriptObject::setNativeDispatcher(AuxiliaryData::NativeDispatcher dispatcher) {
    if (auxiliaryData().nativeDispatcher == dispatcher) return;
    ownAuxiliaryData().nativeDispatcher = dispatcher;
}

void ScriptObject::setDebugName(const char* name) {
    const char* stored = auxiliaryData().debugName;
    // Compared by content as well as by address, so setting the same text again neither allocates
    // nor makes the record private.
    if (stored == name || (stored != nullptr && name != nullptr && std::strcmp(stored, name) == 0)) return;
    AuxiliaryData& record = ownAuxiliaryData();
    // Duplicated before the old text is freed, so a name that points into the old text can still
    // be read.
    char* copy = stringDuplicate(name);
    pelgc::systemFree(record.debugName);
    record.debugName = copy;
}

void ScriptObject::setBindingName(ScriptAtom name) {
    if (auxiliaryData().bindingName == name) return;
    AuxiliaryData& record = ownAuxiliaryData();
    ScriptAtom::assignInObject(gc(), &record.bindingName, name);
}

void ScriptObject::setAccessorTable(HeapScriptNameHashTable* table) {
    if (auxiliaryData().accessorTable.get() == table) return;
    ownAuxiliaryData().accessorTable = table;
}

void ScriptObject::setHandle(ScriptObjectHandle* handle) {
    if (auxiliaryData().handle.get() == handle) return;
    ownAuxiliaryData().handle = handle;
}

void ScriptObject::setTargetReference(ScriptTargetReference* reference) {
    if (auxiliaryData().targetReference.get() == reference) return;
    ownAuxiliaryData().targetReference = reference;
}

void ScriptObject::setSharedObjectMark(int32_t mark) {
    if (auxiliaryData().sharedObjectMark == mark) return;
    ownAuxiliaryData().sharedObjectMark = mark;
}

// Hands out the address of the field for writing, so even a caller that only reads gives the
// object its own record.
ContainerLink** ScriptObject::getContainerLinks() { return &ownAuxiliaryData().containerLinks; }

SoundPositionRecord* ScriptObject::soundPositionRecord() {
    if (kind() != ScriptObjectKind::kSound) return nullptr;
    if (SoundPositionRecord* record = auxiliaryData().soundPosition.get()) return record;
    AuxiliaryData& record = ownAuxiliaryData();
    record.soundPosition = new (gc()) SoundPositionRecord();
    return record.soundPosition.get();
}

int32_t ScriptObject::getSoundPosition() {
    SoundPositionRecord* record = auxiliaryData().soundPosition.get();
    return record != nullptr ? record->get() : 0;
}

void ScriptObject::setSoundPosition(int32_t position) {
    // With no record the position reads as 0, so setting 0 then creates nothing. The kind test
    // also guarantees that soundPositionRecord does not answer null below.
    if (kind() != ScriptObjectKind::kSound || getSoundPosition() == position) return;
    soundPositionRecord()->set(position);
}

// Later calls answer the same handle for as long as the object keeps its record. Holders such as
// ScriptIntervalTimer resolve through it, and clear detaches it.
ScriptObjectHandle* ScriptObject::getHandle() {
    if (ScriptObjectHandle* handle = auxiliaryData().handle.get()) return handle;
    ScriptObjectHandle* handle = ScriptObjectHandle::create(*this);
    ownAuxiliaryData().handle = handle;
    return handle;
}

ScriptTargetReference* ScriptObject::getTargetReference() {
    if (ScriptTargetReference* reference = auxiliaryData().targetReference.get()) return reference;
    ScriptTargetReference* reference = ScriptTargetReference::create(*this);
    ownAuxiliaryData().targetReference = reference;
    return reference;
}

// ---- Teardown -------------------------------------------------------------------------------------

namespace {

// Bundles both arguments, since runInSecurityContext passes on a single pointer. It lives on the
// stack of clear and is valid only during that call.
struct NativeDataTeardown {
    ScriptObject* object;
    AuxiliaryData* record;
};

void runNativeDataDestructor(void* data) {
    auto* teardown = static_cast<NativeDataTeardown*>(data);
    teardown->record->nativeDataDestructor(teardown->object, reinterpret_cast<void*>(teardown->record->nativeData));
}

}  // namespace

void ScriptObject::clear() {
    if (cleared_ != 0) return;
    // Set before anything else runs, so a destructor or a runtime callback that comes back to
    // clear returns at once.
    cleared_ = 1;
    pelgc::GC* collector = gc();
    const bool heapGoing = collector->isDestroying();
    // The runtime may be gone already (the heap going, or the object held past the runtime's teardown):
    // the object then never calls it.
    const bool runtimeThere = !heapGoing && LegacyRuntime::isLive(runtime_);
    // The bit test alone would take an aux_ of 0 for a private record, hence the second test.
    AuxiliaryData* record = hasPrivateAuxiliaryData() && aux_ != 0 ? reinterpret_cast<AuxiliaryData*>(aux_) : nullptr;

    // The native peer goes first, inside the security context of the object's content.
    if (record != nullptr && record->nativeDataDestructor != nullptr) {
        // The destructor still finds the object whole: slots, kind and contexts are reset only
        // further down, and baseContext_ is needed to enter the right context. Without a runtime
        // there is no context to enter, so it is called directly.
        NativeDataTeardown teardown{this, record};
        if (!runtimeThere) {
            runNativeDataDestructor(&teardown);
        } else {
            runtime_->runInSecurityContext(baseContext_, runNativeDataDestructor, &teardown);
        }
        // The record can outlive this object, so it must not keep a destructor that has already
        // run.
        record->nativeDataDestructor = nullptr;
    }
    // A record that dies in the same sweep gives back its own memory.
    if (record != nullptr && !heapGoing && !collector->diesInSweep(record)) {
        // Handles and target references outlive the object: they can only find it again by path. Those
        // that die in the same sweep are left alone (they may be finalized already).
        ScriptObjectHandle* handle = record->handle.get();
        if (handle != nullptr && !collector->diesInSweep(handle)) handle->detach();
        record->handle = nullptr;
        ScriptTargetReference* reference = record->targetReference.get();
        if (reference != nullptr && !collector->diesInSweep(reference)) reference->detach();
        record->targetReference = nullptr;
        // Lets go of the value of the newer machine. This depends on the kind, so it has to come
        // before kind_ is reset.
        if (kind() == ScriptObjectKind::kVmValue) record->nativeData = vexcore::kUndefinedAtom;
        record->freeOwnedMemory();
    }
    if (runtimeThere) {
        // The runtime is told while the object still has its slots, contexts and kind; moving this
        // below the resets would show it an empty object.
        if (isClipObject_) {
            runtime_->clipObjectGone(*this);
        } else {
            runtime_->objectGone(*this);
        }
    }
    debuggerId_ = 0;
    activation_ = 0;
    baseContext_ = nullptr;
    ownContext_ = nullptr;

    // Every slot lets go of its value, also in a sweep that frees the array with the object (the values
    // it kept may live on); the array goes back to the collector unless that sweep frees it.
    ScriptVariableArray* array = slots_.get();
    if (array != nullptr && !heapGoing) {
        for (uint32_t i = 0; i < slotCount_; ++i) (*array)[i].value.release();
        if (!collector->diesInSweep(array)) {
            // Forgotten before it is freed, so the object does not refer to a freed array.
            slots_ = nullptr;
            collector->free(array);
        }
    }
    // Pointed into the array that was just given up.
    cachedSlot_ = nullptr;
    slotCount_ = 0;
    slotCapacity_ = 0;
    flags_ = 0;
    kind_ = 0;
    eventMask_ = 0;
    aux_ = 0;
    // A sweep that frees the object clears its weak reference itself.
    if (hasWeakRef() && !heapGoing && !collector->diesInSweep(this)) collector->clearWeakRef(this);
}

bool ScriptObject::hasWeakRef() const { return pelgc::GC::hasWeakRef(this); }

// ---- Clip objects ---------------------------------------------------------------------------------

ScriptClipObject::ScriptClipObject(ScriptThread& timeline, LegacyRuntime& runtime)
    : ScriptObject(runtime, kMinCapacity), timeline_(gc()) {
    timeline_.set(gc(), &timeline);
    // A plain flag still holds when clear runs from the base destructor, where a virtual getClip
    // would already answer null.
    markAsClipObject();
}

ScriptClipObject::~ScriptClipObject() {
    // Contents are kept here because the base destructor, which runs next, clears them.
    detachClip(true);
    detached_ = 0;
}

bool ScriptClipObject::trace(pelgc::GC* gc, std::size_t cursor) {
    (void)ScriptObject::trace(gc, cursor);
    timeline_.trace(gc);
    return false;
}

// Only the first call acts: after a call that kept the contents, a second one without keepContents
// does not clear them, and they stay until clear is called or the object is destroyed.
void ScriptClipObject::detachClip(bool keepContents) {
    if (detached_ != 0) return;
    detached_ = 1;
    const bool heapGoing = gc()->isDestroying();
    // A timeline that dies in the same sweep has lost its weak reference already and is not asked for
    // its node.
    ScriptThread* timeline = heapGoing ? nullptr : timeline_.get();
    if (timeline != nullptr && LegacyRuntime::isLive(&runtime())) {
        // Has to come before the weak link is emptied, as the timeline is known only through it.
        runtime().forgetLegacyObject(*timeline);
    }
    timeline_.set(gc(), nullptr);
    // Weak references to this object read as gone from here on, even if script variables still
    // hold the object itself.
    if (hasWeakRef() && !heapGoing && !gc()->diesInSweep(this)) gc()->clearWeakRef(this);
    if (!keepContents) clear();
}

}  // namespace lumio
