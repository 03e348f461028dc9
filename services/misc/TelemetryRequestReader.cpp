/*
 * Decodes AMF3 values from bytes that arrive in pieces and collects the requests found in them.
 * append queues the bytes and reads one top-level value at a time through readValue, which picks
 * the form by its marker and recurses through readArray and readObject. A step other than kDone
 * unwinds straight to append, which decides whether to wait for more bytes or to give up.
 * strings_, traits_ and objects_ follow the sender's reference tables from one call to the next,
 * so even ignored values must be read through.
 */
#include "services/misc/TelemetryRequestReader.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace lumio {

// A read position over pending_, which must not change while a cursor is in use. The position
// never passes size, so left cannot wrap around.
struct TelemetryRequestReader::Cursor {
    const uint8_t* data;
    size_t size;
    size_t position = 0;
    [[nodiscard]] size_t left() const { return size - position; }
};

TelemetryRequestReader::Step TelemetryRequestReader::skip(Cursor& at, size_t bytes) {
    if (at.left() < bytes) return Step::kNeedMore;
    at.position += bytes;
    return Step::kDone;
}

// Reads 7 bits from each of the first three bytes while their top bit is set, and all 8 bits of a
// fourth, 29 in total. The bytes 0x81 0x00 give 1 << 7 | 0 = 128.
TelemetryRequestReader::Step TelemetryRequestReader::readU29(Cursor& at, uint32_t& value) {
    value = 0;
    for (int32_t i = 0; i < 4; ++i) {
        if (at.left() == 0) return Step::kNeedMore;
        const uint8_t byte = at.data[at.position++];
        if (i == 3) {
            value = value << 8 | byte;
            return Step::kDone;
        }
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) return Step::kDone;
    }
    return Step::kDone;
}

TelemetryRequestReader::Step TelemetryRequestReader::readStringBody(Cursor& at, std::string& text) {
    uint32_t header = 0;
    if (Step step = readU29(at, header); step != Step::kDone) return step;
    // The low bit separates a reference from inline text: header 0x07 means 3 bytes follow, header
    // 0x04 means entry 2 of the table.
    if ((header & 1) == 0) {
        if ((header >> 1) >= strings_.size()) return Step::kMalformed;
        text = strings_[header >> 1];
        return Step::kDone;
    }
    const size_t length = header >> 1;
    if (at.left() < length) return Step::kNeedMore;
    text.assign(reinterpret_cast<const char*>(at.data + at.position), length);
    at.position += length;
    // The empty string never takes a table entry in AMF3; adding it would shift the later
    // references.
    if (length > 0) strings_.push_back(text);
    return Step::kDone;
}

TelemetryRequestReader::Step TelemetryRequestReader::readArray(Cursor& at, Value& value, int32_t depth) {
    uint32_t header = 0;
    if (Step step = readU29(at, header); step != Step::kDone) return step;
    value.kind = Value::Kind::kArray;
    // Objects are only counted, not kept, so a reference is checked against the count and brings
    // no elements with it.
    if ((header & 1) == 0) return (header >> 1) < objects_ ? Step::kDone : Step::kMalformed;
    // Counted before its contents are read, because an object's index comes before those of the
    // objects nested in it.
    ++objects_;
    // The associative part: names and values up to the empty name.
    for (;;) {
        std::string key;
        if (Step step = readStringBody(at, key); step != Step::kDone) return step;
        if (key.empty()) break;
        Value ignored;
        if (Step step = readValue(at, ignored, depth + 1); step != Step::kDone) return step;
    }
    const uint32_t count = header >> 1;
    // Every element takes a byte at least: a count beyond the bytes waiting is read once they are there.
    for (uint32_t i = 0; i < count; ++i) {
        Value element;
        if (Step step = readValue(at, element, depth + 1); step != Step::kDone) return step;
        value.elements.push_back(std::move(element));
    }
    return Step::kDone;
}

