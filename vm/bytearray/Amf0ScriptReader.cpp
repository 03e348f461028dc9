#include "vm/bytearray/Amf0ScriptReader.h"

#include <bit>
#include <cmath>
#include <optional>
#include <string_view>

#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/DateClass.h"
#include "vm/builtins/DateObject.h"
#include "vm/bytearray/Amf0Format.h"
#include "vm/bytearray/Amf3Format.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteOrder.h"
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
// The largest array index (2^32 - 2).
constexpr uint64_t kLargestArrayIndex = 0xFFFFFFFEull;

// The array index a name spells: decimal digits without a leading zero (but "0"), at most
// kLargestArrayIndex; none for any other name.
std::optional<uint32_t> arrayIndexOf(std::string_view name) {
    if (name.empty() || name.size() > 10 || (name[0] == '0' && name.size() > 1)) return std::nullopt;
    uint64_t value = 0;
    for (const char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > kLargestArrayIndex) return std::nullopt;
    return static_cast<uint32_t>(value);
}

ByteArray* inPlaceBytes(DataInput& source) {
    auto* bytes = dynamic_cast<ByteArray*>(&source);
    return bytes != nullptr && !bytes->isShareable() ? bytes : nullptr;
}

}  // namespace

Amf0ScriptReader::Amf0ScriptReader(Toplevel& toplevel, DataInput& source)
    : host_(toplevel),
      source_(source),
      inPlace_(inPlaceBytes(source)),
      core_(*toplevel.core()),
      objects_(core_.gc(), amf3::kInitialListRoom),
      names_(core_.gc(), kMemoSlots),
      values_(core_.gc(), kMemoSlots) {
    names_.setLength(kMemoSlots);
    values_.setLength(kMemoSlots);
}

Amf0ScriptReader::~Amf0ScriptReader() = default;

template <typename Store>
void Amf0ScriptReader::guardedStore(Store&& store) {
    // A setter may change the source's bytes.
    forgetView();
    (void)catchScriptException(core_, store, [this](ScriptException* exception) {
        // The error's text on the console, and reading goes on.
        TextWriter& console = core_.console();
        console.writeString(core_.atomToString(exception->value()));
        console.writeChar('\n');
    });
}

const uint8_t* Amf0ScriptReader::inPlace(uint32_t count) {
    if (inPlace_ == nullptr || count == 0) return nullptr;
    const uint32_t position = inPlace_->position();
    if (position >= viewLength_ || viewLength_ - position < count) {
        // The view is taken again: at the first read, after script code ran, and near the end. Code
        // that ran may have made the array shareable: another worker could then move its bytes, so
        // from there on it is read through its own locked reads.
        if (inPlace_->isShareable()) {
            inPlace_ = nullptr;
            return nullptr;
        }
        viewData_ = inPlace_->data();
        viewLength_ = inPlace_->length();
        if (position >= viewLength_ || viewLength_ - position < count) return nullptr;
    }
    inPlace_->setPosition(position + count);
    return viewData_ + position;
}

const uint8_t* Amf0ScriptReader::nextBytes(uint32_t count, uint8_t* scratch) {
    if (const uint8_t* bytes = inPlace(count)) return bytes;
    read(scratch, count);
    return scratch;
}

uint8_t Amf0ScriptReader::nextU8() {
    uint8_t scratch = 0;
    return *nextBytes(1, &scratch);
}

uint16_t Amf0ScriptReader::nextU16() {
    uint8_t scratch[2];
    return byteorder::loadU16(nextBytes(sizeof scratch, scratch), isLittleEndian());
}

uint32_t Amf0ScriptReader::nextU32() {
    uint8_t scratch[4];
    return byteorder::loadU32(nextBytes(sizeof scratch, scratch), isLittleEndian());
}

double Amf0ScriptReader::nextDouble() {
    uint8_t scratch[8];
    return std::bit_cast<double>(byteorder::loadU64(nextBytes(sizeof scratch, scratch), isLittleEndian()));
}

