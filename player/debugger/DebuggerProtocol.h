#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumio {

class ByteOutputBuffer;

// The wire form of the remote debugging tool's messages: an 8-byte header (body length, then message
// number, both unsigned 32-bit little-endian) and a body whose fields the message table fixes.

enum class DebuggerRequest : uint32_t {
#define DEBUGGER_REQUEST(number, name, fields) k##name = number,
#define DEBUGGER_NOTICE(number, name, fields)
#include "player/debugger/DebuggerMessages.def"
#undef DEBUGGER_REQUEST
#undef DEBUGGER_NOTICE
};

enum class DebuggerNotice : uint32_t {
#define DEBUGGER_REQUEST(number, name, fields)
#define DEBUGGER_NOTICE(number, name, fields) k##name = number,
#include "player/debugger/DebuggerMessages.def"
#undef DEBUGGER_REQUEST
#undef DEBUGGER_NOTICE
};

// One body field: an integer (any width; doubles are kept apart) or a text (also raw byte tails).
using DebuggerField = std::variant<uint64_t, double, std::string>;

// A field read as an integer, and one read as a text.
[[nodiscard]] inline uint64_t debuggerNumber(const DebuggerField& field) { return std::get<uint64_t>(field); }
[[nodiscard]] inline const std::string& debuggerText(const DebuggerField& field) { return std::get<std::string>(field); }
// What buffer holds, as a text field's raw bytes.
[[nodiscard]] std::string debuggerBytes(const ByteOutputBuffer& buffer);

inline constexpr int32_t kDebuggerHeaderBytes = 8;

// The field codes of a request, or nothing for a number the player ignores.
[[nodiscard]] std::optional<std::string_view> debuggerRequestFields(uint32_t number);
[[nodiscard]] std::string_view debuggerNoticeFields(DebuggerNotice notice);

// The request's fields read from its body, one per field code; fields past the end of the body are 0
// (texts empty), and a text missing its NUL ends at the body's end.
[[nodiscard]] std::vector<DebuggerField> readDebuggerRequest(std::string_view fields, std::span<const uint8_t> body);

// Appends the whole message (header and body) to out. values go with the notice's field codes in order;
// a "*" field takes a text as raw bytes, and missing trailing values are written as 0 (empty texts).
void writeDebuggerNotice(ByteOutputBuffer& out, DebuggerNotice notice, std::initializer_list<DebuggerField> values);

// A received message: its number and body.
struct DebuggerFrame {
    uint32_t number = 0;
    std::vector<uint8_t> body;
};

// Cuts received bytes into messages. A message is cut only when its whole body has arrived; a header
// announcing a body past kMaxBodyBytes (a broken or hostile peer) puts the framer in its failed state,
// in which it cuts nothing more.
class DebuggerFramer {
public:
    static constexpr uint32_t kMaxBodyBytes = 64u << 20;

    void append(std::span<const uint8_t> bytes);
    [[nodiscard]] std::optional<DebuggerFrame> next();
    [[nodiscard]] bool failed() const { return failed_; }

private:
    std::vector<uint8_t> pending_;
    bool failed_ = false;
};

}  // namespace lumio
