/*
 * Turns legacy script values into AMF0 bytes and back, with the same routines serving both
 * directions. serializeValue() handles the marker and the optional name, then serializePayload()
 * hands over to the routine for that kind, which moves data through a LegacyAmfValue slot and the
 * shared context. When writing, chooseMarker() has to run first, because it leaves the converted
 * text in text_ for serializeText(). Reference indices last across values until clearReferences()
 * runs, so values written without a reset share one table.
 */
#include "player/legacy/amf/Amf0Writer.h"

#include <memory>
#include <string>

#include "platform/gc/GC.h"
#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/text/LumioString16.h"
#include "vm/bytearray/Amf0Format.h"
#include "vm/bytearray/Amf3Format.h"

namespace lumio {

using vexcore::amf0::Marker;

namespace {

// The markers whose payload holds further values.
bool isNestingMarker(uint8_t marker) {
    switch (static_cast<Marker>(marker)) {
        case Marker::kObject:
        case Marker::kEcmaArray:
        case Marker::kStrictArray:
        case Marker::kTypedObject: return true;
        default: return false;
    }
}

}  // namespace

// An object atom can lack a payload, so that is checked before the object is touched.
bool Amf0Writer::isFunctionValue(ScriptAtom value) {
    value = value.unwrapped();
    return value.kind() == ScriptAtom::Kind::kObject && value.hasPayload() && value.objectValue()->isFunction();
}

ScriptObject* Amf0Writer::objectValueOf(ScriptAtom value) {
    value = value.unwrapped();
    return value.kind() == ScriptAtom::Kind::kObject && value.hasPayload() ? value.objectValue() : nullptr;
}

// The serialiser's view of a legacy object for the context's reference table and date encoding. It
// holds one count on the object for its own life (so a Date made while reading survives until it is
// stored) and one for each listing in the table.
class Amf0Writer::ObjectEntry final : public LegacyAmfObject {
public:
    ObjectEntry(LegacyRuntime& runtime, ScriptObject& object) : runtime_(runtime), object_(object) {
        object_.incrementRef();
    }
    ~ObjectEntry() override { pelgc::RCObject::decrementRef(&object_); }
    ObjectEntry(const ObjectEntry&) = delete;
    ObjectEntry& operator=(const ObjectEntry&) = delete;

    [[nodiscard]] ScriptObject& object() const { return object_; }

    void retainLegacyReference() override { object_.incrementRef(); }
    void releaseLegacyReference() override { pelgc::RCObject::decrementRef(&object_); }
    // Reports false for an object that is not a Date, without asking the runtime.
    bool dateTime(double& milliseconds) const override {
        return object_.kind() == ScriptObjectKind::kDate && runtime_.dateTime(object_, &milliseconds);
    }
    void setDateTime(double milliseconds) override {
        if (object_.kind() == ScriptObjectKind::kDate) runtime_.setDateTime(object_, milliseconds);
    }

private:
    LegacyRuntime& runtime_;
    ScriptObject& object_;
};

Amf0Writer::Root::Root(pelgc::GC* gc, const Amf0Writer& writer)
    : GCRoot(gc, &writer, sizeof(Amf0Writer), true), writer_(writer) {}

// Entries are the only thing visited here. entries_ is declared before root_, so it exists before
// the root is made and outlives it.
bool Amf0Writer::Root::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    for (const std::unique_ptr<ObjectEntry>& entry : writer_.entries_) gc->traceObject(&entry->object());
    return false;
}

Amf0Writer::Amf0Writer(LegacyRuntime& runtime, int32_t strictArrayMode)
    : runtime_(runtime), root_(&runtime.gc(), *this), context_(*this, strictArrayMode), writing_(true) {}

Amf0Writer::Amf0Writer(LegacyRuntime& runtime, const uint8_t* data, size_t length, int32_t strictArrayMode)
    : runtime_(runtime), root_(&runtime.gc(), *this), context_(data, length, *this, strictArrayMode), writing_(false) {}

Amf0Writer::~Amf0Writer() { clearReferences(); }

// ---- References ----------------------------------------------------------------------------------------

void Amf0Writer::enterObject(ScriptObject& object) {
    // The entry is made before the limit check, so an object past the limit is held as well and
    // its address in unlisted_ stays valid.
    ObjectEntry& entry = entryFor(object);
    if (static_cast<uint32_t>(referenceCounter_) >= vexcore::amf0::kReferenceLimit) {
        unlisted_.insert(&object);
        return;
    }
    context_.storeReference(referenceCounter_, &entry);
    // The old mark has to be saved before the next line overwrites it.
    previousMarks_.push_back(object.auxiliaryData().sharedObjectMark);
    object.setSharedObjectMark(referenceCounter_);
    listed_.push_back(&entry);
    ++referenceCounter_;
}

