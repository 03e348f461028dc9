/*
 * Builds the runtime descriptor of a type in two stages. Creation records its sizes and
 * supertypes: a fixed display of ancestors indexed by depth, plus a null-terminated secondary list
 * for interfaces and for classes too deep for the display. Resolution then runs once per type,
 * supertypes first, and fixes the typed bindings, the instance layout, the method signatures, the
 * override checks and the list of slots that hold references. Subtype tests read the display and
 * the list, the collector reads the reference slots of instances, and slot defaults and metadata
 * are read again from the type's trait list in the block whenever they are needed.
 */
#include "vm/core/Traits.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/gc/GC.h"
#include "vm/core/BlockByteReader.h"
#include "vm/core/BlockErrorReporter.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/SlotTemplate.h"
#include "vm/core/String.h"
#include "vm/core/TextBuilder.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/TraitsBindingsBuilder.h"
#include "vm/core/TraitsEntryReader.h"
#include "vm/core/TraitsMetadata.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Flipped in the address kept in secondaryMiss_, so the stored word never equals the address of
// the type it remembers. The collector's trace does not visit that field. The starting value, this
// bit alone, decodes to null.
constexpr uint64_t kMissTopBit = uint64_t{1} << 63;

}  // namespace

// Sets the plain fields only. totalSize_ starts as the native size and grows in resolveOne once
// the slots and the dynamic table are placed. The display and the secondary list are still unbuilt
// here, so instances are made through create.
Traits::Traits(PoolObject* pool, Traits* base, uint16_t instanceSize, uint16_t slotsOffset, uint32_t traitsPos,
               TraitsKind kind)
    : core_(pool->core()),
      base_(base),
      secondaryMiss_(kMissTopBit),
      pool_(pool),
      traitsPos_(traitsPos),
      bindingsRef_(pool->gc()),
      metadataRef_(pool->gc()),
      instanceSize_(instanceSize),
      slotsOffset_(slotsOffset),
      totalSize_(instanceSize),
      kind_(kind) {}

Traits::~Traits() = default;

// The base must itself have come through create, because both steps below copy from its display
// and list. The result is not resolved: names, flags and signatures are the caller's next steps.
Traits* Traits::create(PoolObject* pool, Traits* base, uint16_t instanceSize, uint16_t slotsOffset, uint32_t traitsPos,
                       TraitsKind kind) {
    auto* traits = new (pool->gc()) Traits(pool, base, instanceSize, slotsOffset, traitsPos, kind);
    traits->buildPrimaryDisplay();
    traits->buildSecondaryList();
    return traits;
}

// Makes the type of a catch scope: no base, so it roots its own display, and slots that start
// right after the 32 native bytes. The name table is built before resolveSignatures replaces it
// with the typed one. For this kind traitListPos answers 0, so no slot defaults are read from the
// block.
Traits* Traits::createCatchTraits(BlockErrorReporter* toplevel, PoolObject* pool, uint32_t typePos, String* name,
                                  Namespace* ns) {
    Traits* traits = create(pool, nullptr, 32, 32, typePos, TraitsKind::kCatch);
    traits->setName(ns, name);
    traits->setFinal();
    (void)traits->buildNameBindings(toplevel);
    traits->resolveSignatures(toplevel);
    return traits;
}

// Makes a specialisation with the template's native layout. Trait position 0 means there is no
// header or trait list in the block to read, so the secondary list comes from the base and no slot
// defaults are found. resolveOne also gives this kind no synthetic initialiser and no slot area of
// its own.
Traits* Traits::createParameterized(Traits* templateTraits, String* name, Namespace* ns, Traits* base,
                                    Traits* typeArgument) {
    Traits* traits = create(templateTraits->pool(), base, templateTraits->instanceSize(), templateTraits->slotsOffset(),
                            0, TraitsKind::kParameterized);
    traits->setName(ns, name);
    traits->typeParameter_ = typeArgument;
    // This has to precede resolveSignatures, which reads the flag to decide whether instances get
    // a dynamic table.
    traits->setDynamic(templateTraits->isDynamic());
    // A specialisation is as final as its template: nothing extends Vector.<C> either.
    if (templateTraits->isFinal()) traits->setFinal();
    traits->resolveSignatures(nullptr);
    return traits;
}

// Call this before the first formatClassName, which keeps the text it made and does not look at
// these fields again.
void Traits::setName(Namespace* ns, String* name) {
    ns_ = ns;
    name_ = name;
}

void Traits::setProtectedNamespace(Namespace* ns) { protectedNs_ = ns; }