TelemetryRequestReader::Step TelemetryRequestReader::readObject(Cursor& at, Value& value, int32_t depth) {
    uint32_t header = 0;
    if (Step step = readU29(at, header); step != Step::kDone) return step;
    value.kind = Value::Kind::kOther;
    // The header's low bits are flags, read from the bottom: inline object, inline class,
    // externalizable, dynamic. The rest is the member count, so 0x33 is an inline object of a new,
    // non-dynamic class with 3 members, while 0x05 is an object of the known class 1.
    if ((header & 1) == 0) return (header >> 1) < objects_ ? Step::kDone : Step::kMalformed;
    const Traits* traits = nullptr;
    if ((header & 2) == 0) {
        if ((header >> 2) >= traits_.size()) return Step::kMalformed;
        traits = &traits_[header >> 2];
    } else if ((header & 4) != 0) {
        return Step::kMalformed;  // externalizable classes are not part of the stream
    } else {
        Traits inline_;
        inline_.dynamic = (header & 8) != 0;
        if (Step step = readStringBody(at, inline_.className); step != Step::kDone) return step;
        for (uint32_t i = 0; i < header >> 4; ++i) {
            std::string member;
            if (Step step = readStringBody(at, member); step != Step::kDone) return step;
            inline_.members.push_back(std::move(member));
        }
        // Added before the member values are read, so a class first met inside a member gets a
        // later index, as in the sender's table.
        traits_.push_back(std::move(inline_));
        traits = &traits_.back();
    }
    ++objects_;
    const Traits shape = *traits;  // the table may grow while the members are read
    // Filled for objects of any class, since the members must be read anyway; it is kept only if
    // the class name turns out to be the request's.
    Request request;
    for (const std::string& member : shape.members) {
        Value memberValue;
        if (Step step = readValue(at, memberValue, depth + 1); step != Step::kDone) return step;
        if (member == "method" && memberValue.kind == Value::Kind::kString) request.method = memberValue.text;
        // An id outside what the reply can carry counts as none, so the request gets no reply.
        if (member == "id" && memberValue.kind == Value::Kind::kNumber && memberValue.number >= 0.0 &&
            memberValue.number <= static_cast<double>(INT32_MAX)) {
            request.id = static_cast<int32_t>(memberValue.number);
        }
        // An array supplies the parameter list itself, any other single value becomes a list of
        // one, and undefined or null leaves the list empty.
        if (member == "params") {
            if (memberValue.kind == Value::Kind::kArray) {
                request.params = std::move(memberValue.elements);
            } else if (memberValue.kind != Value::Kind::kUndefined && memberValue.kind != Value::Kind::kNull) {
                request.params.push_back(std::move(memberValue));
            }
        }
    }
    if (shape.dynamic) {
        for (;;) {
            std::string key;
            if (Step step = readStringBody(at, key); step != Step::kDone) return step;
            if (key.empty()) break;
            Value ignored;
            if (Step step = readValue(at, ignored, depth + 1); step != Step::kDone) return step;
        }
    }
    // Reached only after the whole object is read, so a request nested in another one is queued
    // before the outer one.
    if (shape.className == ".request") completed_.push_back(std::move(request));
    return Step::kDone;
}

