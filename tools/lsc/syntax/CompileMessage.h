#pragma once

// The numbered diagnostics of CompileMessages.def: their ids, severities and texts.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lsc {

enum class Severity : std::uint8_t { Error, Warning };

enum class MessageId : std::uint16_t {
#define LSC_MESSAGE(id, identifier, severity, text) identifier,
#include "tools/lsc/syntax/CompileMessages.def"
};

inline constexpr std::size_t kMessageCount = 0
#define LSC_MESSAGE(id, identifier, severity, text) +1
#include "tools/lsc/syntax/CompileMessages.def"
    ;

// "L1101"
[[nodiscard]] std::string messageCode(MessageId id);
[[nodiscard]] Severity messageSeverity(MessageId id);
// The text with %1, %2... replaced by the arguments in order.
[[nodiscard]] std::string messageText(MessageId id, std::initializer_list<std::string_view> arguments);

}  // namespace lsc
