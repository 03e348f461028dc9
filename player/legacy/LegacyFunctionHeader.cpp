/*
 * Parses the header of a function definition action from raw bytes into parameters, flags,
 * register count and the location of the body. A bounded reader walks the bytes in order and
 * remembers its first failure, so several fields can be read before one check. Its limit starts as
 * all the available data and shrinks to the record once the length is known. The body is located
 * after the record, not read.
 */
#include "player/legacy/LegacyFunctionHeader.h"

#include <algorithm>
#include <cstring>

namespace lumio {

namespace {

// A reader over [start, start + limit) that never reads past the limit; the first failure is kept.
class HeaderReader {
public:
    HeaderReader(const uint8_t* start, std::size_t limit) : start_(start), limit_(limit) {}

    [[nodiscard]] bool failed() const { return error_.reason != nullptr; }
    [[nodiscard]] const LegacyFunctionHeaderError& error() const { return error_; }
    [[nodiscard]] std::size_t position() const { return position_; }
    // The new limit must not lie below the current position, since the remaining size is an
    // unsigned limit_ - position_ that would wrap.
    void setLimit(std::size_t limit) { limit_ = limit; }

    uint8_t u8(const char* what) {
        if (!has(1, what)) return 0;
        return start_[position_++];
    }
    uint16_t u16(const char* what) {
        if (!has(2, what)) return 0;
        // Low byte first: the bytes 34 12 (hex) give 0x1234.
        const uint16_t value = static_cast<uint16_t>(start_[position_] | (start_[position_ + 1] << 8));
        position_ += 2;
        return value;
    }
    // A text terminated inside the limit.
    const char* text(const char* what) {
        // Leaving early keeps the first failure from being overwritten. On success the returned
        // pointer aims into the input itself, so it lasts only as long as those bytes.
        if (failed()) return nullptr;
        const auto* begin = start_ + position_;
        const auto* end = static_cast<const uint8_t*>(std::memchr(begin, 0, limit_ - position_));
        if (end == nullptr) {
            fail(what);
            return nullptr;
        }
        position_ += static_cast<std::size_t>(end - begin) + 1;
        return reinterpret_cast<const char*>(begin);
    }

private:
    bool has(std::size_t bytes, const char* what) {
        if (failed()) return false;
        if (limit_ - position_ < bytes) {
            fail(what);
            return false;
        }
        return true;
    }
    void fail(const char* what) { error_ = {what, position_}; }

    const uint8_t* start_;
    std::size_t limit_;
    std::size_t position_ = 0;
    LegacyFunctionHeaderError error_{nullptr, 0};
};

}  // namespace

std::optional<LegacyFunctionHeader> readLegacyFunctionHeader(const uint8_t* code, std::size_t available,
                                                            LegacyFunctionHeaderError* error) {
    // The caller's error, which may be null, is written only on failure; success leaves it
    // untouched.
    auto failWith = [error](const LegacyFunctionHeaderError& reason) -> std::optional<LegacyFunctionHeader> {
        if (error != nullptr) *error = reason;
        return std::nullopt;
    };
    HeaderReader reader(code, available);
    LegacyFunctionHeader header;
    const uint8_t action = reader.u8("action code");
    // Empty input also yields action 0, so failed() is tested first; the short read is then
    // reported below as such.
    if (!reader.failed() && action != LegacyFunctionHeader::kDefineFunction &&
        action != LegacyFunctionHeader::kDefineFunction2) {
        return failWith({"not a function definition", 0});
    }
    header.isFunction2 = action == LegacyFunctionHeader::kDefineFunction2;
    const uint16_t recordLength = reader.u16("record length");
    if (reader.failed()) return failWith(reader.error());
    // The fields lie inside the record; the body follows it.
    const std::size_t recordEnd = reader.position() + recordLength;
    if (recordEnd > available) return failWith({"record past the end of the data", reader.position()});
    reader.setLimit(recordEnd);

    (void)reader.text("function name");
    const uint16_t parameterCount = reader.u16("parameter count");
    if (header.isFunction2) {
        header.registerCount = reader.u8("register count");
        header.flags = reader.u16("flags");
    }
    // After a failure the reads above return 0 without advancing, so this single check covers them
    // all.
    if (reader.failed()) return failWith(reader.error());
    // Each parameter takes at least one byte: a count beyond the record is refused before reserving.
    if (parameterCount > recordEnd - reader.position()) return failWith({"parameter count", reader.position()});
    header.parameters.reserve(parameterCount);
    for (uint16_t i = 0; i < parameterCount; ++i) {
        LegacyFunctionHeader::Parameter parameter;
        if (header.isFunction2) parameter.registerNumber = reader.u8("parameter register");
        parameter.name = reader.text("parameter name");
        if (reader.failed()) return failWith(reader.error());
        header.parameters.push_back(parameter);
    }
    const uint16_t bodySize = reader.u16("body size");
    if (reader.failed()) return failWith(reader.error());
    header.body = code + recordEnd;
    // The body is cut to the data present: a size of 500 with 420 bytes available and recordEnd 20
    // gives 400.
    header.bodyLength = static_cast<uint32_t>(std::min<std::size_t>(bodySize, available - recordEnd));
    return header;
}

}  // namespace lumio