TelemetryRequestReader::Step TelemetryRequestReader::readValue(Cursor& at, Value& value, int32_t depth) {
    // Bounds the recursion, so deeply nested input ends as malformed and does not exhaust the
    // stack.
    if (depth > kMaxDepth) return Step::kMalformed;
    if (at.left() == 0) return Step::kNeedMore;
    const uint8_t marker = at.data[at.position++];
    switch (marker) {
        case 0x00:
            value.kind = Value::Kind::kUndefined;
            return Step::kDone;
        case 0x01:
            value.kind = Value::Kind::kNull;
            return Step::kDone;
        case 0x02:
        case 0x03:
            value.kind = Value::Kind::kBool;
            value.number = marker == 0x03 ? 1 : 0;
            return Step::kDone;
        case 0x04: {
            uint32_t bits = 0;
            if (Step step = readU29(at, bits); step != Step::kDone) return step;
            value.kind = Value::Kind::kNumber;
            // The 29 one bits of FF FF FF FF become 0xFFFFFFF8 after the left shift and -1 after
            // the arithmetic right shift.
            value.number = static_cast<int32_t>(bits << 3) >> 3;  // 29 bits, sign extended
            value.integer = true;
            return Step::kDone;
        }
        case 0x05: {
            if (at.left() < 8) return Step::kNeedMore;
            uint64_t bits = 0;
            // The bytes come high end first: 3F F0 and six zero bytes give 1.0.
            for (int32_t i = 0; i < 8; ++i) bits = bits << 8 | at.data[at.position++];
            value.kind = Value::Kind::kNumber;
            value.number = std::bit_cast<double>(bits);
            return Step::kDone;
        }
        case 0x06:
        case 0x07:  // XML document text
        case 0x0B:  // XML text
            value.kind = marker == 0x06 ? Value::Kind::kString : Value::Kind::kOther;
            if (marker == 0x06) return readStringBody(at, value.text);
            {
                uint32_t header = 0;
                if (Step step = readU29(at, header); step != Step::kDone) return step;
                // XML text is counted among the objects, not the strings, which is why
                // readStringBody cannot read it.
                if ((header & 1) == 0) return (header >> 1) < objects_ ? Step::kDone : Step::kMalformed;
                ++objects_;
                return skip(at, header >> 1);
            }
        case 0x08:
        case 0x0C:
        case 0x0D:
        case 0x0E:
        case 0x0F: {
            // A date's double, a byte array's bytes, or a number vector's fixed flag and elements.
            uint32_t header = 0;
            if (Step step = readU29(at, header); step != Step::kDone) return step;
            value.kind = Value::Kind::kOther;
            if ((header & 1) == 0) return (header >> 1) < objects_ ? Step::kDone : Step::kMalformed;
            ++objects_;
            const size_t count = header >> 1;
            // A date's header carries no length, only the inline flag; its 8 bytes are fixed.
            if (marker == 0x08) return skip(at, 8);
            if (marker == 0x0C) return skip(at, count);
            // The 1 is the fixed flag's byte: three 4-byte integers take 1 + 3 * 4 = 13 bytes,
            // three doubles 1 + 3 * 8 = 25.
            return skip(at, 1 + count * (marker == 0x0F ? 8 : 4));
        }
        case 0x09:
            return readArray(at, value, depth);
        case 0x0A:
            return readObject(at, value, depth);
        default:
            return Step::kMalformed;
    }
}

// Returns the requests of the values completed by these bytes. A value still cut short stays in
// pending_ for the next call, and after malformed input the reader returns nothing more.
std::vector<TelemetryRequestReader::Request> TelemetryRequestReader::append(const uint8_t* bytes, size_t length) {
    completed_.clear();
    if (failed_) return {};
    pending_.insert(pending_.end(), bytes, bytes + length);
    Cursor at{pending_.data(), pending_.size()};
    std::vector<Request> requests;
    while (at.left() > 0) {
        // A value cut short is read again whole once the rest is there: what it added to the tables
        // goes back out.
        const size_t start = at.position;
        const size_t strings = strings_.size();
        const size_t traits = traits_.size();
        const uint32_t objects = objects_;
        Value value;
        const Step step = readValue(at, value, 0);
        if (step == Step::kDone) {
            // Requests are handed over only once their top-level value is complete; otherwise one
            // nested in a value cut short would be returned again when that value is reread.
            for (Request& request : completed_) requests.push_back(std::move(request));
            completed_.clear();
            continue;
        }
        completed_.clear();
        // Without this the reread would add the same strings and classes twice, and later
        // references would point at the wrong entries.
        strings_.resize(strings);
        traits_.resize(traits);
        objects_ = objects;
        if (step == Step::kMalformed) {
            // The start of the next value is unknown after malformed bytes, so reading ends for
            // good; requests from earlier complete values are still returned.
            failed_ = true;
            pending_.clear();
            return requests;
        }
        // Back to the value's marker byte, so the erase below removes only the values read in
        // full.
        at.position = start;
        break;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at.position));
    return requests;
}

}  // namespace lumio
