/*
 * Turns script values into AMF0 bytes. writeAtom picks a form by the kind of value and, for an
 * object, goes down through writeObjectValue and writeProperties, which call writeAtom again for
 * the members. Small pieces collect in chunk_ and leave through sendGathered or sendGatheredWith,
 * while write goes straight to the target, so chunk_ has to be empty before anything is written
 * directly. The object table, class descriptions and cached time-zone offset last as long as the
 * writer.
 */
#include "vm/bytearray/Amf0ScriptWriter.h"

#include <cmath>
#include <cstring>

#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/DateObject.h"
#include "vm/builtins/DateTime.h"
#include "vm/bytearray/Amf0Format.h"
#include "vm/bytearray/Amf3Format.h"
#include "vm/bytearray/ObjectEncodingClass.h"
#include "vm/bytearray/SerializerNesting.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

using Amf0Marker = amf0::Marker;

Amf0ScriptWriter::Amf0ScriptWriter(Toplevel& toplevel, DataOutput& target)
    : host_(toplevel),
      target_(target),
      core_(*toplevel.core()),
      objects_(core_.gc(), amf3::kInitialListRoom),
      names_(core_.gc(), amf3::kInitialListRoom) {}

Amf0ScriptWriter::~Amf0ScriptWriter() = default;

void Amf0ScriptWriter::write(const void* buffer, uint32_t count) { target_.write(buffer, count); }

// ---- Gathered writes -----------------------------------------------------------------------------------

void Amf0ScriptWriter::gatherU8(uint32_t value) { chunk_.push_back(static_cast<char>(value & 0xFF)); }

void Amf0ScriptWriter::gatherU16(uint32_t value) {
    gatherU8(value >> 8);
    gatherU8(value);
}

void Amf0ScriptWriter::gatherU32(uint32_t value) {
    gatherU16(value >> 16);
    gatherU16(value & 0xFFFF);
}

// The bit pattern is copied into an integer and sent high word first, whatever the machine's own
// byte order: 1.0 gathers as 3F F0 and six zero bytes.
void Amf0ScriptWriter::gatherDouble(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    gatherU32(static_cast<uint32_t>(bits >> 32));
    gatherU32(static_cast<uint32_t>(bits));
}

void Amf0ScriptWriter::sendGathered() {
    // Emptied also when the target refuses the bytes.
    struct Emptied {
        // Bytes left here after a failed write would otherwise go out in front of the next value.
        std::string& chunk;
        ~Emptied() { chunk.clear(); }
    } emptied{chunk_};
    write(chunk_.data(), static_cast<uint32_t>(chunk_.size()));
}

// A 5-byte string leaves as one write of 8 bytes (marker, two length bytes, text), one of 1,000
// bytes as 3 bytes and then 1,000. Callers keep their UTF-8 buffer alive across this call, since a
// long text is read directly from it.
void Amf0ScriptWriter::sendGatheredWith(const char* text, uint32_t length) {
    if (length <= kGatheredTextBytes) {
        chunk_.append(text, length);
        return sendGathered();
    }
    sendGathered();
    write(text, length);
}

// ---- Primitives ----------------------------------------------------------------------------------------

void Amf0ScriptWriter::writeShortUtf(String* text) {
    const StringUtf8Buffer utf8(text);
    const auto length = static_cast<uint32_t>(amf0::shortTextLength(utf8.data(), utf8.length()));
    gatherU16(length);
    sendGatheredWith(utf8.data(), length);
}

void Amf0ScriptWriter::writeLongUtf(String* text) {
    const StringUtf8Buffer utf8(text);
    const auto length = static_cast<uint32_t>(utf8.length());
    gatherU32(length);
    sendGatheredWith(utf8.data(), length);
}

