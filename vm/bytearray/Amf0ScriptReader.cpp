#include "vm/bytearray/Amf0ScriptReader.h"

#include <cmath>

#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/DateClass.h"
#include "vm/builtins/DateObject.h"
#include "vm/bytearray/Amf0Format.h"
#include "vm/bytearray/Amf3Format.h"
#include "vm/bytearray/ObjectEncodingClass.h"
#include "vm/bytearray/SerializerNesting.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptException.h"
#include "vm/core/String.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

using Amf0Marker = amf0::Marker;

namespace {

// Dates beyond this many milliseconds from 1970 are invalid.
constexpr double kAmf0MaxTime = 8.64e15;

}  // namespace

Amf0ScriptReader::Amf0ScriptReader(Toplevel& toplevel, DataInput& source)
    : host_(toplevel), source_(source), core_(*toplevel.core()), objects_(core_.gc(), amf3::kInitialListRoom) {}

Amf0ScriptReader::~Amf0ScriptReader() = default;

template <typename Store>
void Amf0ScriptReader::guardedStore(Store&& store) {
    (void)catchScriptException(core_, store, [this](ScriptException* exception) {
        // The error's text on the console, and reading goes on.
        TextWriter& console = core_.console();
        console.writeString(core_.atomToString(exception->value()));
        console.writeChar('\n');
    });
}

String* Amf0ScriptReader::readText(uint32_t length, bool intern) {
    // The bytes must be there before anything is allocated for them.
    checkEOF(length);
    if (length == 0) return core_.constant(CoreString::kEmpty);
    text_.resize(length);
    read(text_.data(), length);
    const char* text = text_.data();
    if (length > 2 && static_cast<uint8_t>(text[0]) == 0xEF && static_cast<uint8_t>(text[1]) == 0xBB &&
        static_cast<uint8_t>(text[2]) == 0xBF) {
        text += 3;
        length -= 3;
    }
    if (intern) return core_.internStringUTF8(text, static_cast<int32_t>(length));
    return core_.newStringUTF8(text, static_cast<int32_t>(length), false);
}

// ---- Values --------------------------------------------------------------------------------------------

Atom Amf0ScriptReader::readAtom(uint8_t* markerOut) {
    const uint8_t marker = readU8();
    if (markerOut != nullptr) *markerOut = marker;
    Atom value = kUndefinedAtom;
    if (readHook(marker, &value)) return value;
    switch (static_cast<Amf0Marker>(marker)) {
        case Amf0Marker::kNumber:
            return core_.doubleToAtom(readDouble());
        case Amf0Marker::kBoolean:
            return atomFromBool(readU8() != 0);
        case Amf0Marker::kString:
            return stringAtom(readText(readU16()));
        case Amf0Marker::kLongString:
            return stringAtom(readText(readU32()));
        case Amf0Marker::kNull:
            return kNullObjectAtom;
        case Amf0Marker::kReference:
            return readReference();
        case Amf0Marker::kStrictArray:
        case Amf0Marker::kDate:
        case Amf0Marker::kObject:
        case Amf0Marker::kEcmaArray:
        case Amf0Marker::kTypedObject:
            break;
        case Amf0Marker::kXmlDocument:
            return readXmlDocument();
        default:
            return kUndefinedAtom;
    }
    // The complex kinds nest.
    const SerializerNesting nesting(depth_, core_, scriptToplevel(),
                                    [this] { scriptToplevel().throwArgumentError(ErrorId::InvalidParameter); });
    switch (static_cast<Amf0Marker>(marker)) {
        case Amf0Marker::kStrictArray:
            return readStrictArray();
        case Amf0Marker::kDate:
            return readDate();
        default:
            return readObject(marker);
    }
}

Atom Amf0ScriptReader::readReference() {
    const uint16_t index = readU16();
    if (index >= objects_.length()) host_.throwError(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds);
    return objects_.get(index);
}

Atom Amf0ScriptReader::readStrictArray() {
    ArrayObject* array = static_cast<ArrayClass*>(scriptToplevel().arrayClass())->newArray();
    const Atom self = array->toAtom();
    objects_.add(self);
    const uint32_t count = readU32();
    // Each element takes at least its marker byte.
    checkEOF(count);
    array->setArrayLength(count);
    for (uint32_t i = 0; i < count; ++i) {
        const Atom element = readAtom();
        guardedStore([&] { array->setUintProperty(i, element); });
    }
    return self;
}

Atom Amf0ScriptReader::readDate() {
    // Non-finite and out-of-range times give an invalid date; others are whole milliseconds (+0 for -0).
    double time = readDouble();
    time = std::isfinite(time) && std::fabs(time) <= kAmf0MaxTime ? std::trunc(time) + 0.0 : std::nan("");
    (void)readU16();  // the writer's time zone, which the time value does not need
    auto* date = static_cast<DateObject*>(
        DateClass::createDateInstance(scriptToplevel().builtinClass(BuiltinClassId::Date)));
    date->setTime(time);
    objects_.add(date->toAtom());
    return date->toAtom();
}

Atom Amf0ScriptReader::readXmlDocument() {
    const Atom document = newXmlDocument(readText(readU32()));
    objects_.add(document);
    return document;
}

Atom Amf0ScriptReader::readObject(uint8_t marker) {
    Toplevel& toplevel = scriptToplevel();
    ScriptObject* object = nullptr;
    switch (static_cast<Amf0Marker>(marker)) {
        case Amf0Marker::kTypedObject: {
            // The class registered under the alias, else Object.
            String* alias = readText(readU16(), true);
            ClassClosure* cls = ObjectEncodingClass::of(toplevel).aliases().classForAlias(core_.codeContext(), alias);
            object = (cls != nullptr ? cls : toplevel.objectClass())->constructEmpty();
            break;
        }
        case Amf0Marker::kEcmaArray: {
            // The length alone allocates nothing: elements come as properties.
            ArrayObject* array = static_cast<ArrayClass*>(toplevel.arrayClass())->newArray();
            array->setArrayLength(readU32());
            object = array;
            break;
        }
        default:
            object = toplevel.objectClass()->constructEmpty();
            break;
    }
    // Entered before its properties, so that references inside it resolve to it.
    const Atom self = object->toAtom();
    objects_.add(self);
    for (;;) {
        String* name = readText(readU16(), true);
        uint8_t valueMarker = 0;
        const Atom value = readAtom(&valueMarker);
        if (valueMarker == static_cast<uint8_t>(Amf0Marker::kObjectEnd)) break;
        guardedStore([&] { toplevel.setPublicProperty(self, name, value); });
    }
    return self;
}

}  // namespace vexcore
