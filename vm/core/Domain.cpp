/*
 * Keeps the class and script definitions of one domain and finds those of its bases through a flat
 * chain of pointers stored behind the object. Classes and scripts share one lookup that works on
 * plain words, with 0 meaning not found, and the typed methods cast the result back. Additions go
 * to the domain's own tables, while lookups fill the caches. Vector classes are kept apart, in a
 * map from element class to weak reference.
 */
#include "vm/core/Domain.h"

#include <new>

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DomainPointerMap.h"
#include "vm/core/NameTable.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

constexpr int32_t kParameterisedClassCapacity = 2;

}  // namespace

Domain::Domain(VmCore& core, int32_t chainLength)
    : core_(core),
      namedTraits_(NameTable::create(core.gc(), kInitialTableCapacity)),
      namedTraitsCache_(NameTable::create(core.gc(), kInitialTableCapacity)),
      namedScripts_(NameTable::create(core.gc(), kInitialTableCapacity)),
      namedScriptsCache_(NameTable::create(core.gc(), kInitialTableCapacity)),
      parameterisedClasses_(DomainPointerMap::create(core.gc(), kParameterisedClassCapacity, true)),
      chainLength_(chainLength) {}

Domain* Domain::create(VmCore& core, Domain* base) {
    const int32_t length = base != nullptr ? base->chainLength_ + 1 : 1;
    // The chain length includes the domain itself: a root gets 1 entry, and a domain over a base
    // of length 2 gets 3.
    void* memory = core.gc()->allocExtra(sizeof(Domain), static_cast<std::size_t>(length) * sizeof(Domain*),
                                         GCObject::kDefaultFlags);
    auto* domain = ::new (memory) Domain(core, length);
    // The chain: this domain, then the base's chain in order. The domain is reachable only from the
    // thread stack, so the stores need no barrier: the final mark rescans what slices found there.
    domain->chain()[0] = domain;
    // Copying the base's entries shifted by one turns base, root into this domain, base, root, so
    // a lookup needs one loop and no recursion.
    for (int32_t i = 1; i < length; ++i) domain->chain()[i] = base->chain()[i - 1];
    return domain;
}

uintptr_t Domain::lookup(Kind kind, const String* name, const Namespace* ns, bool cache) {
    Domain* first = this;
    auto* cacheName = const_cast<String*>(name);
    auto* cacheNs = const_cast<Namespace*>(ns);
    // 1. The caches in chain order; a base's hit is copied into this domain's cache.
    for (int32_t i = 0; i < chainLength_; ++i) {
        const uintptr_t hit = chain()[i]->cacheTable(kind)->get(name, ns);
        if (hit == 0) continue;
        // At i == 0 the hit came from this domain's own cache, so there is nothing to copy.
        if (cache && i > 0) first->cacheTable(kind)->add(cacheName, cacheNs, hit);
        return hit;
    }
    // 2. The own tables from the root back to this domain: a base's definition hides a child's.
    for (int32_t i = chainLength_ - 1; i >= 0; --i) {
        // With a chain of child, base, root where child and base both define a name, i = 2 misses
        // and i = 1 returns the base's value before the child's table is read.
        Domain* domain = chain()[i];
        const uintptr_t hit = domain->ownTable(kind)->get(name, ns);
        if (hit == 0) continue;
        if (cache) {
            // The hit goes into the cache of the defining domain and of the one asked; when they
            // are the same, this test avoids adding it twice. Domains between them get no entry.
            if (domain != first) domain->cacheTable(kind)->add(cacheName, cacheNs, hit);
            first->cacheTable(kind)->add(cacheName, cacheNs, hit);
        }
        return hit;
    }
    // A miss is not cached, so a definition added later is found by the next lookup.
    return 0;
}

Traits* Domain::findClass(const String* name, const Namespace* ns, bool cache) {
    return reinterpret_cast<Traits*>(lookup(Kind::kClasses, name, ns, cache));
}

MethodInfo* Domain::findScript(const String* name, const Namespace* ns, bool cache) {
    return reinterpret_cast<MethodInfo*>(lookup(Kind::kScripts, name, ns, cache));
}

void Domain::addClass(String* name, Namespace* ns, Traits* traits) {
    namedTraits_->add(name, ns, reinterpret_cast<uintptr_t>(traits));
}

void Domain::addScript(String* name, Namespace* ns, MethodInfo* scriptInit) {
    namedScripts_->add(name, ns, reinterpret_cast<uintptr_t>(scriptInit));
}

ClassClosure* Domain::parameterisedClass(ClassClosure* elementClass) const {
    // The key is cast to GCObject* here and in setParameterisedClass alike; a pointer to another
    // base part of the object could have a different address and miss the entry.
    auto* ref = static_cast<pelgc::GCWeakRef*>(parameterisedClasses_->get(static_cast<pelgc::GCObject*>(elementClass)));
    return ref != nullptr ? static_cast<ClassClosure*>(static_cast<pelgc::GCObject*>(ref->get())) : nullptr;
}

void Domain::setParameterisedClass(ClassClosure* elementClass, ClassClosure* vectorClass) {
    if (elementClass == nullptr || vectorClass == nullptr) return;
    auto* vectorObject = static_cast<pelgc::GCObject*>(vectorClass);
    // The weak reference does not keep the vector class alive, so something else has to hold it
    // for as long as it is needed.
    parameterisedClasses_->put(static_cast<pelgc::GCObject*>(elementClass), gc()->getWeakRef(vectorObject));
}

bool Domain::trace(pelgc::GC* gc, std::size_t) {
    gc->traceObject(namedTraits_);
    gc->traceObject(namedTraitsCache_);
    gc->traceObject(namedScripts_);
    gc->traceObject(namedScriptsCache_);
    gc->traceObject(parameterisedClasses_);
    // Starts at 1 because entry 0 is this domain itself. Marking the rest keeps the bases alive as
    // long as a domain over them is.
    for (int32_t i = 1; i < chainLength_; ++i) gc->traceObject(chain()[i]);
    return false;
}

}  // namespace vexcore
