/*
 * Turns numbers, strings, atoms and VM objects into text for whichever stream target() picks.
 * Simple values end in writeCString or writeBytes, where a missing stream makes the write a no-op,
 * so callers need not check for one. Integers are built backwards in stack buffers, and strings
 * become UTF-8. Objects, namespaces and multinames are handed this same writer and format
 * themselves through it, so their text lands in order between the surrounding writes.
 */
#include "vm/core/TextWriter.h"

#include <array>

#include "platform/os/Utf8Append.h"
#include "vm/core/MethodFilter.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/OutputStream.h"
#include "vm/core/String.h"
#include "vm/core/StringTexts.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// Writes the digits of value in the given base backwards into buffer; returns the first digit.
char* formatUnsigned(uint64_t value, char* end, uint32_t base, const char* digits) {
    char* cursor = end;
    // Runs at least once, so 0 still yields one digit. The caller's buffer must hold the longest
    // result, as no bound is checked.
    do {
        *--cursor = digits[value % base];
        value /= base;
    } while (value != 0);
    return cursor;
}

}  // namespace

void TextWriter::setPrimaryStream(OutputStream* stream) {
    primary_ = stream;
    // Passing null therefore silences the writer until a stream is set again, since target() then
    // finds neither.
    secondary_ = nullptr;
}

TextWriter& TextWriter::writeCString(const char* text) {
    // Null text is dropped here, whereas writeString spells a null string out.
    if (OutputStream* stream = target(); stream != nullptr && text != nullptr) stream->write(text);
    return *this;
}

TextWriter& TextWriter::writeBytes(const char* bytes, std::size_t count) {
    if (OutputStream* stream = target(); stream != nullptr && count != 0) stream->writeBytes(bytes, count);
    return *this;
}

TextWriter& TextWriter::writeChar(char c) {
    if (c == 0) return *this;
    return writeBytes(&c, 1);
}

TextWriter& TextWriter::writeCodePoint(uint32_t codePoint) {
    if (codePoint < 0x80) return writeChar(static_cast<char>(codePoint));
    // Six bytes is the longest form. When the encoder returns 0, writeBytes has nothing to pass
    // on.
    char bytes[6];
    return writeBytes(bytes, static_cast<std::size_t>(::platform::encodeUtf8(codePoint, bytes)));
}

TextWriter& TextWriter::writeUtf16(const char16_t* units, std::size_t count) {
    // A character above U+FFFF comes out as two three-byte sequences, one per surrogate, and a
    // zero unit is dropped by writeChar.
    for (std::size_t i = 0; i < count; ++i) writeCodePoint(units[i]);
    return *this;
}

TextWriter& TextWriter::writeInt(int32_t value) { return writeInt64(value); }

TextWriter& TextWriter::writeUint(uint32_t value) { return writeUint64(value); }

TextWriter& TextWriter::writeInt64(int64_t value) {
    if (value >= 0) return writeUint64(static_cast<uint64_t>(value));
    std::array<char, 21> buffer;
    char* end = buffer.data() + buffer.size();
    // Negating in unsigned arithmetic keeps the smallest int64_t defined: its magnitude
    // 9223372036854775808 has 19 digits, which with the sign fit the 21 bytes.
    char* first = formatUnsigned(0 - static_cast<uint64_t>(value), end, 10, kUpperHexDigits);
    *--first = '-';
    return writeBytes(first, static_cast<std::size_t>(end - first));
}

TextWriter& TextWriter::writeUint64(uint64_t value) {
    if (value == 0) return writeChar('0');
    if (value == 1) return writeChar('1');
    // The largest value, 18446744073709551615, fills these 20 bytes exactly; no terminator is
    // needed because the length is passed along.
    std::array<char, 20> buffer;
    char* end = buffer.data() + buffer.size();
    char* first = formatUnsigned(value, end, 10, kUpperHexDigits);
    return writeBytes(first, static_cast<std::size_t>(end - first));
}

TextWriter& TextWriter::writeHex(uint64_t value) {
    std::array<char, 65> buffer;
    const auto text = NumericUtil::intToText(static_cast<int64_t>(value), buffer, 16, true);
    // If the conversion yields no text, nothing is written and the chain goes on.
    return text ? write(*text) : *this;
}

