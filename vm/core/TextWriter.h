#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vm/core/Atom.h"

namespace vexcore {

class MethodFilter;
class Multiname;
class Namespace;
class NamespaceSet;
class OutputStream;
class ScriptObject;
class String;
class VmCore;

// The one writer of all human-readable VM text (console, dumps, messages, names). Every write goes
// to the primary stream when there is one, else to the secondary stream, else nowhere. Every
// operation returns the writer so that calls chain. Numbers are formatted into stack buffers;
// nothing is allocated outside the stream.
class TextWriter {
public:
    explicit TextWriter(VmCore* core, OutputStream* secondary = nullptr) : core_(core), secondary_(secondary) {}

    [[nodiscard]] VmCore* core() const { return core_; }
    [[nodiscard]] OutputStream* primaryStream() const { return primary_; }
    [[nodiscard]] OutputStream* secondaryStream() const { return secondary_; }
    // Sets the primary stream and clears the secondary one. (Once the collector has write barriers,
    // a writer embedded in a collected object stores the stream through its barrier here.)
    void setPrimaryStream(OutputStream* stream);
    void setSecondaryStream(OutputStream* stream) { secondary_ = stream; }

    TextWriter& writeCString(const char* text);
    TextWriter& writeBytes(const char* bytes, std::size_t count);
    TextWriter& write(std::string_view text) { return writeBytes(text.data(), text.size()); }
    // The byte c; 0 writes nothing.
    TextWriter& writeChar(char c);
    // Below 128 one byte (0 writes nothing); larger values in the long UTF-8 forms (2 to 6 bytes);
    // nothing for values with bit 31 set.
    TextWriter& writeCodePoint(uint32_t codePoint);
    // Each unit as a code point; surrogates are not paired.
    TextWriter& writeUtf16(const char16_t* units, std::size_t count);
    TextWriter& writeInt(int32_t value);
    TextWriter& writeUint(uint32_t value);
    TextWriter& writeInt64(int64_t value);
    TextWriter& writeUint64(uint64_t value);
    // Hexadecimal without leading zeros, lower case.
    TextWriter& writeHex(uint64_t value);
    // Exactly 16 upper-case hexadecimal digits.
    TextWriter& writeHex64(uint64_t value);
    TextWriter& writeHexNibble(uint32_t value);
    TextWriter& writeHexByte(uint32_t value);
    TextWriter& writeHexWord(uint32_t value);
    // The core's number-to-text conversion with 15 significant digits.
    TextWriter& writeDouble(double value);
    // The text as UTF-8: 7-bit text in one block, other text unit by unit; null writes "(null)".
    TextWriter& writeString(const String* string);
    // null words "null", strings quoted, numbers and booleans as text, objects through the core's
    // object model; an untagged non-null word writes nothing.
    TextWriter& writeAtom(Atom atom);
    // The object's own formatting; null writes "null".
    TextWriter& writeObject(ScriptObject* object);
    TextWriter& writeNamespace(const Namespace* ns);
    TextWriter& writeNamespaceSet(const NamespaceSet* set);
    TextWriter& writeMultiname(const Multiname& name);
    TextWriter& writeMethodFilter(const MethodFilter* filter);
    // (Traits and methods get their writers with their classes.)

    // Copies the template; "%1" to "%3" become the arguments (nothing for a null argument), and "%"
    // followed by any other byte drops both.
    TextWriter& writeFormatted(const char* text, const String* first = nullptr, const String* second = nullptr,
                               const String* third = nullptr);

private:
    [[nodiscard]] OutputStream* target() const { return primary_ != nullptr ? primary_ : secondary_; }

    VmCore* core_;
    OutputStream* primary_ = nullptr;
    OutputStream* secondary_;
};

}  // namespace vexcore
