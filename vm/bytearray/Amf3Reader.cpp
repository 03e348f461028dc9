/*
 * Rebuilds script values from AMF3 input. readAtom takes a marker byte and readValue picks the
 * method for it; containers call readAtom again for their contents. Strings, objects and class
 * descriptions go into tables as they are met and later input names them by index, so the order in
 * which entries are added is part of the format. Containers are therefore created and entered
 * first and filled afterwards. Malformed input ends the read with an error, while a store that
 * fails inside guardedStore is reported and reading goes on.
 */
#include "vm/bytearray/Amf3Reader.h"

#include <cmath>
#include <vector>

#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/DateClass.h"
#include "vm/builtins/DateObject.h"
#include "vm/bytearray/Amf3Format.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/ObjectEncodingClass.h"
#include "vm/bytearray/ObjectInputObject.h"
#include "vm/bytearray/ScriptMethodCall.h"
#include "vm/bytearray/SerializerNesting.h"
#include "vm/bytearray/SerializerStreamClasses.h"
#include "vm/bytearray/StreamBinding.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptException.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

using amf3::Marker;

namespace {

// Dates beyond this many milliseconds from 1970 are invalid.
constexpr double kMaxTime = 8.64e15;

}  // namespace

Amf3Reader::Amf3Reader(Toplevel& toplevel, DataInput& source)
    : host_(toplevel),
      source_(source),
      core_(*toplevel.core()),
      strings_(core_.gc(), amf3::kInitialListRoom),
      objects_(core_.gc(), amf3::kInitialListRoom),
      traitClasses_(core_.gc(), amf3::kInitialListRoom),
      names_(core_.gc(), amf3::kInitialListRoom) {}

Amf3Reader::~Amf3Reader() = default;

// Callers go on to use the index or marker right after the check that calls this, so neither this
// method nor throwOutOfRange may return.
void Amf3Reader::throwInvalid() { host_.throwError(StreamErrorKind::kArgumentError, ErrorId::InvalidParameter); }

void Amf3Reader::throwOutOfRange() { host_.throwError(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds); }

// Bounds a count taken from the input before it sizes an allocation or a loop: 1,000 elements of 8
// bytes need 8,000 bytes still unread. The product is formed in 64 bits, so a large count cannot
// wrap round to a small one.
void Amf3Reader::requireRoom(uint32_t count, uint32_t elementSize) {
    if (uint64_t{count} * elementSize > available()) throwEOFError();
}

// ---- Primitives ----------------------------------------------------------------------------------------

uint32_t Amf3Reader::readU29() {
    // Up to three bytes of seven bits with the continuation bit, then one byte of eight.
    uint32_t value = 0;
    // The bytes 81 00 give 1 * 128 + 0 = 128. Four bytes of FF give 21 bits from the loop and 8
    // from the last byte, 0x1FFFFFFF in all, so the result stays below kU29Limit.
    for (int i = 0; i < 3; ++i) {
        const uint8_t byte = readU8();
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) return value;
    }
    return value << 8 | readU8();
}

// The low bit of the header tells new text from a table index: header 0x06 is entry 3, header 0x07
// announces 3 bytes of text.
String* Amf3Reader::readString() {
    const uint32_t header = readU29();
    if ((header & amf3::kInlineFlag) == 0) {
        const uint32_t index = header >> 1;
        if (index >= strings_.length()) throwOutOfRange();
        return atomString(strings_.get(index));
    }
    const uint32_t length = header >> 1;
    // The empty string is not put in the table; adding it would shift the index of each later
    // string.
    if (length == 0) return core_.constant(CoreString::kEmpty);
    // The bytes must be there before anything is allocated for them.
    checkEOF(length);
    std::vector<char> bytes(length);
    read(bytes.data(), length);
    String* text = core_.internString(core_.newStringUTF8(bytes.data(), static_cast<int32_t>(length), false));
    strings_.add(stringAtom(text));
    return text;
}

// Shared start of the kinds that can be referenced, apart from objects, whose header has more
// flags. False means reference already holds the finished value; true means the value follows and
// inlineValue holds the rest of the header, a length or count that dates ignore.
bool Amf3Reader::readHeader(uint32_t* inlineValue, Atom* reference) {
    const uint32_t header = readU29();
    if ((header & amf3::kInlineFlag) == 0) {
        *reference = objectAt(header >> 1);
        return false;
    }
    *inlineValue = header >> 1;
    return true;
}

Atom Amf3Reader::objectAt(uint32_t index) {
    if (index >= objects_.length()) throwOutOfRange();
    return objects_.get(index);
}

Atom Amf3Reader::enter(Atom object) {
    objects_.add(object);
    return object;
}

