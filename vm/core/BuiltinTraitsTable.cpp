/*
 * Fills one core's table of builtin types in two passes over the parsed builtin block. The
 * instance pass puts null and void in their slots, then matches the block's classes by local name,
 * stamps their type codes and renames the typed vectors. The class pass finds the class-side types
 * once the block has classes. Names are interned before a search, so both searches compare string
 * pointers, and a type the block lacks leaves its slot as it was.
 */
#include "vm/core/BuiltinTraitsTable.h"

#include "platform/gc/GC.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

struct InstanceEntry {
    BuiltinType type;
    const char* name;
};

constexpr InstanceEntry kInstanceEntries[] = {
#define LUMIO_BUILTIN_INSTANCE_TRAITS(type, name) {BuiltinType::type, name},
#include "vm/core/BuiltinTraits.def"
};

// Expanded from the same list as the BuiltinClassTraits enumerators, so entry i is the name of
// enumerator i; initClassTraits relies on that order.
constexpr const char* kClassTraitsNames[] = {
#define LUMIO_BUILTIN_CLASS_TRAITS(identifier, name) name,
#include "vm/core/BuiltinTraits.def"
};

// The display names of the typed vectors, whose block names carry their element kind after a "$".
struct VectorDisplayName {
    BuiltinType type;
    const char* name;
};

constexpr VectorDisplayName kVectorDisplayNames[] = {
    {BuiltinType::kVectorDouble, "Vector.<Number>"},
    {BuiltinType::kVectorInt, "Vector.<int>"},
    {BuiltinType::kVectorUint, "Vector.<uint>"},
    {BuiltinType::kVectorObject, "Vector.<*>"},
};

}  // namespace

BuiltinTraitsTable::BuiltinTraitsTable(VmCore& core) : GCRoot(core.gc(), this, sizeof(*this), true), core_(core) {}

// The renaming must come last: assignTypeCodes finds the vectors by their block names and fills
// the slots that the renaming loop reads.
void BuiltinTraitsTable::initInstanceTraits(PoolObject* builtinPool) {
    // 1. The two types no block defines.
    instances_[static_cast<int32_t>(BuiltinType::kNull)] = singletonTraits(builtinPool, BuiltinType::kNull, "null");
    instances_[static_cast<int32_t>(BuiltinType::kVoid)] = singletonTraits(builtinPool, BuiltinType::kVoid, "void");

    // 2. Every other builtin type is a class of the block.
    assignTypeCodes(core_, builtinPool, instances_);

    // 3. The typed vectors print with their element type.
    for (const VectorDisplayName& vector : kVectorDisplayNames) {
        Traits* traits = instanceTraits(vector.type);
        // Only the local name changes; the namespace is passed back as it was.
        if (traits != nullptr) traits->setName(traits->ns(), core_.internConstantStringLatin1(vector.name));
    }
}

void BuiltinTraitsTable::initClassTraits(PoolObject* builtinPool) {
    for (int32_t i = 0; i < static_cast<int32_t>(BuiltinClassTraits::kCount); ++i) {
        classes_[i] = findClassTraits(kClassTraitsNames[i], builtinPool);
    }
}

Traits* BuiltinTraitsTable::findClassTraits(const char* name, PoolObject* pool) {
    // Interned once, ahead of the loop, because the comparison below is by pointer and not by
    // characters.
    const String* interned = core_.internConstantStringLatin1(name);
    for (uint32_t i = 0; i < pool->classCount(); ++i) {
        Traits* traits = pool->getClass(i);
        if (traits != nullptr && traits->name() == interned) return traits;
    }
    return nullptr;
}

void BuiltinTraitsTable::assignTypeCodes(VmCore& core, PoolObject* pool, Traits* (&types)[kBuiltinTypeCount]) {
    for (const InstanceEntry& entry : kInstanceEntries) {
        Traits* traits = findInstanceTraits(core.internConstantStringLatin1(entry.name), pool);
        // A missing class is no error: its slot in types keeps what the caller had there.
        if (traits == nullptr) continue;
        traits->setBuiltinType(entry.type);
        if (entry.type == BuiltinType::kXML || entry.type == BuiltinType::kXMLList) traits->setDynamic(false);
        // The type code is the index: XML, code 25, lands in the last of the 26 slots.
        types[static_cast<int32_t>(entry.type)] = traits;
    }
}

Traits* BuiltinTraitsTable::findInstanceTraits(const String* name, PoolObject* pool) {
    for (uint32_t i = 0; i < pool->instanceCount(); ++i) {
        Traits* traits = pool->getInstance(i);
        if (traits != nullptr && traits->name() == name) return traits;
    }
    return nullptr;
}

Traits* BuiltinTraitsTable::singletonTraits(PoolObject* pool, BuiltinType type, const char* name) {
    // The block loader makes null and void for the parser; the core uses the same records.
    if (Traits* made = pool->loader().builtinTraits(type)) return made;
    Traits* traits = Traits::create(pool, nullptr, 0, 0, 0, TraitsKind::kSingleton);
    traits->setName(core_.publicNamespaceForVersion(0), core_.internConstantStringLatin1(name));
    traits->setBuiltinType(type);
    traits->setFinal();
    traits->resolveSignatures(nullptr);
    return traits;
}

// Both arrays are visited in one call, so the cursor is not used.
bool BuiltinTraitsTable::trace(pelgc::GC* gc, std::size_t) {
    for (const Traits* traits : instances_) gc->traceObject(traits);
    for (const Traits* traits : classes_) gc->traceObject(traits);
    return false;
}

}  // namespace vexcore