// ---- Supertypes ---------------------------------------------------------------------------------------

void Traits::buildPrimaryDisplay() {
    // Entry d of the display is the ancestor at depth d, the type itself included. The base's
    // entries are copied first, then the type adds itself one deeper: a root sits at 0, its
    // subclass at 1, with the root still at 0.
    if (base_ != nullptr) {
        std::copy_n(base_->primaryDisplay_, kDisplayDepth, primaryDisplay_);
        // The base fills the last display entry or is already past it, so this type has no entry
        // of its own. The marker sends subtype tests against it to the secondary list, and
        // buildSecondaryList puts it in the lists of its subtypes.
        if (base_->displayOffset_ == kSecondaryMarker || base_->displayOffset_ == kDisplayDepth - 1) {
            displayOffset_ = kSecondaryMarker;
        } else {
            displayOffset_ = static_cast<uint8_t>(base_->displayOffset_ + 1);
            primaryDisplay_[displayOffset_] = this;
        }
    } else if (kind_ == TraitsKind::kInterface) {
        // An interface is not on a single chain of bases, so it takes no display entry and is
        // found through secondary lists alone.
        displayOffset_ = kSecondaryMarker;
    } else {
        displayOffset_ = 0;
        primaryDisplay_[0] = this;
    }
}

// Collects the supertypes the display cannot answer for. A type that adds nothing shares its
// base's array, so an array must not be changed once it is stored; growing one means allocating a
// new one.
void Traits::buildSecondaryList() {
    pelgc::GC* gc = pool_->gc();
    // Interfaces declared by this type and everything they extend, in discovery order.
    std::vector<Traits*> found;
    if (kind_ == TraitsKind::kInstance || kind_ == TraitsKind::kInterface) {
        // A stack of types whose headers are still to be read. It starts with this type, and each
        // new interface is pushed so that the interfaces it extends are found too.
        std::vector<Traits*> work{this};
        while (!work.empty()) {
            Traits* current = work.back();
            work.pop_back();
            // Types without a position, or of another kind, have no instance header that could
            // name interfaces.
            if (current->traitsPos_ == 0 || (current->kind_ != TraitsKind::kInstance && current->kind_ != TraitsKind::kInterface)) {
                continue;
            }
            // The header is two u30 values, a flags byte, one more u30 when bit 0x08 is set, then
            // the interface count and the name indexes. traitListPos steps over the same fields,
            // so the two must stay in agreement.
            BlockByteReader header(current->pool_->blockBytes(), current->pool_->blockLength(), current->traitsPos_, nullptr);
            (void)header.u30();
            (void)header.u30();
            const uint8_t flags = header.u8();
            if ((flags & 0x08) != 0) (void)header.u30();
            const uint32_t count = header.u30();
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t index = header.u30();
                Multiname name;
                current->pool_->parseMultiname(name, index);
                Traits* interface = current->pool_->resolveMultiname(name);
                // A name that resolves to nothing, or to more than one type, is left out without
                // an error.
                if (interface == nullptr || interface == PoolObject::kAmbiguousTraits) continue;
                // The base's list is copied in below, so an interface the base already has would
                // appear twice.
                if (base_ != nullptr && isSubtypeOf(base_, interface)) continue;
                // Besides removing duplicates, this ends the walk when interfaces extend each
                // other in a circle: each one is pushed at most once.
                if (std::find(found.begin(), found.end(), interface) != found.end()) continue;
                found.push_back(interface);
                work.push_back(interface);
            }
        }
    }
    // A type without a base starts from the loader's shared empty list, so the field is non-null
    // and isSecondarySubtypeOf can read its first entry without a check.
    Traits** baseList = base_ != nullptr ? base_->secondaryList_.get() : pool_->loader().emptySecondaryList();
    if (!found.empty()) {
        flags_ |= kDeclaresInterfaces;
        // A base past the display can only be found in the list, so it is added here. If it
        // already heads its own list, the copy of that list brings it along.
        if (base_ != nullptr && base_->displayOffset_ == kSecondaryMarker && baseList[0] != base_) {
            found.insert(found.begin(), base_);
        }
        std::size_t baseCount = 0;
        while (baseList[baseCount] != nullptr) ++baseCount;
        // The extra entry is the terminating null, which kZero supplies. For example, a base D
        // past the display with list [I, J] and a new interface K gives 2 + 2 + 1 = 5 entries: I,
        // J, D, K, null.
        const std::size_t total = baseCount + found.size() + 1;
        auto** list = static_cast<Traits**>(gc->alloc(total * sizeof(Traits*), pelgc::GC::kZero | pelgc::GC::kContainsPointers));
        std::copy_n(baseList, baseCount, list);
        std::copy(found.begin(), found.end(), list + baseCount);
        secondaryList_ = list;
        return;
    }
    if (base_ != nullptr && base_->displayOffset_ == kSecondaryMarker && baseList[0] != base_) {
        // A base deeper than the display gets its own list, itself first, which its subtypes share.
        std::size_t baseCount = 0;
        while (baseList[baseCount] != nullptr) ++baseCount;
        // Two entries more than the base's list: the base itself and the terminating null. With
        // base D and list [I, J] the result is D, I, J, null. D takes the new list as its own, so
        // its next subtype finds D in front and shares the array instead of building another.
        auto** list = static_cast<Traits**>(gc->alloc((baseCount + 2) * sizeof(Traits*), pelgc::GC::kZero | pelgc::GC::kContainsPointers));
        list[0] = base_;
        std::copy_n(baseList, baseCount, list + 1);
        base_->secondaryList_ = list;
        baseList = list;
    }
    secondaryList_ = baseList;
}

