#include "vm/core/AtomTablePairs.h"

#include <algorithm>
#include <new>

namespace vexcore {

AtomTablePairs* AtomTablePairs::create(pelgc::GC* gc, uint32_t atomWords, bool withCache, bool keysMayBeMarked) {
    const std::size_t words = std::size_t{atomWords} + (withCache ? kCacheWords : 0);
    void* memory = gc->allocExtra(sizeof(AtomTablePairs), words * sizeof(Atom), kAllocationFlags);
    return ::new (memory) AtomTablePairs(atomWords, keysMayBeMarked);
}

bool AtomTablePairs::trace(pelgc::GC* gc, std::size_t cursor) {
    const std::size_t begin = cursor * kWordsPerTraceStep;
    if (begin >= atomWords_) return false;
    const std::size_t end = std::min<std::size_t>(begin + kWordsPerTraceStep, atomWords_);
    const Atom* atoms = words();
    // Keys sit at even words. A marked key has bit 0 set, which would turn an integer key into
    // something that looks like a boxed double: strip the mark before the collector reads it.
    const Atom keyMask = keysMayBeMarked_ != 0 ? ~Atom{1} : ~Atom{0};
    for (std::size_t i = begin; i < end; ++i) {
        const Atom word = (i & 1) == 0 ? atoms[i] & keyMask : atoms[i];
        gc->traceAtom(word);
    }
    return end < atomWords_;
}

}  // namespace vexcore