// Only the store itself runs under the catch. The values are read before this is called, so an
// error in the input still ends the read while a refused assignment does not.
template <typename Store>
void Amf3Reader::guardedStore(Store&& store) {
    (void)catchScriptException(core_, store, [this](ScriptException* exception) {
        // The error's text on the console, and reading goes on.
        TextWriter& console = core_.console();
        console.writeString(core_.atomToString(exception->value()));
        console.writeChar('\n');
    });
}

void Amf3Reader::storeProperty(Atom object, String* name, Atom value) {
    guardedStore([&] { scriptToplevel().setPublicProperty(object, name, value); });
}

void Amf3Reader::storeElement(ScriptObject* object, uint32_t index, Atom value) {
    guardedStore([&] { object->setUintProperty(index, value); });
}

// ---- Values --------------------------------------------------------------------------------------------

Atom Amf3Reader::readAtom() {
    // 1. The marker; a subclass's own forms first.
    const uint8_t marker = readU8();
    Atom value = kUndefinedAtom;
    // The hook sees the marker before any range check, so a subclass can claim values outside the
    // format. If it declines, 0x12 and 0x13 are invalid and 0x14 upwards is out of range.
    if (readHook(marker, &value)) return value;
    // 2. Markers beyond the reserved ones are out of range; the reserved ones invalid.
    if (marker > amf3::kLastReservedMarker) throwOutOfRange();
    if (marker > static_cast<uint8_t>(Marker::kDictionary)) throwInvalid();
    return readValue(marker);
}

Atom Amf3Reader::readValue(uint8_t marker) {
    switch (static_cast<Marker>(marker)) {
        case Marker::kUndefined:
            return kUndefinedAtom;
        case Marker::kNull:
            return kNullObjectAtom;
        case Marker::kFalse:
            return kFalseAtom;
        case Marker::kTrue:
            return kTrueAtom;
        case Marker::kInteger: {
            // Sign-extended from bit 28.
            const uint32_t bits = readU29();
            // The left shift moves bit 28 to the sign bit and the signed shift back copies it
            // down: 0x1FFFFFFF becomes 0xFFFFFFF8 and then -1, while 0x10000000 becomes
            // -268435456.
            return VmCore::intToAtom(static_cast<int32_t>(bits << 3) >> 3);
        }
        case Marker::kDouble:
            return core_.doubleToAtom(readDouble());
        case Marker::kString:
            return stringAtom(readString());
        default:
            break;
    }
    // The referencing kinds nest.
    const SerializerNesting nesting(depth_, core_, scriptToplevel(), [this] { throwInvalid(); });
    switch (static_cast<Marker>(marker)) {
        case Marker::kXmlDocument:
        case Marker::kXml:
            return readXml();
        case Marker::kDate:
            return readDate();
        case Marker::kArray:
            return readArray();
        case Marker::kObject:
            return readObject();
        case Marker::kByteArray:
            return readByteArray();
        case Marker::kVectorInt:
        case Marker::kVectorUint:
        case Marker::kVectorDouble:
        case Marker::kVectorObject:
            return readVector(marker);
        default:
            return readDictionary();
    }
}

Atom Amf3Reader::readXml() {
    uint32_t length = 0;
    Atom reference = kNoAtom;
    if (!readHeader(&length, &reference)) return reference;
    checkEOF(length);
    std::vector<char> bytes(length);
    if (length != 0) read(bytes.data(), length);
    String* text = core_.newStringUTF8(bytes.data(), static_cast<int32_t>(length), false);
    // Parsed by the XML constructor, then entered.
    Atom argv[2] = {kNullObjectAtom, stringAtom(text)};
    // Entering after construction still keeps the index order, because the text holds no nested
    // values that could take an index first.
    return enter(scriptToplevel().builtinClass(BuiltinClassId::XML)->construct(1, argv));
}

Atom Amf3Reader::readDate() {
    uint32_t unused = 0;
    Atom reference = kNoAtom;
    if (!readHeader(&unused, &reference)) return reference;
    // Non-finite and out-of-range times give an invalid date; others are whole milliseconds (+0 for -0).
    double time = readDouble();
    // 1000.7 becomes 1000 and -1.5 becomes -1. The added 0.0 matters for a time such as -0.3,
    // which truncates to -0.
    time = std::isfinite(time) && std::fabs(time) <= kMaxTime ? std::trunc(time) + 0.0 : std::nan("");
    auto* date = static_cast<DateObject*>(
        DateClass::createDateInstance(scriptToplevel().builtinClass(BuiltinClassId::Date)));
    date->setTime(time);
    return enter(date->toAtom());
}

