#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/gc/DeadReferenceDrops.h"
#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCWeakMember.h"
#include "vm/core/Atom.h"
#include "vm/core/Binding.h"
#include "vm/core/BuiltinType.h"

namespace vexcore {

class BlockErrorReporter;
class ClassClosure;
class MethodInfo;
class Namespace;
class PoolObject;
class ScriptObject;
class SlotTemplate;
class String;
class TextWriter;
class TraitsBindings;
class TraitsMetadata;
class VmCore;

// What kind of type a traits record describes. The names are the texts descriptions print.
enum class TraitsKind : uint8_t {
    kInstance = 0,
    kClass = 1,
    kScript = 2,
    kCatch = 3,
    kActivation = 4,
    kSingleton = 5,
    kParameterized = 6,  // "rt": a runtime-made type application (Vector specialisations)
    kInterface = 7,
};

// The layout and bindings of one type: the instance or class side of a script class, an interface,
// a script's global object, a method's activation, a catch scope, a singleton (null, void) or a
// Vector specialisation.
//
// A record goes: created (supertype display and secondary list set) -> name bindings generated ->
// resolved (bindings with types, slot layout, sizes, override and interface checks passed). The
// binding and metadata tables are caches held weakly: the core's recent-object caches keep the latest
// ones, and every reader rebuilds a table from the block when the collector has taken it.
//
// Invariant of the subtype test: the field of a subtype's record named by this record's
// displayOffset() holds this record exactly when the subtype descends from it.
class Traits final : public pelgc::GCObject {
public:
    static constexpr int32_t kDisplayDepth = 8;
    // displayOffset() value naming the secondaryHit field instead of a display entry.
    static constexpr uint8_t kSecondaryMarker = kDisplayDepth;
    // Builtin type code of a type that is not builtin.
    static constexpr uint8_t kOrdinaryBuiltinType = 26;
    // Bytes of the inline dynamic-property table (the AtomTable: pair-array word, size, capacity log).
    static constexpr uint32_t kInlineDynamicTableSize = 16;

    // Flag bits.
    static constexpr uint16_t kDynamic = 0x01;
    static constexpr uint16_t kResolved = 0x02;
    static constexpr uint16_t kFinal = 0x04;
    static constexpr uint16_t kCommonBaseMark = 0x08;
    static constexpr uint16_t kOutOfLineDynamicTable = 0x10;
    static constexpr uint16_t kDeclaresInterfaces = 0x40;
    // initializeSlots found every declared initial value zero once, which holds for good: the values
    // are constants of the block.
    static constexpr uint16_t kNoSlotDefaults = 0x200;
    // bindsPublicNames() was worked out, and its answer.
    static constexpr uint16_t kPublicNamesKnown = 0x400;
    static constexpr uint16_t kBindsPublicNames = 0x800;
    // Bits 5-7 of class traits carry the native class's flags; bits 7 and 8 of instance traits too.
    static constexpr uint16_t kNativeClassFlagsShift = 5;

    // The instance-creation procedure of a class.
    using CreateInstanceProc = ScriptObject* (*)(ClassClosure* classObject, ScriptObject* prototype);

    // A new record with its supertype display and secondary list set up and no bindings yet.
    // traitsPos is the byte offset of the type's data in the block (0 for kinds without a trait list).
    [[nodiscard]] static Traits* create(PoolObject* pool, Traits* base, uint16_t instanceSize, uint16_t slotsOffset,
                                        uint32_t traitsPos, TraitsKind kind);
    // A catch scope: one slot typed by the handler's exception type; bound and resolved at once.
    [[nodiscard]] static Traits* createCatchTraits(BlockErrorReporter* toplevel, PoolObject* pool, uint32_t typePos,
                                                   String* name, Namespace* ns);
    // A Vector specialisation made from its template.
    [[nodiscard]] static Traits* createParameterized(Traits* templateTraits, String* name, Namespace* ns, Traits* base,
                                                     Traits* typeArgument);

    // ---- Identity -------------------------------------------------------------------------------------

