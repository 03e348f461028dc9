#include "vm/builtins/TypedVectorObject.h"

#include <type_traits>

#include "vm/builtins/TypedVectorClass.h"
#include "vm/core/CoreStrings.h"
#include "vm/core/OwnText.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/GlobalFunctions.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The compatibility switch that puts concat's items after this vector's elements in argument order
// (without it, each item goes before the ones given earlier).
constexpr int32_t kConcatInArgumentOrder = 504525;

// The value indexOf and lastIndexOf look for, boxed once, and each element's strict equality with
// it. An object other than XML equals only itself, so an object vector's word then answers alone
// (a never-written 0 matches no object).
template <typename Elements>
class SoughtValue {
public:
    SoughtValue(VmCore* core, typename Elements::Entry value)
        : core_(core), value_(Elements::box(core, value)), byWord_(equalsOnlyItself(core, value_)) {}
    [[nodiscard]] bool matches(typename Elements::Entry entry) const {
        if constexpr (std::is_same_v<Elements, ObjectVectorElements>) {
            if (byWord_) return entry == value_;
        }
        return Elements::same(core_, entry, value_);
    }

private:
    [[nodiscard]] static bool equalsOnlyItself(VmCore* core, Atom value) {
        if constexpr (std::is_same_v<Elements, ObjectVectorElements>) {
            return isObjectAtom(value) && core->atomToXML(value) == nullptr;
        }
        return false;
    }

    VmCore* core_;
    Atom value_;
    bool byWord_;
};

}  // namespace

// ---- Element kinds ---------------------------------------------------------------------------------------

// (An int atom converts in place: the element writes of int loops take it.)
int32_t IntVectorElements::convert(VectorBaseObject& vector, Atom value) {
    return isIntegerAtom(value) ? static_cast<int32_t>(atomIntegerValue(value)) : vector.core()->atomToInt32(value);
}
Atom IntVectorElements::box(VmCore*, int32_t entry) { return VmCore::intToAtom(entry); }

uint32_t UIntVectorElements::convert(VectorBaseObject& vector, Atom value) {
    return isIntegerAtom(value) ? static_cast<uint32_t>(atomIntegerValue(value)) : vector.core()->toUInt32(value);
}
Atom UIntVectorElements::box(VmCore*, uint32_t entry) { return VmCore::uintToAtom(entry); }

double DoubleVectorElements::convert(VectorBaseObject& vector, Atom value) {
    return isNumericAtom(value) ? numericAtomValue(value) : vector.core()->atomToNumber(value);
}
Atom DoubleVectorElements::box(VmCore* core, double entry) { return core->doubleToAtom(entry); }

Atom ObjectVectorElements::convert(VectorBaseObject& vector, Atom value) {
    Traits* type = vector.vectorClass() != nullptr ? vector.vectorClass()->elementType() : nullptr;
    if (type == nullptr) return isUndefinedAtom(value) ? kNullObjectAtom : value;
    return vector.vectorToplevel().coerceToType(value, type);
}

bool ObjectVectorElements::same(VmCore* core, Atom a, Atom b) { return core->strictEquals(box(core, a), b) == kTrueAtom; }

// ---- Life --------------------------------------------------------------------------------------------------

template <typename Elements>
TypedVectorObject<Elements>::~TypedVectorObject() {
    if (!gc()->isDestroying()) list_.destroyInPlace();
}

template <typename Elements>
bool TypedVectorObject<Elements>::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) list_.gcTrace(gc);
    return VectorBaseObject::trace(gc, cursor);
}

template <typename Elements>
std::size_t TypedVectorObject<Elements>::bytesUsed() const {
    // Inline entries are part of the object.
    return ScriptObject::bytesUsed() + (list_.isInline() ? 0 : sizeof(Entry) * std::size_t{list_.capacity()});
}

// ---- Elements ----------------------------------------------------------------------------------------------

template <typename Elements>
typename Elements::Entry TypedVectorObject<Elements>::checkedEntryAt(uint32_t index) const {
    const uint32_t length = list_.length();
    if (index >= length) throwOutOfRange(index, length);
    return list_.get(index);
}

template <typename Elements>
void TypedVectorObject<Elements>::storeAt(uint32_t index, Entry entry) {
    const uint32_t length = list_.length();
    // 1. Below the length: replace.
    if (index < length) {
        list_.set(index, entry);
        return;
    }
    // 2. At the length of a vector that may grow: append; anything else is out of range.
    if (index > length || isFixed()) throwOutOfRange(index, length);
    list_.add(entry);
}

