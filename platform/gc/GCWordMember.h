#pragma once

#include <cstdint>

#include "platform/gc/GC.h"

namespace pelgc {

// A word field of a collected object that holds either a pointer to a collected object or a value
// the collector must not follow (an offset, a small tagged number, the address of code or static
// data); the holder tells which from its own state. Every store runs the write barrier as a pointer
// store would, on the object that holds the field (found from the field's address), whatever the
// word is: while the collector marks, the holder turns grey again.
//
// Only for fields inside collected objects (an array of entries in a collected block too). The
// holder reports the word to the marker when it is a pointer, or its block is scanned conservatively.
class GCWordMember {
public:
    GCWordMember() = default;
    // Initialising a field of a new object needs no barrier while its constructor holds it on the thread
    // stack and has not published it: it is white, or black only because a slice found it there, and the
    // final mark rescans those. A store into any other object, or after publishing, takes the barrier.
    GCWordMember(uintptr_t word) : word_(word) {}  // NOLINT: converting on purpose, like a plain word
    GCWordMember(const GCWordMember&) = delete;
    GCWordMember& operator=(const GCWordMember&) = delete;

    // Stores word, through the barrier of gc (the collector of the object that holds the field).
    void set(GC* gc, uintptr_t word) {
        gc->writeBarrierTrapAddress(&word_);
        word_ = word;
    }

    // Empties the field: 0 refers to nothing, so the store needs no barrier.
    void clear() { word_ = 0; }

    [[nodiscard]] uintptr_t get() const { return word_; }
    operator uintptr_t() const { return word_; }  // NOLINT: reads like a plain word

private:
    uintptr_t word_ = 0;
};

static_assert(sizeof(GCWordMember) == sizeof(uintptr_t), "a word field is one word");

}  // namespace pelgc