Atom Amf3Reader::readArray() {
    uint32_t dense = 0;
    Atom reference = kNoAtom;
    if (!readHeader(&dense, &reference)) return reference;
    // Room only for what the input can hold: each element takes at least a byte.
    requireRoom(dense, 1);
    auto* arrayClass = static_cast<ArrayClass*>(scriptToplevel().arrayClass());
    ArrayObject* array = arrayClass->newArray(dense);
    // Entered before any member is read: a member that refers back to this array must find it, and
    // nested objects must get higher indexes.
    const Atom self = enter(array->toAtom());
    // Named members up to the empty name, then the dense elements.
    for (String* name = readString(); !name->isEmpty(); name = readString()) storeProperty(self, name, readAtom());
    for (uint32_t i = 0; i < dense; ++i) storeElement(array, i, readAtom());
    return self;
}

Atom Amf3Reader::readByteArray() {
    uint32_t length = 0;
    Atom reference = kNoAtom;
    if (!readHeader(&length, &reference)) return reference;
    checkEOF(length);
    ByteArrayObject* bytes = ByteArrayClass::newByteArray(scriptToplevel());
    const Atom self = enter(bytes->toAtom());
    ByteArray& array = bytes->array();
    // The length is set before dataForWrite is called, so that the buffer has room for all the
    // bytes read into it.
    array.setLength(length);
    if (length != 0) read(array.dataForWrite(), length);
    return self;
}

Atom Amf3Reader::readVector(uint8_t marker) {
    uint32_t length = 0;
    Atom reference = kNoAtom;
    if (!readHeader(&length, &reference)) return reference;
    const bool fixed = readBoolean();
    Toplevel& toplevel = scriptToplevel();
    const auto kind = static_cast<Marker>(marker);
    ClassClosure* vectorClass = nullptr;
    switch (kind) {
        case Marker::kVectorInt:
            // Numeric elements have a fixed width and no marker, so the room needed is exact: a
            // length of 100 asks for 400 bytes here and 800 for doubles. Object elements are whole
            // values, for which one byte is the least.
            requireRoom(length, 4);
            vectorClass = toplevel.builtinClass(BuiltinClassId::VectorInt);
            break;
        case Marker::kVectorUint:
            requireRoom(length, 4);
            vectorClass = toplevel.builtinClass(BuiltinClassId::VectorUint);
            break;
        case Marker::kVectorDouble:
            requireRoom(length, 8);
            vectorClass = toplevel.builtinClass(BuiltinClassId::VectorDouble);
            break;
        default: {
            // The element type by alias: "*" untyped, an unknown alias Object.
            String* typeName = readString();
            requireRoom(length, 1);
            if (typeName->equalsLatin1("*")) {
                vectorClass = toplevel.builtinClass(BuiltinClassId::VectorObject);
            } else {
                ClassClosure* element =
                    ObjectEncodingClass::of(toplevel).aliases().classForAlias(core_.codeContext(), typeName);
                Atom typeArgs[1] = {(element != nullptr ? element : toplevel.objectClass())->toAtom()};
                vectorClass = atomObject(toplevel.builtinClass(BuiltinClassId::Vector)->applyTypeArgs(1, typeArgs))
                                  ->asClassClosure();
            }
            break;
        }
    }
    // The argument count leaves out slot 0. Creating the vector at its full length keeps the
    // stores below within range even when it is fixed.
    Atom argv[3] = {kNullObjectAtom, VmCore::uintToAtom(length), atomFromBool(fixed)};
    ScriptObject* vector = atomObject(vectorClass->construct(2, argv));
    const Atom self = enter(vector->toAtom());
    for (uint32_t i = 0; i < length; ++i) {
        switch (kind) {
            case Marker::kVectorInt:
                vector->setUintProperty(i, VmCore::intToAtom(static_cast<int32_t>(readU32())));
                break;
            case Marker::kVectorUint:
                vector->setUintProperty(i, VmCore::uintToAtom(readU32()));
                break;
            case Marker::kVectorDouble:
                vector->setUintProperty(i, core_.doubleToAtom(readDouble()));
                break;
            default:
                // These elements can be of any kind and may not suit the element type, so they go
                // through the guarded store.
                storeElement(vector, i, readAtom());
                break;
        }
    }
    return self;
}

Atom Amf3Reader::readDictionary() {
    uint32_t count = 0;
    Atom reference = kNoAtom;
    if (!readHeader(&count, &reference)) return reference;
    const bool weakKeys = readBoolean();
    requireRoom(count, 2);
    Atom argv[2] = {kNullObjectAtom, atomFromBool(weakKeys)};
    ScriptObject* dictionary = atomObject(scriptToplevel().builtinClass(BuiltinClassId::Dictionary)->construct(1, argv));
    const Atom self = enter(dictionary->toAtom());
    for (uint32_t i = 0; i < count; ++i) {
        // Keys are objects or (interned) strings.
        Atom key = readAtom();
        if (isStringAtom(key)) {
            key = stringAtom(core_.internStringAtom(key));
        } else if (!isObjectAtom(key)) {
            // This check stands outside guardedStore, so a key of another kind, such as a number,
            // ends the whole read.
            throwInvalid();
        }
        const Atom value = readAtom();
        guardedStore([&] { dictionary->setAtomProperty(key, value); });
    }
    return self;
}