std::string_view Amf0ScriptReader::readTextBytes(uint32_t length) {
    std::string_view bytes;
    if (const uint8_t* inPlaceBytes = inPlace(length)) {
        bytes = std::string_view(reinterpret_cast<const char*>(inPlaceBytes), length);
    } else {
        // The bytes must be there before anything is allocated for them.
        checkEOF(length);
        text_.resize(length);
        if (length != 0) read(text_.data(), length);
        bytes = text_;
    }
    if (length > 2 && bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return bytes;
}

String* Amf0ScriptReader::textOf(std::string_view bytes, bool intern) {
    if (bytes.empty()) return core_.constant(CoreString::kEmpty);
    const auto length = static_cast<int32_t>(bytes.size());
    if (intern) return core_.internStringUTF8(bytes.data(), length);
    return core_.newStringUTF8(bytes.data(), length, false);
}

String* Amf0ScriptReader::readText(uint32_t length) {
    const std::string_view bytes = readTextBytes(length);
    if (bytes.size() > kMaxMemoizedValue) return textOf(bytes, false);
    return memoizedText(values_, bytes, false);
}

String* Amf0ScriptReader::memoizedText(AtomValueList& memo, std::string_view bytes, bool intern) {
    if (bytes.empty()) return textOf(bytes, intern);
    // The slot from the length and the first and last bytes: cheap beside a hash of every byte, and
    // apart for the names and short values that a stream repeats; equal bytes always meet in one slot.
    const auto first = static_cast<uint8_t>(bytes.front());
    const auto last = static_cast<uint8_t>(bytes.back());
    const uint32_t mixed = static_cast<uint32_t>(bytes.size()) * 0x9E3779B1u ^ first * 0x85EBCA77u ^ last * 0xC2B2AE3Du;
    const uint32_t slot = mixed >> (32 - kMemoSlotBits);
    if (const Atom held = memo.get(slot); isStringAtom(held) && atomString(held)->latin1View() == bytes) {
        return atomString(held);
    }
    String* text = textOf(bytes, intern);
    if (text != nullptr && text->is8Bit() && text->latin1View() == bytes) memo.set(slot, stringAtom(text));
    return text;
}

// ---- Values --------------------------------------------------------------------------------------------

Atom Amf0ScriptReader::readAtom(uint8_t* markerOut) {
    const uint8_t marker = nextU8();
    if (markerOut != nullptr) *markerOut = marker;
    Atom value = kUndefinedAtom;
    if (readHook(marker, &value)) return value;
    switch (static_cast<Amf0Marker>(marker)) {
        case Amf0Marker::kNumber:
            return core_.doubleToAtom(nextDouble());
        case Amf0Marker::kBoolean:
            return atomFromBool(nextU8() != 0);
        case Amf0Marker::kString:
            return stringAtom(readText(nextU16()));
        case Amf0Marker::kLongString:
            return stringAtom(readText(nextU32()));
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
    const uint16_t index = nextU16();
    if (index >= objects_.length()) host_.throwError(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds);
    return objects_.get(index);
}

Atom Amf0ScriptReader::readStrictArray() {
    ArrayObject* array = static_cast<ArrayClass*>(scriptToplevel().arrayClass())->newArray();
    const Atom self = array->toAtom();
    objects_.add(self);
    const uint32_t count = nextU32();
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
    double time = nextDouble();
    time = std::isfinite(time) && std::fabs(time) <= kAmf0MaxTime ? std::trunc(time) + 0.0 : std::nan("");
    (void)nextU16();  // the writer's time zone, which the time value does not need
    auto* date = static_cast<DateObject*>(
        DateClass::createDateInstance(scriptToplevel().builtinClass(BuiltinClassId::Date)));
    date->setTime(time);
    objects_.add(date->toAtom());
    return date->toAtom();
}

Atom Amf0ScriptReader::readXmlDocument() {
    const Atom document = newXmlDocument(readText(nextU32()));
    forgetView();
    objects_.add(document);
    return document;
}

Atom Amf0ScriptReader::readObject(uint8_t marker) {
    Toplevel& toplevel = scriptToplevel();
    ScriptObject* object = nullptr;
    switch (static_cast<Amf0Marker>(marker)) {
        case Amf0Marker::kTypedObject: {
            // The class registered under the alias, else Object.
            String* alias = internName(readTextBytes(nextU16()));
            ClassClosure* cls = ObjectEncodingClass::of(toplevel).aliases().classForAlias(core_.codeContext(), alias);
            object = (cls != nullptr ? cls : toplevel.objectClass())->constructEmpty();
            // The constructor may change the source's bytes.
            forgetView();
            break;
        }
        case Amf0Marker::kEcmaArray: {
            // The length alone allocates nothing: elements come as properties.
            ArrayObject* array = static_cast<ArrayClass*>(toplevel.arrayClass())->newArray();
            array->setArrayLength(nextU32());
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
    // An array's elements are stored by index, without a name string for each.
    ScriptObject* array = marker == static_cast<uint8_t>(Amf0Marker::kEcmaArray) ? object : nullptr;
    for (;;) {
        const std::string_view bytes = readTextBytes(nextU16());
        const std::optional<uint32_t> index = array != nullptr ? arrayIndexOf(bytes) : std::nullopt;
        String* name = index ? nullptr : internName(bytes);
        uint8_t valueMarker = 0;
        const Atom value = readAtom(&valueMarker);
        if (valueMarker == static_cast<uint8_t>(Amf0Marker::kObjectEnd)) break;
        if (index) {
            guardedStore([&] { array->setUintProperty(*index, value); });
        } else {
            guardedStore([&] { toplevel.setPublicProperty(self, name, value); });
        }
    }
    return self;
}

}  // namespace vexcore
