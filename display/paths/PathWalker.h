#pragma once

#include <algorithm>
#include <cstdint>

#include "display/paths/PathCommand.h"
#include "display/paths/PathData.h"

namespace lumio {

// One step of a path walk: the command and its coordinate pairs, in twips, as stored.
struct PathStep {
    PathCommand command;
    // The pairs the command consumed (control points first, the point last); null for none.
    const float* pairs;
    // The command after this one in the range draws (its code is a drawing command).
    bool nextDraws;

    // The point the pen ends at: the last pair.
    [[nodiscard]] const float* point() const { return pairs + 2 * (kPathCommandPairs[static_cast<int32_t>(command)] - 1); }
};

struct PathWalkOptions {
    // Cubic commands consume nothing and draw nothing (content before the cubic version).
    bool cubicsAsNoOp = false;
    // The walk also ends once a command has consumed the last coordinate of the range.
    bool stopAtDataEnd = false;
};

enum class PathWalkEnd {
    // Every command of the range was read (or the coordinates were used up with stopAtDataEnd).
    Completed,
    // An unknown command code, or a command whose pairs run past the range, ended the walk.
    Refused,
};

// Walks a path range of the store in order, handing the visitor each consumed command:
// visitor(const PathStep&). No-ops (and cubics read as no-ops) are not handed on. The walk reads
// only inside the range, and only inside the arrays' counts when a range claims more.
template <typename Visitor>
PathWalkEnd walkPath(const PathData& store, const PathRange& range, PathWalkOptions options, Visitor&& visitor) {
    const int32_t* commands = store.commands().entries();
    const float* data = store.data().entries();
    const uint32_t endCommand = std::min(range.endCommand, store.commands().count());
    const uint32_t endData = std::min(range.endData, store.data().count());
    uint32_t cursor = range.firstData;
    for (uint32_t index = range.firstCommand; index < endCommand; ++index) {
        const int32_t code = commands[index];
        if (!isValidPathCommand(code)) return PathWalkEnd::Refused;
        auto command = static_cast<PathCommand>(code);
        if (command == PathCommand::CubicCurveTo && options.cubicsAsNoOp) command = PathCommand::NoOp;
        const uint32_t floats = 2 * static_cast<uint32_t>(kPathCommandPairs[static_cast<int32_t>(command)]);
        if (cursor > endData || endData - cursor < floats) return PathWalkEnd::Refused;
        if (command != PathCommand::NoOp) {
            const bool nextDraws = index + 1 < endCommand && isDrawingPathCommand(commands[index + 1]);
            visitor(PathStep{command, data + cursor, nextDraws});
        }
        cursor += floats;
        if (options.stopAtDataEnd && cursor >= endData) break;
    }
    return PathWalkEnd::Completed;
}

}  // namespace lumio
