// Objects, arrays and typed objects of the AMF0 serialiser: the reference entry, the counts and class
// names, the entries and their end, both directions.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectIterator.h"
#include "player/legacy/amf/Amf0Writer.h"
#include "player/legacy/text/StringRep16.h"
#include "vm/bytearray/Amf0Format.h"
#include "vm/bytearray/Amf3Format.h"

namespace lumio {

using vexcore::amf0::Marker;

namespace {

// Prototype chains longer than this are taken to be cycles.
constexpr int kMaxEntryPrototypes = 256;
// An Array's count as the format carries it: a negative length counts no elements.
constexpr int32_t kMaxReadLength = 0x7fffffff;

// The most holes a strict array spells out (one undefined byte each).
constexpr int64_t kMaxStrictArrayHoles = 1 << 20;

// Whether a name is the canonical decimal text of an index below the length: the name the strict writer
// looks each element up by ("7", never "007").
bool isIndexName(const StringRep16* name, int32_t length) {
    if (name == nullptr || name->length() == 0) return false;
    // Names are interned whole, never pending concatenations: reading their units changes nothing.
    const char16_t* units = const_cast<StringRep16*>(name)->getBuffer();
    if (units == nullptr || (units[0] == u'0' && name->length() > 1)) return false;
    int64_t index = 0;
    for (const char16_t* unit = units; unit != units + name->length(); ++unit) {
        if (*unit < u'0' || *unit > u'9') return false;
        index = index * 10 + (*unit - u'0');
        if (index >= length) return false;
    }
    return true;
}

// The key under which a written name is remembered: the interned name itself, or without case its
// lower-case twin.
const StringRep16* nameKey(const StringRep16* name, bool caseSensitive) {
    if (caseSensitive || name->lowerTwin() == nullptr) return name;
    return name->lowerTwin();
}

}  // namespace

ScriptAtom Amf0Writer::nameOf(const char* text) const { return runtime_.internName(text); }

bool Amf0Writer::registeredClassOf(ScriptObject& object, std::string* name) {
    for (const char* member : {"constructor", "__constructor__"}) {
        ScriptObject* function = objectValueOf(runtime_.readMember(object, nameOf(member)));
        if (function == nullptr || !function->isFunction()) continue;
        const ScriptAtom registered = runtime_.registeredClassName(*function);
        if (registered.kind() != ScriptAtom::Kind::kString && registered.kind() != ScriptAtom::Kind::kName) continue;
        char* text = registered.toCString();
        const bool found = runtime_.findRegisteredClass(text) != nullptr;
        if (found && name != nullptr) *name = text;
        pelgc::systemFree(text);
        if (found) return true;
    }
    return false;
}

bool Amf0Writer::writesAsStrictArray(ScriptObject& array) {
    const int32_t length = array.getLength();
    int64_t elements = 0;
    ScriptObjectIterator members(&array, false);
    while (ScriptVariable* slot = members.next()) {
        if ((slot->getFlags() & kDontEnum) != 0 || isFunctionValue(slot->value)) continue;
        if (!isIndexName(slot->name(), length)) return false;
        ++elements;
    }
    // A strict array spells out every hole. So that a short array with a huge "length" never becomes
    // billions of values, one with too many goes as an ECMA array, which says the same with its count
    // and present members; the buffer tells that the format asked for was not kept.
    if (length - elements <= kMaxStrictArrayHoles) return true;
    buffer().fail();
    return false;
}

void Amf0Writer::serializeObject(Amf0Value& value, uint8_t marker) {
    if (depth_ >= vexcore::amf3::kMaxNestingDepth) {
        // Only a reader gets here that deep (the writer writes undefined instead): it stops.
        buffer().fail();
        return;
    }
    ++depth_;
    if (writing_) {
        writeObject(*objectValueOf(value.value), marker);
    } else {
        readObject(value, marker);
    }
    --depth_;
}

// ---- Writing -------------------------------------------------------------------------------------------

void Amf0Writer::writeObject(ScriptObject& object, uint8_t marker) {
    // Entered first, so that members pointing back at the object become references.
    enterObject(object);
    const bool strict = marker == markerByte(Marker::kStrictArray);
    if (strict || marker == markerByte(Marker::kEcmaArray)) {
        buffer().writeU32(static_cast<uint32_t>(std::max(object.getLength(), 0)));
    } else if (marker == kTypedObjectMarker) {
        std::string className;
        static_cast<void>(registeredClassOf(object, &className));
        serializeShortText(className);
    }
    if (strict) {
        writeStrictElements(object);
    } else {
        writeEntries(object);
    }
}

void Amf0Writer::writeStrictElements(ScriptObject& object) {
    const int32_t length = object.getLength();
    for (int32_t i = 0; i < length; ++i) {
        ScriptVariable* slot = object.findSlot(nameOf(std::to_string(i).c_str()));
        if (slot == nullptr || (slot->getFlags() & kDontEnum) != 0 || isFunctionValue(slot->value)) {
            buffer().writeU8(markerByte(Marker::kUndefined));
            continue;
        }
        Amf0Value element;
        element.value.assign(slot->value.unwrapped());
        static_cast<void>(serializeValue(element, false));
    }
}

void Amf0Writer::writeEntries(ScriptObject& object) {
    // The object's members in slot order, then each prototype's, each name once.
    const bool caseSensitive = runtime_.namesCaseSensitive();
    std::unordered_set<const StringRep16*> written;
    // A prototype met again (a chain made into a loop) has nothing left to give.
    std::unordered_set<const ScriptObject*> walked;
    ScriptObject* holder = &object;
    for (int links = 0; holder != nullptr && links <= kMaxEntryPrototypes && walked.insert(holder).second;
         ++links, holder = holder->getPrototype()) {
        ScriptObjectIterator members(holder, false);
        while (ScriptVariable* slot = members.next()) {
            if ((slot->getFlags() & kDontEnum) != 0 || isFunctionValue(slot->value)) continue;
            if (!written.insert(nameKey(slot->name(), caseSensitive)).second) continue;
            Amf0Value entry;
            entry.name.assign(slot->getNameAtom());
            entry.value.assign(slot->value.unwrapped());
            static_cast<void>(serializeValue(entry, true));
        }
    }
    buffer().writeU16(0);
    buffer().writeU8(markerByte(Marker::kObjectEnd));
}

// ---- Reading -------------------------------------------------------------------------------------------

void Amf0Writer::readObject(Amf0Value& value, uint8_t marker) {
    ScriptObject* object = nullptr;
    ScriptObject* classFunction = nullptr;
    int32_t length = 0;
    if (marker == markerByte(Marker::kObject)) {
        object = runtime_.newPlainObject();
    } else if (marker == kTypedObjectMarker) {
        std::string className;
        serializeShortText(className);
        if (buffer().failed()) return;
        classFunction = runtime_.findRegisteredClass(className.c_str());
        if (classFunction != nullptr) {
            object = runtime_.newLegacyObject(0);
            ScriptAtom constructor;
            constructor.makeObject(classFunction);
            static_cast<void>(object->setVariable(nameOf("constructor"), constructor, kDontEnum | kDontDelete));
            if (ScriptVariable* link = classFunction->findSlotExact(nameOf("__proto__"))) {
                static_cast<void>(object->setPrototype(link->value.unwrapped(), 0));
            }
        } else {
            // An unknown class: a plain Object, tied to the "Object" class for newer content only.
            object = runtime_.contentVersion() > 7 ? runtime_.newPlainObject() : runtime_.newLegacyObject(0);
        }
    } else {
        const uint32_t count = buffer().readU32();
        if (buffer().failed()) return;
        length = static_cast<int32_t>(std::min<uint32_t>(count, kMaxReadLength));
        object = runtime_.newArrayObject();
        object->setLength(length, true);
    }
    value.value.setObject(object);
    enterObject(*object);
    if (marker == markerByte(Marker::kStrictArray)) {
        for (int32_t i = 0; i < length && !buffer().failed(); ++i) {
            Amf0Value element;
            static_cast<void>(serializeValue(element, false));
            if (!buffer().failed() || objectValueOf(element.value) != nullptr) object->setElement(i, element.value);
        }
    } else {
        readEntries(*object);
    }
    if (classFunction != nullptr && !buffer().failed()) runtime_.constructInstanceOf(*classFunction, *object);
}

void Amf0Writer::readEntries(ScriptObject& object) {
    const ScriptAtom placeholder = nameOf("$deleteMe");
    while (!buffer().failed()) {
        Amf0Value entry;
        entry.name.assign(placeholder);
        if (serializeValue(entry, true) == markerByte(Marker::kObjectEnd)) break;
        // A value cut short is left out, but an object keeps what was read of it.
        if (buffer().failed() && objectValueOf(entry.value) == nullptr) break;
        if (entry.name.kind() == ScriptAtom::Kind::kName) {
            static_cast<void>(object.setVariable(entry.name, entry.value, entry.flags));
        }
    }
}

}  // namespace lumio
