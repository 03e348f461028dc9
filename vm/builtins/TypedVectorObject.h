#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "vm/builtins/VectorBaseObject.h"
#include "vm/core/AtomValueList.h"
#include "vm/core/DataList.h"
#include "vm/core/PlacedElements.h"

namespace vexcore {

class VectorBaseObject;

// How each element kind stores, converts, shows and compares its elements.

// The numeric kinds: a plain data list whose cleared and removed-from-empty entries are zero.
template <typename Number>
struct NumericVectorElements {
    using Entry = Number;
    using List = PlacedNumberList<Number>;
    static constexpr Entry kCleared = 0;
    static constexpr Entry kEmptyRemoval = 0;
};
// int and uint: an entry equals an integer atom of the same value only.
template <typename Integer>
struct IntegerVectorElements : NumericVectorElements<Integer> {
    static bool same(VmCore*, Integer a, Atom b) { return isIntegerAtom(b) && a == atomIntegerValue(b); }
};
struct IntVectorElements : IntegerVectorElements<int32_t> {
    static constexpr PlacedElements::Kind kPlacedKind = PlacedElements::Kind::kInt;
    static Entry convert(VectorBaseObject& vector, Atom value);
    static Atom box(VmCore* core, Entry entry);
};
struct UIntVectorElements : IntegerVectorElements<uint32_t> {
    static constexpr PlacedElements::Kind kPlacedKind = PlacedElements::Kind::kUint;
    static Entry convert(VectorBaseObject& vector, Atom value);
    static Atom box(VmCore* core, Entry entry);
};
struct DoubleVectorElements : NumericVectorElements<double> {
    static constexpr PlacedElements::Kind kPlacedKind = PlacedElements::Kind::kNumber;
    static Entry convert(VectorBaseObject& vector, Atom value);
    static Atom box(VmCore* core, Entry entry);
    // NaN is never found; 0 and -0 are equal.
    static bool same(VmCore*, Entry a, Atom b) { return a == numericAtomValue(b); }
};
struct ObjectVectorElements {
    using Entry = Atom;
    using List = PlacedValueList;
    static constexpr Entry kCleared = kNullObjectAtom;
    static constexpr Entry kEmptyRemoval = kUndefinedAtom;
    static constexpr PlacedElements::Kind kPlacedKind = PlacedElements::Kind::kObject;
    // The value coerced to the class's element type (TypeError #1034 when it cannot be).
    static Entry convert(VectorBaseObject& vector, Atom value);
    // A never-written word (0) reads as null: written as the larger of the word and null, so that the
    // C++ compiler tests the word where a receiver's null test follows rather than selecting null first.
    static Atom box(VmCore*, Entry entry) {
        static_assert(kNoAtom == 0 && kNullObjectAtom == 1);
        return std::max(entry, kNullObjectAtom);
    }
    // Strict equality.
    static bool same(VmCore* core, Entry a, Atom b);
};

// A vector over one element kind: the storage list and every operation on the elements. The
// script-visible methods (natives and the methods the classes share) are members here so that one
// body serves all four kinds.
template <typename Elements>
class TypedVectorObject : public VectorBaseObject {
public:
    using Entry = typename Elements::Entry;
    using List = typename Elements::List;

    // Inline: the vector's class makes it in place, with its storage in the object.
    TypedVectorObject(DispatchTable* vtable, ScriptObject* prototype, TypedVectorClass* vectorClass)
        : VectorBaseObject(vtable, prototype, vectorClass) {
        ::new (&list_) List(gc(), 0, nullptr, static_cast<ScriptObject*>(this));
    }
    ~TypedVectorObject() override;

    // ---- Raw element access (index checked by the caller) --------------------------------------------

    [[nodiscard]] const List& list() const { return list_; }
    [[nodiscard]] Entry entryAt(uint32_t index) const { return list_.get(index); }
    // An int, uint or Number entry stored in place (no conversion, no write barrier).
    void setNumericEntry(uint32_t index, Entry value)
        requires(!std::is_same_v<Elements, ObjectVectorElements>)
    {
        list_.set(index, value);
    }
    [[nodiscard]] Atom atomAt(uint32_t index) const { return Elements::box(core(), list_.get(index)); }
    // The entries in place, for compiled code that holds them with the length across a run of
    // accesses below it, and reads both again after anything that may grow, shrink or move them.
    // A member template, so that the explicit instantiation of an object vector does not instantiate
    // its body (clang 14 does so for a constrained member function).
    template <int = 0>
    [[nodiscard]] Entry* viewedEntries()
        requires(!std::is_same_v<Elements, ObjectVectorElements>)
    {
        return list_.entries();
    }
    // Where the vector keeps its entries, for its table (see PlacedElements): the same for every
    // vector of the kind.
    [[nodiscard]] PlacedElements placedElements() const {
        const auto offset = reinterpret_cast<const char*>(&list_) -
                            reinterpret_cast<const char*>(static_cast<const ScriptObject*>(this));
        static_assert(sizeof(TypedVectorObject) <= UINT16_MAX);
        return {Elements::kPlacedKind, static_cast<uint16_t>(offset)};
    }
    // The element at index, RangeError #1125 beyond the length.
    [[nodiscard]] Entry checkedEntryAt(uint32_t index) const;
    // Stores by index: converts, then appends at the length or fails beyond it (Algorithm of writes).
    void storeAt(uint32_t index, Entry entry);

    // ---- The object protocol -------------------------------------------------------------------------

    [[nodiscard]] uint32_t getLength() override { return list_.length(); }
    // The script setter: refused when fixed; new and dropped elements are cleared.
    void setLength(uint32_t length) override;
    Atom getUintProperty(uint32_t index) override;
    void setUintProperty(uint32_t index, Atom value) override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    [[nodiscard]] std::size_t bytesUsed() const override;

