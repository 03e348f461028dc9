/*
 * Turns a shared object's properties into the slot section of its stored file and back. Writing
 * walks the properties once, encodes them into one ByteArray and hands that to
 * serializeSharedObjectFile, which builds the image. Reading lets readSharedObjectFile accept the
 * file and locate the slots, then decodes them one after another into the target object. Both
 * directions use AMF3 for an encoding of 3 or more and AMF0 below it. They must agree on the order
 * name, value, state byte, as no slot length is stored to find the next slot by.
 */
#include "net/sharedobject/SharedObjectSlots.h"

#include <cstdint>
#include <string>

#include "net/sharedobject/SharedObjectFile.h"
#include "vm/bytearray/Amf0Format.h"
#include "vm/bytearray/Amf0ScriptReader.h"
#include "vm/bytearray/Amf0ScriptWriter.h"
#include "vm/bytearray/Amf3Reader.h"
#include "vm/bytearray/Amf3Writer.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/DynamicPropertySink.h"
#include "vm/bytearray/ToplevelStreamHost.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

uint32_t slotState(vexcore::VmCore& core, vexcore::ScriptObject* states, vexcore::Atom name) {
    if (states == nullptr) return 0;
    const vexcore::Atom state = states->getAtomProperty(core.internStringAtom(name)->toAtom());
    // A slot has one byte for its state, so just the low byte survives: 258 would be stored as 2.
    return vexcore::isUndefinedAtom(state) ? 0 : static_cast<uint32_t>(core.atomToNumber(state)) & 0xFF;
}

// A name the file holds as UTF-8 reads back as itself unless it has a lone surrogate (UTF-8 has no
// form for one: the encoders would store U+FFFD) or takes more than maxBytes (the encoder would cut
// it): either would store another name, so such a name fails the write with an argument error.
void requireStorableName(vexcore::ToplevelStreamHost& host, const vexcore::String* name, size_t maxBytes) {
    size_t bytes = 0;
    for (int32_t i = 0; i < name->length(); ++i) {
        const char16_t unit = name->codeUnitAt(i);
        if (unit < 0xD800 || unit > 0xDFFF) {
            // UTF-8 length of a single unit; "aé€" adds 1 + 2 + 3 = 6 bytes.
            bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
            continue;
        }
        const bool pairs = unit <= 0xDBFF && i + 1 < name->length() && name->codeUnitAt(i + 1) >= 0xDC00 &&
                           name->codeUnitAt(i + 1) <= 0xDFFF;
        // The lines below count four bytes and skip a unit as if a pair had been found, so they
        // rely on throwError not returning.
        if (!pairs) host.throwError(vexcore::StreamErrorKind::kArgumentError, vexcore::ErrorId::InvalidParameter);
        bytes += 4;
        ++i;
    }
    if (bytes > maxBytes) host.throwError(vexcore::StreamErrorKind::kArgumentError, vexcore::ErrorId::InvalidParameter);
}

}  // namespace

// Every slot is encoded before the image is built, so a script error at one property yields no
// image at all, though *wrote may already be true by then.
std::vector<uint8_t> encodeSharedObjectImage(vexcore::Toplevel& toplevel, std::string_view name, uint32_t encoding,
                                             std::string_view longName, vexcore::ScriptObject* data,
                                             vexcore::ScriptObject* states, bool* wrote) {
    vexcore::VmCore& core = *toplevel.core();
    vexcore::ToplevelStreamHost host(toplevel);
    vexcore::ByteArray slots(host);
    *wrote = false;
    // One writer for every slot: values shared between properties stay shared in the file.
    auto writeSlots = [&](auto& writer, auto&& writeName) {
        for (int32_t i = data->nextNameIndex(0); i > 0; i = data->nextNameIndex(i)) {
            const vexcore::Atom value = data->nextValue(i);
            // Functions are passed over before their name is checked, so one under an unstorable
            // name raises no error.
            if (vexcore::isFunctionAtom(core, value)) continue;
            const vexcore::Atom key = data->nextName(i);
            writeName(writer, core.atomToString(key));
            writer.writeAtom(value);
            writer.writeU8(slotState(core, states, key));
            *wrote = true;
        }
    };
    // The file gets one of two encoding words: 3 and above become 3, anything lower becomes 0.
    const uint32_t word = encoding >= kSharedObjectAmf3Encoding ? kSharedObjectAmf3Encoding : 0;
    if (word == kSharedObjectAmf3Encoding) {
        vexcore::Amf3Writer writer(toplevel, slots);
        writeSlots(writer, [&](vexcore::Amf3Writer& out, vexcore::String* key) {
            // The writer refuses an over-long string itself.
            requireStorableName(host, key, SIZE_MAX);
            out.writeString(key);
        });
    } else {
        vexcore::Amf0ScriptWriter writer(toplevel, slots);
        writeSlots(writer, [&](vexcore::Amf0ScriptWriter& out, vexcore::String* key) {
            // AMF0 property names carry a 16-bit byte length and have no long form, unlike string
            // values.
            requireStorableName(host, key, vexcore::amf0::kLongStringBytes - 1);
            out.writeShortUtf(key);
        });
    }
    SharedObjectImage image;
    image.name = std::string(name);
    image.encoding = word;
    // The span only views the ByteArray's storage, so slots must stay alive and unchanged until
    // the image is serialized.
    image.slots = std::span<const uint8_t>(slots.data(), slots.length());
    image.longName = std::string(longName);
    return serializeSharedObjectFile(image);
}

bool readSharedObjectSlots(vexcore::Toplevel& toplevel, std::span<const uint8_t> file, std::string_view name,
                           vexcore::ScriptObject* into) {
    const std::optional<SharedObjectFileBody> body = readSharedObjectFile(file, name);
    if (!body) return false;
    vexcore::ToplevelStreamHost host(toplevel);
    vexcore::ByteArray slots(host);
    slots.write(file.data() + body->slotsOffset, static_cast<uint32_t>(body->slotsEnd - body->slotsOffset));
    // Writing moved the position to the end; without the rewind the readers would find nothing
    // available.
    slots.setPosition(0);
    vexcore::VmCore& core = *toplevel.core();
    if (body->encoding >= kSharedObjectAmf3Encoding) {
        // One reader serves all slots, because AMF3 references may point back to strings or
        // objects of an earlier slot.
        vexcore::Amf3Reader reader(toplevel, slots);
        while (reader.available() > 0) {
            vexcore::String* key = reader.readString();
            const vexcore::Atom value = reader.readAtom();
            // A missing state byte at the end reads as 0.
            if (reader.available() > 0) (void)reader.readU8();
            // The property is set only once its value has been decoded, so a slot that fails
            // halfway adds nothing to the object.
            into->setAtomProperty(core.internString(key)->toAtom(), value);
        }
        return true;
    }
    vexcore::Amf0ScriptReader reader(toplevel, slots);
    while (reader.available() > 0) {
        vexcore::String* key = reader.readUTF();
        uint8_t marker = 0;
        const vexcore::Atom value = reader.readAtom(&marker);
        // An object-end marker where a value belongs ends the slots.
        if (marker == static_cast<uint8_t>(vexcore::amf0::Marker::kObjectEnd)) break;
        if (reader.available() > 0) (void)reader.readU8();
        into->setAtomProperty(core.internString(key)->toAtom(), value);
    }
    return true;
}

}  // namespace lumio
