#pragma once

#include <cstdint>
#include <vector>

#include "vm/bytearray/DataInput.h"
#include "vm/bytearray/ToplevelStreamHost.h"
#include "vm/core/Atom.h"
#include "vm/core/AtomValueList.h"

namespace vexcore {

class ClassClosure;
class ScriptObject;
class String;
class Toplevel;

// Reads script values in the AMF3 format from a source stream, for one top-level readObject call,
// with the string, object and class-description lists that references index. The reader is a
// stream of its own (big-endian, objectEncoding 3) whose bytes come from the source; readExternal
// code may change its byte order through its ObjectInput.
//
// The input is not trusted: every count and length is held against the bytes the source still has
// before anything is allocated for it (each element takes at least one byte), references are checked
// against their list, and nesting deeper than amf3::kMaxNestingDepth is refused, so a small input
// never makes a large allocation or a deep recursion.
//
// Errors: RangeError 2006 for a marker above 0x13 and for references out of range; ArgumentError
// 2004 for markers 0x12 and 0x13, for dictionary keys that are neither objects nor strings and for
// too deep nesting; ArgumentError 2173 for an externalizable form of a class that is not
// externalizable; EOFError 2030 when the input ends early (also for counts the remaining bytes cannot
// hold). A property that cannot be stored while reading is reported on the console and skipped.
class Amf3Reader : public DataInput {
public:
    Amf3Reader(Toplevel& toplevel, DataInput& source);
    ~Amf3Reader() override;

    [[nodiscard]] StreamHost& toplevel() const override { return host_; }
    [[nodiscard]] Toplevel& scriptToplevel() const { return host_.scriptToplevel(); }
    [[nodiscard]] uint32_t available() const override { return source_.available(); }
    void read(void* buffer, uint32_t count) override { source_.read(buffer, count); }

    [[nodiscard]] Atom readAtom();
    [[nodiscard]] uint32_t readU29();
    [[nodiscard]] String* readString();

protected:
    // A subclass may read some markers its own way: true (and *value) when it did.
    virtual bool readHook(uint8_t /*marker*/, Atom* /*value*/) { return false; }

private:
    // What the reader keeps of one class description.
    struct TraitsInfo {
        bool dynamic = false;
        bool externalizable = false;
        uint32_t firstSealedName = 0;  // in names_
        uint32_t sealedCount = 0;
    };

    [[nodiscard]] Atom readValue(uint8_t marker);
    // The inline count of a reference header, or the referenced object (set into *reference).
    [[nodiscard]] bool readHeader(uint32_t* inlineValue, Atom* reference);
    [[nodiscard]] Atom objectAt(uint32_t index);
    // EOFError unless count elements of elementSize bytes each can still follow.
    void requireRoom(uint32_t count, uint32_t elementSize);
    [[nodiscard]] Atom enter(Atom object);
    [[nodiscard]] Atom readXml();
    [[nodiscard]] Atom readDate();
    [[nodiscard]] Atom readArray();
    [[nodiscard]] Atom readObject();
    [[nodiscard]] Atom readByteArray();
    [[nodiscard]] Atom readVector(uint8_t marker);
    [[nodiscard]] Atom readDictionary();
    [[nodiscard]] uint32_t readTraits(uint32_t header);
    void readExternal(ScriptObject* object);
    // Stores a property; a store that throws is reported on the console and reading goes on.
    void storeProperty(Atom object, String* name, Atom value);
    void storeElement(ScriptObject* object, uint32_t index, Atom value);
    [[noreturn]] void throwInvalid();
    [[noreturn]] void throwOutOfRange();
    template <typename Store>
    void guardedStore(Store&& store);

    mutable ToplevelStreamHost host_;
    DataInput& source_;
    VmCore& core_;
    AtomValueList strings_;
    AtomValueList objects_;
    std::vector<TraitsInfo> traits_;
    // The class object of each description, at the description's index.
    AtomValueList traitClasses_;
    AtomValueList names_;
    uint32_t depth_ = 0;
};

}  // namespace vexcore
