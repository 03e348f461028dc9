/*
 * Turns a type's trait list into the table that maps names to slot and method indexes and, when
 * types are asked for, into slot offsets and a method array. The base's table comes first, because
 * index numbering continues where the base's stops. The list is then read twice: walkNames assigns
 * the indexes and counts the slots of each size, and layoutSlots reads the same entries again to
 * give those slots their places. Both passes share the counters and the name table held in the
 * builder, so they must number slots alike and run in that order. Interface aliases come last,
 * since they reuse bindings that are already in the table. A catch scope skips both passes and
 * gets one fixed slot.
 */
#include "vm/core/TraitsBindingsBuilder.h"

#include <vector>

#include "platform/gc/GC.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/BlockErrorReporter.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/NameTable.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/TraitsEntryReader.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Every kind other than Method and Getter comes out as a setter, so slot kinds must not reach
// this. walkNames handles them before it calls checkOverride.
[[nodiscard]] BindingKind kindOfEntry(TraitKind kind) {
    return kind == TraitKind::Method   ? BindingKind::kMethod
           : kind == TraitKind::Getter ? BindingKind::kGetter
                                       : BindingKind::kSetter;
}

// Whether a new binding of kind over a base binding b is legal with or without the override attribute.
[[nodiscard]] bool overrideLegal(BindingKind kind, Binding base, bool hasOverride) {
    switch (bindingKind(base)) {
        // Nothing to override in the base, so the attribute itself is the error.
        case BindingKind::kNone: return !hasOverride;
        case BindingKind::kMethod: return kind == BindingKind::kMethod && hasOverride;
        case BindingKind::kGetter:
            if (kind == BindingKind::kMethod) return false;
            // A getter over a getter replaces it and must say override. A setter beside an
            // inherited getter adds the missing half, replaces nothing, and must not say it.
            return hasOverride == (kind == BindingKind::kGetter);
        case BindingKind::kSetter:
            if (kind == BindingKind::kMethod) return false;
            return hasOverride == (kind == BindingKind::kSetter);
        case BindingKind::kGetterSetter: return kind != BindingKind::kMethod && hasOverride;
        // Inherited slots end up here: no method or accessor may take the name of a base's var or
        // const.
        default: return false;
    }
}

}  // namespace

TraitsBindings* TraitsBindingsBuilder::build(Traits* traits, BlockErrorReporter* toplevel, bool withTypes) {
    return TraitsBindingsBuilder(traits, toplevel, withTypes).run();
}

TraitsBindingsBuilder::TraitsBindingsBuilder(Traits* traits, BlockErrorReporter* toplevel, bool withTypes)
    : traits_(traits), pool_(traits->pool()), core_(*traits->core()), toplevel_(toplevel), withTypes_(withTypes) {}

// Each call gives a fresh reader at the start of the list, so the two passes do not disturb each
// other's position.
BlockByteReader TraitsBindingsBuilder::listReader() const {
    return BlockByteReader(pool_->blockBytes(), pool_->blockLength(), traits_->traitListPos(), toplevel_);
}

// Does not return. Callers rely on that: the lines after a failed check use the index or binding
// as if the check had passed.
void TraitsBindingsBuilder::fail(ErrorId id, const String* a1, const String* a2) const {
    BlockErrorReporter::verifyError(toplevel_, id, a1, a2);
}

String* TraitsBindingsBuilder::traitsName() const { return traits_->formatClassName(); }

