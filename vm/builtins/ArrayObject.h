#pragma once

#include <cstddef>
#include <cstdint>

#include "vm/core/AtomValueList.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class ArrayClass;

// An instance of Array: an ordered, growable list of elements indexed by unsigned 32-bit integers,
// kept in one of two stores.
//
// - Dense mode (denseStart >= 0): every element lives in the dense list; slot k holds element
//   denseStart + k and a slot holding the empty word 0 is a hole. Indices outside the window
//   [denseStart, denseStart + count) are holes too, and the window may end below length. The dynamic
//   table holds no index keys.
// - Sparse mode (denseStart == kSparse): the dense list is empty and every element is an entry of the
//   dynamic table under the key of its index (integer Atom below 2^28, else the interned decimal text).
// - No storage (denseStart == kNoStorage): instances of sealed subclasses; element stores throw and
//   length writes are ignored.
//
// A dense array turns sparse, for good, when an operation would leave a dense part of N slots with U
// filled ones where N > 32 and (N >= 2^31 or N > 4U + 4): see staysDense.
//
// The object protocol's operations are overridden for index names and "length"; everything else is
// the base object's. The static methods of the Array class work on any object through those
// operations; the fast paths here edit the dense list directly.
class ArrayObject : public ScriptObject {
public:
    static constexpr int32_t kSparse = -1;
    static constexpr int32_t kNoStorage = -2;
    // Stores at this index or above always go to the dynamic table.
    static constexpr uint32_t kDenseIndexLimit = uint32_t{1} << 31;
    // Not an array index: stored as an ordinary property and never changes length.
    static constexpr uint32_t kMaxIndexName = 0xFFFFFFFF;

    struct NoStorage {};

    // An empty dense array with room for capacity elements.
    ArrayObject(DispatchTable* vtable, ScriptObject* prototype, uint32_t capacity);
    // A dense array of the count values (length count, every slot filled).
    ArrayObject(DispatchTable* vtable, ScriptObject* prototype, const Atom* values, uint32_t count);
    // An instance that may hold no elements.
    ArrayObject(DispatchTable* vtable, ScriptObject* prototype, NoStorage);
    ~ArrayObject() override;

    // Whether a dense part of size slots with used filled slots may stay dense.
    [[nodiscard]] static constexpr bool staysDense(uint64_t size, uint64_t used) {
        return size <= 32 || (size < kDenseIndexLimit && size <= 4 * used + 4);
    }

    // ---- State -------------------------------------------------------------------------------------

    // The script-visible length field.
    [[nodiscard]] uint32_t arrayLength() const { return length_; }
    // The length rule: truncates or extends the elements; nothing for instances without storage.
    virtual void setArrayLength(uint32_t length);
    [[nodiscard]] bool isDenseMode() const { return denseStart_ >= 0; }
    [[nodiscard]] int32_t denseStart() const { return denseStart_; }
    [[nodiscard]] uint32_t denseCount() const { return dense().length(); }
    [[nodiscard]] uint32_t denseUsed() const { return denseUsed_; }
    // The dense slots' atoms in order (holes as 0) in a new collected block; null when there are none.
    [[nodiscard]] Atom* copyDenseElements() const;
    // Moves every dense element into the dynamic table; one-way.
    void convertToSparse();

    // ---- Element access with signed and Number indices ---------------------------------------------

    // Negative indices and non-index numbers name ordinary properties ("-1", "1.5", "NaN").
    Atom getIntProperty(int32_t index);
    void setIntProperty(int32_t index, Atom value);
    Atom getDoubleProperty(double index);
    void setDoubleProperty(double index, Atom value);

    // ---- Native instance methods -------------------------------------------------------------------

    // Appends; answers the new length.
    uint32_t push(const Atom* values, uint32_t count);
    // Removes and answers the last element.
    Atom pop();
    // Prepends; answers the new length.
    uint32_t unshift(const Atom* values, uint32_t count);
    void insertAt(int32_t index, Atom element);
    Atom removeAt(int32_t index);