void Amf0ScriptWriter::writeString(String* text) {
    const StringUtf8Buffer utf8(text);
    const auto length = static_cast<uint32_t>(utf8.length());
    // 65,535 is the largest length two bytes can hold (FF FF); one byte more changes both the
    // marker and the width of the prefix.
    if (length < amf0::kLongStringBytes) {
        gatherU8(static_cast<uint8_t>(Amf0Marker::kString));
        gatherU16(length);
    } else {
        gatherU8(static_cast<uint8_t>(Amf0Marker::kLongString));
        gatherU32(length);
    }
    sendGatheredWith(utf8.data(), length);
}

void Amf0ScriptWriter::writeDynamicProperty(String* name, Atom value) {
    // Checked before any byte goes out, so a refused property leaves no name in the target. A
    // function passed as the value is not skipped as in writeDynamicProperties: writeAtom writes
    // it as undefined.
    if (name == nullptr) {
        host_.throwError(StreamErrorKind::kTypeError, ErrorId::ParameterNull, core_.internConstantStringLatin1("name"));
    }
    writeShortUtf(name);
    writeAtom(value);
}

// The index is the table length before the object is added, so the first object is 0 and the third
// is 2. An object is entered before its contents are written: one that holds itself finds its own
// entry on the way down and becomes a reference.
bool Amf0ScriptWriter::writeReference(ScriptObject* object) {
    if (auto known = objectIndex_.find(object); known != objectIndex_.end()) {
        gatherU8(static_cast<uint8_t>(Amf0Marker::kReference));
        gatherU16(known->second);
        sendGathered();
        return true;
    }
    // Past the last 16-bit index an object is written in full wherever it appears.
    if (objects_.length() < amf0::kReferenceLimit) objectIndex_.emplace(object, objects_.length());
    // Added even when it gets no index, which keeps it alive. A cycle among objects without an
    // index is ended by the nesting limit instead.
    objects_.add(object->toAtom());
    return false;
}

// ---- Values --------------------------------------------------------------------------------------------

void Amf0ScriptWriter::writeAtom(Atom value) {
    if (isUndefinedAtom(value)) return writeU8(static_cast<uint8_t>(Amf0Marker::kUndefined));
    if (isNullAtom(value)) return writeU8(static_cast<uint8_t>(Amf0Marker::kNull));
    if (isBooleanAtom(value)) {
        gatherU8(static_cast<uint8_t>(Amf0Marker::kBoolean));
        gatherU8(atomBooleanValue(value) ? 1 : 0);
        return sendGathered();
    }
    if (isNumericAtom(value)) {
        gatherU8(static_cast<uint8_t>(Amf0Marker::kNumber));
        gatherDouble(numericAtomValue(value));
        return sendGathered();
    }
    if (isStringAtom(value)) return writeString(atomString(value));
    if (isFunctionAtom(core_, value)) return writeU8(static_cast<uint8_t>(Amf0Marker::kUndefined));
    if (!isObjectAtom(value)) return writeU8(static_cast<uint8_t>(Amf0Marker::kUnsupported));
    ScriptObject* object = atomObject(value);
    // The hook runs before the object table is consulted, so an object it writes takes no index
    // from writeReference here.
    if (writeHook(object)) return;
    writeObjectValue(object);
}

void Amf0ScriptWriter::writeObjectValue(ScriptObject* object) {
    const SerializerNesting nesting(depth_, core_, scriptToplevel(),
                                    [this] { scriptToplevel().throwArgumentError(ErrorId::InvalidParameter); });
    if (writeReference(object)) return;
    if (String* text = xmlDocumentText(object)) {
        gatherU8(static_cast<uint8_t>(Amf0Marker::kXmlDocument));
        return writeLongUtf(text);
    }
    switch (core_.requireObjectModel().builtinType(object)) {
        case BuiltinType::kDate:
            return writeDate(object);
        case BuiltinType::kArray:
            gatherU8(static_cast<uint8_t>(Amf0Marker::kEcmaArray));
            // This is the array's length, not the number of pairs that follow: an array of length
            // 2 with an extra enumerable name can be followed by three pairs. The end marker
            // closes the list.
            gatherU32(object->asArray()->arrayLength());
            sendGathered();
            return writeProperties(object);
        default:
            break;
    }
    Toplevel& toplevel = scriptToplevel();
    if (object->traits() != toplevel.objectClass()->instanceTraits()) {
        if (String* alias = ObjectEncodingClass::of(toplevel).aliases().aliasOf(object->traits())) {
            writeU8(static_cast<uint8_t>(Amf0Marker::kTypedObject));
            writeShortUtf(alias);
            return writeProperties(object);
        }
    }
    writeU8(static_cast<uint8_t>(Amf0Marker::kObject));
    writeProperties(object);
}