// ---- Objects ---------------------------------------------------------------------------------------------

uint32_t Amf3Reader::readTraits(uint32_t header) {
    Toplevel& toplevel = scriptToplevel();
    TraitsInfo info;
    // The header arrives whole, not shifted: 0x2B (101011 in binary) is an inline object with
    // inline traits, not externalizable, dynamic, with two sealed members.
    info.dynamic = (header & amf3::kDynamicFlag) != 0;
    info.externalizable = (header & amf3::kExternalizableFlag) != 0;
    const uint32_t sealedCount = header >> amf3::kSealedCountShift;
    // The class registered under the name, else Object.
    String* className = readString();
    ClassClosure* cls = ObjectEncodingClass::of(toplevel).aliases().classForAlias(core_.codeContext(), className);
    if (cls == nullptr) cls = toplevel.objectClass();
    // An unknown name has become Object by now and fails this test too. Without a readExternal
    // method to consume the bytes, the reader could not tell where the object ends.
    if (info.externalizable) {
        Traits* externalizable = toplevel.builtinClass(BuiltinClassId::IExternalizable)->instanceTraits();
        if (cls->instanceTraits() == nullptr || !cls->instanceTraits()->isSubtypeOf(externalizable)) {
            host_.throwError(StreamErrorKind::kArgumentError, ErrorId::NotExternalizable, className);
        }
    }
    // The sealed names (each takes at least a byte).
    requireRoom(sealedCount, 1);
    // The names of one class lie side by side in names_, so a start and a count describe them.
    // readString adds nothing to names_, which keeps the run unbroken.
    info.firstSealedName = names_.length();
    for (uint32_t i = 0; i < sealedCount; ++i) names_.add(stringAtom(readString()));
    info.sealedCount = sealedCount;
    traits_.push_back(info);
    traitClasses_.add(cls->toAtom());
    return static_cast<uint32_t>(traits_.size() - 1);
}

Atom Amf3Reader::readObject() {
    // 1. A reference.
    const uint32_t header = readU29();
    if ((header & amf3::kInlineFlag) == 0) return objectAt(header >> 1);
    // 2. The class description, by reference or inline.
    uint32_t index = header >> 2;
    // For a traits reference the index starts at bit 2: header 0x05 (101 in binary) is a new
    // object of class description 1. With inline traits those bits are flags and a count, so index
    // is replaced by that of the new entry.
    if ((header & amf3::kInlineTraitsFlag) == 0) {
        if (index >= traits_.size()) throwOutOfRange();
    } else {
        index = readTraits(header);
    }
    // A copy, because reading members can add descriptions and move the contents of traits_.
    const TraitsInfo info = traits_[index];
    auto* cls = static_cast<ClassClosure*>(atomObject(traitClasses_.get(index)));
    // 3. The instance, entered before its members are read.
    ScriptObject* object = cls->constructEmpty();
    const Atom self = enter(object->toAtom());
    // 4. Externalizable objects read themselves.
    if (info.externalizable) {
        // No length or end marker is read here, so the next value begins wherever the object's own
        // method stopped.
        readExternal(object);
        return self;
    }
    // 5. Sealed members, then dynamic ones up to the empty name.
    for (uint32_t i = 0; i < info.sealedCount; ++i) {
        String* name = atomString(names_.get(info.firstSealedName + i));
        storeProperty(self, name, readAtom());
    }
    if (info.dynamic) {
        for (String* name = readString(); !name->isEmpty(); name = readString()) storeProperty(self, name, readAtom());
    }
    return self;
}

// Binds this reader to an input object for the length of the call, so what readExternal reads
// through it continues at the current position and shares the reference tables. An error raised by
// the script method is not caught here.
void Amf3Reader::readExternal(ScriptObject* object) {
    Toplevel& toplevel = scriptToplevel();
    auto* input = SerializerStreamClasses::newInstance<ObjectInputObject>(toplevel, BuiltinClassId::ObjectInput);
    const StreamBinding<ObjectInputObject, Amf3Reader> binding(input, this);
    const Atom args[1] = {input->toAtom()};
    (void)callPublicMethod(toplevel, object->toAtom(), "readExternal", 1, args);
}

}  // namespace vexcore