    [[nodiscard]] VmCore* core() const { return core_; }
    [[nodiscard]] PoolObject* pool() const { return pool_; }
    [[nodiscard]] Traits* base() const { return base_; }
    [[nodiscard]] TraitsKind kind() const { return kind_; }
    [[nodiscard]] bool isInterface() const { return kind_ == TraitsKind::kInterface; }
    [[nodiscard]] Namespace* ns() const { return ns_; }
    [[nodiscard]] String* name() const { return name_; }
    void setName(Namespace* ns, String* name);
    [[nodiscard]] Namespace* protectedNamespace() const { return protectedNs_; }
    void setProtectedNamespace(Namespace* ns);
    [[nodiscard]] Traits* typeParameter() const { return typeParameter_; }
    // For class traits: the traits of the class's instances.
    [[nodiscard]] Traits* instanceTraits() const { return instanceTraits_; }
    void setInstanceTraits(Traits* traits);
    [[nodiscard]] MethodInfo* init() const { return init_; }
    void setInit(MethodInfo* method);
    [[nodiscard]] CreateInstanceProc createInstance() const { return createInstance_; }
    void setCreateInstance(CreateInstanceProc proc) { createInstance_ = proc; }
    [[nodiscard]] BuiltinType builtinType() const { return static_cast<BuiltinType>(builtinType_); }
    // The raw code: kOrdinaryBuiltinType for types that are not builtin.
    [[nodiscard]] uint8_t builtinTypeCode() const { return builtinType_; }
    void setBuiltinType(BuiltinType type) { builtinType_ = static_cast<uint8_t>(type); }
    [[nodiscard]] bool isBuiltin(BuiltinType type) const { return builtinType_ == static_cast<uint8_t>(type); }
    [[nodiscard]] uint32_t traitsPos() const { return traitsPos_; }
    [[nodiscard]] uint32_t metadataPos() const { return metadataPos_; }
    void setMetadataPos(uint32_t position) { metadataPos_ = position; }
    [[nodiscard]] void* userData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    // The declared scope of an activation (a collected ScopeTypeList, kept alive by the traits).
    [[nodiscard]] void* declaringScope() const { return declaringScope_; }
    void setDeclaringScope(void* scope);

    // ---- Flags ------------------------------------------------------------------------------------------

    [[nodiscard]] uint16_t flags() const { return flags_; }
    [[nodiscard]] bool isDynamic() const { return (flags_ & kDynamic) != 0; }
    void setDynamic(bool on) { setFlag(kDynamic, on); }
    [[nodiscard]] bool isResolved() const { return (flags_ & kResolved) != 0; }
    [[nodiscard]] bool isFinal() const { return (flags_ & kFinal) != 0; }
    void setFinal() { flags_ |= kFinal; }
    [[nodiscard]] bool hasOutOfLineDynamicTable() const { return (flags_ & kOutOfLineDynamicTable) != 0; }
    void setOutOfLineDynamicTable(bool on) { setFlag(kOutOfLineDynamicTable, on); }
    [[nodiscard]] bool declaresInterfaces() const { return (flags_ & kDeclaresInterfaces) != 0; }
    void setFlag(uint16_t bit, bool on) { flags_ = on ? (flags_ | bit) : (flags_ & ~bit); }

    // ---- Layout (valid once resolved) ----------------------------------------------------------------

    // Bytes of the native object before the script-declared slot area.
    [[nodiscard]] uint16_t instanceSize() const { return instanceSize_; }
    [[nodiscard]] uint16_t slotsOffset() const { return slotsOffset_; }
    // Byte offset of the dynamic-property table inside an instance; 0 without one.
    [[nodiscard]] uint32_t dynamicTableOffset() const { return dynamicTableOffset_; }
    // Bytes of an instance: native part, own slot area, dynamic table.
    [[nodiscard]] uint32_t totalSize() const { return totalSize_; }
    // The collector's size class of totalSize bytes once the type is resolved, so that making an
    // instance does not look it up; kNoSizeClass before, and for instances too large for the classes.
    static constexpr uint8_t kNoSizeClass = 0xFF;
    [[nodiscard]] uint8_t instanceSizeClass() const { return instanceSizeClass_; }
    // Whether some declared slot holds a counted reference, and whether the 4-byte word `word` of the
    // slot area (from instanceSize) starts one.
    [[nodiscard]] bool hasReferenceSlots() const { return referenceSlotCount_ != 0; }
    [[nodiscard]] bool isReferenceSlotWord(uint32_t word) const;