TraitsBindings* TraitsBindingsBuilder::run() {
    // 1. Verbose.
    if (core_.isVerbose(VmCore::kVerboseTraits)) {
        core_.console().write("Generate TraitsBindings for ");
        traits_->print(core_.console()).write("\n");
    }
    // 2. The name table, presized after the first generation.
    const int32_t capacity = traits_->bindingCapacityLog2_ == 0 ? 2 : (1 << traits_->bindingCapacityLog2_);
    // A stored log of 0 means this type has had no table yet, so the first build starts at 2
    // entries. A stored 3 starts the table at 8.
    names_ = NameTable::create(core_.gc(), capacity);

    TraitsBindings* bindings = nullptr;
    if (traits_->kind() == TraitsKind::kCatch) {
        // 3. A catch scope: one var slot typed by the handler's exception type.
        BlockByteReader reader(pool_->blockBytes(), pool_->blockLength(), traits_->traitsPos(), toplevel_);
        Traits* type = pool_->resolveTypeName(reader.u30(), toplevel_);
        names_->add(traits_->name(), traits_->ns(), makeBinding(BindingKind::kVar, 0));
        // One slot, no methods and no base. The table counts as typed whatever withTypes_ says,
        // because its only slot gets its type right here.
        bindings = new (core_.gc()) TraitsBindings(traits_, nullptr, names_, 1, 0, true);
        const SlotStorage storage = Traits::storageOf(type);
        // The slot lies directly behind the fixed part of the instance.
        bindings->slots_.set(core_.gc(), 0, {type, makeSlotDescriptor(traits_->instanceSize(), storage)});
        // Eight bytes are enough for any storage kind, so the size does not depend on the type.
        bindings->slotAreaSize_ = 8;
    } else {
        // 4. The base's table, protected aliases, the walk, the layout, interface aliases.
        if (Traits* base = traits_->base()) base_ = base->getTraitsBindings();
        if (base_ != nullptr) {
            // Own indexes start after the base's, so an inherited index means the same slot or
            // method in this type. baseSlotCount_ stays put as the border while slotCount_ grows.
            baseSlotCount_ = slotCount_ = base_->slotCount();
            methodCount_ = base_->methodCount();
            Namespace* baseProtected = traits_->base()->protectedNamespace();
            if (baseProtected != nullptr && traits_->protectedNamespace() != nullptr) {
                const NameTable* baseNames = base_->names();
                for (int32_t i = baseNames->nextIndex(0); i != 0; i = baseNames->nextIndex(i)) {
                    const NameTable::Entry& entry = baseNames->entryAt(i);
                    // Protected members of the base become visible under this type's own protected
                    // namespace with their binding unchanged. The base's table holds such aliases
                    // of its own base too, so one level is enough to carry members down a longer
                    // chain.
                    if (entry.ns == baseProtected) names_->add(entry.name, traits_->protectedNamespace(), entry.value);
                }
            }
        }
        // Must be settled before walkNames, and stay the same until layoutSlots is done, because
        // slotIndexOf picks its numbering by it.
        declaredIds_ = declaredIdsApply();
        walkNames();
        bindings = new (core_.gc()) TraitsBindings(traits_, base_, names_, slotCount_, methodCount_, withTypes_);
        if (withTypes_) {
            if (base_ != nullptr && base_->hasTypes()) {
                // The inherited entries go in first, so that layoutSlots can then overwrite the
                // methods this type overrides.
                bindings->slots_.setRange(core_.gc(), 0, base_->slots_.begin(), base_->slots_.end());
                bindings->methods_.setRange(core_.gc(), 0, base_->methods_.begin(), base_->methods_.end());
            }
            const uint32_t own = layoutSlots(bindings);
            bindings->slotAreaSize_ = own + (base_ != nullptr ? base_->slotAreaSize() : 0);
        }
        // Aliases take no new slot or method index, so adding them after the counts are fixed is
        // fine.
        if (!traits_->isInterface() && traits_->declaresInterfaces()) addInterfaceAliases(bindings);
    }

    // 8. Sizes and the capacity to start from next time.
    bindings->slotAreaSize_ = alignTo8(bindings->slotAreaSize_);
    if (traits_->bindingCapacityLog2_ == 0) {
        // Finds the smallest log, at least 1, whose power of two reaches the capacity: for 8 it
        // steps over 2 and 4 and stops at 3. The capacity is read after the aliases went in, so it
        // covers them as well.
        uint8_t log = 1;
        while ((1 << log) < names_->capacity()) ++log;
        traits_->bindingCapacityLog2_ = log;
    }
    // 9. Verbose listing.
    if (core_.isVerbose(VmCore::kVerboseTraits)) {
        TextWriter& out = core_.console();
        traits_->print(out).write(" bindings\n");
        // Table positions count from 1. Position 0 is what nextIndex takes to begin and returns at
        // the end.
        for (int32_t i = 1; i <= names_->capacity(); ++i) {
            const NameTable::Entry& entry = names_->entryAt(i);
            if (entry.name == nullptr) {
                out.write("(null):0\n");
            } else {
                out.writeString(entry.name).write(":").writeUint(static_cast<uint32_t>(entry.value)).write("\n");
            }
        }
        traits_->print(out).write(" end bindings \n");
    }
    // 10. Held weakly by the traits, strongly by the core's recent cache.
    traits_->setBindingsRef(bindings);
    pool_->loader().bindingsCache().add(bindings);
    return bindings;
}

