#pragma once

#include <utility>

#include "vm/core/AtomMember.h"

namespace vexcore {

// An atom kept in memory outside the collected heap (an engine object's field, a chunk of atoms), with
// the counted reference a stored atom carries: counts record heap references only, so an object or a
// string that only a root over such memory reaches would be reaped as soon as no stack word points to
// it. The root that covers this word keeps its value through a collection's mark. One word, laid out
// like a bare Atom. Movable (the moved-from holder is left empty), not copyable.
class HeldAtom {
public:
    HeldAtom() = default;
    explicit HeldAtom(Atom value) : value_(value) { AtomMember::retain(value_); }
    // The moves take over the count, as pelgc::HeldRef's do for an object pointer.
    HeldAtom(HeldAtom&& other) noexcept : value_(std::exchange(other.value_, kNoAtom)) {}
    HeldAtom& operator=(HeldAtom&& other) noexcept {
        if (this != &other) AtomMember::release(std::exchange(value_, std::exchange(other.value_, kNoAtom)));
        return *this;
    }
    HeldAtom(const HeldAtom&) = delete;
    HeldAtom& operator=(const HeldAtom&) = delete;
    ~HeldAtom() { AtomMember::release(value_); }

    // Holds value in place of what was held.
    HeldAtom& operator=(Atom value) {
        AtomMember::retain(value);
        AtomMember::release(std::exchange(value_, value));
        return *this;
    }

    [[nodiscard]] Atom get() const { return value_; }
    operator Atom() const { return value_; }  // NOLINT: reads like a plain atom

private:
    Atom value_ = kNoAtom;
};

static_assert(sizeof(HeldAtom) == sizeof(Atom), "a held atom is one word");

}  // namespace vexcore