bool Amf0Writer::isListed(const ScriptObject& object) const {
    const int32_t mark = object.auxiliaryData().sharedObjectMark;
    // A mark left by another serialiser that has not cleared its table is not an index of this one.
    return mark >= 0 && static_cast<size_t>(mark) < listed_.size() && &listed_[static_cast<size_t>(mark)]->object() == &object;
}

// Each entry is allocated on its own, so the pointers kept in listed_ and in the context's table
// stay valid when the vector grows.
Amf0Writer::ObjectEntry& Amf0Writer::entryFor(ScriptObject& object) {
    entries_.push_back(std::make_unique<ObjectEntry>(runtime_, object));
    return *entries_.back();
}

// The order matters: marks are restored while listed_ still points at live entries, and the
// context drops its listings before entries_ destroys the objects they refer to.
void Amf0Writer::clearReferences() {
    // In reverse, giving back the marks of a serialiser still at work on the same objects.
    for (size_t i = listed_.size(); i-- > 0;) listed_[i]->object().setSharedObjectMark(previousMarks_[i]);
    listed_.clear();
    previousMarks_.clear();
    unlisted_.clear();
    context_.clearReferences();
    entries_.clear();
    referenceCounter_ = 0;
}

// The entry stays in entries_, so the new Date is held and shown to the collector until the
// references are cleared. Null tells the context that the runtime has no Date to offer.
LegacyAmfObject* Amf0Writer::constructDate() {
    ScriptObject* date = runtime_.constructDate();
    return date != nullptr ? &entryFor(*date) : nullptr;
}

int32_t Amf0Writer::localOffsetMinutes(double milliseconds) const { return runtime_.timezoneOffsetMinutes(milliseconds); }

// ---- Values --------------------------------------------------------------------------------------------

uint8_t Amf0Writer::writeAtom(ScriptAtom value, bool reset) {
    Amf0Value holder;
    holder.value.assign(value);
    const uint8_t marker = serializeValue(holder, false);
    if (reset) clearReferences();
    return marker;
}

void Amf0Writer::writeNamedAtom(Amf0Value& value, bool reset) {
    static_cast<void>(serializeValue(value, true));
    if (reset) clearReferences();
}

// In the stream a name comes before its value's marker. The reader therefore takes the name first,
// and the writer holds back the marker it has chosen until the name is out. The returned marker is
// the one really written, which is undefined when an object was replaced.
uint8_t Amf0Writer::serializeValue(Amf0Value& value, bool named) {
    if (!writing_) {
        if (named) serializeName(value);
        const uint8_t marker = buffer().readU8();
        // After a failed read the marker is not acted on, so the value keeps what it held.
        if (!buffer().failed()) serializePayload(value, marker);
        return marker;
    }
    uint8_t marker = chooseMarker(value.value);
    if (named) serializeName(value);
    // This routine writes its own marker byte, so the value must not reach the writeU8() below.
    if (marker == markerByte(Marker::kAmf3Switch)) return serializeAmf3Switch(value);
    const bool nesting = isNestingMarker(marker);
    // The nesting markers are chosen only for values that hold an object, so the dereference
    // cannot meet null. The depth is tested before the object's own marker goes out, so no
    // half-written object is left behind.
    if (nesting && (depth_ >= vexcore::amf3::kMaxNestingDepth || isUnlistedRepeat(*objectValueOf(value.value)))) {
        // Deeper objects, and objects met again past the last index, are not followed: undefined takes
        // their place, and the buffer tells of it.
        buffer().fail();
        marker = markerByte(Marker::kUndefined);
    }
    buffer().writeU8(marker);
    serializePayload(value, marker);
    return marker;
}

