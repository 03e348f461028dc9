#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "display/paths/PathArray.h"
#include "display/paths/PathRanges.h"

namespace lumio {

// The per-Graphics store of drawPath and drawTriangles data: path commands and triangle indices in
// `commands`, coordinates in twips (x, y pairs) in `data`, texture coordinates unscaled in
// `uvtData`. Each drawing call appends; the command list keeps range records into the arrays.
// The store checks nothing itself: the walkers apply the rules for malformed commands and ranges.
class PathData {
public:
    // Entries each array is reserved for when a store is made.
    static constexpr uint32_t kInitialReserve = 128;

    explicit PathData(pelgc::GC* gc);

    [[nodiscard]] PathArray<int32_t>& commands() { return commands_; }
    [[nodiscard]] PathArray<float>& data() { return data_; }
    [[nodiscard]] PathArray<float>& uvtData() { return uvtData_; }
    [[nodiscard]] const PathArray<int32_t>& commands() const { return commands_; }
    [[nodiscard]] const PathArray<float>& data() const { return data_; }
    [[nodiscard]] const PathArray<float>& uvtData() const { return uvtData_; }

    [[nodiscard]] PathArray<int32_t>::Appended appendCommands(uint64_t n) { return commands_.append(n); }
    [[nodiscard]] PathArray<float>::Appended appendData(uint64_t n) { return data_.append(n); }
    [[nodiscard]] PathArray<float>::Appended appendUvt(uint64_t n) { return uvtData_.append(n); }

    // Empties the three arrays and keeps their memory.
    void clear();
    // A verbatim copy charged to gc.
    [[nodiscard]] std::unique_ptr<PathData> clone(pelgc::GC* gc) const;

    // Records a drawPath call: the commands unchanged, then one extra move; the coordinates times
    // 20, then the origin for that move, which closes the last figure for every reader. Answers
    // the range with the given winding and continuation flag 0; nothing is recorded (and the
    // answer is empty) for no commands or fewer than two coordinates.
    [[nodiscard]] bool appendPath(std::span<const int32_t> commands, std::span<const double> coordinates,
                                  PathWinding winding, PathRange& range);
    // Records a drawTriangles call: vertices times 20, indices and texture values unchanged.
    [[nodiscard]] TriangleRange appendTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                                                std::span<const double> uvt, TriangleCulling culling);

private:
    PathArray<int32_t> commands_;
    PathArray<float> data_;
    PathArray<float> uvtData_;
};

}  // namespace lumio
