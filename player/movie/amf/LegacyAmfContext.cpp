/*
 * Reads and writes AMF values over a big-endian byte buffer. Writes append, while reads advance a
 * position and set a lasting error once data runs short. Each value method of the context serves
 * both directions, chosen by writing_, so the two stay in step. The reference table holds a
 * counted reference to each object stored in it.
 */
#include "player/movie/amf/LegacyAmfContext.h"

#include <bit>
#include <cstring>

namespace lumio {

void SerialBuffer::writeBytes(const void* data, size_t length) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + length);
}

void SerialBuffer::writeU16(uint16_t v) {
    writeU8(static_cast<uint8_t>(v >> 8));
    writeU8(static_cast<uint8_t>(v));
}

void SerialBuffer::writeU32(uint32_t v) {
    writeU16(static_cast<uint16_t>(v >> 16));
    writeU16(static_cast<uint16_t>(v));
}

// Sends the raw IEEE 754 bits, high word first: 1.0 becomes 3F F0 and six zero bytes.
void SerialBuffer::writeDouble(double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    writeU32(static_cast<uint32_t>(bits >> 32));
    writeU32(static_cast<uint32_t>(bits));
}

void SerialBuffer::patchU32(size_t offset, uint32_t v) {
    // Compares by subtraction because offset + 4 could wrap. In a buffer of 10 bytes offset 6 is
    // the last that fits.
    if (offset > bytes_.size() || bytes_.size() - offset < 4) {
        error_ = true;
        return;
    }
    for (int shift = 24; shift >= 0; shift -= 8) bytes_[offset++] = static_cast<uint8_t>(v >> shift);
}

// Checks that n bytes are left but does not move the position; the caller does. After one failure
// every later read fails too, so a caller may read several fields and test the error once.
bool SerialBuffer::take(size_t n) {
    if (error_ || bytes_.size() - position_ < n) {
        error_ = true;
        return false;
    }
    return true;
}

uint8_t SerialBuffer::readU8() { return take(1) ? bytes_[position_++] : 0; }

uint16_t SerialBuffer::readU16() {
    if (!take(2)) return 0;
    const auto v = static_cast<uint16_t>(bytes_[position_] << 8 | bytes_[position_ + 1]);
    position_ += 2;
    return v;
}

uint32_t SerialBuffer::readU32() {
    // Checks all 4 bytes up front, so that a number cut short consumes none of them.
    if (!take(4)) return 0;
    // Read in its own statement, since the two operands of | have no fixed order of evaluation.
    const uint32_t high = readU16();
    return high << 16 | readU16();
}

double SerialBuffer::readDouble() {
    if (!take(8)) return 0;
    const uint64_t high = readU32();
    return std::bit_cast<double>(high << 32 | readU32());
}

std::string SerialBuffer::readText(size_t length) {
    if (!take(length)) return {};
    std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    return text;
}

void LegacyAmfContext::clearReferences() {
    for (LegacyAmfObject* object : references_) {
        if (object != nullptr) object->releaseLegacyReference();
    }
    references_.clear();
}

void LegacyAmfContext::storeReference(int32_t index, LegacyAmfObject* object) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= references_.size()) references_.resize(static_cast<size_t>(index) + 1, nullptr);
    LegacyAmfObject*& slot = references_[static_cast<size_t>(index)];
    // Retain comes before release: storing the object a slot already holds must not drop its last
    // reference in between.
    if (object != nullptr) object->retainLegacyReference();
    if (slot != nullptr) slot->releaseLegacyReference();
    slot = object;
}

void LegacyAmfContext::number(LegacyAmfValue& slot) {
    if (!writing_) {
        slot.value = buffer_.readDouble();
        return;
    }
    // A slot that holds neither a double nor an int32_t is written as 0.
    double v = 0;
    if (const auto* d = std::get_if<double>(&slot.value)) v = *d;
    if (const auto* i = std::get_if<int32_t>(&slot.value)) v = *i;
    buffer_.writeDouble(v);
}

void LegacyAmfContext::boolean(LegacyAmfValue& slot) {
    if (!writing_) {
        slot.value = buffer_.readU8() != 0;
        return;
    }
    const auto* b = std::get_if<bool>(&slot.value);
    buffer_.writeU8(b != nullptr && *b ? 1 : 0);
}

void LegacyAmfContext::string(LegacyAmfValue& slot, int32_t width) {
    const bool longForm = width == kLongStringWidth;
    if (!writing_) {
        const size_t length = longForm ? buffer_.readU32() : buffer_.readU16();
        std::string text = buffer_.readText(length);
        // A text cut short leaves the slot unchanged.
        if (!buffer_.failed()) slot.value = std::move(text);
        return;
    }
    const auto* text = std::get_if<std::string>(&slot.value);
    const std::string empty;
    const std::string& bytes = text != nullptr ? *text : empty;
    if (longForm) {
        buffer_.writeU32(static_cast<uint32_t>(bytes.size()));
    } else {
        buffer_.writeU16(static_cast<uint16_t>(bytes.size()));
    }
    buffer_.writeBytes(bytes.data(), bytes.size());
}

void LegacyAmfContext::reference(LegacyAmfValue& slot, uint16_t index) {
    if (writing_) {
        buffer_.writeU16(index);
        return;
    }
    const uint16_t read = buffer_.readU16();
    // An index past the table leaves the slot alone, while a gap in the table yields a null
    // object.
    if (!buffer_.failed() && read < references_.size()) slot.value = references_[read];
}

void LegacyAmfContext::date(LegacyAmfValue& slot) {
    if (writing_) {
        double time = 0;
        if (auto* const* object = std::get_if<LegacyAmfObject*>(&slot.value); object != nullptr && *object != nullptr) {
            // A failed dateTime may have touched time, so it is reset before both the time and its
            // offset are written.
            if (!(*object)->dateTime(time)) time = 0;
        }
        buffer_.writeDouble(time);
        buffer_.writeU16(static_cast<uint16_t>(host_.localOffsetMinutes(time)));
        return;
    }
    const double time = buffer_.readDouble();
    static_cast<void>(buffer_.readU16());  // the writer's time-zone offset plays no part
    // A time cut short is no Date: the slot stays as it was.
    if (buffer_.failed()) return;
    LegacyAmfObject* created = host_.constructDate();
    if (created == nullptr) {
        // The date's 10 bytes are consumed by now, so the next value still reads from the right
        // place.
        slot.value = LegacyAmfValue::Undefined{};
        return;
    }
    created->setDateTime(time);
    slot.value = created;
}

}  // namespace lumio