bool TraitsBindingsBuilder::declaredIdsApply() const {
    // Declared slot ids only when every ancestor that owns slots comes from this block.
    for (const TraitsBindings* level = base_; level != nullptr && level->slotCount() > 0; level = level->base()) {
        if (level->owner()->pool() != pool_) return false;
    }
    return true;
}

void TraitsBindingsBuilder::entryName(const TraitsEntry& entry, String*& name, Namespace*& ns) const {
    Multiname multiname;
    pool_->parseMultinameChecked(entry.nameIndex, multiname, toplevel_);
    name = multiname.name();
    ns = multiname.getNamespace(0);
    if (multiname.namespaceCount() >= 2) {
        // Starting at the highest version means that null members, or a set with nothing lower,
        // leave that version in place.
        int32_t smallest = ApiVersions::kHighestVersion;
        for (int32_t i = 0; i < multiname.namespaceCount(); ++i) {
            if (Namespace* member = multiname.getNamespace(i); member != nullptr && member->apiVersion() < smallest) {
                smallest = member->apiVersion();
            }
        }
        // A name in several namespaces is bound under the first one, adjusted to the lowest
        // version among them: members of versions 5 and 3 give 3.
        ns = core_.namespaceForApiVersion(ns, smallest);
    }
}

// Both passes call this with their own counter, starting from the base's slot count, and must get
// the same index for the same entry. With count at 2, an entry declaring id 5 gets index 4 and
// moves count to 5; a following entry with id 0 gets index 5 and leaves count at 6.
uint32_t TraitsBindingsBuilder::slotIndexOf(const TraitsEntry& entry, uint32_t& count) const {
    if (declaredIds_ && entry.slotId != 0) {
        count = std::max(count, entry.slotId);
        // Declared ids count from 1, and 0 means the entry declares none.
        return entry.slotId - 1;
    }
    return count++;
}

Traits* TraitsBindingsBuilder::slotType(const TraitsEntry& entry) const {
    if (entry.kind == TraitKind::Class) return pool_->getClass(entry.classIndex);
    return pool_->resolveTypeName(entry.typeIndex, toplevel_);
}

// Returns the base's binding that the entry overrides or completes, or kNoBinding when the name is
// new. An illegal combination fails here, so the caller need not test the attribute again.
Binding TraitsBindingsBuilder::checkOverride(const TraitsEntry& entry, String* name, Namespace* ns) const {
    // Protected members override under the base's protected namespace.
    Namespace* lookupNs = ns;
    Traits* base = traits_->base();
    if (ns == traits_->protectedNamespace() && base != nullptr && base->protectedNamespace() != nullptr) {
        // The base's table knows the member under the base's protected namespace, so a lookup
        // under this type's would miss it.
        lookupNs = base->protectedNamespace();
    }
    const Binding found = base_ != nullptr ? base_->find(name, lookupNs) : kNoBinding;
    if (!overrideLegal(kindOfEntry(entry.kind), found, entry.isOverride)) {
        if (core_.isVerbose(VmCore::kVerboseTraits) || core_.settings.verifyOnly != 0) {
            core_.console().write("illegal override in ");
            traits_->print(core_.console()).write(": ").writeString(name).write("\n");
        }
        fail(ErrorId::IllegalOverride, name, traitsName());
    }
    return found;
}

