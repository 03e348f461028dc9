#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

// The detail of a failure as the service reports it to scripts: a detail id, the message and the
// names or values the message reports, in order. The id is -1 when there was no usable connection.
struct SQLErrorDetail {
    int32_t detailId = 0;
    std::string message;
    std::vector<std::string> arguments;
};

// The detail of an engine failure from its extended result code and message: constraint failures by
// their code (the columns named as the service words them), every other failure by its message
// (SqlErrorDetails.def). None when the engine's message is not one the service gives an id.
[[nodiscard]] std::optional<SQLErrorDetail> detailOfEngineError(int extendedCode, std::string_view message);

}  // namespace lumio
