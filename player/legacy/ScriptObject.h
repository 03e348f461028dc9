#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCWeakMember.h"
#include "platform/gc/RCObject.h"
#include "player/legacy/AuxiliaryData.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/ScriptVariable.h"

namespace lumio {

class LegacyRuntime;
class ScriptAccessorRecord;
class ScriptObjectHandle;
class ScriptSlotIndex;
class ScriptTargetReference;
class ScriptThread;
class ScriptVariableArray;
class SecurityContext;

// An object of the legacy action language. Its named properties live in a slot table (a growable
// array, with a hash index once it holds more than 8 slots); it keeps a counted link to its prototype,
// the security contexts that decide who may touch it, a kind byte naming its native class and an
// extension record for the rarer parts (native data, accessors, its handle).
//
// Slot pointers stay valid only until the next slot is added. After teardown (clear) the object has no
// slots: every lookup finds nothing.
class ScriptObject : public pelgc::RCObject {
public:
    static constexpr uint32_t kMinCapacity = 4;
    // An object gets its name index once it has this many slots.
    static constexpr uint32_t kIndexedSlots = 8;
    static constexpr uintptr_t kGlobalObjectDebuggerId = 0xfffffffe;

    // Object flags.
    static constexpr uint8_t kHasAccessorProperties = 0x01;
    static constexpr uint8_t kNativeAccessorsInstalled = 0x02;
    static constexpr uint8_t kHasResolveObject = 0x04;

    ScriptObject(LegacyRuntime& runtime, uint32_t capacity);
    ~ScriptObject() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // A function object: a native one, or one defined by script code (which overrides this).
    [[nodiscard]] virtual bool isFunction() const;
    // A native function object (its record has a native dispatcher).
    [[nodiscard]] bool isNativeFunction() const;
    // An object of no native class yet: kind Object, no native data, no dispatcher, no timeline.
    [[nodiscard]] bool isPlainGenericObject() const {
        return kind_ == 0 && !isFunction() && getNativeData() == nullptr && getClip() == nullptr;
    }
    // The timeline the object stands for; null but for clip objects.
    [[nodiscard]] virtual ScriptThread* getClip() const { return nullptr; }

    [[nodiscard]] LegacyRuntime& runtime() const { return *runtime_; }

    // ---- Slot lookup ------------------------------------------------------------------------------

    // The slot of the name under the legacy access rule (null when the running script may not access
    // the object).
    [[nodiscard]] ScriptVariable* findSlotWithCase(ScriptAtom name, bool caseSensitive);
    // The same with the case rule of the current movie.
    [[nodiscard]] ScriptVariable* findSlot(ScriptAtom name);
    // Case-sensitive, without the access rule; remembers the slot found.
    [[nodiscard]] ScriptVariable* findSlotExact(ScriptAtom name);
    // Interns the text for the current movie first.
    [[nodiscard]] ScriptVariable* findVariable(const char* name);
    [[nodiscard]] ScriptVariable* findVariableNoCase(const char* name);
    [[nodiscard]] ScriptVariable* findResolveSlot();
    [[nodiscard]] ScriptAccessorRecord* findAccessorRecord(ScriptAtom name);
    // The prototype stored in "__proto__", or null when absent, not an object, or hidden from the
    // content version.
    [[nodiscard]] ScriptObject* getPrototype();
    // The object a super reference forwards to, or null.
    [[nodiscard]] ScriptObject* getSuperTarget() const;

    // A new slot of the name (assignment adds one when the name has none): the table grows or is
    // compacted when full; the attribute bits come from flags (kForce is never stored).
    ScriptVariable* addSlot(ScriptAtom name, uint16_t flags);

    // ---- Assignment, deletion, watches and accessors (ScriptObjectAssign.cpp) -------------------------

    // Every write of a named property: keeps an Array's "length" in step, honours read-only slots, runs
    // watches and setters (an inherited setter takes the value without an own slot), restores version
    // visibility and notices the special names. The slot that now holds the value (or whose setter took
    // it); null when refused or when a callback destroyed the object or its slot.
    ScriptVariable* setVariable(ScriptAtom name, ScriptAtom value, uint16_t flags);
    // Interning the name for the current movie; flags 0 but for the first. Whether a slot resulted.
    bool setAtomVariable(const char* name, ScriptAtom value, uint16_t flags);
    bool setStringVariable(const char* name, const char* text);
    bool setStringVariableAtom(ScriptAtom name, const char* text);
    bool setNumberVariable(const char* name, double value);
    bool setBooleanVariable(const char* name, bool value);
    // Stores into "__proto__", hidden from enumeration and deletion.
    bool setPrototype(ScriptAtom value, uint16_t flags);
    // Stores into an existing slot; a value bound to a text-field variable stays bound under its name.
    void setSlotValue(ScriptVariable& slot, ScriptAtom value);
    void bindSlot(ScriptVariable& slot, ScriptAtom name);
    // False when absent or kDontDelete. The slot stays as a hole; a watch of the name survives.
    bool deleteVariable(ScriptAtom name);
    bool watch(ScriptAtom name, ScriptAtom callback, ScriptAtom userData, bool caseSensitive);
    // Fails for a name whose record has a getter.
    bool unwatch(ScriptAtom name);
    // Getter a function object, setter null or a function object.
    bool addProperty(ScriptAtom name, ScriptAtom getter, ScriptAtom setter, uint16_t flags);
    // An accessor property whose getter and setter are native function objects of the dispatcher.
    bool addNativeProperty(const char* name, AuxiliaryData::NativeDispatcher dispatcher, int32_t getterIndex,
                           int32_t setterIndex, uint16_t flags);
    // Once per prototype, inside its security context: one native accessor per name of the list
    // ("a\0b\0\0"), with the method indices firstIndex, firstIndex + 1 for the first name and so on.
    bool addNativeProperties(const char* names, AuxiliaryData::NativeDispatcher dispatcher, int32_t firstIndex);
    // The "arguments" property of a function's variables, read and written through the player's accessors.
    bool addArgumentsProperty();

