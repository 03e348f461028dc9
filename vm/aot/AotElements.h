#pragma once

// Elements of the Arrays and typed Vectors that the verifier typed, by an int, uint or Number index,
// in typed compiled code. An element of a Vector.<int>, Vector.<uint> or Vector.<Number> below the
// length is read and written in place, in its native form; any other index (out of range, appending
// at the length, a Number index) goes through the typed element entry points, under the vector's own
// rules. A Number index that the translator also holds as an exact integer (i - 1 of ints) names its
// entry through the integer. The object is the non-null object boundObject gave, of the kind the
// verifier proved.
//
// The global memory of the running code's domain, by address: the body keeps a view of it (its base
// and size, GlobalMemoryView) and tests each access against the view inline. An access past the
// view's end reads the view again (aotDomainMemoryView: the guard check, and RangeError #1506 where
// the memory really ends), as does the first access after code that may have replaced or resized
// the memory, after which the translator leaves the view's size 0. A counted loop whose remaining
// accesses all lie inside the view runs them without the tests (countedLoopRun).

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "vm/aot/AotOps.h"
#include "vm/aot/AotProperties.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/aot/AotMemory.h"
#include "vm/core/ListLimits.h"

namespace vexcore::aot::typed {

// ---- Global memory ----------------------------------------------------------------------------------------------

// Value at address of the memory, little-endian and unaligned.
template <typename Value>
[[nodiscard]] inline Value loadMemory(vexcore::MethodEnv* env, vexcore::GlobalMemoryView& view, uint32_t address) {
    if (uint64_t{address} + sizeof(Value) > view.size) [[unlikely]] {
        view = vexcore::aotDomainMemoryView(env, address, sizeof(Value));
    }
    Value value;
    std::memcpy(&value, view.base + address, sizeof(Value));
    return value;
}

template <typename Value>
inline void storeMemory(vexcore::MethodEnv* env, vexcore::GlobalMemoryView& view, uint32_t address, Value value) {
    if (uint64_t{address} + sizeof(Value) > view.size) [[unlikely]] {
        view = vexcore::aotDomainMemoryView(env, address, sizeof(Value));
    }
    std::memcpy(view.base + address, &value, sizeof(Value));
}

// A counted loop's iterations that need no bounds tests (see the translator's counted loops): at
// its back edge, with counter < limit, the body reads and writes only at the counter, which grows by
// stride per iteration, touching at most reach bytes from the counter's value at the iteration's start. When every
// remaining iteration stays inside the view (and the counter does not wrap), the number of them to
// run in a row, at most kCountedLoopRun so that the back edge still polls for interrupts; else 0.
inline constexpr int64_t kCountedLoopRun = int64_t{1} << 16;
[[nodiscard]] inline int32_t countedLoopRun(const vexcore::GlobalMemoryView& view, int32_t counter, int32_t limit,
                                            int32_t stride, int32_t reach) {
    if (counter < 0) return 0;
    const int64_t remaining = (int64_t{limit} - 1 - counter) / stride + 1;
    const int64_t last = counter + (remaining - 1) * stride;  // the counter in the last iteration
    if (last + reach > static_cast<int64_t>(view.size) || last + stride > INT32_MAX) return 0;
    return static_cast<int32_t>(remaining < kCountedLoopRun ? remaining : kCountedLoopRun);
}

// Value at address of a view that holds it, and a store there. The address is an int, never negative
// here (a counted run's), so that a counter stepping without wrap-around gives addresses the C++
// compiler sees grow by a stride.
template <typename Value>
[[nodiscard]] inline Value loadMemoryInView(const vexcore::GlobalMemoryView& view, int32_t address) {
    Value value;
    std::memcpy(&value, view.base + address, sizeof(Value));
    return value;
}
template <typename Value>
inline void storeMemoryInView(const vexcore::GlobalMemoryView& view, int32_t address, Value value) {
    std::memcpy(view.base + address, &value, sizeof(Value));
}

// Whether an int or uint index names an entry below the length (or at it, for a length one more
// than a list's): one unsigned compare, since a list's length stays below 2^27 (ListLimits), so a
// negative int, taken as a uint, lies beyond it.
template <typename Index>
[[nodiscard]] inline bool isInRange(Index index, uint32_t length) {
    static_assert(vexcore::ListLimits::kMaxLength < uint32_t{1} << 31);
    return static_cast<uint32_t>(index) < length;
}

// The element accesses below the length are inlined into every caller; the others call out to the
// vector's rules (vectorGetOutside, vectorSetOutside), kept out of line so that the in-place access
// stays small enough for the C++ compiler to inline where it is used, as in a sort's inner loop.
//
// An access that called out and came back checks its list's length guard again (checkAfterOutside):
// the call may have changed the vector, so the C++ compiler loads the list's storage, length and
// guard again there, on the cold path. Where the paths meet it then holds them in registers for
// both, and a following access to the vector loads none of them again while nothing in between may
// store to them: in a run of Number accesses each one tests only its index against the length.
template <typename List>
[[gnu::always_inline]] inline void checkAfterOutside(const List& list) {
    (void)list.length();
}

template <typename Vector, typename Index>
[[gnu::noinline, gnu::cold]] typename Vector::Entry vectorGetOutside(MethodState& st, vexcore::ScriptObject* object, Index index) {
    constexpr bool kSigned = std::is_signed_v<Index>;
    if constexpr (std::is_same_v<Vector, vexcore::IntVectorObject>) {
        return kSigned ? vexcore::aotIntVectorGetInt(st.frame, static_cast<int32_t>(index), object)
                       : vexcore::aotIntVectorGetUint(st.frame, static_cast<uint32_t>(index), object);
    } else if constexpr (std::is_same_v<Vector, vexcore::UIntVectorObject>) {
        return kSigned ? vexcore::aotUintVectorGetInt(st.frame, static_cast<int32_t>(index), object)
                       : vexcore::aotUintVectorGetUint(st.frame, static_cast<uint32_t>(index), object);
    } else {
        return kSigned ? vexcore::aotDoubleVectorGetInt(st.frame, static_cast<int32_t>(index), object)
                       : vexcore::aotDoubleVectorGetUint(st.frame, static_cast<uint32_t>(index), object);
    }
}

template <typename Vector, typename Index>
[[nodiscard, gnu::always_inline]] inline typename Vector::Entry vectorGet(MethodState& st, vexcore::ScriptObject* object, Index index) {
    const auto& list = static_cast<const Vector*>(object)->list();
    if (isInRange(index, list.length())) [[likely]] return list.get(static_cast<uint32_t>(index));
    const typename Vector::Entry entry = vectorGetOutside<Vector>(st, object, index);
    checkAfterOutside(list);
    return entry;
}

template <typename Vector, typename Index>
[[gnu::noinline, gnu::cold]] void vectorSetOutside(MethodState& st, vexcore::ScriptObject* object, Index index,
                                                   typename Vector::Entry value) {
    constexpr bool kSigned = std::is_signed_v<Index>;
    if constexpr (std::is_same_v<Vector, vexcore::IntVectorObject>) {
        kSigned ? vexcore::aotIntVectorSetInt(st.frame, static_cast<int32_t>(index), object, value)
                : vexcore::aotIntVectorSetUint(st.frame, static_cast<uint32_t>(index), object, value);
    } else if constexpr (std::is_same_v<Vector, vexcore::UIntVectorObject>) {
        kSigned ? vexcore::aotUintVectorSetInt(st.frame, static_cast<int32_t>(index), object, value)
                : vexcore::aotUintVectorSetUint(st.frame, static_cast<uint32_t>(index), object, value);
    } else {
        kSigned ? vexcore::aotDoubleVectorSetInt(st.frame, static_cast<int32_t>(index), object, value)
                : vexcore::aotDoubleVectorSetUint(st.frame, static_cast<uint32_t>(index), object, value);
    }
}

template <typename Vector, typename Index>
[[gnu::always_inline]] inline void vectorSet(MethodState& st, vexcore::ScriptObject* object, Index index,
                                             typename Vector::Entry value) {
    auto* vector = static_cast<Vector*>(object);
    if (isInRange(index, vector->list().length())) [[likely]] {
        vector->setNumericEntry(static_cast<uint32_t>(index), value);
        return;
    }
    vectorSetOutside<Vector>(st, object, index, value);
    checkAfterOutside(vector->list());
}

// The entry a Number index names in place: a whole number below the length (-0 names entry 0); the
// length for any other index (a fraction, a negative or huge one, NaN), which the vector's own rules
// then take.
[[nodiscard]] inline uint32_t wholeIndex(double index, uint32_t length) {
    if (!(index >= 0 && index < length)) return length;
    const auto whole = static_cast<uint32_t>(index);
    return whole == index ? whole : length;
}

// An element of a Vector.<int>, Vector.<uint> or Vector.<Number> by a Number index (such as i - 1, a
// Number to the verifier): in place when it names an entry, else as the generic access does. Like
// the int and uint forms, the in-place access is always inlined and the rest kept out of line, so
// that a large method (a contact generator's) reads its entries without a call.
template <typename Vector>
[[gnu::noinline, gnu::cold]] typename Vector::Entry vectorGetAtOutside(MethodState& st, vexcore::ScriptObject* object,
                                                                       double index) {
    if constexpr (std::is_same_v<Vector, vexcore::IntVectorObject>) {
        return vexcore::aotIntVectorGetDouble(st.frame, object, index);
    } else if constexpr (std::is_same_v<Vector, vexcore::UIntVectorObject>) {
        return vexcore::aotUintVectorGetDouble(st.frame, object, index);
    } else {
        return vexcore::aotDoubleVectorGetDouble(st.frame, object, index);
    }
}

template <typename Vector>
[[nodiscard, gnu::always_inline]] inline typename Vector::Entry vectorGetAt(MethodState& st,
                                                                            vexcore::ScriptObject* object,
                                                                            double index) {
    const auto& list = static_cast<const Vector*>(object)->list();
    const uint32_t entry = wholeIndex(index, list.length());
    if (entry < list.length()) [[likely]] return list.get(entry);
    const typename Vector::Entry outside = vectorGetAtOutside<Vector>(st, object, index);
    checkAfterOutside(list);
    return outside;
}

template <typename Vector>
[[gnu::noinline, gnu::cold]] void vectorSetAtOutside(MethodState& st, vexcore::ScriptObject* object, double index,
                                                     typename Vector::Entry value) {
    if constexpr (std::is_same_v<Vector, vexcore::IntVectorObject>) {
        vexcore::aotIntVectorSetDouble(st.frame, object, index, value);
    } else if constexpr (std::is_same_v<Vector, vexcore::UIntVectorObject>) {
        vexcore::aotUintVectorSetDouble(st.frame, object, index, value);
    } else {
        vexcore::aotDoubleVectorSetDouble(st.frame, object, index, value);
    }
}

template <typename Vector>
[[gnu::always_inline]] inline void vectorSetAt(MethodState& st, vexcore::ScriptObject* object, double index,
                                               typename Vector::Entry value) {
    auto* vector = static_cast<Vector*>(object);
    const uint32_t entry = wholeIndex(index, vector->list().length());
    if (entry < vector->list().length()) [[likely]] {
        vector->setNumericEntry(entry, value);
        return;
    }
    vectorSetAtOutside<Vector>(st, object, index, value);
    checkAfterOutside(vector->list());
}

// The same by a Number index the translator also holds as an exact integer (i - 1 of ints): the
// integer names an entry below the length with no test of the double; any other index is the
// Number's (the double equals the integer), which names no entry in place either.
template <typename Vector>
[[nodiscard, gnu::always_inline]] inline typename Vector::Entry vectorGetExact(MethodState& st,
                                                                               vexcore::ScriptObject* object,
                                                                               int64_t index) {
    const auto& list = static_cast<const Vector*>(object)->list();
    if (static_cast<uint64_t>(index) < list.length()) [[likely]] return list.get(static_cast<uint32_t>(index));
    const typename Vector::Entry entry = vectorGetAtOutside<Vector>(st, object, static_cast<double>(index));
    checkAfterOutside(list);
    return entry;
}

template <typename Vector>
[[gnu::always_inline]] inline void vectorSetExact(MethodState& st, vexcore::ScriptObject* object, int64_t index,
                                                  typename Vector::Entry value) {
    auto* vector = static_cast<Vector*>(object);
    if (static_cast<uint64_t>(index) < vector->list().length()) [[likely]] {
        vector->setNumericEntry(static_cast<uint32_t>(index), value);
        return;
    }
    vectorSetAtOutside<Vector>(st, object, static_cast<double>(index), value);
    checkAfterOutside(vector->list());
}

// An element of a Vector of objects (Vector.<*> or Vector.<C>) by an int, uint, Number or a Number's
// exact integer index that names no entry in place: by the generic read, under the vector's own rules.
template <typename Index>
[[gnu::noinline, gnu::cold]] Atom objectVectorGetOutside(MethodState& st, vexcore::ScriptObject* object, Index index) {
    if constexpr (std::is_same_v<Index, double> || std::is_same_v<Index, int64_t>) {
        return vexcore::aotGetPropertyDouble(st.frame, vexcore::objectAtom(object), static_cast<double>(index));
    } else if constexpr (std::is_signed_v<Index>) {
        return vexcore::aotGetPropertyInt(st.frame, index, vexcore::objectAtom(object));
    } else {
        return vexcore::aotGetPropertyUint(st.frame, index, vexcore::objectAtom(object));
    }
}

// An element of a Vector of objects below the length, in place (a word never written reads as null);
// any other index by the generic read.
template <typename Index>
[[nodiscard, gnu::always_inline]] inline Atom objectVectorGet(MethodState& st, vexcore::ScriptObject* object,
                                                              Index index) {
    const auto& list = static_cast<const vexcore::ObjectVectorObject*>(object)->list();
    if (isInRange(index, list.length())) [[likely]] {
        return vexcore::ObjectVectorElements::box(nullptr, list.get(static_cast<uint32_t>(index)));
    }
    const Atom outside = objectVectorGetOutside(st, object, index);
    checkAfterOutside(list);
    return outside;
}

// An element of a Vector of objects by a Number index: in place when it names an entry.
[[nodiscard, gnu::always_inline]] inline Atom objectVectorGetAt(MethodState& st, vexcore::ScriptObject* object,
                                                                double index) {
    const auto& list = static_cast<const vexcore::ObjectVectorObject*>(object)->list();
    const uint32_t entry = wholeIndex(index, list.length());
    if (entry < list.length()) [[likely]] return vexcore::ObjectVectorElements::box(nullptr, list.get(entry));
    const Atom outside = objectVectorGetOutside(st, object, index);
    checkAfterOutside(list);
    return outside;
}

// The same by a Number index's exact integer.
[[nodiscard, gnu::always_inline]] inline Atom objectVectorGetExact(MethodState& st, vexcore::ScriptObject* object,
                                                                   int64_t index) {
    const auto& list = static_cast<const vexcore::ObjectVectorObject*>(object)->list();
    if (static_cast<uint64_t>(index) < list.length()) [[likely]] {
        return vexcore::ObjectVectorElements::box(nullptr, list.get(static_cast<uint32_t>(index)));
    }
    const Atom outside = objectVectorGetOutside(st, object, index);
    checkAfterOutside(list);
    return outside;
}

// A store into a Vector of objects by an int or uint index below the length or at it (an append
// where the vector may grow): the value converted to the element type first, as the vector's own
// store does (TypeError #1034; a conversion to String may run script code), unless the translator
// proved it of that type or null (kProven); any other index by the generic store, under the
// vector's own rules.
template <bool kProven, typename Index>
inline void objectVectorSet(MethodState& st, vexcore::ScriptObject* object, Index index, Atom value) {
    auto* vector = static_cast<vexcore::ObjectVectorObject*>(object);
    if (isInRange(index, vector->list().length() + 1)) [[likely]] {
        vector->storeAt(static_cast<uint32_t>(index), kProven ? value : vexcore::ObjectVectorElements::convert(*vector, value));
        return;
    }
    if constexpr (std::is_signed_v<Index>) {
        vexcore::aotSetPropertyInt(st.frame, index, vexcore::objectAtom(object), value);
    } else {
        vexcore::aotSetPropertyUint(st.frame, index, vexcore::objectAtom(object), value);
    }
}

// The same by a Number index: in place when it names an entry.
template <bool kProven>
inline void objectVectorSetAt(MethodState& st, vexcore::ScriptObject* object, double index, Atom value) {
    auto* vector = static_cast<vexcore::ObjectVectorObject*>(object);
    const uint32_t entry = wholeIndex(index, vector->list().length());
    if (entry < vector->list().length()) [[likely]] {
        vector->storeAt(entry, kProven ? value : vexcore::ObjectVectorElements::convert(*vector, value));
        return;
    }
    vexcore::aotSetPropertyDouble(st.frame, vexcore::objectAtom(object), value, index);
}

// The same by a Number index's exact integer.
template <bool kProven>
inline void objectVectorSetExact(MethodState& st, vexcore::ScriptObject* object, int64_t index, Atom value) {
    auto* vector = static_cast<vexcore::ObjectVectorObject*>(object);
    if (static_cast<uint64_t>(index) < vector->list().length()) [[likely]] {
        vector->storeAt(static_cast<uint32_t>(index), kProven ? value : vexcore::ObjectVectorElements::convert(*vector, value));
        return;
    }
    objectVectorSetAt<kProven>(st, object, static_cast<double>(index), value);
}

// An Array's element: a negative int index names a property by its text, as a Number index does.
[[nodiscard]] inline Atom arrayGet(vexcore::ScriptObject* object, int32_t index) {
    auto* array = static_cast<vexcore::ArrayObject*>(object);
    return index >= 0 ? vexcore::aotArrayGetUint(static_cast<uint32_t>(index), array)
                      : vexcore::aotArrayGetDouble(array, static_cast<double>(index));
}
[[nodiscard]] inline Atom arrayGet(vexcore::ScriptObject* object, uint32_t index) {
    return vexcore::aotArrayGetUint(index, static_cast<vexcore::ArrayObject*>(object));
}
[[nodiscard]] inline Atom arrayGet(vexcore::ScriptObject* object, double index) {
    return vexcore::aotArrayGetDouble(static_cast<vexcore::ArrayObject*>(object), index);
}
inline void arraySet(vexcore::ScriptObject* object, int32_t index, Atom value) {
    auto* array = static_cast<vexcore::ArrayObject*>(object);
    if (index >= 0) {
        vexcore::aotArraySetUint(static_cast<uint32_t>(index), array, value);
    } else {
        vexcore::aotArraySetDouble(array, value, static_cast<double>(index));
    }
}
inline void arraySet(vexcore::ScriptObject* object, uint32_t index, Atom value) {
    vexcore::aotArraySetUint(index, static_cast<vexcore::ArrayObject*>(object), value);
}
inline void arraySet(vexcore::ScriptObject* object, double index, Atom value) {
    vexcore::aotArraySetDouble(static_cast<vexcore::ArrayObject*>(object), value, index);
}

}  // namespace vexcore::aot::typed
