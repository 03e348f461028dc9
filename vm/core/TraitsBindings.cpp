/*
 * Looks names up in one type's binding table and checks a class's methods against those they
 * override or implement. Tables form a chain through base_, and the lookups walk it from the type
 * itself towards its root, so a nearer binding hides a farther one. A binding word found this way
 * carries an index into the method or slot array, which is filled only in a table with types. The
 * interface check joins the two halves: it finds each interface member by name, then compares the
 * two methods' signatures.
 */
#include "vm/core/TraitsBindings.h"

#include "platform/gc/GC.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

// Without types both arrays stay empty, so slotType, slotDescriptor and method must not be called
// on such a table. With types each slot starts as untyped with descriptor 0, which counts as not
// placed, and each method index starts as null.
TraitsBindings::TraitsBindings(Traits* owner, TraitsBindings* base, NameTable* names, uint32_t slotCount,
                               uint32_t methodCount, bool withTypes)
    : owner_(owner), base_(base), names_(names), slotCount_(slotCount), methodCount_(methodCount), hasTypes_(withTypes) {
    if (withTypes) {
        slots_.assign(gc(), slotCount, Slot{nullptr, 0});
        methods_.assign(gc(), methodCount, nullptr);
    }
}

Binding TraitsBindings::find(const String* name, const Namespace* ns) const {
    for (const TraitsBindings* level = this; level != nullptr; level = level->base_) {
        // A stored value of 0 counts as no entry, so the walk goes on to the base.
        if (const uintptr_t found = level->names_->get(name, ns); found != 0) return static_cast<Binding>(found);
    }
    return kNoBinding;
}

Binding TraitsBindings::findInNamespaceSet(const String* name, const NamespaceSet* set) const {
    for (const TraitsBindings* level = this; level != nullptr; level = level->base_) {
        // The name table reports a miss and an ambiguity through two static entries, so the result
        // is told apart by address before its value is read.
        const NameTable::Entry& entry = level->names_->getByNamespaceSet(name, set);
        // An ambiguity ends the search at this level; a clear match in a base does not override
        // it.
        if (&entry == &NameTable::kAmbiguousEntry) return kAmbiguousBinding;
        if (&entry != &NameTable::kNotFoundEntry && entry.value != 0) return static_cast<Binding>(entry.value);
    }
    return kNoBinding;
}

TraitsBindings::Found TraitsBindings::findByName(const String* name) const {
    for (const TraitsBindings* level = this; level != nullptr; level = level->base_) {
        const NameTable::Lookup found = level->names_->getByName(name);
        if (found.value != 0) return {static_cast<Binding>(found.value), found.ns};
    }
    return {kNoBinding, nullptr};
}

Binding TraitsBindings::findWithDeclarer(const Multiname& name, Traits*& declarer) const {
    declarer = nullptr;
    // A name or namespace known only at run time cannot be matched here; declarer is already null
    // by then.
    if (name.isRuntimeName() || name.isRuntimeNamespace() || name.name() == nullptr) return kNoBinding;
    for (const TraitsBindings* level = this; level != nullptr; level = level->base_) {
        const NameTable::Lookup found = level->names_->getMultiname(name);
        // An ambiguous match counts as a miss here, unlike in findInNamespaceSet, and the search
        // goes on in the base.
        if (found.value == 0 || found.value == NameTable::kAmbiguous) continue;
        const auto binding = static_cast<Binding>(found.value);
        declarer = level->owner_;
        // A protected member belongs to the topmost class that binds it under its protected namespace.
        if (found.ns != nullptr && found.ns == declarer->protectedNamespace()) {
            // Each base is asked under its own protected namespace, and the climb stops at the
            // first one without the identical binding word. If C extends B extends A and all three
            // hold the same word, declarer ends as A; if A's word differs, it ends as B.
            for (const TraitsBindings* up = level->base_; up != nullptr; up = up->base_) {
                Namespace* protectedNs = up->owner_->protectedNamespace();
                if (protectedNs == nullptr || up->names_->get(name.name(), protectedNs) != binding) break;
                declarer = up->owner_;
            }
        }
        return binding;
    }
    return kNoBinding;
}