template <typename Elements>
void TypedVectorObject<Elements>::clearRange(uint32_t first, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) list_.set(first + i, Elements::kCleared);
}

template <typename Elements>
void TypedVectorObject<Elements>::openGap(uint32_t index, uint32_t count) {
    if (count == 0) return;
    list_.splice(index, count, 0, nullptr);
    clearRange(index, count);
}

template <typename Elements>
void TypedVectorObject<Elements>::setLength(uint32_t length) {
    checkNotFixed();
    const uint32_t old = list_.length();
    // A vector grown through its length gets exactly the room asked for.
    if (list_.capacity() < length) list_.reserveExact(length < 4 ? 4 : length);
    list_.resize(length);
    if (length > old) clearRange(old, length - old);
}

template <typename Elements>
Atom TypedVectorObject<Elements>::getUintProperty(uint32_t index) {
    // Only a double is boxed through the core (into a new cell); the other kinds need none.
    if constexpr (std::is_same_v<Elements, DoubleVectorElements>) {
        return Elements::box(core(), checkedEntryAt(index));
    } else {
        return Elements::box(nullptr, checkedEntryAt(index));
    }
}

template <typename Elements>
void TypedVectorObject<Elements>::setUintProperty(uint32_t index, Atom value) {
    // The conversion comes first: it may run script code or throw.
    const Entry entry = Elements::convert(*this, value);
    storeAt(index, entry);
}

// ---- Natives ---------------------------------------------------------------------------------------------

template <typename Elements>
uint32_t TypedVectorObject<Elements>::push(const Atom* values, uint32_t count) {
    checkNotFixed();
    // 1. Each value converts, then is stored by index at the old length plus its position (an
    //    append): a value that cannot convert throws with only the values before it appended.
    const uint32_t start = list_.length();
    for (uint32_t i = 0; i < count; ++i) storeAt(start + i, Elements::convert(*this, values[i]));
    // 2. The length becomes the old length plus the count (a conversion that ran script code may
    //    have changed it meanwhile).
    if (list_.length() != start + count) setLength(start + count);
    return list_.length();
}

template <typename Elements>
uint32_t TypedVectorObject<Elements>::pushOne(Atom value)
    requires std::is_same_v<Elements, ObjectVectorElements>
{
    const Traits* element = vectorClass() != nullptr ? vectorClass()->elementType() : nullptr;
    const bool kept = value == kNullObjectAtom ||
                      (element != nullptr && isObjectAtom(value) &&
                       Traits::isSubtypeOf(atomObject(value)->traits(), const_cast<Traits*>(element)));
    return kept ? appendUnlessFixed(value) : push(&value, 1);
}

template <typename Elements>
uint32_t TypedVectorObject<Elements>::unshift(const Atom* values, uint32_t count) {
    checkNotFixed();
    openGap(0, count);
    for (uint32_t i = 0; i < count; ++i) {
        const Entry entry = Elements::convert(*this, values[i]);
        if (i >= list_.length()) throwOutOfRange(i, list_.length());
        list_.set(i, entry);
    }
    return list_.length();
}

template <typename Elements>
typename Elements::Entry TypedVectorObject<Elements>::pop() {
    checkNotFixed();
    if (list_.length() == 0) return Elements::kEmptyRemoval;
    return list_.removeLast();
}

template <typename Elements>
typename Elements::Entry TypedVectorObject<Elements>::shift() {
    checkNotFixed();
    if (list_.length() == 0) return Elements::kEmptyRemoval;
    return list_.removeFirst();
}

namespace {

// A negative index counts from the end, and is 0 when still negative.
uint32_t fromEnd(int32_t index, uint32_t length) {
    if (index >= 0) return static_cast<uint32_t>(index);
    const int64_t adjusted = int64_t{index} + length;
    return adjusted < 0 ? 0 : static_cast<uint32_t>(adjusted);
}

}  // namespace

template <typename Elements>
void TypedVectorObject<Elements>::insertAt(int32_t index, Entry entry) {
    checkNotFixed();
    const uint32_t length = list_.length();
    const uint32_t at = fromEnd(index, length);
    // An index at or beyond the end appends.
    list_.insert(at < length ? at : length, entry);
}

