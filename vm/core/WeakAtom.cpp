#include "vm/core/WeakAtom.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCPageHeader.h"
#include "platform/gc/GCWeakRef.h"
#include "vm/core/AtomTable.h"
#include "vm/core/Namespace.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

[[nodiscard]] const pelgc::GCWeakRef* weakRefOf(Atom word) {
    return static_cast<const pelgc::GCWeakRef*>(atomPointer(word));
}

// The Atom of a live target. Objects with virtual operations (finalizable ones) are script objects,
// Strings, Namespaces or other collected objects carried as object Atoms; anything else is the cell
// of a boxed double.
[[nodiscard]] Atom atomOfTarget(void* target) {
    if ((pelgc::GC::objectBits(target) & pelgc::ObjectBits::kFinalizable) == 0) {
        return pointerAtom(target, kDoubleTag);
    }
    auto* object = static_cast<pelgc::GCObject*>(target);
    if (auto* script = dynamic_cast<ScriptObject*>(object)) return script->toAtom();
    if (auto* string = dynamic_cast<String*>(object)) return stringAtom(string);
    if (auto* ns = dynamic_cast<Namespace*>(object)) return namespaceAtom(ns);
    return pointerAtom(target, kObjectTag);
}

}  // namespace

Atom WeakAtom::makeWeak(pelgc::GC* gc, Atom atom) {
    if (!isWeakenable(atom)) return atom;
    return pointerAtom(gc->getWeakRef(atomPointer(atom)), kDoubleTag);
}

bool WeakAtom::isDead(Atom word) { return isWeak(word) && weakRefOf(word)->isNull(); }

Atom WeakAtom::resolve(Atom word) {
    if (!isWeak(word)) return word;
    void* target = weakRefOf(word)->get();
    return target == nullptr ? kNoAtom : atomOfTarget(target);
}

int32_t WeakAtom::removeDeadEntries(AtomTable& table, Part part) {
    if (!table.isInitialized()) return 0;
    const Atom* words = table.pairs()->words();
    const auto offset = static_cast<uint32_t>(part);
    int32_t removed = 0;
    // Removal rewrites the entry in place, so the scan can go on over the same array.
    for (uint32_t slot = 0; slot < table.atomWords(); slot += 2) {
        const Atom key = words[slot];
        if (key == kNoAtom || key == AtomTable::kDeletedKey || !isDead(words[slot + offset])) continue;
        (void)table.remove(key);
        ++removed;
    }
    return removed;
}

bool WeakAtom::putWouldGrow(const AtomTable& table, Atom key) {
    if (table.contains(key)) return false;
    return uint64_t{5} * (static_cast<uint32_t>(table.size()) + 1) >= uint64_t{2} * table.atomWords();
}

}  // namespace vexcore
