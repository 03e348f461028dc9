#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/gc/GC.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"

namespace vexcore {

// Plain instances, made inline: the class objects whose creation procedure is
// ClassClosure::createPlainInstance make theirs here, and compiled code's `new` of such a class makes
// them in place, without the procedure's indirect call.

// Memory for an instance of traits (at least bytes): zeroed, counted, finalized and exactly traced. An
// instance of the type's own size comes from the size class the type keeps.
[[nodiscard]] inline void* instanceMemory(pelgc::GC* gc, const Traits* traits, std::size_t bytes = sizeof(ScriptObject)) {
    const uint32_t total = traits->totalSize();
    if (bytes <= total && traits->instanceSizeClass() != Traits::kNoSizeClass) [[likely]] {
        return gc->allocOfClass(total, traits->instanceSizeClass(), pelgc::RCObject::kDefaultFlags);
    }
    return gc->alloc(std::max<std::size_t>(bytes, total), pelgc::RCObject::kDefaultFlags);
}

// A new instance of classObject's instance table with the class's prototype as its delegate; its slots
// are zero (the caller stores their defaults).
[[nodiscard]] inline ScriptObject* newPlainInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    void* memory = instanceMemory(classObject->gc(), instances->traits());
    return ::new (memory) ScriptObject(instances, classObject->prototypePtr());
}

// newPlainInstance through the recipe the class keeps (ClassClosure::keepPlainInstanceRecipe): the
// allocator straight from the class object, three dependent loads to the memory instead of the
// chain through the class's table, traits, size class, collector and allocator table. Null when the
// class keeps none, when its table no longer makes plain instances (the lazy-prototype trampoline put
// back) or while an object observer watches: the caller takes the general path then.
[[nodiscard]] inline ScriptObject* newKeptPlainInstance(ClassClosure* classObject) {
    pelgc::GCAlloc* allocator = classObject->keptInstanceAllocator();
    if (allocator == nullptr) return nullptr;
    DispatchTable* instances = classObject->keptInstanceTable();
    pelgc::GC* gc = classObject->gc();
    if (instances->createInstance() != &ClassClosure::createPlainInstance || gc->objectObserver() != nullptr) [[unlikely]] {
        return nullptr;
    }
    void* memory = gc->allocFrom(*allocator, pelgc::RCObject::kDefaultFlags);
    return ::new (memory) ScriptObject(instances, classObject->prototypePtr(), ScriptObject::kUnobserved);
}

}  // namespace vexcore