// Tries the remembered miss first, then identity, then the scan. The last two are needed because a
// type is not normally an entry of its own list.
bool Traits::secondarySubtypeSlow(Traits* t) {
    if (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t)) == (secondaryMiss_ ^ kMissTopBit)) return false;
    if (this == t) return true;
    return isSecondarySubtypeOf(this, t);
}

// Scans the secondary list of s alone; ancestors held in the display are not looked up here. Each
// outcome is remembered on s, one hit and one miss, and a new one replaces the last of its sort
// without touching the other.
bool Traits::isSecondarySubtypeOf(Traits* s, Traits* t) {
    for (Traits* const* entry = s->secondaryList_; *entry != nullptr; ++entry) {
        if (*entry == t) {
            s->secondaryHit_ = t;
            return true;
        }
    }
    s->secondaryMiss_ = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t)) ^ kMissTopBit;
    return false;
}

// True for the types whose values are numbers, booleans or whole atoms rather than plain pointers.
// A null type means untyped, and it answers false here although its slots hold atoms, so callers
// must test for null themselves.
bool Traits::isBoxedOrUnboxed(const Traits* t) {
    if (t == nullptr) return false;
    switch (t->builtinType()) {
        case BuiltinType::kBoolean:
        case BuiltinType::kInt:
        case BuiltinType::kNumber:
        case BuiltinType::kObject:
        case BuiltinType::kUint:
        case BuiltinType::kVoid: return true;
        default: return false;
    }
}

// The four types stored unboxed. Unlike isBoxedOrUnboxed this leaves out Object and void, whose
// values are atoms.
bool Traits::isValueType(const Traits* t) {
    if (t == nullptr) return false;
    const BuiltinType type = t->builtinType();
    return type == BuiltinType::kBoolean || type == BuiltinType::kInt || type == BuiltinType::kNumber ||
           type == BuiltinType::kUint;
}

// Two types agree when a value of one can be used as the other without conversion: the same type,
// two atom types (null, Object, void), or two pointer types. String and a user class agree; int
// and Number do not, nor do Object and String.
bool Traits::isRepresentationCompatible(const Traits* a, const Traits* b) {
    if (a == b) return true;
    const auto anyLike = [](const Traits* t) {
        return t == nullptr || t->isBuiltin(BuiltinType::kObject) || t->isBuiltin(BuiltinType::kVoid);
    };
    if (anyLike(a) && anyLike(b)) return true;
    return a != nullptr && b != nullptr && !isBoxedOrUnboxed(a) && !isBoxedOrUnboxed(b);
}

// The representation test comes first, so int is refused under Object even where Object is on its
// base chain. Only base_ links are followed, so an interface does not count as an ancestor of a
// class that implements it.
bool Traits::isAncestorCompatible(const Traits* ancestor, const Traits* t) {
    if (!isRepresentationCompatible(ancestor, t)) return false;
    // An untyped ancestor got past the test above only if t is held as an atom too, so nothing is
    // left to check.
    if (ancestor == nullptr) return true;
    for (const Traits* level = t; level != nullptr; level = level->base_) {
        if (level == ancestor) return true;
    }
    return false;
}

