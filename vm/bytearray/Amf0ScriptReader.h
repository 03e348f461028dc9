#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vm/bytearray/DataInput.h"
#include "vm/bytearray/ToplevelStreamHost.h"
#include "vm/core/Atom.h"
#include "vm/core/AtomValueList.h"

namespace vexcore {

class ByteArray;
class String;
class Toplevel;

// Reads script values in the AMF0 format from a source stream, for one top-level readObject call,
// with the list of complex values (objects, arrays, dates) that references index, in the order they
// were begun. The reader is a stream of its own (big-endian) whose bytes come from the source.
//
// Numbers are read as Number values (int values when integral and not -0); typed objects become
// instances of the class registered for their alias (Object for an unknown alias); the marker kinds
// scripts cannot hold (movie clips, record sets, "unsupported", the AMF3 switch and markers beyond)
// read as undefined. An XML document's text is read here and its object made by newXmlDocument,
// which the player supplies (this layer has no XML document class).
//
// The input is not trusted: every length and count is held against the bytes the source still has
// before anything is allocated for it, references are checked against the list, and nesting deeper
// than amf3::kMaxNestingDepth is refused, so a small input never makes a large allocation or a deep
// recursion. Errors: EOFError 2030 when the input ends early (also for lengths and counts the
// remaining bytes cannot hold); RangeError 2006 for a reference out of range; ArgumentError 2004 for
// too deep nesting; 2012 for a typed object whose class does not construct without arguments. A
// property that cannot be stored while reading is reported on the console and skipped.
class Amf0ScriptReader : public DataInput {
public:
    Amf0ScriptReader(Toplevel& toplevel, DataInput& source);
    ~Amf0ScriptReader() override;

    [[nodiscard]] StreamHost& toplevel() const override { return host_; }
    [[nodiscard]] Toplevel& scriptToplevel() const { return host_.scriptToplevel(); }
    [[nodiscard]] uint32_t available() const override { return source_.available(); }
    void read(void* buffer, uint32_t count) override { source_.read(buffer, count); }

    // One value; *marker (when given) receives its marker.
    [[nodiscard]] Atom readAtom(uint8_t* marker = nullptr);

protected:
    // A subclass may read some markers its own way: true (and *value) when it did.
    virtual bool readHook(uint8_t /*marker*/, Atom* /*value*/) { return false; }
    // The XML document built from text. Without a document class it reads as undefined, which still
    // takes its place in the list of complex values, so later references keep their indices.
    [[nodiscard]] virtual Atom newXmlDocument(String* /*text*/) { return kUndefinedAtom; }

private:
    // The next count bytes of an in-place source, consumed; null (nothing consumed) when there is no
    // such source or fewer bytes are there, or count is 0. The bounds are checked on a view of the
    // source's bytes, taken again whenever it is too short or forgotten.
    [[nodiscard]] const uint8_t* inPlace(uint32_t count);
    // Drops the view after code that may have changed the source's bytes (constructors, setters).
    void forgetView() { viewLength_ = 0; }
    // count bytes of the source: in place when it holds them in one run, else read into scratch (the
    // source raising its error when they are not there).
    [[nodiscard]] const uint8_t* nextBytes(uint32_t count, uint8_t* scratch);
    // Big-endian values (the reader's byte order) read through nextBytes.
    [[nodiscard]] uint8_t nextU8();
    [[nodiscard]] uint16_t nextU16();
    [[nodiscard]] uint32_t nextU32();
    [[nodiscard]] double nextDouble();
    // The bytes of a text of length bytes, a leading byte-order mark skipped; valid until the next read
    // of a text, and (when they are the source's own bytes) until script code runs.
    [[nodiscard]] std::string_view readTextBytes(uint32_t length);
    // The string of UTF-8 bytes; interned for names.
    [[nodiscard]] String* textOf(std::string_view bytes, bool intern);
    // Text of length bytes (a leading byte-order mark skipped), not interned: the one already made for
    // the same bytes when it is held in the values' memo.
    [[nodiscard]] String* readText(uint32_t length);
    // The interned string of a name's UTF-8 bytes, from the names' memo when it holds it.
    [[nodiscard]] String* internName(std::string_view bytes) { return memoizedText(names_, bytes, true); }
    // The string of UTF-8 bytes (interned for names) from memo when a slot holds it, else made and
    // kept in its slot.
    [[nodiscard]] String* memoizedText(AtomValueList& memo, std::string_view bytes, bool intern);
    [[nodiscard]] Atom readReference();
    [[nodiscard]] Atom readStrictArray();
    [[nodiscard]] Atom readDate();
    [[nodiscard]] Atom readXmlDocument();
    [[nodiscard]] Atom readObject(uint8_t marker);
    // Stores a property; a store that throws is reported on the console and reading goes on.
    template <typename Store>
    void guardedStore(Store&& store);

    mutable ToplevelStreamHost host_;
    DataInput& source_;
    // The source when it is a byte array whose bytes can be read in place (not shareable, so no other
    // worker moves them while a value is read); null otherwise.
    ByteArray* inPlace_;
    // The in-place source's bytes and length when last looked at.
    const uint8_t* viewData_ = nullptr;
    uint32_t viewLength_ = 0;
    VmCore& core_;
    AtomValueList objects_;
    // Strings already made, in a slot taken from the length and the first and last bytes: every object
    // of a kind brings the same names again, and often the same short values; a hit spares the intern
    // table's lookup or the making of a new string. A string is kept only when its 8-bit text is its
    // bytes themselves, so equal bytes always find the string those bytes make; a slot holds the last
    // one made for it. Names (interned) and values have memos of their own.
    static constexpr uint32_t kMemoSlotBits = 6;
    static constexpr uint32_t kMemoSlots = 1u << kMemoSlotBits;
    // Values longer than this are made afresh: long texts seldom repeat.
    static constexpr uint32_t kMaxMemoizedValue = 64;
    AtomValueList names_;
    AtomValueList values_;
    // The bytes of the text being read, when the source does not hold them in place.
    std::string text_;
    uint32_t depth_ = 0;
};

}  // namespace vexcore