template <typename Elements>
typename Elements::Entry TypedVectorObject<Elements>::removeAt(int32_t index) {
    checkNotFixed();
    const uint32_t length = list_.length();
    const uint32_t at = fromEnd(index, length);
    if (at >= length) throwOutOfRange(at, length);
    return list_.removeAt(at);
}

template <typename Elements>
void TypedVectorObject<Elements>::spliceHelper(uint32_t insertPoint, uint32_t insertCount, uint32_t deleteCount,
                                               Atom source, uint32_t offset) {
    // Keep the edit inside the vector whatever the caller passed.
    const uint32_t length = list_.length();
    if (insertPoint > length) insertPoint = length;
    if (deleteCount > length - insertPoint) deleteCount = length - insertPoint;
    // 1. A vector of this very type: copy its storage.
    if (isObjectAtom(source) && core()->istype(source, vtable()->traits())) {
        auto* vector = static_cast<TypedVectorObject*>(atomObject(source));
        const uint32_t available = vector->list_.length();
        if (offset > available || insertCount > available - offset) throwOutOfRange(offset + insertCount, available);
        list_.spliceFromList(insertPoint, insertCount, deleteCount, vector->list_, offset);
        return;
    }
    // 2. Any other object: read its elements one by one and convert them.
    if (isObjectAtom(source)) {
        ScriptObject* object = atomObject(source);
        list_.splice(insertPoint, insertCount, deleteCount, nullptr);
        clearRange(insertPoint, insertCount);
        for (uint32_t j = 0; j < insertCount; ++j) {
            const Entry entry = Elements::convert(*this, object->getUintProperty(offset + j));
            if (insertPoint + j >= list_.length()) throwOutOfRange(insertPoint + j, list_.length());
            list_.set(insertPoint + j, entry);
        }
        return;
    }
    // 3. Nothing to insert: only the deletion.
    list_.splice(insertPoint, 0, deleteCount, nullptr);
}

template <typename Elements>
TypedVectorObject<Elements>* TypedVectorObject<Elements>::newThisType() const {
    return static_cast<TypedVectorObject*>(vectorClass()->newVector(0, false));
}

template <typename Elements>
TypedVectorObject<Elements>* TypedVectorObject<Elements>::mapped(ScriptObject* callback, Atom thisObject) {
    const uint32_t count = list_.length();
    TypedVectorObject* result = newThisType();
    result->setLength(count);
    if (callback == nullptr) return result;
    for (uint32_t i = 0; i < count; ++i) {
        Atom argv[4] = {thisObject, getUintProperty(i), VmCore::uintToAtom(i), toAtom()};
        result->setUintProperty(i, callback->call(3, argv));
    }
    return result;
}

template <typename Elements>
TypedVectorObject<Elements>* TypedVectorObject<Elements>::filtered(ScriptObject* callback, Atom thisObject) {
    const uint32_t count = list_.length();
    TypedVectorObject* result = newThisType();
    if (callback == nullptr) return result;
    for (uint32_t i = 0; i < count; ++i) {
        const Entry entry = checkedEntryAt(i);
        Atom argv[4] = {thisObject, Elements::box(core(), entry), VmCore::uintToAtom(i), toAtom()};
        // Only the Boolean true itself keeps the element.
        if (callback->call(3, argv) == kTrueAtom) result->list_.add(entry);
    }
    return result;
}

// ---- Methods the classes share -------------------------------------------------------------------------

template <typename Elements>
String* TypedVectorObject<Elements>::join(String* separator) {
    VmCore* vm = core();
    String* glue = separator != nullptr ? separator : vm->constant(CoreString::kNull);
    OwnText text(*vm, vm->constant(CoreString::kEmpty));
    for (uint32_t i = 0; i < list_.length(); ++i) {
        if (i != 0) text.append(glue);
        text.append(vm->atomToString(Elements::box(vm, checkedEntryAt(i))));
    }
    return text.share();
}

template <typename Elements>
String* TypedVectorObject<Elements>::toLocaleText() {
    VmCore* vm = core();
    Toplevel& top = vectorToplevel();
    String* comma = vm->newConstantStringLatin1(",");
    OwnText text(*vm, vm->constant(CoreString::kEmpty));
    for (uint32_t i = 0; i < list_.length(); ++i) {
        if (i != 0) text.append(comma);
        const Atom element = Elements::box(vm, checkedEntryAt(i));
        // null and undefined contribute nothing.
        if (isNullOrUndefinedAtom(element)) continue;
        const Atom local = top.callPublicMethod(element, vm->constant(CoreString::kToLocaleString));
        text.append(vm->atomToString(local));
    }
    return text.share();
}

