/*
 * Converts the remote debugging protocol between raw bytes and typed field lists, steered by a
 * string of one-character codes per message: a digit is an integer of that many bytes, 'd' a
 * double, 's' a NUL-terminated text and '*' the rest of the body. Incoming bytes collect in the
 * framer through append, next cuts them into frames, and a frame's number selects the codes
 * readDebuggerRequest decodes its body with. Outgoing notices take their codes from the same
 * message table and are written header first.
 */
#include "player/debugger/DebuggerProtocol.h"

#include <bit>
#include <cstring>

#include "player/core/ByteOutputBuffer.h"

namespace lumio {

namespace {

struct DebuggerRequestLayout {
    uint32_t number;
    std::string_view fields;
};

constexpr DebuggerRequestLayout kDebuggerRequestLayouts[] = {
#define DEBUGGER_REQUEST(number, name, fields) {number, fields},
#define DEBUGGER_NOTICE(number, name, fields)
#include "player/debugger/DebuggerMessages.def"
#undef DEBUGGER_REQUEST
#undef DEBUGGER_NOTICE
};

uint64_t readDebuggerLittleEndian(std::span<const uint8_t> body, std::size_t& at, int32_t width) {
    uint64_t value = 0;
    for (int32_t i = 0; i < width; ++i, ++at) {
        // Past the end nothing is added but the position still advances, so a cut-off integer
        // keeps its low bytes: 34 12 (hex) read at width 4 gives 0x1234 and leaves at at 4.
        if (at < body.size()) value |= uint64_t{body[at]} << (8 * i);
    }
    return value;
}

int32_t debuggerIntegerWidth(char code) { return code - '0'; }

// The bytes a field takes in a body.
std::size_t debuggerFieldBytes(char code, const DebuggerField& value) {
    switch (code) {
        case 'd': return 8;
        case 's': return std::get<std::string>(value).size() + 1;
        case '*': return std::get<std::string>(value).size();
        default: return static_cast<std::size_t>(debuggerIntegerWidth(code));
    }
}

// The value written for a missing trailing field.
DebuggerField debuggerDefaultField(char code) {
    if (code == 's' || code == '*') return std::string();
    if (code == 'd') return 0.0;
    return uint64_t{0};
}

}  // namespace

std::string debuggerBytes(const ByteOutputBuffer& buffer) {
    return {reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(buffer.length())};
}

std::optional<std::string_view> debuggerRequestFields(uint32_t number) {
    for (const DebuggerRequestLayout& layout : kDebuggerRequestLayouts) {
        // A known request without fields yields an empty view, which callers can tell apart from
        // the nullopt of an unknown number.
        if (layout.number == number) return layout.fields;
    }
    return std::nullopt;
}

std::string_view debuggerNoticeFields(DebuggerNotice notice) {
    switch (notice) {
#define DEBUGGER_REQUEST(number, name, fields)
#define DEBUGGER_NOTICE(number, name, fields) \
    case DebuggerNotice::k##name: return fields;
#include "player/debugger/DebuggerMessages.def"
#undef DEBUGGER_REQUEST
#undef DEBUGGER_NOTICE
    }
    return {};
}

std::vector<DebuggerField> readDebuggerRequest(std::string_view fields, std::span<const uint8_t> body) {
    std::vector<DebuggerField> values;
    std::size_t at = 0;
    for (const char code : fields) {
        if (code == 's' || code == '*') {
            // An earlier short integer or unterminated text can leave at beyond the body, so it is
            // clamped before it serves as an offset.
            const std::size_t start = std::min(at, body.size());
            std::size_t end = start;
            if (code == 's') {
                while (end < body.size() && body[end] != 0) ++end;
                // Steps over the NUL. Without one, at lands one past the body and the fields after
                // it read as defaults.
                at = end + 1;
            } else {
                end = body.size();
                at = end;
            }
            values.emplace_back(std::string(reinterpret_cast<const char*>(body.data()) + start, end - start));
        } else if (code == 'd') {
            values.emplace_back(std::bit_cast<double>(readDebuggerLittleEndian(body, at, 8)));
        } else {
            values.emplace_back(readDebuggerLittleEndian(body, at, debuggerIntegerWidth(code)));
        }
    }
    return values;
}

void writeDebuggerNotice(ByteOutputBuffer& out, DebuggerNotice notice, std::initializer_list<DebuggerField> values) {
    const std::string_view fields = debuggerNoticeFields(notice);
    std::vector<DebuggerField> body(values);
    // Padding makes body[i] valid for each code in the loops below, which run over the codes and
    // so ignore surplus values.
    for (std::size_t i = body.size(); i < fields.size(); ++i) body.push_back(debuggerDefaultField(fields[i]));
    std::size_t length = 0;
    // The header carries the length, so sizes are totalled before anything is written: codes "4s"
    // with the text "ab" give 4 + 3 = 7. A text code needs a value holding a string, as std::get
    // throws on another type.
    for (std::size_t i = 0; i < fields.size(); ++i) length += debuggerFieldBytes(fields[i], body[i]);
    out.putU32(static_cast<uint32_t>(length));
    out.putU32(static_cast<uint32_t>(notice));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const char code = fields[i];
        if (code == 's') {
            out.putCString(std::get<std::string>(body[i]).c_str());
        } else if (code == '*') {
            const std::string& bytes = std::get<std::string>(body[i]);
            out.putBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        } else if (code == 'd') {
            out.putU64(std::bit_cast<uint64_t>(std::get<double>(body[i])));
        } else {
            const uint64_t value = std::get<uint64_t>(body[i]);
            // Narrowing keeps the low bytes: 0x12345 under code '2' goes out as 0x2345.
            switch (debuggerIntegerWidth(code)) {
                case 1: out.putU8(static_cast<uint8_t>(value)); break;
                case 2: out.putU16(static_cast<uint16_t>(value)); break;
                case 4: out.putU32(static_cast<uint32_t>(value)); break;
                default: out.putU64(value); break;
            }
        }
    }
}

void DebuggerFramer::append(std::span<const uint8_t> bytes) { pending_.insert(pending_.end(), bytes.begin(), bytes.end()); }

std::optional<DebuggerFrame> DebuggerFramer::next() {
    if (failed_ || pending_.size() < static_cast<std::size_t>(kDebuggerHeaderBytes)) return std::nullopt;
    std::size_t at = 0;
    const auto length = static_cast<uint32_t>(readDebuggerLittleEndian(pending_, at, 4));
    const auto number = static_cast<uint32_t>(readDebuggerLittleEndian(pending_, at, 4));
    // Judged from the header alone, before waiting for the body, so an oversized announcement
    // never makes the buffer grow towards it. A length of exactly kMaxBodyBytes still passes.
    if (length > kMaxBodyBytes) {
        failed_ = true;
        pending_.clear();
        return std::nullopt;
    }
    // Nothing has been consumed yet, so a later call reads the same header again once more bytes
    // are in.
    if (pending_.size() < kDebuggerHeaderBytes + std::size_t{length}) return std::nullopt;
    DebuggerFrame frame{number, std::vector<uint8_t>(pending_.begin() + kDebuggerHeaderBytes,
                                                     pending_.begin() + kDebuggerHeaderBytes + length)};
    // Bytes of following messages move to the front, so one append can yield several frames. With
    // 20 bytes pending and a length of 5, 13 are removed and the 7 left are too few for a header.
    pending_.erase(pending_.begin(), pending_.begin() + kDebuggerHeaderBytes + length);
    return frame;
}

}  // namespace lumio