// Besides choosing, this converts strings into text_ and can set the buffer's error flag through
// writesAsStrictArray(), so it should run once for each value written.
uint8_t Amf0Writer::chooseMarker(ScriptAtom value) {
    value = value.unwrapped();
    switch (value.kind()) {
        case ScriptAtom::Kind::kInteger:
        case ScriptAtom::Kind::kNumber: return markerByte(Marker::kNumber);
        case ScriptAtom::Kind::kBoolean: return markerByte(Marker::kBoolean);
        case ScriptAtom::Kind::kNull: return markerByte(Marker::kNull);
        case ScriptAtom::Kind::kUndefined:
        case ScriptAtom::Kind::kMovieClip: return markerByte(Marker::kUndefined);
        case ScriptAtom::Kind::kString:
        case ScriptAtom::Kind::kName:
            text_ = takeSystemText(atomToString(runtime_, value));
            // The limit is compared with the length of the converted text in bytes, not with the
            // number of characters in the script string.
            return markerByte(text_.size() < vexcore::amf0::kLongStringBytes ? Marker::kString : Marker::kLongString);
        case ScriptAtom::Kind::kObject: break;
    }
    ScriptObject* object = objectValueOf(value);
    // Functions cannot travel: they are undefined wherever they are met, as in strict arrays.
    if (object == nullptr || object->isFunction()) return markerByte(Marker::kUndefined);
    // Tested before the kind, so an object already listed becomes a reference whatever it is,
    // including one whose members are still being written.
    if (isListed(*object)) return markerByte(Marker::kReference);
    switch (object->kind()) {
        case ScriptObjectKind::kObject:
        case ScriptObjectKind::kPlainObject:
            return markerByte(registeredClassOf(*object, nullptr) ? Marker::kTypedObject : Marker::kObject);
        case ScriptObjectKind::kArray:
            // With option 0 the strict form is never considered, and the array is not examined for
            // it.
            return markerByte(context_.option() != 0 && writesAsStrictArray(*object) ? Marker::kStrictArray
                                                                                      : Marker::kEcmaArray);
        case ScriptObjectKind::kDate: return markerByte(Marker::kDate);
        case ScriptObjectKind::kXML: return markerByte(Marker::kXmlDocument);
        case ScriptObjectKind::kVmValue: return markerByte(Marker::kAmf3Switch);
        default: return markerByte(Marker::kUnsupported);
    }
}

// For a writer the marker byte is already out, so kinds without a payload, such as null and
// undefined, add nothing. For a reader the same cases set the value.
void Amf0Writer::serializePayload(Amf0Value& value, uint8_t marker) {
    switch (static_cast<Marker>(marker)) {
        case Marker::kNumber: return serializeNumber(value);
        case Marker::kBoolean: return serializeBoolean(value);
        case Marker::kString:
        // Only a reader meets this marker, since chooseMarker() sends movie clips as undefined.
        // Its payload is read as a short string.
        case Marker::kMovieClip: return serializeText(value, LegacyAmfContext::kStringWidth);
        case Marker::kLongString: return serializeText(value, LegacyAmfContext::kLongStringWidth);
        case Marker::kNull:
            if (!writing_) value.value.setNull();
            return;
        case Marker::kUndefined:
        case Marker::kUnsupported:
            if (!writing_) value.value.release();
            return;
        case Marker::kReference: return serializeReference(value);
        case Marker::kObject:
        case Marker::kEcmaArray:
        case Marker::kStrictArray: return serializeObject(value, marker);
        case Marker::kTypedObject: return serializeTypedObject(value);
        case Marker::kDate: return serializeDate(value);
        case Marker::kXmlDocument: return serializeXml(value);
        case Marker::kAmf3Switch: static_cast<void>(serializeAmf3Switch(value)); return;
        // A record set has no payload and leaves the value as it was; an object end has no value.
        case Marker::kRecordSet:
        case Marker::kObjectEnd: return;
    }
    // Markers past the AMF3 switch are returned as read, with nothing consumed.
}

// Integers and numbers share one marker, so the format does not keep the difference between them.
void Amf0Writer::serializeNumber(Amf0Value& value) {
    LegacyAmfValue slot;
    if (writing_) {
        const ScriptAtom number = value.value.unwrapped();
        if (number.kind() == ScriptAtom::Kind::kInteger) {
            slot.value = number.integerValue();
        } else {
            slot.value = number.numberValue();
        }
    }
    context_.number(slot);
    // The failure test also guards std::get, which would throw if the slot held no double.
    if (!writing_ && !buffer().failed()) value.value.setNumber(runtime_, std::get<double>(slot.value));
}

void Amf0Writer::serializeBoolean(Amf0Value& value) {
    LegacyAmfValue slot;
    if (writing_) slot.value = value.value.unwrapped().booleanValue();
    context_.boolean(slot);
    if (!writing_ && !buffer().failed()) value.value.setBoolean(std::get<bool>(slot.value));
}

void Amf0Writer::serializeText(Amf0Value& value, int32_t width) {
    LegacyAmfValue slot;
    if (writing_) {
        slot.value = std::move(text_);
        // A moved-from string has an unspecified value, so it is emptied to keep old text from
        // reaching a later value.
        text_.clear();
        context_.string(slot, width);
        return;
    }
    context_.string(slot, width);
    // When the read gives no string, the value stays as it was.
    if (const auto* text = std::get_if<std::string>(&slot.value)) {
        value.value.setCString(runtime_, text->c_str(), runtime_.contentVersion());
    }
}

