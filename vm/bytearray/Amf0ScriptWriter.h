#pragma once

#include <cstdint>
#include <string>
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

// Writes script values in the AMF0 format to a target stream, for one top-level writeObject call.
// Objects, arrays and dates are entered in a reference table when first written and written as a
// 16-bit reference afterwards, so that shared values stay shared and cycles end. The writer is a
// stream of its own (big-endian) whose bytes go to the target.
//
// What becomes what: int and Number values are doubles; strings of 65,536 UTF-8 bytes or more long
// strings; functions undefined; namespaces and other values that are no objects "unsupported";
// arrays ECMA arrays with their length and enumerable properties; objects of an aliased class typed
// objects, the others anonymous objects, each with its sealed members, then (dynamic classes) its
// dynamic properties or what ObjectEncoding.dynamicPropertyWriter chooses.
//
// Errors: ArgumentError 2004 for an externalizable class without alias and for values nested more
// than amf3::kMaxNestingDepth deep. What was written before an error stays in the target.
class Amf0ScriptWriter : public DataOutput, public DynamicPropertySink {
public:
    Amf0ScriptWriter(Toplevel& toplevel, DataOutput& target);
    ~Amf0ScriptWriter() override;

    [[nodiscard]] StreamHost& toplevel() const override { return host_; }
    [[nodiscard]] Toplevel& scriptToplevel() const { return host_.scriptToplevel(); }
    void write(const void* buffer, uint32_t count) override;

    // One value with its marker.
    void writeAtom(Atom value);
    // u16 byte length, then the UTF-8 bytes (names and aliases; cut at 65,535 bytes).
    void writeShortUtf(String* text);
    // u32 byte length, then the UTF-8 bytes.
    void writeLongUtf(String* text);
    // null name: TypeError 2007 naming "name"; else the name, then the value.
    void writeDynamicProperty(String* name, Atom value) override;

protected:
    // A subclass may write some objects its own way: true when it wrote the value.
    virtual bool writeHook(ScriptObject* /*object*/) { return false; }
    // The text of an XML document, or null for any other object (this layer knows no XML document
    // class). A document is entered for references like other objects, then written as its text.
    [[nodiscard]] virtual String* xmlDocumentText(ScriptObject* /*object*/) { return nullptr; }

private:

    // A value's marker, big-endian lengths or number and text are gathered in chunk_ and go to the
    // target in one write (each write of the target has a cost of its own).
    void gatherU8(uint32_t value);
    void gatherU16(uint32_t value);
    void gatherU32(uint32_t value);
    void gatherDouble(double value);
    void sendGathered();
    // Sends the gathered bytes and then the text: a short text in the same write, a longer one in a
    // write of its own straight from its buffer (never copied).
    void sendGatheredWith(const char* text, uint32_t length);
    static constexpr uint32_t kGatheredTextBytes = 256;
    // Writes the reference of an object already written (true), or enters it (false).
    [[nodiscard]] bool writeReference(ScriptObject* object);
    void writeString(String* text);
    void writeObjectValue(ScriptObject* object);
    void writeDate(ScriptObject* date);
    void writeProperties(ScriptObject* object);
    void writeDynamicProperties(ScriptObject* object);
    [[nodiscard]] const SerializedClass& classOf(Traits* traits);

    mutable ToplevelStreamHost host_;
    DataOutput& target_;
    VmCore& core_;
    // The list keeps every entered object alive (a getter's fresh result must not die and lend its
    // address to another value).
    AtomValueList objects_;
    std::unordered_map<const ScriptObject*, uint32_t> objectIndex_;
    std::unordered_map<const Traits*, uint32_t> classIndex_;
    std::vector<SerializedClass> classes_;
    AtomValueList names_;
    // The minute of time (since 1970) whose local time-zone offset (minutes) was asked last.
    double offsetMinute_ = -1.0e300;
    double zoneOffset_ = 0.0;
    uint32_t depth_ = 0;
    std::string chunk_;
};

}  // namespace vexcore