void TraitsBindingsBuilder::walkNames() {
    TraitsEntryReader entries(listReader());
    TraitsEntry entry;
    while (entries.next(entry)) {
        String* name = nullptr;
        Namespace* ns = nullptr;
        entryName(entry, name, ns);
        if (entry.isSlotKind()) {
            // Slots: declared ids or the next index, never inside the base's slots.
            if (declaredIds_ && entry.slotId > entries.count()) fail(ErrorId::CorruptBlock);
            const uint32_t index = slotIndexOf(entry, slotCount_);
            // Only a declared id can point into the base's range, because the running counter
            // begins behind it.
            if (index < baseSlotCount_) fail(ErrorId::IllegalOverride, name, traits_->base()->formatClassName());
            // The table already holds the protected aliases, so a slot also may not reuse the name
            // of a protected member of the base within the protected namespace.
            if (names_->get(name, ns) != kNoBinding) fail(ErrorId::CorruptBlock);
            if (traits_->isInterface()) fail(ErrorId::MethodsOnly, traitsName());
            // A class entry is bound as a const, like a declared constant.
            const BindingKind kind = entry.kind == TraitKind::Slot ? BindingKind::kVar : BindingKind::kConst;
            names_->add(name, ns, makeBinding(kind, index));
            if (withTypes_) {
                const SlotStorage storage = Traits::storageOf(slotType(entry));
                // These counts fix the region sizes in layoutSlots. Slots counted in neither group
                // are taken to be 8-byte references.
                if (storage == SlotStorage::kNumber) ++eightByteSlots_;
                if (storage == SlotStorage::kInt || storage == SlotStorage::kUint || storage == SlotStorage::kBoolean) {
                    ++fourByteSlots_;
                }
            }
            continue;
        }
        const Binding here = names_->get(name, ns);
        if (entry.kind == TraitKind::Method) {
            const Binding base = checkOverride(entry, name, ns);
            // A name bound here already is a second method of that name, unless it is the alias under
            // this type's protected namespace of the base's protected method that this one overrides.
            if (here != kNoBinding && here != base) fail(ErrorId::CorruptBlock);
            if (base == kNoBinding) {
                names_->add(name, ns, makeBinding(BindingKind::kMethod, methodCount_++));
            } else if (bindingKind(base) == BindingKind::kMethod) {
                // The override takes over the inherited binding and with it the method index, so
                // calls through the base's index reach the new method.
                names_->add(name, ns, base);
            } else {
                fail(ErrorId::CorruptBlock);
            }
            continue;
        }
        // Getters and setters share one binding with two method indexes.
        Binding existing = here;
        if (existing == kNoBinding) existing = checkOverride(entry, name, ns);
        if (existing == kNoBinding) {
            const BindingKind kind = entry.kind == TraitKind::Getter ? BindingKind::kGetter : BindingKind::kSetter;
            names_->add(name, ns, makeBinding(kind, methodCount_));
            // An accessor reserves two indexes even if just one half is declared: at a count of 6
            // the getter has 6, the setter 7, and the next method gets 8.
            methodCount_ += 2;
        } else if (isAccessorBinding(existing)) {
            const bool combine = (entry.kind == TraitKind::Getter && !hasGetter(existing)) ||
                                 (entry.kind == TraitKind::Setter && !hasSetter(existing));
            // The second half keeps the first one's index, for which the partner's place was
            // reserved. This also holds when the first half is inherited, so a setter added to a
            // base's getter needs no new index.
            names_->add(name, ns, combine ? makeBinding(BindingKind::kGetterSetter, bindingIndex(existing)) : existing);
        } else {
            fail(ErrorId::CorruptBlock);
        }
    }
}