// Chooses how a slot of this type is stored. A type not named here, user classes and interfaces
// among them, is stored as an object pointer; a null type is stored as an atom.
SlotStorage Traits::storageOf(const Traits* type) {
    if (type == nullptr) return SlotStorage::kAtom;
    switch (type->builtinType()) {
        case BuiltinType::kObject:
        case BuiltinType::kVoid: return SlotStorage::kAtom;
        case BuiltinType::kString: return SlotStorage::kString;
        case BuiltinType::kNamespace: return SlotStorage::kNamespace;
        case BuiltinType::kInt: return SlotStorage::kInt;
        case BuiltinType::kUint: return SlotStorage::kUint;
        case BuiltinType::kBoolean: return SlotStorage::kBoolean;
        case BuiltinType::kNumber: return SlotStorage::kNumber;
        default: return SlotStorage::kObject;
    }
}

// ---- Bindings -----------------------------------------------------------------------------------------

uint32_t Traits::traitListPos() const {
    // Finds where the trait entries begin by stepping over the header that precedes them, whose
    // shape depends on the kind. The answer 0 means the type has no list in the block, and callers
    // must test for it before reading.
    if (traitsPos_ == 0) return 0;
    BlockByteReader reader(pool_->blockBytes(), pool_->blockLength(), traitsPos_, nullptr);
    switch (kind_) {
        case TraitsKind::kClass:
        case TraitsKind::kScript: (void)reader.u30(); break;
        case TraitsKind::kInstance:
        case TraitsKind::kInterface: {
            (void)reader.u30();
            (void)reader.u30();
            // The same optional field as in buildSecondaryList. After the interface names one more
            // u30 is skipped before the entries start.
            const uint8_t flags = reader.u8();
            if ((flags & 0x08) != 0) (void)reader.u30();
            const uint32_t count = reader.u30();
            for (uint32_t i = 0; i < count; ++i) (void)reader.u30();
            (void)reader.u30();
            break;
        }
        // An activation's position already points at its entries, with no header to skip.
        case TraitsKind::kActivation: break;
        default: return 0;
    }
    return reader.position();
}

TraitsBindings* Traits::buildNameBindings(BlockErrorReporter* toplevel) {
    // The last argument leaves out the types, so this can run before the types that the slots and
    // methods name are resolved.
    return TraitsBindingsBuilder::build(this, toplevel, false);
}

// Types are included only once this type is resolved; before that the rebuilt table has names
// alone, and hasTypes tells the two apart.
TraitsBindings* Traits::rebuildTraitsBindings() { return TraitsBindingsBuilder::build(this, nullptr, isResolved()); }

void Traits::rememberPublicNames() {
    const TraitsBindings* bindings = getTraitsBindings();
    // (No table yet: nothing is known, and the answer that keeps every lookup is yes.)
    if (bindings == nullptr) {
        // kPublicNamesKnown stays clear, so this yes remains a provisional answer that a later
        // call can replace.
        flags_ |= kBindsPublicNames;
        return;
    }
    // A public name bound by the base counts for this type as well, and then the table need not be
    // walked.
    bool found = base_ != nullptr && base_->bindsPublicNames();
    const NameTable* names = bindings->names();
    // nextIndex answers 0 when the table is exhausted, and the walk stops at the first public
    // name.
    for (int32_t i = names->nextIndex(0); i != 0 && !found; i = names->nextIndex(i)) {
        const Namespace* ns = names->entryAt(i).ns;
        found = ns != nullptr && ns->isPublic();
    }
    // Writes the flag either way, so a provisional yes from an earlier call is cleared when no
    // public name was found.
    setFlag(kBindsPublicNames, found);
    flags_ |= kPublicNamesKnown;
}

// Copies the descriptors out of the bindings table, so they can be read by slot index without it.
// The copies are plain numbers in ordinary memory, which is why trace does not visit them.
void Traits::keepSlotDescriptors() {
    const TraitsBindings* bindings = getTraitsBindings();
    const uint32_t count = bindings->slotCount();
    auto descriptors = std::make_unique<uint32_t[]>(count);
    for (uint32_t i = 0; i < count; ++i) {
        descriptors[i] = bindings->slotDescriptor(i);
    }
    slotDescriptors_ = std::move(descriptors);
}

void Traits::setBindingsRef(TraitsBindings* bindings) {
    bindingsRef_.set(pool_->gc(), bindings);
}

void Traits::setMetadataRef(TraitsMetadata* metadata) {
    metadataRef_.set(pool_->gc(), metadata);
}

