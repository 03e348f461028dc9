#pragma once

#include <cstdint>

#include "vm/core/Atom.h"

namespace pelgc {
class GC;
}

namespace vexcore {

class AtomTable;

// The weak form of an Atom, as the weak-key and weak-value tables store it: a non-null pointer Atom
// (object, String, Namespace or boxed double) is replaced by the collector's one GCWeakRef of what it
// points to, tagged 7. Every other Atom (the nulls, undefined, booleans, integers) stays as it is.
//
// In a weak slot every non-null tag-7 word is a weak reference (boxed doubles are made weak as well),
// so the word alone says whether it is weak. The same object always gives the same weak word, which
// keeps keys identity-compared.
class WeakAtom {
public:
    WeakAtom() = delete;

    // Whether atom has a weak form.
    [[nodiscard]] static bool isWeakenable(Atom atom) {
        return atom >= 8 && atomTag(atom) != kUndefinedTag && atomTag(atom) != kBooleanTag &&
               atomTag(atom) != kIntegerTag;
    }
    // The weak form of atom (atom itself when it has none).
    [[nodiscard]] static Atom makeWeak(pelgc::GC* gc, Atom atom);
    // Whether a word read from a weak slot is a weak reference.
    [[nodiscard]] static bool isWeak(Atom word) { return atomTag(word) == kDoubleTag && word >= 8; }
    // Whether a word read from a weak slot is a weak reference whose target was collected.
    [[nodiscard]] static bool isDead(Atom word);
    // The Atom a word read from a weak slot stands for: a strong word as it is, a weak one as the Atom
    // of its live target (a script object's own toAtom, a String, a Namespace or a boxed double), and
    // kNoAtom when the target was collected.
    [[nodiscard]] static Atom resolve(Atom word);

    // Which word of each pair a weak table keeps weak.
    enum class Part { kKey = 0, kValue = 1 };
    // Deletes every entry of table whose weak part is a weak reference to a collected target;
    // answers how many went.
    static int32_t removeDeadEntries(AtomTable& table, Part part);
    // Whether putting key (already in its stored form) would make table grow: a new key that brings
    // the entries, deleted ones included, to 80 % of the pairs.
    [[nodiscard]] static bool putWouldGrow(const AtomTable& table, Atom key);
};

}  // namespace vexcore