    // ---- Type graph -------------------------------------------------------------------------------------

    [[nodiscard]] uint8_t displayOffset() const { return displayOffset_; }
    [[nodiscard]] Traits* displayEntry(int32_t depth) const { return primaryDisplay_[depth]; }
    // The null-terminated secondary supertype list.
    [[nodiscard]] Traits* const* secondaryList() const { return secondaryList_; }
    // s is t or descends from t (class chain or interfaces). Both non-null.
    [[nodiscard]] static bool isSubtypeOf(Traits* s, Traits* t) {
        const pelgc::GCMember<Traits>* field = s->displayField(t->displayOffset_);
        if (*field == t) return true;
        if (t->displayOffset_ != kSecondaryMarker) return false;
        return s->secondarySubtypeSlow(t);
    }
    [[nodiscard]] bool isSubtypeOf(Traits* t) { return isSubtypeOf(this, t); }
    [[nodiscard]] static bool isSecondarySubtypeOf(Traits* s, Traits* t);
    [[nodiscard]] static bool isRepresentationCompatible(const Traits* a, const Traits* b);
    [[nodiscard]] static bool isAncestorCompatible(const Traits* ancestor, const Traits* t);
    // Boolean, int, Number, uint, Object, void: their values are not plain object references.
    [[nodiscard]] static bool isBoxedOrUnboxed(const Traits* t);
    // Boolean, int, Number, uint.
    [[nodiscard]] static bool isValueType(const Traits* t);
    // How a slot of this type (null: `*`) stores its value.
    [[nodiscard]] static SlotStorage storageOf(const Traits* type);

    // ---- Bindings and resolution ---------------------------------------------------------------------

    // The binding table without slot types, made right after creation; errors throw through toplevel.
    TraitsBindings* buildNameBindings(BlockErrorReporter* toplevel);
    // Resolves this type and its supertypes; nothing when already resolved. A null toplevel turns every
    // failure into an orderly process stop.
    void resolveSignatures(BlockErrorReporter* toplevel);
    // The current bindings: the weakly held table, else a regenerated one.
    [[nodiscard]] TraitsBindings* getTraitsBindings() {
        if (auto* bindings = bindingsRef_.get()) return bindings;
        return rebuildTraitsBindings();
    }
    [[nodiscard]] TraitsMetadata* getTraitsMetadata() {
        if (auto* metadata = metadataRef_.get()) return metadata;
        return rebuildTraitsMetadata();
    }
    TraitsBindings* rebuildTraitsBindings();
    // The descriptor (offset and storage) of an instance's slot by index, once resolved: kept from
    // the bindings at the first question, so that a slot read by index reads no weakly held table.
    [[nodiscard]] uint32_t slotDescriptorOf(uint32_t index) {
        if (slotDescriptors_ == nullptr) [[unlikely]] keepSlotDescriptors();
        return slotDescriptors_[index];
    }
    // Whether this type or a base binds a name in the public namespace (of any API version): a name
    // whose one namespace is the public one binds nothing in a type without such a name (an object's
    // dynamic properties, read by run-time names, mostly). Worked out from the bindings at the first
    // question and remembered here, so that later questions read no weakly held table.
    [[nodiscard]] bool bindsPublicNames() {
        if ((flags_ & kPublicNamesKnown) == 0) [[unlikely]] rememberPublicNames();
        return (flags_ & kBindsPublicNames) != 0;
    }
    TraitsMetadata* rebuildTraitsMetadata();
    // The type a binding reads: the slot's type, or a getter's return type; null otherwise.
    [[nodiscard]] Traits* readTypeOfBinding(Binding binding);
    // Prepares the activation traits of the initialiser and of every method this type declares that
    // needs one: a compiled block's ready activation initialiser, and the activation's declared scopes
    // (the declaring type's scopes, owned by the activation) on the activation and on the method. Run
    // when the class or script is set up, once its own declared scopes are known.
    void resolveActivations();

