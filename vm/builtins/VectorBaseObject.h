#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/builtins/TypedVectorClass.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class Toplevel;

// What a property name says about a vector element.
enum class VectorIndexKind : uint8_t {
    kValidIndex,     // an element index (0 .. 2^32 - 1)
    kNumberNoIndex,  // a number that names no element ("1.5", "-1", "4294967295")
    kNotNumber,      // an ordinary name ("length", "push", " 1")
};

// The part every vector instance shares, whatever its element kind: the class object it was made by
// (which supplies the element type and makes results of the same type), the fixed flag, and the name
// operations of the object protocol, which route index names to the kind's element operations and
// refuse every other property (a vector has no dynamic properties). Elements are reached through the
// protocol's index operations, which the element kinds override.
class VectorBaseObject : public ScriptObject {
public:
    // vectorClass: the class object that makes the vector, kept from the start (a field initialised
    // by the constructor needs no write barrier). Inline: a vector's class makes it in place.
    VectorBaseObject(DispatchTable* vtable, ScriptObject* prototype, TypedVectorClass* vectorClass)
        : ScriptObject(vtable, prototype), class_(vectorClass) {}
    ~VectorBaseObject() override;

    [[nodiscard]] TypedVectorClass* vectorClass() const;
    // Whether vectorClass is the class object given (inline, for compiled code's work lists).
    [[nodiscard]] bool madeBy(const ScriptObject* vectorClass) const { return class_.get() == vectorClass; }
    [[nodiscard]] bool isFixed() const { return fixed_; }
    void setFixed(bool fixed) { fixed_ = fixed; }

    // Classifies a property name; index receives the element index of a valid one.
    [[nodiscard]] static VectorIndexKind parseIndexName(VmCore* core, Atom name, uint32_t& index);
    // The script-written methods' position rule: negative counts from the end, NaN is 0, and the
    // result lies in 0 .. length (fractions truncated).
    [[nodiscard]] static uint32_t clamp(double value, uint32_t length);

    // ---- The object protocol: names -------------------------------------------------------------------

    Atom getAtomProperty(Atom name) override;
    void setAtomProperty(Atom name, Atom value) override;
    // A write by a plain public name reaches setAtomProperty (a vector is not dynamic, and the generic
    // write would refuse every name before the index rules see it); other names are refused as usual.
    void setMultinameProperty(const Multiname* name, Atom value) override;
    [[nodiscard]] bool hasAtomProperty(Atom name) override;
    [[nodiscard]] bool hasUintProperty(uint32_t index) override { return index < getLength(); }
    Atom nextName(int32_t index) override;
    Atom nextValue(int32_t index) override;
    int32_t nextNameIndex(int32_t index) override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // ---- Errors -------------------------------------------------------------------------------------

    [[nodiscard]] Toplevel& vectorToplevel() const;
    // RangeError #1125 with the index text and the length.
    [[noreturn]] void throwOutOfRange(const String* indexText, uint32_t length) const;
    [[noreturn]] void throwOutOfRange(uint32_t index, uint32_t length) const;
    // RangeError #1126.
    [[noreturn]] void throwFixed() const;
    void checkNotFixed() const {
        if (fixed_) throwFixed();
    }

private:
    // A name found on the prototype chain, else ReferenceError #1069.
    Atom getFromPrototypes(Atom name);
    // The index-error switch of the running code's compatibility flags: a numeric name without a
    // valid index is then a RangeError #1125 rather than a missing or uncreatable property.
    [[nodiscard]] bool numericNamesAreRangeErrors() const;

    // A counted reference.
    pelgc::GCMember<ScriptObject> class_;
    bool fixed_ = false;
};

}  // namespace vexcore
