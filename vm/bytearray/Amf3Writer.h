#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "vm/bytearray/DataOutput.h"
#include "vm/bytearray/DynamicPropertySink.h"
#include "vm/bytearray/SerializedClass.h"
#include "vm/bytearray/ToplevelStreamHost.h"
#include "vm/core/Atom.h"
#include "vm/core/AtomValueList.h"

namespace vexcore {

class ArrayObject;
class ScriptObject;
class String;
class Toplevel;
class Traits;

// Writes script values in the AMF3 format to a target stream, for one top-level writeObject call:
// strings, objects and class descriptions are entered in reference tables on first appearance and
// written by index afterwards, so that shared values stay shared and cycles end. The writer is a
// stream of its own (big-endian, objectEncoding 3) whose bytes go to the target; writeExternal code
// may change its byte order through its ObjectOutput, for the rest of the call.
//
// Errors: RangeError 2006 for a U29 of 2^29 or more (strings and byte arrays of 2^28 bytes or more);
// ArgumentError 2004 for a namespace value, for an externalizable class without alias and for values
// nested more than amf3::kMaxNestingDepth deep. What was written before an error stays in the target.
class Amf3Writer : public DataOutput, public DynamicPropertySink {
public:
    Amf3Writer(Toplevel& toplevel, DataOutput& target);
    ~Amf3Writer() override;

    [[nodiscard]] StreamHost& toplevel() const override { return host_; }
    [[nodiscard]] Toplevel& scriptToplevel() const { return host_.scriptToplevel(); }
    void write(const void* buffer, uint32_t count) override;

    // One value with its marker.
    void writeAtom(Atom value);
    void writeU29(uint32_t value);
    // The empty string as 0x01; others by reference when written before, else inline.
    void writeString(String* text);
    // null name: TypeError 2007 naming "name"; else the name, then the value.
    void writeDynamicProperty(String* name, Atom value) override;

    // Native values written without script objects (typed records of native code).
    // An integer when the value lies in [-2^28, 2^28 - 1], else a double.
    void writeIntegerOrDouble(int64_t value);
    // An integer when the value is below 2^28, else a double.
    void writeUnsignedOrDouble(uint64_t value);
    void writeBooleanValue(bool value);
    // A ByteArray of the bytes; it takes a place in the object reference table like any array.
    void writeByteArrayBytes(const uint8_t* bytes, uint32_t length);

protected:
    // A subclass may write some values its own way: true when it wrote value.
    virtual bool writeHook(Atom /*value*/) { return false; }

private:

    // Writes the reference header of an object already written (true), or enters it (false).
    [[nodiscard]] bool writeReference(ScriptObject* object);
    // The index of a class description, entering (and writing) a new one.
    const SerializedClass& writeTraits(ScriptObject* object);
    void writeObjectValue(ScriptObject* object);
    void writeArray(ArrayObject* array);
    void writeDate(ScriptObject* date);
    void writeXml(ScriptObject* xml);
    void writeByteArray(ScriptObject* bytes);
    void writeDictionary(ScriptObject* dictionary);
    void writeVector(ScriptObject* vector, uint8_t marker);
    void writeObjectBody(ScriptObject* object);
    void writeDynamicProperties(ScriptObject* object);
    void writeExternal(ScriptObject* object);
    [[noreturn]] void throwInvalid();
    // The name of a property as an interned string.
    [[nodiscard]] String* nameText(Atom name) const;

    mutable ToplevelStreamHost host_;
    DataOutput& target_;
    VmCore& core_;
    // Reference tables; the lists keep every entered value alive (a getter's fresh result must not
    // die and lend its address to another value) and counted.
    AtomValueList strings_;
    std::unordered_map<const String*, uint32_t> stringIndex_;
    AtomValueList objects_;
    std::unordered_map<const ScriptObject*, uint32_t> objectIndex_;
    std::unordered_map<const Traits*, uint32_t> traitsIndex_;
    std::vector<SerializedClass> traits_;
    AtomValueList names_;
    uint32_t depth_ = 0;
};

}  // namespace vexcore