    // The clip events the object and its prototypes handle; 0 but for clip objects of LMV 6 movies and
    // later. Characters other than clips and buttons leave out the clip-only events.
    [[nodiscard]] uint32_t computeEventMask();
    // Stores computeEventMask into the clip.
    void updateEventMask();

    // ---- Array-style access (ScriptObjectElements.cpp); elements are named by their decimal index ----

    [[nodiscard]] int32_t getLength();
    [[nodiscard]] int32_t getLengthFast();
    // Creates "length" when absent and create is set; a shorter Array loses the elements beyond it.
    void setLength(int32_t length, bool create);
    void push(ScriptAtom value, uint16_t flags);
    void pop(RCScriptAtom& value);
    // The element when 0 <= index < length and present; else value is left as it was.
    void getElement(int32_t index, RCScriptAtom& value);
    void getElementFast(int32_t index, RCScriptAtom& value);
    void setElement(int32_t index, ScriptAtom value);
    void moveElement(int32_t from, int32_t to);
    // Moves every element by count (up when positive, filling the gap with undefined; down dropping
    // the first -count).
    void shiftElements(int32_t count);
    // The interned name of an element index, its decimal text.
    [[nodiscard]] ScriptAtom indexName(int32_t index);

    // ---- Fields -----------------------------------------------------------------------------------

    [[nodiscard]] uint32_t slotCount() const { return slotCount_; }
    [[nodiscard]] uint32_t slotCapacity() const { return slotCapacity_; }
    [[nodiscard]] ScriptVariableArray* slotArray() const { return slots_.get(); }
    // Changes each time the slots move: the table grew or was compacted in place.
    [[nodiscard]] uint32_t slotLayout() const { return slotLayout_; }
    [[nodiscard]] ScriptVariable* slot(uint32_t index) const;
    [[nodiscard]] ScriptSlotIndex* nameIndex() const { return nameIndex_.get(); }
    [[nodiscard]] ScriptObjectKind kind() const { return static_cast<ScriptObjectKind>(kind_); }
    [[nodiscard]] uint8_t kindByte() const { return kind_; }
    void setKind(uint8_t kind) { kind_ = kind; }
    [[nodiscard]] uint8_t flags() const { return flags_; }
    void addObjectFlags(uint8_t flags) { flags_ |= flags; }
    void clearObjectFlags(uint8_t flags) { flags_ &= static_cast<uint8_t>(~flags); }
    [[nodiscard]] uint32_t eventMask() const { return eventMask_; }
    void addEventMask(uint32_t bits) { eventMask_ |= bits; }
    void clearEventMask(uint32_t bits) { eventMask_ &= ~bits; }
    [[nodiscard]] bool isActivation() const { return activation_ != 0; }
    void setActivation(bool value) { activation_ = value ? 1 : 0; }
    [[nodiscard]] bool isCleared() const { return cleared_ != 0; }
    [[nodiscard]] uintptr_t debuggerId() const { return debuggerId_; }
    void setDebuggerId(uintptr_t id) { debuggerId_ = id; }
    // The counted prototype link (assignment keeps it equal to the object stored in "__proto__").
    [[nodiscard]] ScriptObject* prototypeLink() const { return prototype_.get(); }
    void setPrototypeLink(ScriptObject* prototype) { prototype_ = prototype; }
    [[nodiscard]] ScriptAtom superTarget() const { return superTarget_; }
    void setSuperTarget(ScriptAtom target) { assignInObject(&superTarget_, target); }
    [[nodiscard]] ScriptAtom globalName() const { return globalName_; }
    void setGlobalName(ScriptAtom name) { assignInObject(&globalName_, name); }
    [[nodiscard]] ScriptAtom className() const { return className_; }
    void setClassName(ScriptAtom name) { assignInObject(&className_, name); }
    // The class name the profiler shows, computed on first use and kept (LegacyPlayerServices.cpp).
    [[nodiscard]] ScriptAtom getClassName();

    // ---- Security contexts -------------------------------------------------------------------------

