#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCRoot.h"
#include "vm/core/BuiltinType.h"

namespace vexcore {

class PoolObject;
class String;
class Traits;
class VmCore;

// The class-side types the core keeps (BuiltinTraits.def).
enum class BuiltinClassTraits : int32_t {
#define LUMIO_BUILTIN_CLASS_TRAITS(identifier, name) identifier,
#include "vm/core/BuiltinTraits.def"
    kCount
};

// The core's table of builtin types, filled from the builtin block: the instance traits of every
// builtin type code (Array 1 .. XML 25; null and void are made here, the others are the block's
// classes) and the class traits the conversions and the toplevel read. One per core; a root over the
// traits it names.
class BuiltinTraitsTable final : public pelgc::GCRoot {
public:
    explicit BuiltinTraitsTable(VmCore& core);

    // Run when the builtin block is parsed: makes null and void, gives each builtin class its code
    // (XML and XMLList lose their dynamic flag) and renames the typed vectors for display.
    void initInstanceTraits(PoolObject* builtinPool);
    // Run after the block's classes exist: finds the class-side types.
    void initClassTraits(PoolObject* builtinPool);
    // The first class traits in the pool's class list whose local name is name, or null.
    [[nodiscard]] Traits* findClassTraits(const char* name, PoolObject* pool);
    // Gives each builtin class of the pool (found by its local name, in any namespace) its type code
    // and records it in types by code; XML and XMLList lose their dynamic flag. Codes whose class the
    // pool lacks keep their entry. Works while the parser is between the instance and class sections.
    static void assignTypeCodes(VmCore& core, PoolObject* pool, Traits* (&types)[kBuiltinTypeCount]);

    // Null until initInstanceTraits found the type (and for BuiltinType::kNone).
    [[nodiscard]] Traits* instanceTraits(BuiltinType type) const { return instances_[static_cast<int32_t>(type)]; }
    [[nodiscard]] Traits* classTraits(BuiltinClassTraits which) const {
        return classes_[static_cast<int32_t>(which)];
    }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    // The first instance traits in the pool's class list whose local name is name, or null.
    [[nodiscard]] static Traits* findInstanceTraits(const String* name, PoolObject* pool);
    // null or void: the loader's when it made them already, else a new final singleton type.
    [[nodiscard]] Traits* singletonTraits(PoolObject* pool, BuiltinType type, const char* name);

    VmCore& core_;
    Traits* instances_[kBuiltinTypeCount] = {};
    Traits* classes_[static_cast<int32_t>(BuiltinClassTraits::kCount)] = {};
};

}  // namespace vexcore