// Works on the caller's string in both directions: writing may shorten it in place, and a
// successful read replaces it.
void Amf0Writer::serializeShortText(std::string& text) {
    LegacyAmfValue slot;
    if (writing_) {
        // Longer texts cannot be told apart from what follows them: they are cut to what the length holds,
        // at a character boundary.
        text.resize(vexcore::amf0::shortTextLength(text.data(), text.size()));
        slot.value = text;
        context_.string(slot, LegacyAmfContext::kStringWidth);
        return;
    }
    context_.string(slot, LegacyAmfContext::kStringWidth);
    if (auto* read = std::get_if<std::string>(&slot.value)) text = std::move(*read);
}

void Amf0Writer::serializeName(Amf0Value& holder) {
    std::string text;
    if (writing_) {
        // A local string is used because text_ may already hold the value's own text, which
        // serializeValue() writes after the name.
        text = takeSystemText(holder.name.toCString());
        serializeShortText(text);
        return;
    }
    serializeShortText(text);
    if (!buffer().failed()) holder.name.assign(runtime_.internName(text.c_str()));
}

void Amf0Writer::serializeReference(Amf0Value& value) {
    LegacyAmfValue slot;
    if (writing_) {
        // The mark fits in 16 bits because enterObject() hands out only indices below
        // kReferenceLimit, and chooseMarker() has confirmed that it belongs to this table.
        context_.reference(slot, static_cast<uint16_t>(objectValueOf(value.value)->auxiliaryData().sharedObjectMark));
        return;
    }
    context_.reference(slot);
    // An index past the table leaves the value as it was.
    if (auto* const* entry = std::get_if<LegacyAmfObject*>(&slot.value)) {
        // The downcast holds because enterObject() stores nothing but ObjectEntry views in the
        // table.
        value.value.setObject(&static_cast<ObjectEntry*>(*entry)->object());
    }
}

void Amf0Writer::serializeDate(Amf0Value& value) {
    if (writing_) {
        // A view on the stack is enough here: a date is not entered in the reference table, so
        // nothing needs the view after this call.
        ObjectEntry date(runtime_, *objectValueOf(value.value));
        LegacyAmfValue slot{&date};
        context_.date(slot);
        return;
    }
    LegacyAmfValue slot;
    context_.date(slot);
    if (auto* const* entry = std::get_if<LegacyAmfObject*>(&slot.value)) {
        value.value.setObject(&static_cast<ObjectEntry*>(*entry)->object());
    } else if (!buffer().failed()) {
        // The read succeeded but no Date could be made, as with a runtime whose constructDate()
        // returns null. The value becomes undefined and reading can go on.
        value.value.release();
    }
}

void Amf0Writer::serializeXml(Amf0Value& value) {
    LegacyAmfValue slot;
    if (writing_) {
        // The text is converted here, since chooseMarker() fills text_ only for strings and names.
        // It always takes the long length, however short it is.
        slot.value = takeSystemText(atomToString(runtime_, value.value));
        context_.string(slot, LegacyAmfContext::kLongStringWidth);
        return;
    }
    context_.string(slot, LegacyAmfContext::kLongStringWidth);
    const auto* text = std::get_if<std::string>(&slot.value);
    if (text == nullptr) return;
    // Documents are not entered in the reference table: the writer writes each one in full.
    ScriptObject* document = runtime_.newLegacyObject(0);
    // The local entry keeps a count on the document until the routine returns, by which time the
    // value has taken it.
    ObjectEntry hold(runtime_, *document);
    (void)runtime_.setClassByName(*document, "XML", 0);
    const LumioString16 units(&runtime_.player(), text->c_str(), runtime_.contentVersion());
    // A refused parse leaves the value as it was and does not set the buffer's error flag.
    if (runtime_.parseXmlDocument(*document, units)) value.value.setObject(document);
}

// A writer puts out a complete value, marker included, and returns the marker that stands in the
// stream. A reader returns the switch marker with the error flag set, and the value is not
// touched.
uint8_t Amf0Writer::serializeAmf3Switch(Amf0Value&) {
    if (writing_) {
        buffer().writeU8(markerByte(Marker::kUndefined));
        return markerByte(Marker::kUndefined);
    }
    buffer().fail();
    return markerByte(Marker::kAmf3Switch);
}

}  // namespace lumio
