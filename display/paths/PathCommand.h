#pragma once

#include <array>
#include <cstdint>

namespace lumio {

// The command codes of a drawPath command array, generated from PathCommands.def.
enum class PathCommand : int32_t {
#define PATH_COMMAND(name, code, pairs, drawing) name = code,
#include "display/paths/PathCommands.def"
#undef PATH_COMMAND
};

inline constexpr int32_t kPathCommandCount = 0
#define PATH_COMMAND(name, code, pairs, drawing) +1
#include "display/paths/PathCommands.def"
#undef PATH_COMMAND
    ;
static_assert(kPathCommandCount == 7, "path command codes run 0..6");

// Coordinate pairs consumed by each command code.
inline constexpr std::array<int32_t, kPathCommandCount> kPathCommandPairs = {
#define PATH_COMMAND(name, code, pairs, drawing) pairs,
#include "display/paths/PathCommands.def"
#undef PATH_COMMAND
};

// The drawing commands as a bit set over the command codes.
inline constexpr uint32_t kDrawingCommandBits = 0
#define PATH_COMMAND(name, code, pairs, drawing) | (static_cast<uint32_t>(drawing) << (code))
#include "display/paths/PathCommands.def"
#undef PATH_COMMAND
    ;
static_assert(kDrawingCommandBits == 0x6c, "lines, curves, wide lines and cubics draw");

[[nodiscard]] constexpr bool isValidPathCommand(int32_t code) { return code >= 0 && code < kPathCommandCount; }
[[nodiscard]] constexpr bool isDrawingPathCommand(int32_t code) {
    return isValidPathCommand(code) && ((kDrawingCommandBits >> code) & 1) != 0;
}
[[nodiscard]] constexpr bool isMovePathCommand(int32_t code) {
    return code == static_cast<int32_t>(PathCommand::MoveTo) || code == static_cast<int32_t>(PathCommand::WideMoveTo);
}

}  // namespace lumio