    // The own context when set, else the one inherited from the movie.
    [[nodiscard]] SecurityContext* getSecurityContext() const;
    [[nodiscard]] SecurityContext* baseSecurityContext() const { return baseContext_; }
    void setBaseSecurityContext(SecurityContext* context) { baseContext_ = context; }
    void setOwnSecurityContext(SecurityContext* context) { ownContext_ = context; }

    // ---- Extension record (each setter makes the record private unless the value is unchanged) ----

    // The object's own record (the shared default one until the first write).
    [[nodiscard]] const AuxiliaryData& auxiliaryData() const;
    [[nodiscard]] bool hasPrivateAuxiliaryData() const { return (aux_ & 1) == 0; }
    AuxiliaryData& ownAuxiliaryData();
    [[nodiscard]] void* getNativeData() const { return reinterpret_cast<void*>(auxiliaryData().nativeData); }
    void setNativeData(void* data);
    void setNativeDataGC(void* data);
    // A value of the newer script machine (its atom word); the object becomes kind kVmValue.
    void setVMValue(uintptr_t value);
    void setNativeDataDestructor(AuxiliaryData::NativeDataDestructor destructor);
    void setNativeDispatcher(AuxiliaryData::NativeDispatcher dispatcher);
    void setDebugName(const char* name);
    void setBindingName(ScriptAtom name);
    void setAccessorTable(HeapScriptNameHashTable* table);
    void setHandle(ScriptObjectHandle* handle);
    void setTargetReference(ScriptTargetReference* reference);
    void setSharedObjectMark(int32_t mark);
    [[nodiscard]] ContainerLink** getContainerLinks();
    // The Sound position (kind kSound only; 0 without a record).
    [[nodiscard]] int32_t getSoundPosition();
    void setSoundPosition(int32_t position);
    [[nodiscard]] SoundPositionRecord* soundPositionRecord();

    // The object's handle and plain target reference, made on first use.
    [[nodiscard]] ScriptObjectHandle* getHandle();
    [[nodiscard]] ScriptTargetReference* getTargetReference();

    // Teardown, once: the native data destructor runs, handles let go, every slot is released.
    void clear();

protected:
    [[nodiscard]] bool hasWeakRef() const;
    // Clip objects are reported gone apart from other objects (LegacyRuntime::clipObjectGone).
    void markAsClipObject() { isClipObject_ = true; }
    // Stores a value into one of this object's own value fields.
    void assignInObject(ScriptAtom* field, ScriptAtom value) { ScriptAtom::assignInObject(gc(), field, value); }

private:
    // Steps 2-4 of a lookup: the remembered slot, the index, or a scan.
    [[nodiscard]] ScriptVariable* lookUp(ScriptAtom name, bool caseSensitive);
    // Makes room for one more slot: doubles the array when three quarters are live, else compacts it.
    void makeRoomForSlot();
    void insertIntoIndex(uint32_t slotIndex);
    // Calls the record's watch with the old and the new value; the callback's answer replaces value.
    void callWatch(ScriptAccessorRecord* record, ScriptAtom name, ScriptAtom oldValue, RCScriptAtom& value);
    // The value of the name on the nearest prototype that has it (undefined when none).
    [[nodiscard]] ScriptAtom inheritedValue(ScriptAtom name);
    // Removes the name's getter and setter; the record goes too unless it holds a watch.
    void removeAccessor(ScriptAtom name);
    // The accessor table, made on first use.
    HeapScriptNameHashTable* ensureAccessorTable();

    RCScriptAtom superTarget_;
    pelgc::GCMember<ScriptObject> prototype_;
    ScriptVariable* cachedSlot_ = nullptr;
    pelgc::GCMember<ScriptSlotIndex> nameIndex_;
    pelgc::GCMember<ScriptVariableArray> slots_;
    uint32_t slotCount_ = 0;
    uint32_t slotCapacity_ = 0;
    uint8_t cleared_ = 0;
    uint32_t eventMask_ = 0;
    uintptr_t aux_;
    SecurityContext* baseContext_ = nullptr;
    SecurityContext* ownContext_ = nullptr;
    RCScriptAtom globalName_;
    uintptr_t debuggerId_ = 0;
    RCScriptAtom className_;
    uint8_t flags_ = 0;
    uint8_t kind_ = 0;
    uint8_t activation_ = 0;
    bool isClipObject_ = false;
    uint32_t slotLayout_ = 0;
    LegacyRuntime* runtime_;
};

// The legacy object of a timeline: its clip accessor answers the timeline. The object may outlive
// its timeline (a script variable holds it, the timeline is collected without ending), so it refers to
// the timeline weakly: a collected timeline reads as no clip.
class ScriptClipObject : public ScriptObject {
public:
    ScriptClipObject(ScriptThread& timeline, LegacyRuntime& runtime);
    ~ScriptClipObject() override;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    [[nodiscard]] ScriptThread* getClip() const override { return timeline_.get(); }
    // Once: the timeline and the object forget each other, the object's weak reference goes and,
    // unless keepContents, the object is cleared.
    void detachClip(bool keepContents = false);

private:
    pelgc::GCWeakMember<ScriptThread> timeline_;
    uint8_t detached_ = 0;
};

}  // namespace lumio
