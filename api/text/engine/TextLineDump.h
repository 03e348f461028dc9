#pragma once

#include <optional>
#include <string>

namespace vexcore {

class TextBlockObject;
class TextLineObject;

// XML descriptions of composed lines, for scripts that check what was composed: each line's ascent,
// descent and rotation, its glyphs with their fonts, sizes, positions and colours, and its clusters.
// Values in composer units are written exactly, as value / 2048 with 11 decimals.

// The block's document: every line of its chain from the first while the lines are "valid".
[[nodiscard]] std::string dumpTextBlock(const TextBlockObject& block);
// The line's document; none for a line that is not "valid".
[[nodiscard]] std::optional<std::string> dumpTextLine(const TextLineObject& line);

}  // namespace vexcore
