/*
 * Turns telemetry records into one AMF3 byte stream and passes it to the sink in pieces. A record
 * enters through writeObject, which writes its class and then has the record's writeMembers call
 * back into the writer for the values. Strings and classes are numbered in the order first
 * written, so the pieces only make sense when read in the order they were sent. Sending is decided
 * once per outermost record, or by flush and setCapacity.
 */
#include "services/misc/TelemetryWriter.h"

#include <bit>
#include <cstring>

#include "services/misc/TelemetryRecords.h"
#include "vm/bytearray/Amf3Format.h"

namespace lumio {

namespace {

using TelemetryMarker = vexcore::amf3::Marker;

constexpr uint8_t telemetryMarkerByte(TelemetryMarker marker) { return static_cast<uint8_t>(marker); }

}  // namespace

void TelemetryWriter::writeU29(uint32_t value) {
    // Only the low 29 bits of a value are written; a wider one wraps.
    value &= vexcore::amf3::kU29Limit - 1;
    uint8_t bytes[4];
    const uint32_t count = vexcore::amf3::encodeU29(value, bytes);
    buffer_.insert(buffer_.end(), bytes, bytes + count);
}

// The low bit of the first number tells the two forms apart: a clear bit means a reference, a set
// bit an inline length. A first "abc" is written as 7 (3 << 1 | 1) and its bytes; if it got index
// 3, the next one is just 6. Class names, member names and string values share this one table.
void TelemetryWriter::writeStringBody(std::string_view text) {
    if (text.empty()) {
        // This is length 0 in inline form. It returns before the table is touched, so empty
        // strings take no index.
        buffer_.push_back(0x01);
        return;
    }
    const auto known = strings_.find(text);
    if (known != strings_.end()) {
        writeU29(known->second << 1);
        return;
    }
    writeU29(static_cast<uint32_t>(text.size()) << 1 | 1);
    buffer_.insert(buffer_.end(), text.begin(), text.end());
    // The index is the table's size before the insertion, so the first string gets 0.
    const auto index = static_cast<uint32_t>(strings_.size());
    strings_.emplace(std::string(text), index);
}

void TelemetryWriter::writeObject(const TelemetryRecord& record) {
    // An offset into buffer_, used again after the members are written. A record's writeMembers
    // must therefore not call flush or shrink the capacity, as either could empty the buffer under
    // it.
    const size_t start = buffer_.size();
    ++depth_;
    buffer_.push_back(telemetryMarkerByte(TelemetryMarker::kObject));
    // Every object takes an index; a transient one is never written as a reference to it.
    ++objectCount_;
    const TelemetryTraits& traits = record.traits();
    // Classes are recognised by the address of their traits, so records of one class must return
    // the same traits object.
    const auto known = traits_.find(&traits);
    if (known != traits_.end()) {
        writeU29(known->second << 2 | 1);
    } else {
        // A class with 3 members gives 51 (3 << 4 | 3); a known class at index 2 gives 9 (2 << 2 |
        // 1).
        writeU29(static_cast<uint32_t>(traits.memberCount()) << 4 | 3);
        writeStringBody(traits.className());
        for (int32_t i = 0; i < traits.memberCount(); ++i) writeStringBody(traits.memberName(i));
        if (!traits.isTransient()) {
            const auto index = static_cast<uint32_t>(traits_.size());
            traits_.emplace(&traits, index);
        }
    }
    record.writeMembers(*this);
    // Members that are objects themselves come through here at a greater depth. Only the outermost
    // call checks the capacity, so a record is never split at a nested object.
    if (--depth_ == 0) keepWithinCapacity(start);
}

void TelemetryWriter::keepWithinCapacity(size_t recordStart) {
    if (buffer_.size() <= capacity_) return;
    // A record that does not fit after the bytes before it sends those first; one larger than the whole
    // buffer follows them at once.
    const size_t recordLength = buffer_.size() - recordStart;
    // With a capacity of 1024, 1000 bytes waiting and a new record of 100, the 1000 are sent and
    // the 100 move to the front of the buffer. A new record of 2000 is sent right after them.
    if (recordStart > 0 && sink_) sink_(buffer_.data(), recordStart);
    if (recordLength > capacity_) {
        if (sink_) sink_(buffer_.data() + recordStart, recordLength);
        buffer_.clear();
        return;
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(recordStart));
}

void TelemetryWriter::setCapacity(size_t capacity) {
    // The flush tests against the new capacity before it is stored. With 600 bytes waiting, going
    // from 1024 to 512 sends them, while going to 800 keeps them.
    if (capacity < capacity_ && buffer_.size() >= capacity) flush();
    capacity_ = capacity;
}

void TelemetryWriter::writeString(const char* text) {
    if (text == nullptr) {
        buffer_.push_back(telemetryMarkerByte(TelemetryMarker::kNull));
        return;
    }
    writeString(std::string_view(text));
}

void TelemetryWriter::writeString(std::string_view text) {
    buffer_.push_back(telemetryMarkerByte(TelemetryMarker::kString));
    writeStringBody(text);
}

void TelemetryWriter::writeDouble(double value) {
    buffer_.push_back(telemetryMarkerByte(TelemetryMarker::kDouble));
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8) buffer_.push_back(static_cast<uint8_t>(bits >> shift));
}