TextWriter& TextWriter::writeHex64(uint64_t value) {
    char digits[16];
    // Fills from the last digit back, so small values keep their leading zeros: 0x1F gives
    // fourteen zeros and then 1F.
    for (int i = 15; i >= 0; --i) {
        digits[i] = kUpperHexDigits[value & 0xF];
        value >>= 4;
    }
    return writeBytes(digits, sizeof digits);
}

// The mask discards higher bits, which lets the byte and word writers pass shifted values
// unmasked.
TextWriter& TextWriter::writeHexNibble(uint32_t value) { return writeChar(kUpperHexDigits[value & 0xF]); }

TextWriter& TextWriter::writeHexByte(uint32_t value) { return writeHexNibble(value >> 4).writeHexNibble(value); }

// Only the low 16 bits show: 0x12345 writes 23 for the high byte, then 45.
TextWriter& TextWriter::writeHexWord(uint32_t value) { return writeHexByte(value >> 8).writeHexByte(value); }

TextWriter& TextWriter::writeDouble(double value) {
    const auto text = NumericUtil::doubleToText(DoubleToTextMode::shortest, 15, value);
    return write(text.view());
}

TextWriter& TextWriter::writeString(const String* string) {
    if (string == nullptr) return writeCString("(null)");
    if (string->is8Bit()) {
        const std::string_view text = string->latin1View();
        // ASCII bytes are identical in UTF-8, so the whole view can go out unconverted.
        if (isAsciiText(string)) {
            write(text);
        } else {
            // The cast stops a signed char from sign-extending: 0xE9 must reach the encoder as
            // 0xE9, giving C3 A9, and not as 0xFFFFFFE9, which writes nothing.
            for (char c : text) writeCodePoint(static_cast<uint8_t>(c));
        }
        // The output's growth allocates while the text is read through its view.
        keepReachable(string);
        return *this;
    }
    const std::u16string_view units = string->utf16View();
    writeUtf16(units.data(), units.size());
    keepReachable(string);
    return *this;
}

TextWriter& TextWriter::writeAtom(Atom atom) {
    // Tested before the tag, so a null word never reaches the typed accessors below.
    if (isNullAtom(atom)) return writeCString("null");
    switch (atomTag(atom)) {
        case kObjectTag: return writeObject(atomObject(atom));
        // The contents are not escaped, so a quote inside the string appears as it is.
        case kStringTag: return writeChar('"').writeString(atomString(atom)).writeChar('"');
        case kNamespaceTag: return writeNamespace(atomNamespace(atom));
        case kUndefinedTag: return writeCString("undefined");
        case kBooleanTag: return writeCString(atomBooleanValue(atom) ? "true" : "false");
        case kIntegerTag: return writeInt64(atomIntegerValue(atom));
        case kDoubleTag: return writeDouble(atomDouble(atom));
        default: return *this;
    }
}

TextWriter& TextWriter::writeObject(ScriptObject* object) {
    if (object == nullptr) return writeCString("null");
    // Dereferences core_, so a writer that may meet a non-null object needs a core.
    core_->requireObjectModel().writeObject(*this, object);
    return *this;
}

TextWriter& TextWriter::writeNamespace(const Namespace* ns) { return Namespace::writeTo(*this, ns); }

TextWriter& TextWriter::writeNamespaceSet(const NamespaceSet* set) { return NamespaceSet::writeTo(*this, set); }

TextWriter& TextWriter::writeMultiname(const Multiname& name) { return name.format(*this, Multiname::Format::kFull); }

TextWriter& TextWriter::writeMethodFilter(const MethodFilter* filter) {
    if (filter == nullptr) return writeCString("null");
    filter->describe(*this);
    return *this;
}

TextWriter& TextWriter::writeFormatted(const char* text, const String* first, const String* second,
                                       const String* third) {
    if (text == nullptr) return *this;
    const String* arguments[3] = {first, second, third};
    for (const char* cursor = text; *cursor != 0; ++cursor) {
        if (*cursor != '%') {
            writeChar(*cursor);
            continue;
        }
        // "%1".."%3" take an argument; "%" and any other byte are dropped together.
        const char selector = cursor[1];
        // A lone "%" at the end stops here; stepping over it would carry the cursor past the
        // terminator.
        if (selector == 0) break;
        ++cursor;
        if (selector >= '1' && selector <= '3') {
            // The null check matters because writeString would print "(null)" for a missing
            // argument.
            if (const String* argument = arguments[selector - '1']; argument != nullptr) writeString(argument);
        }
    }
    return *this;
}

}  // namespace vexcore