void Amf0ScriptWriter::writeDate(ScriptObject* date) {
    // The time, then the local offset at that time in minutes west of UTC.
    const double time = static_cast<DateObject*>(date)->time();
    double offset = 0.0;
    if (!std::isnan(time)) {
        // The local offset is asked of the system once per minute of time: dates of one message often
        // lie close together, and the system's answer is slow.
        const double minute = std::floor(time / 60000.0);
        // The starting value -1.0e300 matches no real minute, so the first valid date asks the
        // system. An invalid date leaves the cache alone and sends offset 0.
        if (minute != offsetMinute_) {
            offsetMinute_ = minute;
            zoneOffset_ = (time - DateTime::localTime(time)) / 60000.0;
        }
        offset = zoneOffset_;
    }
    gatherU8(static_cast<uint8_t>(Amf0Marker::kDate));
    gatherDouble(time);
    // A zone two hours east of UTC gives -120, sent as FF 88. The step through int32_t is needed
    // because converting a negative double directly to an unsigned type is undefined.
    gatherU16(static_cast<uint32_t>(static_cast<int32_t>(offset)) & 0xFFFF);
    sendGathered();
}

const SerializedClass& Amf0ScriptWriter::classOf(Traits* traits) {
    if (auto known = classIndex_.find(traits); known != classIndex_.end()) return classes_[known->second];
    // This also puts the sealed names into names_. It runs before classIndex_ is touched: if it
    // throws, no index is left pointing at an entry that was never stored.
    const SerializedClass info = SerializedClass::describe(scriptToplevel(), traits, names_);
    classIndex_.emplace(traits, static_cast<uint32_t>(classes_.size()));
    classes_.push_back(info);
    return classes_.back();
}

void Amf0ScriptWriter::writeProperties(ScriptObject* object) {
    // 1. The sealed members of a class (a copy: nested writes may add descriptions), unless dynamic
    //    ones follow.
    bool dynamic = true;
    if (core_.requireObjectModel().builtinType(object) != BuiltinType::kArray) {
        const SerializedClass info = classOf(object->traits());
        Toplevel& toplevel = scriptToplevel();
        for (uint32_t i = 0; i < info.sealedCount; ++i) {
            String* name = atomString(names_.get(info.firstSealedName + i));
            writeShortUtf(name);
            // A sealed member that holds a function is still written, as undefined; only the
            // enumeration of dynamic properties leaves functions out.
            writeAtom(toplevel.getPublicProperty(object->toAtom(), name));
        }
        dynamic = info.dynamic;
    }
    // 2. The dynamic ones; 3. the empty name and the end marker.
    if (dynamic) writeDynamicProperties(object);
    gatherU16(0);
    gatherU8(static_cast<uint8_t>(Amf0Marker::kObjectEnd));
    sendGathered();
}

void Amf0ScriptWriter::writeDynamicProperties(ScriptObject* object) {
    // A dynamic property writer chooses what is written.
    if (writeChosenDynamicProperties(scriptToplevel(), object, *this)) return;
    // Otherwise every enumerable property whose value is no function, in enumeration order.
    for (int32_t i = object->nextNameIndex(0); i > 0; i = object->nextNameIndex(i)) {
        const Atom value = object->nextValue(i);
        // The value is examined before the name goes out, so a skipped function leaves no bytes at
        // all.
        if (isFunctionAtom(core_, value)) continue;
        writeShortUtf(core_.atomToString(object->nextName(i)));
        writeAtom(value);
    }
}

}  // namespace vexcore
