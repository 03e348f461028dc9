#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/gc/GC.h"

namespace vexcore {

// A temporary array for a call vector or a compiled-code entry point: on the native stack up to
// InlineCount elements, else on the collector's scratch stack (released when the array goes). Both
// are scanned for roots, so collected values kept in it stay alive. Elements start zeroed in both
// cases, so a scan before they are filled finds no stale words of an earlier use.
template <typename T, std::size_t InlineCount>
class ScratchArray {
public:
    ScratchArray(pelgc::GC* gc, std::size_t count)
        : elements_(count <= InlineCount ? inline_ : static_cast<T*>(gc->stackAllocPush(count * sizeof(T), guard_))) {
        if (!onNativeStack()) std::fill_n(elements_, count, T{});
    }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    [[nodiscard]] T* data() const { return elements_; }
    [[nodiscard]] bool onNativeStack() const { return elements_ == inline_; }

private:
    T inline_[InlineCount] = {};
    pelgc::ScratchGuard guard_;
    T* elements_;
};

}  // namespace vexcore