// Null is the answer for an untyped slot, for a binding that has no readable type, and while the
// table has no types, so it cannot be taken as proof that the name is unbound.
Traits* Traits::readTypeOfBinding(Binding binding) {
    TraitsBindings* bindings = getTraitsBindings();
    if (!bindings->hasTypes()) return nullptr;
    switch (bindingKind(binding)) {
        case BindingKind::kVar:
        case BindingKind::kConst: return bindings->slotType(bindingIndex(binding));
        case BindingKind::kGetter:
        case BindingKind::kGetterSetter: {
            // The type read through an accessor is the return type of its getter. A binding with a
            // setter alone falls to the default case.
            MethodInfo* getter = bindings->method(getterIndex(binding));
            return getter != nullptr ? getter->getSignature()->returnType() : nullptr;
        }
        default: return nullptr;
    }
}

// ---- Resolution ----------------------------------------------------------------------------------------

void Traits::resolveSignatures(BlockErrorReporter* toplevel) {
    if (isResolved()) return;
    // Supertypes first: the display, then the secondary entries (each before its first subtype).
    std::vector<Traits*> order;
    // The bound on kDisplayDepth keeps d inside the display when displayOffset_ is the marker
    // rather than a real depth.
    for (int32_t d = 0; d < kDisplayDepth && d < displayOffset_; ++d) {
        if (primaryDisplay_[d] != nullptr && !primaryDisplay_[d]->isResolved()) order.push_back(primaryDisplay_[d]);
    }
    for (Traits* const* entry = secondaryList_; entry != nullptr && *entry != nullptr; ++entry) {
        Traits* secondary = *entry;
        // A type can head its own list, once buildSecondaryList has put it there for a subtype, so
        // it must not be queued as its own supertype.
        if (secondary == this || secondary->isResolved()) continue;
        if (std::find(order.begin(), order.end(), secondary) != order.end()) continue;
        // Where no queued type is a subtype of this entry, the position is the end, still ahead of
        // this type.
        auto position = std::find_if(order.begin(), order.end(), [secondary](Traits* t) { return isSubtypeOf(t, secondary); });
        order.insert(position, secondary);
    }
    order.push_back(this);
    for (Traits* traits : order) traits->resolveOne(toplevel);
}

void Traits::resolveOne(BlockErrorReporter* toplevel) {
    // The resolved flag is set as the last step, so a run that is left early counts as unresolved
    // and the next call starts again from the beginning.
    if (isResolved()) return;
    // 1. Bindings with types.
    bindingsRef_.set(pool_->gc(), nullptr);
    TraitsBindings* bindings = TraitsBindingsBuilder::build(this, toplevel, true);

    // 2. The synthetic initialiser of a type whose slots need initial values.
    if (init_ == nullptr && kind_ != TraitsKind::kSingleton && kind_ != TraitsKind::kParameterized &&
        kind_ != TraitsKind::kCatch) {
        // Only asks whether some slot needs a value. visitSlotDefaults passes over the values that
        // zeroed memory already gives, so one visit is enough to know that an initialiser is
        // needed.
        class AnySlot final : public SlotDefaultVisitor {
        public:
            void visit(Atom, uint32_t, Traits*) override { found = true; }
            bool found = false;
        } anySlot;
        visitSlotDefaults(anySlot, toplevel, bindings);
        if (anySlot.found) {
            // Its whole work is the slot initialiser followed by a plain return. That body is not in
            // the block, so the method keeps body position 0, which the execution manager runs as
            // the slot initialiser alone (never through the verifier or the interpreter).
            MethodInfo* synthetic = MethodInfo::createSynthetic(this);
            // Set before the signature step below, which resolves it together with the type's
            // other methods.
            init_ = synthetic;
        }
    }

    // 3. Own slot area: everything above the nearest ancestor of another native size.
    if (kind_ != TraitsKind::kSingleton && kind_ != TraitsKind::kParameterized) {
        // Slot areas are cumulative, so the part that belongs to an ancestor of another native
        // size is taken off. With native size 32, a slot area of 40 and 8 of it from such an
        // ancestor, the total is 32 + (40 - 8) = 64. Slots of ancestors with the same native size
        // stay counted.
        const TraitsBindings* level = bindings->base();
        while (level != nullptr && level->owner()->instanceSize() == instanceSize_) level = level->base();
        const uint32_t inherited = level != nullptr ? level->slotAreaSize() : 0;
        totalSize_ = instanceSize_ + (bindings->slotAreaSize() - inherited);
    } else {
        totalSize_ = instanceSize_;
    }
    // 4. Dynamic table.
    const bool xmlType = isBuiltin(BuiltinType::kXML) || isBuiltin(BuiltinType::kXMLList);
    // A type is given a table when a base that is not itself a root has one, even if it is not
    // dynamic. This reads the base's final offset, one reason supertypes are resolved first.
    const bool inheritsTable = base_ != nullptr && base_->base_ != nullptr && base_->dynamicTableOffset_ != 0 && !xmlType;
    if (isDynamic() || inheritsTable) {
        // The table follows the type's own slots, so its offset can differ from the base's: a
        // total of 44 puts it at 48. An offset of 0 stands for no table.
        dynamicTableOffset_ = alignTo8(totalSize_);
        totalSize_ = dynamicTableOffset_ + kInlineDynamicTableSize;
    }
    // A size above the largest class has no class to record, so the field is left as it was.
    if (totalSize_ != 0 && totalSize_ <= pelgc::SizeClasses::kLargestSize) {
        instanceSizeClass_ = static_cast<uint8_t>(pelgc::SizeClasses::classFor(totalSize_));
    }
    // 5. Signatures.
    for (uint32_t i = 0; i < bindings->methodCount(); ++i) {
        // Done before the checks below, which compare signatures. An index may have no method,
        // hence the null test.
        if (MethodInfo* method = bindings->method(i)) (void)method->resolveSignature(toplevel);
    }
    if (init_ != nullptr) (void)init_->resolveSignature(toplevel);

    // 6.-7. Overrides and interface implementations.
    bool legal = true;
    if (const TraitsBindings* baseBindings = bindings->base(); baseBindings != nullptr && baseBindings->hasTypes()) {
        // A method keeps its index in subtypes, so a different MethodInfo at the same index is an
        // override. The loop ends at the first one that does not fit.
        for (uint32_t i = 0; i < baseBindings->methodCount() && legal; ++i) {
            MethodInfo* virt = baseBindings->method(i);
            MethodInfo* over = bindings->method(i);
            if (virt != nullptr && over != nullptr && virt != over) legal = bindings->checkOverrideSignature(virt, over, toplevel);
        }
    }
    // An interface only declares methods, so it is not asked to implement them.
    if (legal && !isInterface()) legal = bindings->checkInterfaceImplementations(toplevel);
    if (!legal) {
        if (toplevel == nullptr && core_->settings.verifyOnly != 0) core_->console().write("ILLEGAL OVERRIDE\n");
        BlockErrorReporter::verifyError(toplevel, ErrorId::IllegalOverride, name_, formatClassName());
    }

    // 8. Where the slots that hold counted references are.
    buildReferenceSlotOffsets(bindings);

    // 9. Done.
    flags_ |= kResolved;
    if (core_->isVerbose(VmCore::kVerboseTraits)) {
        core_->console().write("Resolved ");
        printDescription(core_->console()).write("\n");
    }
}