    // ---- Fast paths of the static methods (false or null when they do not apply) --------------------

    // The dense splice: deleteCount elements at start are replaced by insertCount of source's dense
    // slots from sourceOffset. Answers the removed elements as a new array (made by arrays).
    virtual ArrayObject* trySplice(ArrayClass& arrays, uint32_t start, uint32_t insertCount, uint32_t deleteCount,
                                   ArrayObject* source, uint32_t sourceOffset);
    [[nodiscard]] bool tryReverse();
    [[nodiscard]] bool tryShift(Atom& result);
    // Appends other's elements when both are dense and the result stays dense; a result that would
    // not converts this array to sparse mode and answers false.
    [[nodiscard]] bool tryAppendDense(ArrayObject* other);
    // Prepends the elements of values (an array of arguments) when both are dense.
    [[nodiscard]] bool tryUnshiftDense(ArrayObject* values);

    // ---- The object protocol -----------------------------------------------------------------------

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    [[nodiscard]] std::size_t bytesUsed() const override;
    Atom getAtomProperty(Atom name) override;
    void setAtomProperty(Atom name, Atom value) override;
    bool deleteAtomProperty(Atom name) override;
    [[nodiscard]] bool hasAtomProperty(Atom name) override;
    [[nodiscard]] bool getAtomPropertyIsEnumerable(Atom name) override;
    Atom getUintProperty(uint32_t index) override;
    void setUintProperty(uint32_t index, Atom value) override;
    bool delUintProperty(uint32_t index) override;
    [[nodiscard]] bool hasUintProperty(uint32_t index) override;
    Atom nextName(int32_t index) override;
    Atom nextValue(int32_t index) override;
    int32_t nextNameIndex(int32_t index) override;
    [[nodiscard]] ArrayObject* asArray() override { return this; }
    // Exactly Array: the length field; subclasses: the script's length property.
    [[nodiscard]] uint32_t getLength() override;
    void setLength(uint32_t length) override;
    // "[]@" and the object's identity.
    void format(TextWriter& writer) override;
    bool getOwnDynamicProperty(Atom key, Atom* out) override;

protected:
    // The index a property name denotes: integer Atoms 0 .. 2^32 - 1 and array-index texts.
    [[nodiscard]] bool nameToIndex(Atom name, uint32_t& index) const;
    [[nodiscard]] bool isLengthName(Atom name) const;
    // The dynamic-table key of an index; the name errors show for it.
    [[nodiscard]] Atom indexKey(uint32_t index) const;
    // Whether the index lies in the dense window (never in sparse or no-storage mode).
    [[nodiscard]] bool inWindow(uint32_t index) const {
        return denseStart_ >= 0 && index - static_cast<uint32_t>(denseStart_) < dense().length();
    }
    [[nodiscard]] Atom slotAt(uint32_t index) const { return dense().get(index - static_cast<uint32_t>(denseStart_)); }
    // The exactly-Array test of the length protocol.
    [[nodiscard]] bool isExactlyArray() const;
    [[noreturn]] void throwCannotCreateIndex(uint32_t index) const;

private:
    [[nodiscard]] DenseValueList& dense() { return dense_; }
    [[nodiscard]] const DenseValueList& dense() const { return dense_; }
    void putInTable(uint32_t index, Atom value);
    void deleteDenseSlot(uint32_t index);
    void recountUsed();
    // Appends count holes (empty words) to the dense list.
    void appendHoles(uint32_t count);
    // Removes dense slot k and answers its value (undefined for a hole).
    Atom removeDenseSlot(uint32_t slot);
    void truncateSparse(uint32_t length);

    // Owned by hand: heap teardown must not touch the storage block, which may be gone already.
    union {
        DenseValueList dense_;
    };
    int32_t denseStart_ = 0;
    uint32_t denseUsed_ = 0;
    uint32_t length_ = 0;
};

}  // namespace vexcore
