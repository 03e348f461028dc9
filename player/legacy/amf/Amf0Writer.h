#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/movie/amf/LegacyAmfContext.h"
#include "vm/bytearray/Amf0Format.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;
struct SharedObjectFields;

// A value being written or read, with the name it has in its container and the attribute bits it is
// stored with there.
struct Amf0Value {
    RCScriptAtom value;
    RCScriptAtom name;
    uint16_t flags = 0;
};

// The one serialiser of legacy values in the AMF0 format, for shared objects, local connections, stream
// data messages and text snapshots. Made over an empty buffer it writes; made over received bytes it
// reads. Every step is a single routine that branches on the direction, so that writer and reader agree
// on the marker of each kind of value and on the numbering of references.
//
// Objects and arrays are entered in the reference table when first met (each keeps its index as its
// shared-object mark until the references are cleared), so a value met again, or an object that
// contains itself, becomes a reference. Dates and XML documents are written in full each time.
//
// The input is not trusted: lengths and counts are held against the bytes present, references against
// the table, and objects nested deeper than amf3::kMaxNestingDepth stop the reader (and the writer puts
// undefined in place of such an object), with the buffer's error flag set. Past the last reference index
// the writer puts undefined, with the error flag, where an object would be written a second time (shared,
// or inside itself), since no reference can name it. Nothing is thrown.
class Amf0Writer : private LegacyAmfHost {
public:
    // A writer over an empty buffer.
    Amf0Writer(LegacyRuntime& runtime, int32_t strictArrayMode);
    // A reader over a copy of the bytes.
    Amf0Writer(LegacyRuntime& runtime, const uint8_t* data, size_t length, int32_t strictArrayMode);
    // Clears the references.
    ~Amf0Writer() override;
    Amf0Writer(const Amf0Writer&) = delete;
    Amf0Writer& operator=(const Amf0Writer&) = delete;

    // Writes (or reads) one value; with named set, its entry name comes first. The marker written or read.
    uint8_t serializeValue(Amf0Value& value, bool named);
    // Writes one value without a name; with reset, clears the references afterwards.
    uint8_t writeAtom(ScriptAtom value, bool reset);
    void writeAtomNoResult(ScriptAtom value, bool reset) { static_cast<void>(writeAtom(value, reset)); }
    void writeNamedAtom(Amf0Value& value, bool reset);
    // The holder's name as a u16-length string; reading makes the text read the holder's interned name.
    void serializeName(Amf0Value& holder);
    // The payload of an object (0x03), an ECMA array (0x08), a strict array (0x0A) or a typed object (0x10).
    void serializeObject(Amf0Value& value, uint8_t marker);
    // The payload of an XML document (0x0F): its text with a u32 length.
    virtual void serializeXml(Amf0Value& value);
    // A value of the newer script machine (0x11). This class has no encoding of its own: it writes
    // undefined, and a reader stops, since the bytes after the marker are not of this format.
    virtual uint8_t serializeAmf3Switch(Amf0Value& value);
    virtual void serializeTypedObject(Amf0Value& value) { serializeObject(value, kTypedObjectMarker); }

    // ---- Shared-object data records (SharedObjectRecords.cpp) ----

    // The members of the shared object's "data" in slot order (but functions, and hidden members that
    // hold something other than undefined): the data version, then per member its entry and sync byte.
    // True when at least one entry was written.
    bool writeSharedObjectData(SharedObjectFields& sharedObject, bool reset);
    // Reads a full record into the existing "data" object up to the end offset.
    void readSharedObjectData(SharedObjectFields& sharedObject, size_t endOffset, bool reset);
    // One add-or-change (3) or remove (10) event per member changed since the last exchange. True when
    // at least one event was written.
    virtual bool writeSharedObjectChanges(SharedObjectFields& sharedObject, bool reset);

    // Every entered object forgets its index (it gets back -1, or the index of a serialiser still listing
    // it); the table empties and numbering starts again at 0.
    void clearReferences();

    [[nodiscard]] SerialBuffer& buffer() { return context_.buffer(); }
    [[nodiscard]] LegacyRuntime& runtime() const { return runtime_; }
    [[nodiscard]] int32_t strictArrayMode() const { return context_.option(); }