// Fills the table that traceSlots walks: byte offsets from the start of the object, ascending and
// without repeats. It needs the final totalSize_ and dynamicTableOffset_, so it runs after the
// layout steps.
void Traits::buildReferenceSlotOffsets(TraitsBindings* bindings) {
    std::vector<uint32_t> offsets;
    const uint32_t slotEnd = dynamicTableOffset_ != 0 ? dynamicTableOffset_ : totalSize_;
    for (uint32_t i = 0; i < bindings->slotCount(); ++i) {
        const uint32_t descriptor = bindings->slotDescriptor(i);
        if (!isSlotPlaced(descriptor)) continue;
        // A slot below the native part would share memory with it: a native class whose object is
        // larger than its base's extends a base whose script half declares variables.
        assert(slotDescriptorOffset(descriptor) >= instanceSize_ &&
               "a script variable of a base class overlaps the native part of a subclass");
        if (!isReferenceStorage(slotDescriptorStorage(descriptor))) continue;
        const uint32_t offset = slotDescriptorOffset(descriptor);
        // The whole 8-byte slot has to lie between the native part and the table or the end of the
        // object. With bounds 32 and 48, offset 40 is taken and 44 is not.
        if (offset < instanceSize_ || offset + 8 > slotEnd) continue;
        offsets.push_back(offset);
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    // Cleared first, so a type without reference slots ends with a count of 0 and no array.
    referenceSlotCount_ = 0;
    referenceSlotOffsets_ = nullptr;
    if (offsets.empty()) return;
    // The array holds numbers, so it is allocated without kContainsPointers; trace keeps the array
    // itself alive.
    auto* array = static_cast<uint32_t*>(pool_->gc()->alloc(offsets.size() * sizeof(uint32_t), pelgc::GC::kZero));
    std::copy(offsets.begin(), offsets.end(), array);
    referenceSlotOffsets_ = array;
    referenceSlotCount_ = static_cast<uint32_t>(offsets.size());
}

// Words are 4 bytes and counted from the end of the native part: with a native size of 32, word 2
// is offset 40. Only the first word of a reference slot answers true; word 3, the second half of
// that slot, does not.
bool Traits::isReferenceSlotWord(uint32_t word) const {
    const uint32_t* offsets = referenceSlotOffsets_;
    return std::find(offsets, offsets + referenceSlotCount_, instanceSize_ + word * 4) != offsets + referenceSlotCount_;
}

// Calls the visitor for each slot declared by this type itself whose default differs from zeroed
// memory. Slots of the base are not in this list. The bindings are passed in because resolveOne
// calls this before the type is marked resolved.
void Traits::visitSlotDefaults(SlotDefaultVisitor& visitor, BlockErrorReporter* toplevel, TraitsBindings* bindings) {
    const uint32_t listPos = traitListPos();
    if (listPos == 0 || !bindings->hasTypes()) return;
    TraitsEntryReader entries(BlockByteReader(pool_->blockBytes(), pool_->blockLength(), listPos, toplevel));
    TraitsEntry entry;
    while (entries.next(entry)) {
        if (!entry.isSlotKind()) continue;
        Multiname name;
        pool_->parseMultiname(name, entry.nameIndex);
        // The entry's name leads back to its binding, which gives the slot index and type; an
        // entry whose name is not bound to a slot is passed over.
        const Binding binding = bindings->find(name.name(), name.getNamespace(0));
        if (!isSlotBinding(binding)) continue;
        const uint32_t index = bindingIndex(binding);
        Traits* type = bindings->slotType(index);
        const Atom value = entry.kind == TraitKind::Class ? kNullObjectAtom
                                                             : pool_->getDefaultValue(toplevel, entry.valueIndex, entry.valueKind, type);
        // Skip values a zero-filled object already holds.
        bool zero;
        // What counts as zero depends on how the slot is stored: an atom slot compares the whole
        // word, the others compare the value they would hold.
        switch (storageOf(type)) {
            case SlotStorage::kAtom: zero = value == 0; break;
            case SlotStorage::kBoolean: zero = value == kFalseAtom; break;
            case SlotStorage::kInt:
            case SlotStorage::kUint: zero = isIntegerAtom(value) && atomIntegerValue(value) == 0; break;
            case SlotStorage::kNumber:
                // A Number default may be an integer atom or a double atom. Negative zero equals
                // 0.0 but has its sign bit set, so it must be written and is not skipped.
                zero = (isIntegerAtom(value) && atomIntegerValue(value) == 0) ||
                       (isDoubleAtom(value) && atomDouble(value) == 0.0 && !std::signbit(atomDouble(value)));
                break;
            default: zero = isNullAtom(value);
        }
        if (!zero) visitor.visit(value, index, type);
    }
}

// ---- Metadata ------------------------------------------------------------------------------------------

TraitsMetadata* Traits::rebuildTraitsMetadata() {
    if (core_->isVerbose(VmCore::kVerboseTraits)) {
        core_->console().write("Generate TraitsMetadata for ");
        print(core_->console()).write("\n");
    }
    // The arrays made below are sized from this table, and the indexes stored into them come from
    // its bindings, so both must use the same one.
    TraitsBindings* bindings = getTraitsBindings();
    TraitsMetadata* baseMetadata = base_ != nullptr ? base_->getTraitsMetadata() : nullptr;
    auto* metadata = new (pool_->gc())
        TraitsMetadata(baseMetadata, pool_, bindings->slotCount(), bindings->methodCount(), metadataPos_);
    if (const uint32_t listPos = traitListPos(); listPos != 0) {
        TraitsEntryReader entries(BlockByteReader(pool_->blockBytes(), pool_->blockLength(), listPos, nullptr));
        TraitsEntry entry;
        while (entries.next(entry)) {
            // Position 0 means the entry carries no metadata; its place in the array is left as
            // the constructor made it.
            if (entry.metadataPos == 0) continue;
            Multiname name;
            pool_->parseMultiname(name, entry.nameIndex);
            const Binding binding = bindings->find(name.name(), name.getNamespace(0));
            uint32_t index = bindingIndex(binding);
            if (entry.isSlotKind()) {
                if (isSlotBinding(binding) && index < metadata->slots_.size()) metadata->slots_[index] = entry.metadataPos;
            } else if (binding != kNoBinding) {
                // A getter and setter pair shares one binding, whose index is the getter's; the
                // setter has the next index. With the getter at 4, the setter's metadata goes to
                // 5.
                if (entry.kind == TraitKind::Setter) ++index;
                if (index < metadata->methods_.size()) metadata->methods_[index] = entry.metadataPos;
            }
        }
    }
    setMetadataRef(metadata);
    pool_->loader().metadataCache().add(metadata);
    return metadata;
}

// ---- Instances -------------------------------------------------------------------------------------------

void Traits::traceSlots(pelgc::GC* gc, const void* object) const {
    // Visits the script slots only; references in the native part of the object are not in this
    // table. object must be an instance laid out by this resolved type, since the offsets are
    // applied unchecked.
    const auto* bytes = static_cast<const uint8_t*>(object);
    const uint32_t* offsets = referenceSlotOffsets_;
    const uint32_t count = referenceSlotCount_;
    for (uint32_t i = 0; i < count; ++i) {
        Atom value;
        std::memcpy(&value, bytes + offsets[i], 8);
        // Slots for strings, namespaces and objects hold bare pointers, whose tag bits are 0,
        // while untyped slots hold tagged atoms. The tag of the value tells them apart, so the
        // table needs no storage kind.
        if (atomTag(value) == 0) {
            gc->traceObject(reinterpret_cast<const void*>(value));
        } else {
            gc->traceAtom(value);
        }
    }
}

// ---- Names -----------------------------------------------------------------------------------------------

String* Traits::formatClassName() {
    // Made on the first call and then kept. One trailing '$' is dropped, so a type named Foo$ is
    // shown as Foo; a name that does not end in it is left whole.
    if (displayName_ != nullptr) return displayName_;
    TextBuilder text(core_);
    Multiname::writeQualified(text, ns_, name_, false, false);
    std::string_view written = text.text();
    if (!written.empty() && written.back() == '$') written.remove_suffix(1);
    String* name = core_->internStringUTF8(written.data(), static_cast<int32_t>(written.size()));
    displayName_ = name;
    return name;
}

int32_t Traits::namespaceIndexInPool() const {
    // Entry 0 is never searched, so a pool with fewer than two has nothing to find. Namespaces are
    // compared by identity, not by content, and -1 means absent.
    if (pool_->namespaceCount() < 2) return -1;
    for (uint32_t i = 1; i < pool_->namespaceCount(); ++i) {
        if (pool_->getNamespace(i) == ns_) return static_cast<int32_t>(i);
    }
    return -1;
}

TextWriter& Traits::print(TextWriter& writer) const {
    // An unnamed type is shown by its address, so that two of them can still be told apart in the
    // output.
    if (name_ == nullptr) return writer.write("Traits@").writeHex(reinterpret_cast<uintptr_t>(this));
    return Multiname::writeQualified(writer, ns_, name_, false, false);
}

const char* Traits::kindName(TraitsKind kind) {
    // Indexed by the numeric value of the kind, without a range check: the order must follow
    // TraitsKind, and a new kind needs its entry here.
    static constexpr const char* kNames[] = {"instance", "class", "script", "catch", "activation", "singleton", "rt", "interface"};
    return kNames[static_cast<int>(kind)];
}

TextWriter& Traits::printDescription(TextWriter& writer) const {
    writer.writeNamespace(ns_).write("::").writeString(name_).write(", type:").write(kindName(kind_));
    return writer.write(",domain:@").writeHex64(reinterpret_cast<uintptr_t>(pool_->domain()));
}

// ---- Collected fields -----------------------------------------------------------------------------------

void Traits::setInstanceTraits(Traits* traits) { instanceTraits_ = traits; }

// An initialiser set before resolution keeps resolveOne from making a synthetic one.
void Traits::setInit(MethodInfo* method) { init_ = method; }

void Traits::setDeclaringScope(void* scope) { declaringScope_ = scope; }

// A new collected field must be added here, or what it refers to may be reclaimed while the type
// still uses it. secondaryMiss_ is left out on purpose of its encoding: it is a remembered address
// to compare with, not a reference that keeps a type alive.
bool Traits::trace(pelgc::GC* gc, std::size_t) {
    base_.trace(gc);
    typeParameter_.trace(gc);
    secondaryHit_.trace(gc);
    for (const pelgc::GCMember<Traits>& entry : primaryDisplay_) entry.trace(gc);
    secondaryList_.trace(gc);
    pool_.trace(gc);
    instanceTraits_.trace(gc);
    ns_.trace(gc);
    name_.trace(gc);
    protectedNs_.trace(gc);
    init_.trace(gc);
    referenceSlotOffsets_.trace(gc);
    bindingsRef_.trace(gc);
    metadataRef_.trace(gc);
    declaringScope_.trace(gc);
    displayName_.trace(gc);
    return false;
}

}  // namespace vexcore
