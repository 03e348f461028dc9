/*
 * Encodes script values as AMF3 bytes and passes them straight on to the target stream. writeAtom
 * picks a marker by the kind of value; objects go on through writeObjectValue, which watches the
 * nesting depth, to a writer for their kind. Those writers emit the marker, then ask
 * writeReference, which either ends the job with an index or enters the object before its contents
 * are written, so that a cycle finds itself. Strings and class descriptions have tables of their
 * own. An index is a place in order of first appearance, so entries must be made in the order in
 * which a reader meets them.
 */
#include "vm/bytearray/Amf3Writer.h"

#include <bit>
#include <vector>

#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/DateObject.h"
#include "vm/bytearray/Amf3Format.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/ByteOrder.h"
#include "vm/bytearray/ObjectEncodingClass.h"
#include "vm/bytearray/ObjectOutputObject.h"
#include "vm/bytearray/ScriptMethodCall.h"
#include "vm/bytearray/SerializerNesting.h"
#include "vm/bytearray/SerializerStreamClasses.h"
#include "vm/bytearray/StreamBinding.h"
#include "vm/containers/DictionaryObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/xml/XMLObject.h"

namespace vexcore {

using amf3::Marker;

// Members are initialised in the order of their declaration, so core_ has to stay declared before
// the lists, whose initialisers call core_.gc().
Amf3Writer::Amf3Writer(Toplevel& toplevel, DataOutput& target)
    : host_(toplevel),
      target_(target),
      core_(*toplevel.core()),
      strings_(core_.gc(), amf3::kInitialListRoom),
      objects_(core_.gc(), amf3::kInitialListRoom),
      names_(core_.gc(), amf3::kInitialListRoom) {}

Amf3Writer::~Amf3Writer() = default;

void Amf3Writer::write(const void* buffer, uint32_t count) { target_.write(buffer, count); }

void Amf3Writer::throwInvalid() { host_.throwError(StreamErrorKind::kArgumentError, ErrorId::InvalidParameter); }

// ---- Primitives ----------------------------------------------------------------------------------------

void Amf3Writer::writeU29(uint32_t value) {
    // Refused before a byte of the number goes out: 0x1FFFFFFF still fits, 0x20000000 does not.
    if (value >= amf3::kU29Limit) host_.throwError(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds);
    uint8_t bytes[4];
    // encodeU29 fills the buffer and returns how many bytes it used, one to four. For example, 127
    // takes one byte, and 300 (2 * 128 + 44) becomes 0x82 0x2C.
    write(bytes, amf3::encodeU29(value, bytes));
}

void Amf3Writer::writeString(String* text) {
    // Header 1 means inline with length 0. The empty string takes no place in the table, so it
    // must return before the entry is made, or later indexes would be off by one.
    if (text->isEmpty()) {
        writeU29(1);
        return;
    }
    // Interning gives equal texts one pointer, which lets the pointer-keyed map find a string by
    // its content.
    String* interned = core_.internString(text);
    if (auto known = stringIndex_.find(interned); known != stringIndex_.end()) {
        // The low bit tells the two forms apart: 0 for a reference, 1 for inline. Index 3 is
        // written as 6, while a new three-byte string starts with 3 << 1 | 1 = 7.
        writeU29(known->second << 1);
        return;
    }
    const StringUtf8Buffer utf8(interned);
    // The length counts UTF-8 bytes, not characters: "é" has length 2.
    const auto length = static_cast<uint32_t>(utf8.length());
    // The length is checked before the string is entered, so that a refused string leaves no entry.
    if (length >= amf3::kU29Limit >> 1) host_.throwError(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds);
    // The index is the list's length before the add, so these two steps must keep their order.
    stringIndex_.emplace(interned, strings_.length());
    strings_.add(stringAtom(interned));
    writeU29(length << 1 | 1);
    write(utf8.data(), length);
}

// The entry point for a dynamic property writer, which gets this object as its sink in
// writeDynamicProperties. The name goes out without a marker, the value with one.
void Amf3Writer::writeDynamicProperty(String* name, Atom value) {
    if (name == nullptr) {
        host_.throwError(StreamErrorKind::kTypeError, ErrorId::ParameterNull, core_.internConstantStringLatin1("name"));
    }
    writeString(name);
    writeAtom(value);
}

void Amf3Writer::writeIntegerOrDouble(int64_t value) {
    if (value >= amf3::kIntegerMin && value <= amf3::kIntegerMax) {
        writeU8(static_cast<uint8_t>(Marker::kInteger));
        // Keeps the low 29 bits of the two's complement form: -1 becomes 0x1FFFFFFF and -2^28
        // becomes 0x10000000.
        writeU29(static_cast<uint32_t>(value) & (amf3::kU29Limit - 1));
        return;
    }
    writeU8(static_cast<uint8_t>(Marker::kDouble));
    // A double holds integers exactly up to 2^53; larger magnitudes are rounded to the nearest one
    // it can hold.
    writeDouble(static_cast<double>(value));
}

void Amf3Writer::writeUnsignedOrDouble(uint64_t value) {
    // The cast to a signed type happens after the range test, so a value above INT64_MAX cannot
    // turn negative and pass for a small integer.
    if (value <= uint64_t{amf3::kIntegerMax}) return writeIntegerOrDouble(static_cast<int64_t>(value));
    writeU8(static_cast<uint8_t>(Marker::kDouble));
    writeDouble(static_cast<double>(value));
}

void Amf3Writer::writeBooleanValue(bool value) {
    writeU8(static_cast<uint8_t>(value ? Marker::kTrue : Marker::kFalse));
}

void Amf3Writer::writeByteArrayBytes(const uint8_t* bytes, uint32_t length) {
    // Tested ahead of the marker, so a refused array writes nothing and takes no place in the
    // table.
    if (length >= amf3::kU29Limit >> 1) host_.throwError(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds);
    writeU8(static_cast<uint8_t>(Marker::kByteArray));
    // A fresh array is never written again by reference, but the reader counts it: keep a place.
    objects_.add(kNullObjectAtom);
    writeU29(length << 1 | 1);
    if (length != 0) write(bytes, length);
}

// Objects are matched by address, not by content: two equal dates are written twice. On false
// nothing has been written, and the caller must follow with the inline header and the contents.
bool Amf3Writer::writeReference(ScriptObject* object) {
    if (auto known = objectIndex_.find(object); known != objectIndex_.end()) {
        writeU29(known->second << 1);
        return true;
    }
    // The index comes from the list and not from the map's size, because writeByteArrayBytes adds
    // places to the list that have no map entry.
    objectIndex_.emplace(object, objects_.length());
    objects_.add(object->toAtom());
    return false;
}

// Integer names become their digits, so 7 gives "7".
String* Amf3Writer::nameText(Atom name) const { return core_.internString(core_.atomToString(name)); }

// ---- Values --------------------------------------------------------------------------------------------

void Amf3Writer::writeAtom(Atom value) {
    // 1. A subclass's own forms.
    if (writeHook(value)) return;
    // 2. The constants.
    if (isUndefinedAtom(value)) return writeU8(static_cast<uint8_t>(Marker::kUndefined));
    if (isNullAtom(value)) return writeU8(static_cast<uint8_t>(Marker::kNull));
    if (isBooleanAtom(value)) {
        return writeU8(static_cast<uint8_t>(atomBooleanValue(value) ? Marker::kTrue : Marker::kFalse));
    }
    // 3. Numbers: small integers as U29, everything else as a double.
    if (isIntegerAtom(value)) {
        // An integer outside the 29-bit range leaves this block and is written as a double below;
        // 2^28 is the first positive one to do so.
        const int64_t integer = atomIntegerValue(value);
        if (integer >= amf3::kIntegerMin && integer <= amf3::kIntegerMax) {
            writeU8(static_cast<uint8_t>(Marker::kInteger));
            return writeU29(static_cast<uint32_t>(integer) & (amf3::kU29Limit - 1));
        }
    }
    if (isNumericAtom(value)) {
        writeU8(static_cast<uint8_t>(Marker::kDouble));
        uint8_t bytes[8];
        // Stores the bits of the double unchanged, in the stream's current byte order, which
        // writeExternal code may have switched.
        byteorder::storeU64(bytes, std::bit_cast<uint64_t>(numericAtomValue(value)), isLittleEndian());
        return write(bytes, sizeof bytes);
    }
    // 4. Strings.
    if (isStringAtom(value)) {
        writeU8(static_cast<uint8_t>(Marker::kString));
        return writeString(atomString(value));
    }
    // 5. Functions are not written (undefined); 6. namespaces cannot be.
    if (isFunctionAtom(core_, value)) return writeU8(static_cast<uint8_t>(Marker::kUndefined));
    // What is left here and is no object, such as a namespace, raises ArgumentError before a
    // marker is written.
    if (!isObjectAtom(value)) throwInvalid();
    // 7 .. 13. Objects by kind.
    writeObjectValue(atomObject(value));
}

void Amf3Writer::writeObjectValue(ScriptObject* object) {
    // The guard lives until this function returns and so spans the nested writes of the object's
    // contents. The callback it gets raises the ArgumentError.
    const SerializerNesting nesting(depth_, core_, scriptToplevel(), [this] { throwInvalid(); });
    const Atom value = object->toAtom();
    switch (core_.requireObjectModel().builtinType(object)) {
        case BuiltinType::kXML:
            return writeXml(object);
        case BuiltinType::kDate:
            return writeDate(object);
        case BuiltinType::kArray:
            return writeArray(object->asArray());
        case BuiltinType::kVectorInt:
            return writeVector(object, static_cast<uint8_t>(Marker::kVectorInt));
        case BuiltinType::kVectorUint:
            return writeVector(object, static_cast<uint8_t>(Marker::kVectorUint));
        case BuiltinType::kVectorDouble:
            return writeVector(object, static_cast<uint8_t>(Marker::kVectorDouble));
        case BuiltinType::kVector:
        case BuiltinType::kVectorObject:
            return writeVector(object, static_cast<uint8_t>(Marker::kVectorObject));
        default:
            break;
    }
    // Byte arrays and dictionaries have no case in the switch and are asked for one by one. Both
    // tests must come before the general form, which would write them as plain objects.
    if (ByteArrayObject::fromAtom(value) != nullptr) return writeByteArray(object);
    if (core_.isDictionary(value)) return writeDictionary(object);
    writeU8(static_cast<uint8_t>(Marker::kObject));
    writeObjectBody(object);
}

void Amf3Writer::writeXml(ScriptObject* xml) {
    writeU8(static_cast<uint8_t>(Marker::kXml));
    // The XML object takes a place among the objects, but its text is not entered among the
    // strings.
    if (writeReference(xml)) return;
    // The text of toXMLString.
    const StringUtf8Buffer utf8(static_cast<XMLObject*>(xml)->toXMLString());
    const auto length = static_cast<uint32_t>(utf8.length());
    writeU29(length << 1 | 1);
    write(utf8.data(), length);
}

void Amf3Writer::writeDate(ScriptObject* date) {
    writeU8(static_cast<uint8_t>(Marker::kDate));
    if (writeReference(date)) return;
    // A date has no count to carry, so its inline header is the bare low bit; the time follows as
    // eight bytes.
    writeU29(1);
    uint8_t bytes[8];
    byteorder::storeU64(bytes, std::bit_cast<uint64_t>(static_cast<DateObject*>(date)->time()), isLittleEndian());
    write(bytes, sizeof bytes);
}

void Amf3Writer::writeByteArray(ScriptObject* bytes) {
    writeU8(static_cast<uint8_t>(Marker::kByteArray));
    if (writeReference(bytes)) return;
    ByteArray& array = static_cast<ByteArrayObject*>(bytes)->array();
    // Every byte from 0 to the length; the position plays no part.
    const uint32_t length = array.length();
    if (length >= amf3::kU29Limit >> 1) host_.throwError(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds);
    writeU29(length << 1 | 1);
    if (length != 0) write(array.data(), length);
}

void Amf3Writer::writeArray(ArrayObject* array) {
    writeU8(static_cast<uint8_t>(Marker::kArray));
    // 1. By reference, or entered before its contents.
    if (writeReference(array)) return;
    // 2. The dense part: elements from 0 on without a hole, up to the first function.
    const uint32_t length = array->arrayLength();
    // Example: for [10, 20, (hole), 40] with a property foo, dense stops at 2 and the header is 2
    // << 1 | 1 = 5. Then "3" with 40 and "foo" with its value go out by name, then the empty name,
    // then 10 and 20. A function at index 1 would end the dense part at 1 and be left out itself.
    uint32_t dense = 0;
    while (dense < length && array->hasUintProperty(dense) && !isFunctionAtom(core_, array->getUintProperty(dense))) ++dense;
    writeU29(dense << 1 | 1);
    // 3. Every other enumerable property by name (functions and the empty name left out), then the end.
    for (int32_t i = array->nextNameIndex(0); i > 0; i = array->nextNameIndex(i)) {
        const Atom name = array->nextName(i);
        // Dense elements follow in step 4; without this test they would be written twice.
        if (isIntegerAtom(name) && atomIntegerValue(name) >= 0 && atomIntegerValue(name) < dense) continue;
        const Atom value = array->nextValue(i);
        String* text = nameText(name);
        // An empty name would be read as the end of the list, cutting off what follows.
        if (isFunctionAtom(core_, value) || text->isEmpty()) continue;
        writeString(text);
        writeAtom(value);
    }
    // U29 1 is the empty string, which ends the named part even when it has no entries.
    writeU29(1);
    // 4. The dense elements in order.
    for (uint32_t i = 0; i < dense; ++i) writeAtom(array->getUintProperty(i));
}

void Amf3Writer::writeDictionary(ScriptObject* dictionary) {
    writeU8(static_cast<uint8_t>(Marker::kDictionary));
    if (writeReference(dictionary)) return;
    // Writing allocates, and a collection meanwhile drops the weakly held keys nothing else holds: the
    // entries are first held in an array made to their number (gathering them allocates nothing), so
    // the count written is that of the entries that follow.
    uint32_t count = 0;
    for (int32_t i = dictionary->nextNameIndex(0); i > 0; i = dictionary->nextNameIndex(i)) ++count;
    ArrayObject* entries = static_cast<ArrayClass*>(scriptToplevel().arrayClass())->newArray(2 * count);
    uint32_t held = 0;
    // Making the array may itself collect weak keys, so this pass can find fewer entries than the
    // first. With five counted and one lost, held ends at 4 and the header is 9, matching the
    // entries written.
    for (int32_t i = dictionary->nextNameIndex(0); i > 0 && held < count; i = dictionary->nextNameIndex(i)) {
        // Keys lie at even places and their values right after them.
        entries->setUintProperty(2 * held, dictionary->nextName(i));
        entries->setUintProperty(2 * held + 1, dictionary->nextValue(i));
        ++held;
    }
    writeU29(held << 1 | 1);
    writeBoolean(static_cast<DictionaryObject*>(dictionary)->hasWeakKeys());
    for (uint32_t k = 0; k < held; ++k) {
        // Integer keys are written as the text of their digits.
        const Atom key = entries->getUintProperty(2 * k);
        // Amf3Reader refuses keys that are neither objects nor strings, so a key 7 goes out as
        // "7".
        writeAtom(isIntegerAtom(key) ? stringAtom(nameText(key)) : key);
        writeAtom(entries->getUintProperty(2 * k + 1));
    }
}

void Amf3Writer::writeVector(ScriptObject* vector, uint8_t marker) {
    writeU8(marker);
    if (writeReference(vector)) return;
    Toplevel& toplevel = scriptToplevel();
    const Atom self = vector->toAtom();
    // Length and fixed are read as public properties, which serves the vector kinds alike without
    // knowing their native types.
    const uint32_t length = core_.toUInt32(toplevel.getPublicProperty(self, core_.internConstantStringLatin1("length")));
    const bool fixed = VmCore::atomToBoolean(toplevel.getPublicProperty(self, core_.internConstantStringLatin1("fixed")));
    writeU29(length << 1 | 1);
    writeBoolean(fixed);
    const auto kind = static_cast<Marker>(marker);
    if (kind == Marker::kVectorObject) {
        // The element type: its alias, "" without one, "*" for an untyped vector.
        Traits* element = vector->traits()->typeParameter();
        String* typeName = core_.internConstantStringLatin1("*");
        if (element != nullptr) {
            typeName = ObjectEncodingClass::of(toplevel).aliases().aliasOf(element);
            if (typeName == nullptr) typeName = core_.constant(CoreString::kEmpty);
        }
        writeString(typeName);
    }
    for (uint32_t i = 0; i < length; ++i) {
        const Atom element = vector->getUintProperty(i);
        switch (kind) {
            case Marker::kVectorInt:
                // Numeric elements are raw values without markers: int and uint take four bytes,
                // not a U29, so the whole 32-bit range fits. Object vectors go through writeAtom
                // and carry a marker per element.
                writeU32(static_cast<uint32_t>(core_.atomToInt32(element)));
                break;
            case Marker::kVectorUint:
                writeU32(core_.toUInt32(element));
                break;
            case Marker::kVectorDouble:
                writeDouble(core_.atomToNumber(element));
                break;
            default:
                writeAtom(element);
                break;
        }
    }
}

// ---- Objects ---------------------------------------------------------------------------------------------

const SerializedClass& Amf3Writer::writeTraits(ScriptObject* object) {
    Traits* traits = object->traits();
    // Known: by index.
    if (auto known = traitsIndex_.find(traits); known != traitsIndex_.end()) {
        // Bit 0 says that the object is inline, and a clear bit 1 that its description is a
        // reference: index 3 gives 3 << 2 | 1 = 13.
        writeU29(known->second << 2 | amf3::kInlineFlag);
        return traits_[known->second];
    }
    // New: entered, then written inline with the class name and the sealed names.
    SerializedClass info = SerializedClass::describe(scriptToplevel(), traits, names_);
    traitsIndex_.emplace(traits, static_cast<uint32_t>(traits_.size()));
    traits_.push_back(info);
    const uint32_t kindBits = amf3::kInlineFlag | amf3::kInlineTraitsFlag | (info.externalizable ? amf3::kExternalizableFlag : 0);
    // One U29 holds the flags and the count. A dynamic class with two sealed members gives 2 << 4
    // | 8 | 3 = 43.
    writeU29(info.sealedCount << amf3::kSealedCountShift | (info.dynamic ? amf3::kDynamicFlag : 0) | kindBits);
    writeString(info.alias);
    for (uint32_t i = 0; i < info.sealedCount; ++i) writeString(atomString(names_.get(info.firstSealedName + i)));
    // The string writes above add no descriptions, so back() is still the entry pushed here. The
    // reference holds until the next push_back.
    return traits_.back();
}

// A new object has no header of its own: the U29 from writeTraits announces object and description
// together. A second instance of a class thus costs one index before its values.
void Amf3Writer::writeObjectBody(ScriptObject* object) {
    // 1. By reference, or entered first.
    if (writeReference(object)) return;
    // 2. The class description (a copy: nested writes may add descriptions).
    const SerializedClass info = writeTraits(object);
    // 3. Externalizable objects write themselves.
    if (info.externalizable) return writeExternal(object);
    // 4. The sealed members' current values.
    Toplevel& toplevel = scriptToplevel();
    // Values go out without names, matched to the description by order alone, so this loop must
    // follow the order in which writeTraits wrote the names.
    for (uint32_t i = 0; i < info.sealedCount; ++i) {
        writeAtom(toplevel.getPublicProperty(object->toAtom(), atomString(names_.get(info.firstSealedName + i))));
    }
    // 5. Dynamic properties, then the empty name.
    if (!info.dynamic) return;
    writeDynamicProperties(object);
    // The empty name is written for dynamic classes alone, even with no properties, since the
    // dynamic flag tells the reader to expect the list.
    writeU29(1);
}

void Amf3Writer::writeDynamicProperties(ScriptObject* object) {
    // A dynamic property writer chooses what is written.
    if (writeChosenDynamicProperties(scriptToplevel(), object, *this)) return;
    // Otherwise every enumerable property whose value is no function and whose name is not empty.
    for (int32_t i = object->nextNameIndex(0); i > 0; i = object->nextNameIndex(i)) {
        const Atom value = object->nextValue(i);
        String* name = nameText(object->nextName(i));
        // The empty name is reserved for the end mark that writeObjectBody writes after this loop.
        if (isFunctionAtom(core_, value) || name->isEmpty()) continue;
        writeString(name);
        writeAtom(value);
    }
}

// Script code writes the contents through an ObjectOutput bound to this same writer, so objects it
// writes share the reference tables of the call. No length is written: readExternal has to consume
// just what was produced here.
void Amf3Writer::writeExternal(ScriptObject* object) {
    Toplevel& toplevel = scriptToplevel();
    auto* output = SerializerStreamClasses::newInstance<ObjectOutputObject>(toplevel, BuiltinClassId::ObjectOutput);
    const StreamBinding<ObjectOutputObject, Amf3Writer> binding(output, this);
    const Atom args[1] = {output->toAtom()};
    (void)callPublicMethod(toplevel, object->toAtom(), "writeExternal", 1, args);
}

}  // namespace vexcore