// Expects owner_ to be the type that over serves, since the receiver test uses it. Types are
// compared by identity, so a narrower return or parameter type fails. The reason goes to the
// console as text and nothing is thrown; the caller acts on the result.
bool TraitsBindings::checkOverrideSignature(MethodInfo* virt, MethodInfo* over, BlockErrorReporter*) {
    if (virt == over) return true;
    ResolvedSignature* virtSignature = virt->getSignature();
    ResolvedSignature* overSignature = over->getSignature();
    TextWriter& console = owner_->core()->console();
    // Returns false in every case, so that a failing test can print and return in one statement.
    const auto report = [&](const char* reason, Traits* virtType, Traits* overType) {
        console.write("\n").write(reason);
        console.write("   virt ");
        if (virtType != nullptr) virtType->print(console); else console.write("*");
        console.write(" ");
        virt->writeTo(console).write("\n   over ");
        if (overType != nullptr) overType->print(console); else console.write("*");
        console.write(" ");
        over->writeTo(console).write("\n");
        return false;
    };
    if (virtSignature->returnType() != overSignature->returnType()) {
        return report("return types dont match\n", virtSignature->returnType(), overSignature->returnType());
    }
    const int32_t virtCount = virtSignature->paramCount();
    const int32_t overCount = overSignature->paramCount();
    if (virtCount != overCount || virtSignature->optionalCount() != overSignature->optionalCount()) {
        console.write("\nparam count mismatch\n");
        console.write("   virt params=").writeInt(virtCount).write(" optional=").writeInt(virtSignature->optionalCount()).write(" ");
        virt->writeTo(console).write("\n");
        console.write("   over params=").writeInt(overCount).write(" optional=").writeInt(overSignature->optionalCount()).write(" ");
        over->writeTo(console).write("\n");
        Traits* declarer = virt->declaringTraits();
        // Methods declared in this one namespace may differ in their optional parameters as long
        // as both require the same number.
        const bool geometryExemption = declarer != nullptr && declarer->ns() != nullptr &&
                                       declarer->ns()->uri() != nullptr &&
                                       declarer->ns()->uri()->equalsLatin1("lumio.geom") &&
                                       virtSignature->requiredCount() == overSignature->requiredCount();
        if (!geometryExemption) return false;
    }
    Traits* receiver = virtSignature->paramType(0);
    // Parameter 0 is the receiver. The owner must descend from the declared receiver type and
    // share its representation; an Object receiver is also accepted when the owner's values are
    // plain object references. A null receiver type passes.
    if (receiver != nullptr && !(Traits::isSubtypeOf(owner_, receiver) && Traits::isRepresentationCompatible(owner_, receiver))) {
        const bool objectReceiver = receiver->isBuiltin(BuiltinType::kObject) && !Traits::isBoxedOrUnboxed(owner_);
        if (!objectReceiver) return report("param 0 incompatible\n", receiver, owner_);
    }
    // The comparison stays within both parameter lists.
    const int32_t common = virtCount < overCount ? virtCount : overCount;
    // Starts at 1 because the receiver was handled above, and paramCount leaves it out. With
    // exempted counts of 2 and 3, parameters 1 and 2 are compared and the third is not.
    for (int32_t i = 1; i <= common; ++i) {
        if (virtSignature->paramType(i) != overSignature->paramType(i)) {
            console.write("\nparam ").writeInt(i).write(" incompatible\n");
            return report("", virtSignature->paramType(i), overSignature->paramType(i));
        }
    }
    return true;
}

// Stops at the first member that fails. Signatures are compared only if the interface's table has
// types, and this table must then have them too, because method() reads its array.
bool TraitsBindings::checkInterfaceImplementations(BlockErrorReporter* toplevel) {
    for (Traits* const* entry = owner_->secondaryList(); *entry != nullptr; ++entry) {
        Traits* interface = *entry;
        // The secondary list can also hold supertypes that are not interfaces.
        if (!interface->isInterface()) continue;
        TraitsBindings* interfaceBindings = interface->getTraitsBindings();
        const NameTable* names = interfaceBindings->names();
        // Index 0 both starts the iteration and marks its end.
        for (int32_t i = names->nextIndex(0); i != 0; i = names->nextIndex(i)) {
            const NameTable::Entry& member = names->entryAt(i);
            const auto wanted = static_cast<Binding>(member.value);
            // Searches the bases as well, so an inherited member can satisfy the interface.
            const Binding found = find(member.name, member.ns);
            if (bindingKind(wanted) == BindingKind::kMethod) {
                if (bindingKind(found) != BindingKind::kMethod) return false;
                if (!interfaceBindings->hasTypes()) continue;
                if (!checkOverrideSignature(interfaceBindings->method(bindingIndex(wanted)), method(bindingIndex(found)), toplevel)) {
                    return false;
                }
            } else if (isAccessorBinding(wanted)) {
                if (!isAccessorBinding(found)) return false;
                // Only the halves the interface asks for are needed: a getter alone is satisfied
                // by a getter and setter pair.
                if (hasGetter(wanted)) {
                    if (!hasGetter(found)) return false;
                    if (interfaceBindings->hasTypes() &&
                        !checkOverrideSignature(interfaceBindings->method(getterIndex(wanted)), method(getterIndex(found)), toplevel)) {
                        return false;
                    }
                }
                if (hasSetter(wanted)) {
                    if (!hasSetter(found)) return false;
                    if (interfaceBindings->hasTypes() &&
                        !checkOverrideSignature(interfaceBindings->method(setterIndex(wanted)), method(setterIndex(found)), toplevel)) {
                        return false;
                    }
                }
            } else {
                // An interface member that is neither a method nor an accessor fails the check.
                return false;
            }
        }
    }
    return true;
}

// The links are plain pointers, so they must be reported here to stay alive. Tracing base_ lets
// lookups walk the chain without regenerating a base's table.
bool TraitsBindings::trace(pelgc::GC* gc, std::size_t) {
    gc->traceObject(cacheLink);
    gc->traceObject(owner_);
    gc->traceObject(base_);
    gc->traceObject(names_);
    if (hasTypes_) {
        for (const Slot& slot : slots_) gc->traceObject(slot.type);
        methods_.trace(gc);
    }
    return false;
}

}  // namespace vexcore