template <typename Elements>
double TypedVectorObject<Elements>::indexOf(Entry value, double from) {
    const uint32_t length = list_.length();
    const SoughtValue<Elements> sought(core(), value);
    for (uint32_t i = clamp(from, length); i < length; ++i) {
        if (sought.matches(checkedEntryAt(i))) return i;
    }
    return -1;
}

template <typename Elements>
double TypedVectorObject<Elements>::lastIndexOf(Entry value, double from) {
    const uint32_t length = list_.length();
    int64_t i = clamp(from, length);
    if (i == length) i = int64_t{length} - 1;
    const SoughtValue<Elements> sought(core(), value);
    for (; i >= 0; --i) {
        if (sought.matches(checkedEntryAt(static_cast<uint32_t>(i)))) return static_cast<double>(i);
    }
    return -1;
}

template <typename Elements>
TypedVectorObject<Elements>* TypedVectorObject<Elements>::slice(double start, double end) {
    const uint32_t length = list_.length();
    const uint32_t first = clamp(start, length);
    const uint32_t last = clamp(end, length);
    TypedVectorObject* result = newThisType();
    if (last > first) result->list_.spliceFromList(0, last - first, 0, list_, first);
    return result;
}

template <typename Elements>
TypedVectorObject<Elements>* TypedVectorObject<Elements>::splice(double start, double deleteCount, const Atom* items,
                                                                 uint32_t count) {
    const uint32_t length = list_.length();
    // 1. The range, clamped into the vector.
    const uint32_t first = clamp(start, length);
    const uint32_t removed = clamp(deleteCount, length - first);
    // 2. The removed elements.
    TypedVectorObject* result = newThisType();
    result->list_.spliceFromList(0, removed, 0, list_, first);
    // 3. The items in their place, converted; the fixed flag is not consulted.
    list_.splice(first, count, removed, nullptr);
    clearRange(first, count);
    for (uint32_t j = 0; j < count; ++j) {
        const Entry entry = Elements::convert(*this, items[j]);
        if (first + j >= list_.length()) throwOutOfRange(first + j, list_.length());
        list_.set(first + j, entry);
    }
    return result;
}

template <typename Elements>
TypedVectorObject<Elements>* TypedVectorObject<Elements>::castItem(Atom item) const {
    Toplevel& top = vectorToplevel();
    if (isNullOrUndefinedAtom(item)) top.throwTypeError(ErrorId::ConvertNullToObject);
    // Numeric kinds take only their own type; object vectors take every object vector.
    auto* vector = isObjectAtom(item) ? dynamic_cast<TypedVectorObject*>(atomObject(item)) : nullptr;
    if (vector == nullptr) {
        top.throwTypeError(ErrorId::TypeCoercionFailed, top.describeValue(item), top.typeName(vtable()->traits()));
    }
    return vector;
}

template <typename Elements>
TypedVectorObject<Elements>* TypedVectorObject<Elements>::concat(const Atom* items, uint32_t count) {
    // 1. A copy of this vector.
    TypedVectorObject* result = newThisType();
    const uint32_t ownLength = list_.length();
    result->list_.spliceFromList(0, ownLength, 0, list_, 0);
    const bool inOrder = GlobalFunctions::compatIssue(*core(), kConcatInArgumentOrder);
    // 2. Each item at the insertion point: the result's end, or this vector's length.
    for (uint32_t k = 0; k < count; ++k) {
        TypedVectorObject* item = castItem(items[k]);
        const uint32_t point = inOrder ? result->list_.length() : ownLength;
        const uint32_t itemLength = item->list_.length();
        if (item->vectorClass() == result->vectorClass()) {
            result->list_.spliceFromList(point, itemLength, 0, item->list_, 0);
            continue;
        }
        // Another object vector: each element converted to the result's element type.
        result->openGap(point, itemLength);
        for (uint32_t j = 0; j < itemLength && j < item->list_.length(); ++j) {
            const Entry entry = Elements::convert(*result, item->atomAt(j));
            result->list_.set(point + j, entry);
        }
    }
    return result;
}

template class TypedVectorObject<IntVectorElements>;
template class TypedVectorObject<UIntVectorElements>;
template class TypedVectorObject<DoubleVectorElements>;
template class TypedVectorObject<ObjectVectorElements>;

}  // namespace vexcore
