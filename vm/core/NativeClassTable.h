#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"
#include "platform/gc/GCVectorMember.h"

namespace vexcore {

class ClassClosure;
class PoolObject;
class Traits;

// The builtin class objects of one toplevel by builtin class id, filled lazily: the first lookup of an
// id finds the class by its instance traits' qualified name (through the resolver the toplevel
// supplies), later lookups read the table. Builtin class ids are fixed by the engine, so an id out of
// range or a class that cannot be found means a damaged image and stops the process.
class NativeClassTable final : public pelgc::GCObject {
public:
    // Reads the class object that defines instanceTraits' name in owner's global scope.
    using Resolver = ClassClosure* (*)(void* owner, Traits* instanceTraits);

    [[nodiscard]] static NativeClassTable* create(pelgc::GC* gc, PoolObject* pool, void* owner, Resolver resolver);

    [[nodiscard]] ClassClosure* lookupClass(int32_t classId);
    // Stores a class object in a still empty slot (the Vector classes register themselves).
    void setClass(int32_t classId, ClassClosure* classObject);
    [[nodiscard]] int32_t count() const { return static_cast<int32_t>(classes_.size()); }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    NativeClassTable(PoolObject* pool, void* owner, Resolver resolver);

    PoolObject* pool_;
    void* owner_;
    Resolver resolver_;
    pelgc::GCVectorMember<ClassClosure*> classes_;
};

}  // namespace vexcore