    // Receives the declared initial values of slots.
    class SlotDefaultVisitor {
    public:
        virtual ~SlotDefaultVisitor() = default;
        virtual void visit(Atom value, uint32_t slotIndex, Traits* slotType) = 0;
    };
    // Calls the visitor for each slot whose declared initial value differs from what a zero-filled
    // object holds (a default index out of range throws 1032 through toplevel).
    void visitSlotDefaults(SlotDefaultVisitor& visitor, BlockErrorReporter* toplevel, TraitsBindings* bindings);
    // The slot initialiser run by initialiser invocations before their body: stores the declared
    // initial value of each slot this type declares (not the inherited ones, which the base's
    // initialiser sets) into object, an instance of this type or of a subtype. Resolves this type first
    // when needed; errors throw through toplevel.
    void initializeSlots(ScriptObject* object, BlockErrorReporter* toplevel);
    // The values initializeSlots stores once it has recorded them for a resolved type; null before
    // (and for good when every initial value is zero).
    [[nodiscard]] const SlotTemplate* slotTemplate() const { return slotTemplate_.get(); }

    // The value of slot slotIndex when no code can change it: a constant that this type (or the base
    // that declares it) gives a number or Boolean initial value in its trait list, and whose
    // declarer's initialiser neither stores a property of that name nor writes a slot. Else nothing.
    [[nodiscard]] std::optional<Atom> fixedConstantValue(uint32_t slotIndex);

    // ---- Instances -------------------------------------------------------------------------------------

    // Releases the counted references held in the declared slots of a dying instance and leaves the
    // slots as they are: a destructor runs only in a sweep or a reap, and the collector clears every item
    // it frees. The dynamic table (if any) belongs to the object, which destroys it.
    // Inline with its loop, in the destructor of every dead instance: a call of its own costs about
    // as much as the drops of a few slots.
    [[gnu::always_inline]] void destroyInstance(void* object) const {
        if (!hasReferenceSlots()) return;
        const auto* bytes = static_cast<const uint8_t*>(object);
        const uint32_t* offsets = referenceSlotOffsets_;
        const uint32_t count = referenceSlotCount_;
        // The reference slots drop their counted referents: batched in a sweep, at once in a reap.
        pelgc::DeadReferenceDrops::run(*pelgc::GC::headerOf(object)->gc, [bytes, offsets, count](auto drop) {
            for (uint32_t i = 0; i < count; ++i) {
                Atom value;
                std::memcpy(&value, bytes + offsets[i], 8);
                // Typed slots (String, Namespace, classes) hold plain pointers, whose tag bits are zero;
                // untyped slots hold atoms, of which the object, string and namespace ones are counted.
                if (value < 8) continue;
                const Atom tag = atomTag(value);
                if (tag == 0 || tag == kObjectTag || tag == kStringTag || tag == kNamespaceTag) {
                    drop(static_cast<pelgc::RCObject*>(atomPointer(value)));
                }
            }
        });
    }
    // Reports the collected pointers held in the declared slots of an instance.
    void traceSlots(pelgc::GC* gc, const void* object) const;

    // ---- Names --------------------------------------------------------------------------------------------

    // The qualified class name without a trailing "$", cached.
    [[nodiscard]] String* formatClassName();
    // The first index >= 1 of the pool's namespace list holding this type's namespace, or -1.
    [[nodiscard]] int32_t namespaceIndexInPool() const;
    // The qualified name, or "Traits@" and the record's address.
    TextWriter& print(TextWriter& writer) const;
    // namespace "::" name ", type:" kind ",domain:" domain.
    TextWriter& printDescription(TextWriter& writer) const;
    [[nodiscard]] static const char* kindName(TraitsKind kind);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    ~Traits() override;

private:
    // Works out and records bindsPublicNames().
    void rememberPublicNames();
    // Fills slotDescriptors_ from the resolved bindings.
    void keepSlotDescriptors();