    // ---- Natives ---------------------------------------------------------------------------------------

    uint32_t push(const Atom* values, uint32_t count);
    // push of one value, appended in place when it needs no conversion (null, or an object of the
    // element class or a subclass) and the vector is not fixed; any other value as push takes it.
    uint32_t pushOne(Atom value)
        requires std::is_same_v<Elements, ObjectVectorElements>;
    // push of one value known to need no conversion (null, or an object of the element class or a
    // subclass): appended in place unless the vector is fixed. Always inline, for the pushes of
    // compiled code: an append into room is then a few loads and stores at the call site.
    [[gnu::always_inline]] uint32_t pushOfElementType(Atom value)
        requires std::is_same_v<Elements, ObjectVectorElements>
    {
        return appendUnlessFixed(value);
    }
    uint32_t unshift(const Atom* values, uint32_t count);
    Entry pop();
    Entry shift();
    // shift, for the shifts of compiled code: the first element of a vector neither fixed nor empty
    // comes off in place (the list moves its head, or the few entries of an inline storage after it);
    // any other vector as shift takes it. Always inline: a work list shifts once an iteration, where
    // a call costs a sizeable part of the removal (see ListImpl::removeFirst).
    [[gnu::always_inline]] Entry shiftOfElement()
        requires std::is_same_v<Elements, ObjectVectorElements>
    {
        return removeFirstUnlessFixed();
    }
    void insertAt(int32_t index, Entry entry);
    Entry removeAt(int32_t index);
    void reverseInPlace() { list_.reverse(); }
    // For a work list that compiled code reuses (vm/aot/AotWorkLists.h): whether the object vector
    // is empty in storage of at most capacity elements, and its emptying, which keeps storage of up to
    // keptCapacity elements for the elements to come. Member templates, as viewedEntries.
    template <int = 0>
    [[nodiscard]] bool isEmptyWithin(uint32_t capacity) const
        requires std::is_same_v<Elements, ObjectVectorElements>
    {
        return list_.isEmptyWithin(capacity);
    }
    template <int = 0>
    void clear(uint32_t keptCapacity)
        requires std::is_same_v<Elements, ObjectVectorElements>
    {
        list_.clear(keptCapacity);
    }
    // Replaces deleteCount elements at insertPoint by insertCount elements of source from offset.
    void spliceHelper(uint32_t insertPoint, uint32_t insertCount, uint32_t deleteCount, Atom source, uint32_t offset);
    // A new empty vector of this vector's class.
    [[nodiscard]] TypedVectorObject* newThisType() const;
    [[nodiscard]] TypedVectorObject* mapped(ScriptObject* callback, Atom thisObject);
    [[nodiscard]] TypedVectorObject* filtered(ScriptObject* callback, Atom thisObject);

    // ---- Methods the classes share ----------------------------------------------------------------------

    [[nodiscard]] String* join(String* separator);
    [[nodiscard]] String* toLocaleText();
    [[nodiscard]] double indexOf(Entry value, double from);
    [[nodiscard]] double lastIndexOf(Entry value, double from);
    [[nodiscard]] TypedVectorObject* slice(double start, double end);
    [[nodiscard]] TypedVectorObject* splice(double start, double deleteCount, const Atom* items, uint32_t count);
    [[nodiscard]] TypedVectorObject* concat(const Atom* items, uint32_t count);

private:
    // Makes count cleared slots at index (the length grows by count).
    void openGap(uint32_t index, uint32_t count);
    void clearRange(uint32_t first, uint32_t count);
    // This vector's type test for a concat item: the same class, or for object vectors any object
    // vector (whose elements are then converted one by one).
    [[nodiscard]] TypedVectorObject* castItem(Atom item) const;
    // Copies count elements of source from offset into this vector at its end.
    void appendFrom(TypedVectorObject* source, uint32_t insertPoint, uint32_t offset, uint32_t count);
    // The append of pushOne and pushOfElementType, of a value that needs no conversion: in place unless
    // the vector is fixed. Unconstrained, so that their bodies name no constrained member: clang 14
    // compiles constrained members for every element kind the class is instantiated for.
    [[gnu::always_inline]] uint32_t appendUnlessFixed(Atom value) {
        if (isFixed()) [[unlikely]] return push(&value, 1);
        return list_.add(value);
    }
    // The removal of shiftOfElement, unconstrained for the same reason.
    [[gnu::always_inline]] Entry removeFirstUnlessFixed() {
        if (isFixed() || list_.length() == 0) [[unlikely]] return shift();
        return list_.removeFirst();
    }

    // Destroyed by hand: at heap teardown the storage block may be gone already.
    union {
        List list_;
    };
};

class IntVectorObject final : public TypedVectorObject<IntVectorElements> {
public:
    using TypedVectorObject::TypedVectorObject;
};
class UIntVectorObject final : public TypedVectorObject<UIntVectorElements> {
public:
    using TypedVectorObject::TypedVectorObject;
};
class DoubleVectorObject final : public TypedVectorObject<DoubleVectorElements> {
public:
    using TypedVectorObject::TypedVectorObject;
};
class ObjectVectorObject final : public TypedVectorObject<ObjectVectorElements> {
public:
    using TypedVectorObject::TypedVectorObject;
};

extern template class TypedVectorObject<IntVectorElements>;
extern template class TypedVectorObject<UIntVectorElements>;
extern template class TypedVectorObject<DoubleVectorElements>;
extern template class TypedVectorObject<ObjectVectorElements>;

}  // namespace vexcore
