#include "services/misc/TelemetryWriter.h"

#include <bit>
#include <cstring>

#include "services/misc/TelemetryRecords.h"

namespace lumio {

namespace {

constexpr uint8_t kAmfNull = 0x01;
constexpr uint8_t kAmfFalse = 0x02;
constexpr uint8_t kAmfTrue = 0x03;
constexpr uint8_t kAmfInteger = 0x04;
constexpr uint8_t kAmfDouble = 0x05;
constexpr uint8_t kAmfString = 0x06;
constexpr uint8_t kAmfObject = 0x0A;
constexpr uint8_t kAmfByteArray = 0x0C;
constexpr uint8_t kAmfIntVector = 0x0D;
constexpr uint32_t kAmfIntegerLimit = 1u << 28;

}  // namespace

void TelemetryWriter::writeU29(uint32_t value) {
    value &= 0x1FFFFFFF;
    if (value < 0x80) {
        buffer_.push_back(static_cast<uint8_t>(value));
    } else if (value < 0x4000) {
        buffer_.push_back(static_cast<uint8_t>(value >> 7 | 0x80));
        buffer_.push_back(static_cast<uint8_t>(value & 0x7F));
    } else if (value < 0x200000) {
        buffer_.push_back(static_cast<uint8_t>(value >> 14 | 0x80));
        buffer_.push_back(static_cast<uint8_t>(value >> 7 | 0x80));
        buffer_.push_back(static_cast<uint8_t>(value & 0x7F));
    } else {
        buffer_.push_back(static_cast<uint8_t>(value >> 22 | 0x80));
        buffer_.push_back(static_cast<uint8_t>(value >> 15 | 0x80));
        buffer_.push_back(static_cast<uint8_t>(value >> 8 | 0x80));
        buffer_.push_back(static_cast<uint8_t>(value));
    }
}

void TelemetryWriter::writeStringBody(std::string_view text) {
    if (text.empty()) {
        buffer_.push_back(0x01);
        return;
    }
    const auto known = strings_.find(std::string(text));
    if (known != strings_.end()) {
        writeU29(known->second << 1);
        return;
    }
    writeU29(static_cast<uint32_t>(text.size()) << 1 | 1);
    buffer_.insert(buffer_.end(), text.begin(), text.end());
    const auto index = static_cast<uint32_t>(strings_.size());
    strings_.emplace(std::string(text), index);
}

void TelemetryWriter::writeObject(const TelemetryRecord& record) {
    buffer_.push_back(kAmfObject);
    // Every object takes an index; a transient one is never written as a reference to it.
    ++objectCount_;
    const TelemetryTraits& traits = record.traits();
    const auto known = traits_.find(&traits);
    if (known != traits_.end()) {
        writeU29(known->second << 2 | 1);
    } else {
        writeU29(static_cast<uint32_t>(traits.memberCount()) << 4 | 3);
        writeStringBody(traits.className());
        for (int32_t i = 0; i < traits.memberCount(); ++i) writeStringBody(traits.memberName(i));
        if (!traits.isTransient()) {
            const auto index = static_cast<uint32_t>(traits_.size());
            traits_.emplace(&traits, index);
        }
    }
    record.writeMembers(*this);
}

void TelemetryWriter::writeString(const char* text) {
    if (text == nullptr) {
        buffer_.push_back(kAmfNull);
        return;
    }
    writeString(std::string_view(text));
}

void TelemetryWriter::writeString(std::string_view text) {
    buffer_.push_back(kAmfString);
    writeStringBody(text);
}

void TelemetryWriter::writeDouble(double value) {
    buffer_.push_back(kAmfDouble);
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8) buffer_.push_back(static_cast<uint8_t>(bits >> shift));
}

void TelemetryWriter::writeUInt64(uint64_t value) {
    if (value < kAmfIntegerLimit) {
        buffer_.push_back(kAmfInteger);
        writeU29(static_cast<uint32_t>(value));
        return;
    }
    writeDouble(static_cast<double>(value));
}

void TelemetryWriter::writeInt64(int64_t value) {
    if (value >= -static_cast<int64_t>(kAmfIntegerLimit) && value < static_cast<int64_t>(kAmfIntegerLimit)) {
        buffer_.push_back(kAmfInteger);
        writeU29(static_cast<uint32_t>(value));
        return;
    }
    writeDouble(static_cast<double>(value));
}

void TelemetryWriter::writeBool(bool value) { buffer_.push_back(value ? kAmfTrue : kAmfFalse); }

void TelemetryWriter::writeBytes(const uint8_t* bytes, size_t length) {
    buffer_.push_back(kAmfByteArray);
    ++objectCount_;
    writeU29(static_cast<uint32_t>(length) << 1 | 1);
    buffer_.insert(buffer_.end(), bytes, bytes + length);
}

void TelemetryWriter::writeIntVector(const int32_t* values, size_t count) {
    buffer_.push_back(kAmfIntVector);
    ++objectCount_;
    writeU29(static_cast<uint32_t>(count) << 1 | 1);
    buffer_.push_back(0);  // not a fixed-length vector
    for (size_t i = 0; i < count; ++i) {
        const auto bits = static_cast<uint32_t>(values[i]);
        for (int shift = 24; shift >= 0; shift -= 8) buffer_.push_back(static_cast<uint8_t>(bits >> shift));
    }
}

void TelemetryWriter::flush() {
    if (buffer_.empty()) return;
    std::vector<uint8_t> bytes;
    bytes.swap(buffer_);
    if (sink_) sink_(bytes.data(), bytes.size());
}

void TimeRecord::writeMembers(TelemetryWriter& writer) const {
    writer.writeString(name);
    writer.writeUInt64(delta);
}

void SpanRecord::writeMembers(TelemetryWriter& writer) const {
    writer.writeString(name);
    writer.writeUInt64(span);
    writer.writeUInt64(delta);
}

}  // namespace lumio