void TelemetryWriter::writeUInt64(uint64_t value) {
    // The largest integer written is 268435455; 268435456 already becomes a double.
    if (value <= static_cast<uint64_t>(vexcore::amf3::kIntegerMax)) {
        buffer_.push_back(telemetryMarkerByte(TelemetryMarker::kInteger));
        writeU29(static_cast<uint32_t>(value));
        return;
    }
    writeDouble(static_cast<double>(value));
}

void TelemetryWriter::writeInt64(int64_t value) {
    if (value >= vexcore::amf3::kIntegerMin && value <= vexcore::amf3::kIntegerMax) {
        buffer_.push_back(telemetryMarkerByte(TelemetryMarker::kInteger));
        // The cast keeps the two's complement bits and writeU29 cuts them to 29, so -1 is written
        // as 0x1FFFFFFF.
        writeU29(static_cast<uint32_t>(value));
        return;
    }
    writeDouble(static_cast<double>(value));
}

void TelemetryWriter::writeNull() { buffer_.push_back(telemetryMarkerByte(TelemetryMarker::kNull)); }

void TelemetryWriter::writeBool(bool value) {
    buffer_.push_back(telemetryMarkerByte(value ? TelemetryMarker::kTrue : TelemetryMarker::kFalse));
}

void TelemetryWriter::writeBytes(const uint8_t* bytes, size_t length) {
    buffer_.push_back(telemetryMarkerByte(TelemetryMarker::kByteArray));
    ++objectCount_;
    writeU29(static_cast<uint32_t>(length) << 1 | 1);
    buffer_.insert(buffer_.end(), bytes, bytes + length);
}

void TelemetryWriter::writeVectorHeader(uint8_t marker, size_t count) {
    buffer_.push_back(marker);
    ++objectCount_;
    // Three elements give 7 (3 << 1 | 1). The elements follow the header without markers of their
    // own.
    writeU29(static_cast<uint32_t>(count) << 1 | 1);
    buffer_.push_back(0);  // not a fixed-length vector
}

void TelemetryWriter::writeBigEndian(uint64_t bits, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) buffer_.push_back(static_cast<uint8_t>(bits >> shift));
}

void TelemetryWriter::writeIntVector(const int32_t* values, size_t count) {
    writeVectorHeader(telemetryMarkerByte(TelemetryMarker::kVectorInt), count);
    for (size_t i = 0; i < count; ++i) writeBigEndian(static_cast<uint32_t>(values[i]), 4);
}

void TelemetryWriter::writeUIntVector(const uint32_t* values, size_t count) {
    writeVectorHeader(telemetryMarkerByte(TelemetryMarker::kVectorUint), count);
    for (size_t i = 0; i < count; ++i) writeBigEndian(values[i], 4);
}

void TelemetryWriter::writeTimeVector(const uint64_t* times, size_t count) {
    writeVectorHeader(telemetryMarkerByte(TelemetryMarker::kVectorDouble), count);
    for (size_t i = 0; i < count; ++i) writeBigEndian(times[i], 8);
}

void TelemetryWriter::flush() {
    if (buffer_.empty()) return;
    std::vector<uint8_t> bytes;
    // The buffer is emptied before the sink runs, so anything the sink writes to this writer
    // starts a new buffer. The string and class tables are kept, since later bytes still refer to
    // them.
    bytes.swap(buffer_);
    if (sink_) sink_(bytes.data(), bytes.size());
}

void TimeRecord::writeMembers(TelemetryWriter& writer) const {
    // Values go out without names, so their number and order must match the members that the
    // record's traits list.
    writer.writeString(name);
    writer.writeUInt64(delta);
}

void SpanRecord::writeMembers(TelemetryWriter& writer) const {
    writer.writeString(name);
    writer.writeUInt64(span);
    writer.writeUInt64(delta);
}

}  // namespace lumio
