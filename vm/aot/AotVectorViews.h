#pragma once

// A typed body's views of the typed vectors it indexes: for a vector its elements are read from (or,
// for a number vector, written to; a vector of objects is only read through its view), the vector
// object, where its entries are and its length, held in C++ locals. An access through a view tests only that the view holds its object and that the index
// lies below the view's length; the vector's header, its length guard and the list cookie are read
// again only when the view holds another vector (or none), and the C++ compiler, which sees locals no
// element store can reach, keeps the view in registers across a loop's element stores.
//
// The view stays true while nothing but the body's inline operations runs: an element store below
// the length changes neither the entries' place nor the length. The translator makes every view hold
// none (forget) after code that may change a vector (a call, an access that left the view for the
// vector's own rules, an interrupt delivered at a back edge, an exception caught), so that no object
// a view held can have been freed, resized or replaced by the time a view is used again. Which view
// an access uses never matters to what it computes: a view of another vector or none is read again.

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "vm/aot/AotElements.h"
#include "vm/aot/AotTyped.h"
#include "vm/core/ListLimits.h"

namespace vexcore::aot::typed {

template <typename Vector>
inline constexpr bool kViewedForReading = std::is_same_v<Vector, vexcore::ObjectVectorObject>;

template <typename Vector>
struct VectorView {
    using Entries = std::conditional_t<kViewedForReading<Vector>, const typename Vector::Entry*, typename Vector::Entry*>;
    const vexcore::ScriptObject* object = nullptr;  // the vector viewed, null for none
    Entries entries = nullptr;
    uint32_t length = 0;
};

template <typename Vector>
inline void forget(VectorView<Vector>& view) {
    view.object = nullptr;
}
inline void forget(vexcore::GlobalMemoryView& view) { view.size = 0; }

// The view made to hold object, read again when it holds another vector or none.
template <typename Vector>
[[gnu::always_inline]] inline void holdInView(VectorView<Vector>& view, vexcore::ScriptObject* object) {
    if (object != view.object) {
        auto* vector = static_cast<Vector*>(object);
        view.length = vector->list().length();  // checks the length guard
        if constexpr (kViewedForReading<Vector>) {
            view.entries = vector->list().viewedEntries();
        } else {
            view.entries = vector->viewedEntries();
        }
        view.object = object;
    }
}

// The length of the vector object, through the view.
template <typename Vector>
[[nodiscard, gnu::always_inline]] inline uint32_t viewLength(VectorView<Vector>& view, vexcore::ScriptObject* object) {
    holdInView(view, object);
    // A list's length stays below kMaxLength: told so, the C++ compiler compares an int index with
    // it in fewer steps (a loop's `i < v.length`).
    if (view.length > vexcore::ListLimits::kMaxLength) __builtin_unreachable();
    return view.length;
}

// Whether index (an int, a uint, a Number's exact integer or a Number) names an entry of the vector
// object below its length, through the view; the entry is then view.entries[static_cast<uint32_t>(index)].
template <typename Vector, typename Index>
[[nodiscard, gnu::always_inline]] inline bool inView(VectorView<Vector>& view, vexcore::ScriptObject* object,
                                                     Index index) {
    holdInView(view, object);
    // A list's length stays below 2^27 (ListLimits), so a negative int, taken as a uint, lies beyond it.
    static_assert(vexcore::ListLimits::kMaxLength <= uint32_t{1} << 31);
    if constexpr (std::is_same_v<Index, double>) {
        return wholeIndex(index, view.length) < view.length;
    } else if constexpr (std::is_same_v<Index, int64_t>) {
        return static_cast<uint64_t>(index) < view.length;
    } else {
        return static_cast<uint32_t>(index) < view.length;
    }
}

// inView for a read at the counter of a loop's copy that polls where its counter reaches at
// (runsBeforePoll, AotTyped.h): the index below the view's length and at, the test the copy's back
// edge made of the same values, which the C++ compiler then drops. An index at the point takes the
// read's rare path (the vector's own rules, then the original body), which is as right for any index.
template <typename Vector>
[[nodiscard, gnu::always_inline]] inline bool inViewBeforePoll(VectorView<Vector>& view, vexcore::ScriptObject* object,
                                                               int32_t index, int32_t at) {
    holdInView(view, object);
    return static_cast<uint32_t>(index) < std::min(view.length, static_cast<uint32_t>(at));
}

// A counted loop's test that the reads of its remaining iterations lie inside a vector (the
// translator's counted vector loops), at its back edge once counter < limit held: whether the view
// holds the vector (not null) with an entry at reach past every value below limit that the counter
// takes from counter (>= 0) on in steps of stride; the last such value is worked out only when the
// limit itself lies too near the end (a loop that reads the next step's first entries, say), as a
// quotient of unsigned 32-bit words: counter < limit <= 2^32 - 1, so the distance to the last value
// below limit fits one, and its division by the constant stride is a multiply and a shift. A list's
// length stays below 2^27, so a counter that ends such a loop one stride past its last read never
// wraps.
template <typename Vector>
[[nodiscard, gnu::always_inline]] inline bool countedReadsInside(VectorView<Vector>& view, Atom vector, int32_t counter,
                                                                 int64_t limit, int32_t stride, int32_t reach) {
    static_assert(vexcore::ListLimits::kMaxLength <= uint32_t{1} << 30);
    if (counter < 0 || vexcore::isNullOrUndefinedAtom(vector)) return false;
    holdInView(view, vexcore::atomObject(vector));
    if (limit + reach <= int64_t{view.length}) [[likely]] return true;
    const uint32_t steps = static_cast<uint32_t>(limit - 1 - counter) / static_cast<uint32_t>(stride);
    return counter + int64_t{steps * static_cast<uint32_t>(stride)} + reach < int64_t{view.length};
}

// An element of a Vector of objects the view holds (inView): a word never written reads as null.
[[nodiscard, gnu::always_inline]] inline Atom viewedObjectEntry(const VectorView<vexcore::ObjectVectorObject>& view,
                                                                std::size_t index) {
    return vexcore::ObjectVectorElements::box(nullptr, view.entries[index]);
}

// The word of such an element as it is (0 where never written), for the receiver of a call at once:
// the call's null test (receiverTable) takes 0 for null, one test where a word boxed first takes two.
[[nodiscard, gnu::always_inline]] inline Atom viewedObjectWord(const VectorView<vexcore::ObjectVectorObject>& view,
                                                               std::size_t index) {
    return view.entries[index];
}

// An element of a typed Vector the view does not hold in place, and a store there (a number vector's):
// under the vector's own rules, as the accesses without a view take them.
template <typename Vector, typename Index>
[[nodiscard]] inline typename Vector::Entry viewGetOutside(MethodState& st, vexcore::ScriptObject* object, Index index) {
    if constexpr (kViewedForReading<Vector>) {
        return objectVectorGetOutside(st, object, index);
    } else if constexpr (std::is_same_v<Index, double> || std::is_same_v<Index, int64_t>) {
        return vectorGetAtOutside<Vector>(st, object, static_cast<double>(index));
    } else {
        return vectorGetOutside<Vector>(st, object, index);
    }
}
template <typename Vector, typename Index>
inline void viewSetOutside(MethodState& st, vexcore::ScriptObject* object, Index index, typename Vector::Entry value) {
    if constexpr (std::is_same_v<Index, double> || std::is_same_v<Index, int64_t>) {
        vectorSetAtOutside<Vector>(st, object, static_cast<double>(index), value);
    } else {
        vectorSetOutside<Vector>(st, object, index, value);
    }
}

// The interrupt poll of a loop back edge in a body that keeps views: code run for a delivered
// interrupt may change any vector or the memory, so every view given is forgotten after it.
template <typename... Views>
[[gnu::always_inline]] inline void viewsBackEdge(vexcore::VmCore& core, const vexcore::MethodEnv* env, Views&... views) {
    if (core.interruptPending()) [[unlikely]] {
        core.checkInterruptForMethod(env);
        (forget(views), ...);
    }
}
// The same poll, counted down as backEdge (AotTyped.h) counts it.
template <typename... Views>
[[gnu::always_inline]] inline void viewsBackEdgeOnBudget(vexcore::VmCore& core, const vexcore::MethodEnv* env,
                                                         int32_t& budget, Views&... views) {
    if (spendPollBudget(budget)) [[unlikely]] viewsBackEdge(core, env, views...);
}

}  // namespace vexcore::aot::typed