    [[nodiscard]] static constexpr uint8_t markerByte(vexcore::amf0::Marker marker) { return static_cast<uint8_t>(marker); }
    static constexpr uint8_t kTypedObjectMarker = static_cast<uint8_t>(vexcore::amf0::Marker::kTypedObject);

    // A function object (bound values followed).
    [[nodiscard]] static bool isFunctionValue(ScriptAtom value);
    // The object of an object value (bound values followed), else null.
    [[nodiscard]] static ScriptObject* objectValueOf(ScriptAtom value);

private:
    class ObjectEntry;

    // Shows the collector every object the serialiser holds (listed, met past the last index, or a Date
    // made while reading): the counts the entries hold do not keep an object through a full collection,
    // and a collection can run inside a read (a typed object's constructor runs script code).
    class Root final : public pelgc::GCRoot {
    public:
        Root(pelgc::GC* gc, const Amf0Writer& writer);
        bool trace(pelgc::GC* gc, std::size_t cursor) override;

    private:
        const Amf0Writer& writer_;
    };

    // The marker a value is written with; for texts, the text goes to text_.
    [[nodiscard]] uint8_t chooseMarker(ScriptAtom value);
    void serializePayload(Amf0Value& value, uint8_t marker);
    void serializeNumber(Amf0Value& value);
    void serializeBoolean(Amf0Value& value);
    void serializeText(Amf0Value& value, int32_t width);
    void serializeReference(Amf0Value& value);
    void serializeDate(Amf0Value& value);
    // Writing and reading halves of the object payload.
    void writeObject(ScriptObject& object, uint8_t marker);
    void writeEntries(ScriptObject& object);
    void writeStrictElements(ScriptObject& object);
    void readObject(Amf0Value& value, uint8_t marker);
    void readEntries(ScriptObject& object);
    // Whether a plain object's "constructor" (else "__constructor__") is a function registered as a
    // class of the current security context; its registered name in *name when given.
    [[nodiscard]] bool registeredClassOf(ScriptObject& object, std::string* name);
    // Whether an Array goes as a strict array in strict-array mode: every enumerable member that holds
    // no function is named by the canonical index of an element below its length, and the holes are
    // few enough to spell out. With too many holes it goes as an ECMA array and the buffer's error flag
    // is set.
    [[nodiscard]] bool writesAsStrictArray(ScriptObject& array);
    // The interned name of the text (undefined when the runtime cannot make one).
    [[nodiscard]] ScriptAtom nameOf(const char* text) const;
    // Writes a u16-length text (cut at 65,535 bytes) or reads one into text.
    void serializeShortText(std::string& text);

    // Enters an object in the reference table under the next index; past the last 16-bit index objects
    // are not entered but kept in unlisted_.
    void enterObject(ScriptObject& object);
    // Whether the object was met past the last index already: writing it again could not end, or would
    // copy it again each time it is shared.
    [[nodiscard]] bool isUnlistedRepeat(const ScriptObject& object) const { return unlisted_.count(&object) != 0; }
    // Whether the object is listed in this serialiser's table (its mark is its index there).
    [[nodiscard]] bool isListed(const ScriptObject& object) const;
    // A new view of the object, kept until the references are cleared.
    [[nodiscard]] ObjectEntry& entryFor(ScriptObject& object);

    // LegacyAmfHost: the Date constructor and the local time-zone offset, through the runtime.
    [[nodiscard]] LegacyAmfObject* constructDate() override;
    [[nodiscard]] int32_t localOffsetMinutes(double milliseconds) const override;

    LegacyRuntime& runtime_;
    // The serialiser's views of objects; declared before the context, whose table points at them.
    std::vector<std::unique_ptr<ObjectEntry>> entries_;
    Root root_;
    LegacyAmfContext context_;
    // The listed objects by index, and the mark each had before (-1 unless another serialiser lists it).
    std::vector<ObjectEntry*> listed_;
    std::vector<int32_t> previousMarks_;
    // The objects written or being written past the last index (each held by an entry).
    std::unordered_set<const ScriptObject*> unlisted_;
    int32_t referenceCounter_ = 0;
    // Objects being written or read, one inside the other.
    uint32_t depth_ = 0;
    // The text of the string value being written.
    std::string text_;
    bool writing_;
};

}  // namespace lumio