// Returns the bytes from the start of this type's slots to their end, padding included. With start
// 16, one int, two references and one Number, the int lies at 16, the references at 24 and 32 and
// the Number at 40; the end is 48 and the result 32.
uint32_t TraitsBindingsBuilder::layoutSlots(TraitsBindings* bindings) {
    // 1. Where this type's slots start.
    Traits* base = traits_->base();
    uint32_t start = traits_->slotsOffset();
    if (start == 0 && base != nullptr) start = base->dynamicTableOffset() != 0 ? base->dynamicTableOffset() : base->totalSize();

    // 2. Regions: 4-byte values, then references, then doubles, each 8-byte region aligned once.
    const uint32_t ownSlots = slotCount_ - baseSlotCount_;
    // Gaps left by declared ids are in ownSlots but were never counted by size, so they fall into
    // this number and have room reserved.
    const uint32_t referenceSlots = ownSlots - fourByteSlots_ - eightByteSlots_;
    uint32_t nextFour = start;
    const uint32_t fourEnd = start + 4 * fourByteSlots_;
    // Padding is added only if the region has slots; an empty one must not make the object larger.
    uint32_t nextReference = referenceSlots > 0 ? alignTo8(fourEnd) : fourEnd;
    const uint32_t referenceEnd = nextReference + 8 * referenceSlots;
    uint32_t nextEight = eightByteSlots_ > 0 ? alignTo8(referenceEnd) : referenceEnd;
    const uint32_t eightEnd = nextEight + 8 * eightByteSlots_;

    // 3. Place every slot; store every method.
    std::vector<bool> placed(ownSlots, false);
    uint32_t count = baseSlotCount_;
    TraitsEntryReader entries(listReader());
    TraitsEntry entry;
    while (entries.next(entry)) {
        String* name = nullptr;
        Namespace* ns = nullptr;
        entryName(entry, name, ns);
        if (entry.isSlotKind()) {
            const uint32_t index = slotIndexOf(entry, count);
            // A repeated declared id passes walkNames when the names differ, and is caught here
            // because its place is already taken.
            if (index >= slotCount_ || index < baseSlotCount_ || placed[index - baseSlotCount_]) fail(ErrorId::CorruptBlock);
            placed[index - baseSlotCount_] = true;
            Traits* type = slotType(entry);
            const SlotStorage storage = Traits::storageOf(type);
            uint32_t offset;
            if (storage == SlotStorage::kNumber) {
                offset = nextEight;
                nextEight += 8;
            } else if (storage == SlotStorage::kInt || storage == SlotStorage::kUint || storage == SlotStorage::kBoolean) {
                offset = nextFour;
                nextFour += 4;
            } else {
                offset = nextReference;
                nextReference += 8;
            }
            bindings->slots_.set(core_.gc(), index, {type, makeSlotDescriptor(offset, storage)});
            continue;
        }
        const Binding own = names_->get(name, ns);
        const Binding inherited = base_ != nullptr ? base_->find(name, ns) : kNoBinding;
        const bool overridesBase = (entry.kind == TraitKind::Method && bindingKind(inherited) == BindingKind::kMethod) ||
                                   (entry.kind == TraitKind::Getter && hasGetter(inherited)) ||
                                   (entry.kind == TraitKind::Setter && hasSetter(inherited));
        // The setter of a pair sits one above the index in the binding.
        const uint32_t methodIndex = bindingIndex(own) + (entry.kind == TraitKind::Setter ? 1 : 0);
        if (overridesBase) {
            MethodInfo* overridden = base_->method(bindingIndex(inherited) + (entry.kind == TraitKind::Setter ? 1 : 0));
            if (overridden != nullptr && overridden->isFinal()) {
                if (core_.isVerbose(VmCore::kVerboseTraits)) {
                    core_.console().write("illegal override of final ");
                    overridden->writeTo(core_.console()).write(" in ");
                    traits_->print(core_.console()).write("\n");
                }
                fail(ErrorId::IllegalOverride, overridden->getMethodName(), traitsName());
            }
        }
        if (methodIndex < bindings->methods_.size()) bindings->methods_.set(core_.gc(), methodIndex, pool_->getMethod(entry.methodIndex));
    }

    // 4. Slots no entry placed (gaps in declared ids) hold `*`.
    for (uint32_t i = 0; i < ownSlots; ++i) {
        // Ids 1 and 3 without a base make three own slots, of which the one at position 1 is a
        // gap. The verbose text counts from 1 and calls it slot 2.
        if (placed[i]) continue;
        if (core_.isVerbose(VmCore::kVerboseTraits)) {
            core_.console().write("WARNING: slot ").writeUint(baseSlotCount_ + i + 1).write(" on ");
            traits_->print(core_.console()).write(" not defined by compiler.  Using *\n");
        }
        bindings->slots_.set(core_.gc(), baseSlotCount_ + i, {nullptr, makeSlotDescriptor(nextReference, SlotStorage::kAtom)});
        nextReference += 8;
    }
    // 5. Every region exactly filled.
    if (nextFour != fourEnd || nextReference != referenceEnd || nextEight != eightEnd) fail(ErrorId::CorruptBlock);
    return eightEnd - start;
}

// Lets a member be found under an interface's namespace when the class implements it as a public
// one. The alias carries the same index, so a subtype's override is reached through it too.
void TraitsBindingsBuilder::addInterfaceAliases(TraitsBindings* bindings) {
    Traits* base = traits_->base();
    Namespace* publicNs = core_.publicNamespaceForVersion(pool_->apiVersion());
    for (Traits* const* entry = traits_->secondaryList(); *entry != nullptr; ++entry) {
        Traits* interface = *entry;
        // Interfaces the base already implements are left out; only those new at this type get
        // aliases here.
        if (!interface->isInterface() || (base != nullptr && Traits::isSubtypeOf(base, interface))) continue;
        const NameTable* names = interface->getTraitsBindings()->names();
        for (int32_t i = names->nextIndex(0); i != 0; i = names->nextIndex(i)) {
            const NameTable::Entry& member = names->entryAt(i);
            const auto wanted = static_cast<Binding>(member.value);
            const auto matches = [wanted](Binding found) {
                return bindingKind(wanted) == BindingKind::kMethod ? bindingKind(found) == BindingKind::kMethod
                                                                    : isAccessorBinding(found);
            };
            // A member bound under the interface's own namespace takes precedence over the public
            // one.
            if (matches(bindings->find(member.name, member.ns))) continue;
            const Binding implementation = bindings->find(member.name, publicNs);
            // Without a fitting public member no alias is added and no error is raised here.
            if (matches(implementation)) names_->add(member.name, member.ns, implementation);
        }
    }
}

}  // namespace vexcore
