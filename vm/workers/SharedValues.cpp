/*
 * Turns a script value into an item that no worker's heap owns, and back into a value in the
 * receiver. makeItem runs in the sending toplevel and picks the item class from the atom's tag,
 * then from the object's class; toAtom later builds the value in the receiving toplevel. Mutex and
 * condition items go through mutexObjectFor and conditionObjectFor, which consult the core's
 * WrapperTable so that one state keeps one script object per core.
 */
#include "vm/workers/SharedValues.h"

#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/ObjectSerialization.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/workers/ConditionObject.h"
#include "vm/workers/MutexObject.h"
#include "vm/workers/SharedStateItem.h"
#include "vm/workers/WrapperTable.h"

#include <new>
#include <vector>

namespace vexcore {

namespace {

class IntegerItem final : public SharedItem {
public:
    explicit IntegerItem(int64_t value) : value_(value) {}
    Atom toAtom(Toplevel& /*toplevel*/) override { return integerAtom(value_); }

private:
    int64_t value_;
};

// Holds the double itself: 0.5 arrives as 0.5, while 3.0 arrives as the int 3.
class NumberItem final : public SharedItem {
public:
    explicit NumberItem(double value) : value_(value) {}
    // An integral value that fits comes back as an int atom.
    Atom toAtom(Toplevel& toplevel) override { return toplevel.core()->doubleToAtom(value_); }

private:
    double value_;
};

class BooleanItem final : public SharedItem {
public:
    explicit BooleanItem(bool value) : value_(value) {}
    Atom toAtom(Toplevel& /*toplevel*/) override { return atomFromBool(value_); }

private:
    bool value_;
};

// The value's AMF3 encoding; every receipt decodes a fresh copy.
class SerializedItem final : public SharedItem {
public:
    explicit SerializedItem(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    Atom toAtom(Toplevel& toplevel) override {
        ByteArrayObject* stream = ByteArrayClass::newByteArray(toplevel);
        ByteArray& array = stream->array();
        // An encoding without bytes skips the write, as data() of an empty vector may be null.
        if (!bytes_.empty()) array.write(bytes_.data(), static_cast<uint32_t>(bytes_.size()));
        // Decoding has to start at the first byte, not where the write ended.
        array.setPosition(0);
        return ObjectSerialization::readObject(toplevel, array);
    }

private:
    std::vector<uint8_t> bytes_;
};

// A ByteArray's storage: the same bytes for a shareable array, a private copy otherwise.
class ByteArrayItem final : public SharedItem {
public:
    explicit ByteArrayItem(ByteArrayTransfer transfer) : transfer_(std::move(transfer)) {}
    Atom toAtom(Toplevel& toplevel) override {
        ByteArrayObject* object = ByteArrayClass::newByteArray(toplevel);
        // The new object's empty array is rebuilt over the transferred storage (same stream host).
        ByteArray& array = object->array();
        // Read before the destructor runs, because the old array cannot be asked for its host
        // afterwards.
        StreamHost& host = array.toplevel();
        array.~ByteArray();
        // The new array is built at the same address, so the script object that contains it stays
        // valid. The transfer is passed without a move, so the item still has it for another
        // receipt.
        new (&array) ByteArray(host, transfer_);
        return object->toAtom();
    }

private:
    ByteArrayTransfer transfer_;
};

using MutexItem = SharedStateItem<MutexState, &SharedValues::mutexObjectFor>;
using ConditionItem = SharedStateItem<ConditionState, &SharedValues::conditionObjectFor>;

// Encodes into a temporary ByteArray of the sending toplevel, then copies the bytes out into a
// plain vector, so the item does not depend on that object's lifetime.
std::vector<uint8_t> serialize(Toplevel& toplevel, Atom value) {
    ByteArrayObject* stream = ByteArrayClass::newByteArray(toplevel);
    ByteArray& array = stream->array();
    ObjectSerialization::writeObject(toplevel, array, value);
    const uint8_t* bytes = array.data();
    // The copy covers the whole length from the first byte, wherever writing left the position. A
    // null data pointer gives an empty vector instead of a range built on null.
    return bytes == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(bytes, bytes + array.length());
}

}  // namespace

// The caller owns the returned item. Tags with their own case never reach the object tests; for
// example, the int 7 becomes an IntegerItem holding 7 and needs no encoding.
std::unique_ptr<SharedItem> SharedValues::makeItem(Toplevel& toplevel, Atom value) {
    switch (atomTag(value)) {
        case kUndefinedTag:
            return nullptr;
        case kIntegerTag:
            return std::make_unique<IntegerItem>(atomIntegerValue(value));
        case kDoubleTag:
            return std::make_unique<NumberItem>(atomDouble(value));
        case kBooleanTag:
            return std::make_unique<BooleanItem>(value == kTrueAtom);
        default:
            break;
    }
    if (isObjectAtom(value)) {
        ScriptObject* object = atomObject(value);
        // The class tests in this order: ByteArray, Mutex, Condition.
        if (ByteArrayObject* bytes = ByteArrayObject::fromAtom(value)) {
            return std::make_unique<ByteArrayItem>(bytes->array().toTransfer());
        }
        // A Mutex object that has no state yet fails this test and falls through to the AMF3 copy;
        // the Condition test below works the same way.
        if (auto* mutex = dynamic_cast<MutexObject*>(object); mutex != nullptr && mutex->state() != nullptr) {
            return std::make_unique<MutexItem>(mutex->state());
        }
        if (auto* condition = dynamic_cast<ConditionObject*>(object);
            condition != nullptr && condition->state() != nullptr) {
            return std::make_unique<ConditionItem>(condition->state());
        }
    }
    // Reached by values whose tag has no case above and by objects that matched none of the class
    // tests.
    return std::make_unique<SerializedItem>(serialize(toplevel, value));
}

MutexObject* SharedValues::mutexObjectFor(Toplevel& toplevel, MutexState& state) {
    VmCore& core = *toplevel.core();
    // The table is keyed by the state's address and gives back a plain ScriptObject; the cast
    // relies on a MutexState being registered only with a MutexObject.
    if (ScriptObject* existing = WrapperTable::find(core, &state)) return static_cast<MutexObject*>(existing);
    ClassClosure* mutexClass = toplevel.builtinClass(BuiltinClassId::Mutex);
    auto* object = static_cast<MutexObject*>(MutexObject::createInstance(mutexClass));
    object->setState(&state);
    // Registered once the state is set, so a later lookup finds a complete object. Without the
    // entry, the next receipt of the same mutex would make a second script object.
    WrapperTable::add(core, &state, object);
    return object;
}

ConditionObject* SharedValues::conditionObjectFor(Toplevel& toplevel, ConditionState& state) {
    VmCore& core = *toplevel.core();
    if (ScriptObject* existing = WrapperTable::find(core, &state)) return static_cast<ConditionObject*>(existing);
    ClassClosure* conditionClass = toplevel.builtinClass(BuiltinClassId::Condition);
    auto* object = static_cast<ConditionObject*>(ConditionObject::createInstance(conditionClass));
    // Its Mutex object is found (or made) when the script first reads `mutex`.
    object->init(nullptr, &state);
    // From here on, another receipt of this state in the same core returns this object through the
    // lookup above.
    WrapperTable::add(core, &state, object);
    return object;
}

}  // namespace vexcore