    friend class TraitsBindings;
    friend class TraitsBindingsBuilder;
    friend class TraitsMetadata;
    friend class TraitsResolver;
    friend class BlockParser;

    Traits(PoolObject* pool, Traits* base, uint16_t instanceSize, uint16_t slotsOffset, uint32_t traitsPos,
           TraitsKind kind);

    [[nodiscard]] const pelgc::GCMember<Traits>* displayField(uint8_t offset) const {
        return offset == kSecondaryMarker ? &secondaryHit_ : &primaryDisplay_[offset];
    }
    [[nodiscard]] bool secondarySubtypeSlow(Traits* t);
    void buildPrimaryDisplay();
    // Resolves this traits alone (its supertypes already resolved).
    void resolveOne(BlockErrorReporter* toplevel);
    void buildReferenceSlotOffsets(TraitsBindings* bindings);
    void buildSecondaryList();
    void setBindingsRef(TraitsBindings* bindings);
    void setMetadataRef(TraitsMetadata* metadata);
    // Byte offset in the block where the trait list (its count) starts; 0 for kinds without one.
    [[nodiscard]] uint32_t traitListPos() const;

    VmCore* core_;
    pelgc::GCMember<Traits> base_;
    pelgc::GCMember<Traits> typeParameter_;
    pelgc::GCMember<Traits> secondaryHit_;
    // The last failed secondary test, stored with its top bit inverted.
    uint64_t secondaryMiss_;
    pelgc::GCMember<Traits> primaryDisplay_[kDisplayDepth];
    // A collected, null-terminated array; possibly shared with subtypes (never changed in place).
    pelgc::GCMember<Traits*> secondaryList_;
    pelgc::GCMember<PoolObject> pool_;
    pelgc::GCMember<Traits> instanceTraits_;
    pelgc::GCMember<Namespace> ns_;
    pelgc::GCMember<String> name_;
    pelgc::GCMember<Namespace> protectedNs_;
    pelgc::GCMember<MethodInfo> init_;
    CreateInstanceProc createInstance_ = nullptr;
    uint32_t traitsPos_;
    uint32_t metadataPos_ = 0;
    // The byte offsets in an instance of the declared slots that hold counted references, ascending,
    // each with its 8 bytes before the dynamic table (or the instance's end): a collected array, so that
    // it outlasts this record in a sweep that finalizes both it and its instances; null without such
    // slots. Destroying and tracing an instance read these offsets and nothing else of the slots.
    pelgc::GCMember<uint32_t> referenceSlotOffsets_;
    uint32_t referenceSlotCount_ = 0;
    pelgc::GCWeakMember<TraitsBindings> bindingsRef_;
    pelgc::GCWeakMember<TraitsMetadata> metadataRef_;
    pelgc::GCMember<void> declaringScope_;
    pelgc::GCMember<String> displayName_;
    void* userData_ = nullptr;
    // The declared initial values of this type's own slots, prepared by the first construction.
    std::unique_ptr<SlotTemplate> slotTemplate_;
    // slotDescriptorOf's table, one word per slot; null until asked.
    std::unique_ptr<uint32_t[]> slotDescriptors_;
    uint16_t instanceSize_;
    uint16_t slotsOffset_;
    uint32_t dynamicTableOffset_ = 0;
    uint32_t totalSize_ = 0;
    uint8_t builtinType_ = kOrdinaryBuiltinType;
    TraitsKind kind_;
    uint8_t bindingCapacityLog2_ = 0;
    uint8_t displayOffset_ = 0;
    uint8_t instanceSizeClass_ = kNoSizeClass;
    uint16_t flags_ = 0;
};

}  // namespace vexcore
