#pragma once

#include <cstdint>

namespace vexcore {

// A script value as a list stores it. The VM's value type is not built yet, so an entry is its 64-bit
// word and the few tag rules the lists need are kept here; when the value type arrives, AtomWord
// becomes that type and these helpers forward to it.
//
// The low three bits are the kind: 1 object, 2 string, 3 namespace, 4 undefined, 5 boolean,
// 6 integer, 7 boxed double; the rest is a pointer or an immediate. Words 0 to 3 are the nulls of the
// pointer kinds.
using AtomWord = uint64_t;

struct AtomWords {
    static constexpr AtomWord kTagMask = 7;
    static constexpr AtomWord kObjectTag = 1;
    static constexpr AtomWord kStringTag = 2;
    static constexpr AtomWord kNamespaceTag = 3;
    static constexpr AtomWord kDoubleTag = 7;
    // The null object: what a released or cleared entry holds.
    static constexpr AtomWord kNullAtom = 1;

    [[nodiscard]] static constexpr AtomWord tagOf(AtomWord atom) { return atom & kTagMask; }
    [[nodiscard]] static constexpr bool hasHeapTag(AtomWord atom) {
        const AtomWord tag = tagOf(atom);
        return tag == kObjectTag || tag == kStringTag || tag == kNamespaceTag || tag == kDoubleTag;
    }
    // The collected block a value refers to, or null for immediates and the null values.
    [[nodiscard]] static void* heapPointerOf(AtomWord atom) {
        return hasHeapTag(atom) ? reinterpret_cast<void*>(static_cast<uintptr_t>(atom & ~kTagMask)) : nullptr;
    }
    [[nodiscard]] static AtomWord fromPointer(const void* pointer, AtomWord tag) {
        return static_cast<AtomWord>(reinterpret_cast<uintptr_t>(pointer)) | tag;
    }
};

}  // namespace vexcore
