/*
 * Copies script numbers into three growing arrays and describes each call's share of them as a
 * range. Pixel coordinates become float twips on the way in, while commands and indices go in as
 * given. Ranges hold entry positions and not pointers, because growing an array moves its storage.
 * Positions stay valid as more calls append, until clear starts the counts again from zero.
 */
#include "display/paths/PathData.h"

#include <limits>

#include "display/paths/PathCommand.h"

namespace lumio {

namespace {
constexpr double kTwipsPerPixel = 20.0;

// A script number as a float, numbers beyond the float range going to the infinities (a plain
// conversion of those is undefined) and NaN staying NaN.
float toFloat(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (value > kLargest) return std::numeric_limits<float>::infinity();
    if (value < -kLargest) return -std::numeric_limits<float>::infinity();
    // NaN fails both comparisons above and so arrives here too.
    return static_cast<float>(value);
}

void copyTwips(std::span<const double> pixels, float* out) {
    // Scaling happens in double and the range check sees the scaled value: 1e38 pixels would fit a
    // float, but its 2e39 twips become infinity.
    for (double value : pixels) *out++ = toFloat(value * kTwipsPerPixel);
}
}  // namespace

PathData::PathData(pelgc::GC* gc) : commands_(gc), data_(gc), uvtData_(gc) {
    // The growth rule adds a quarter, so each array starts with room for 160 entries.
    commands_.reserve(kInitialReserve);
    data_.reserve(kInitialReserve);
    uvtData_.reserve(kInitialReserve);
}

void PathData::clear() {
    commands_.clear();
    data_.clear();
    uvtData_.clear();
}

// Entries keep their positions in the copy, so ranges made for this store also fit the clone.
std::unique_ptr<PathData> PathData::clone(pelgc::GC* gc) const {
    auto copy = std::make_unique<PathData>(gc);
    copy->commands_.assign(commands_);
    copy->data_.assign(data_);
    copy->uvtData_.assign(uvtData_);
    return copy;
}

bool PathData::appendPath(std::span<const int32_t> commands, std::span<const double> coordinates,
                          PathWinding winding, PathRange& range) {
    // Tested before either append, so a refused call leaves both arrays and the caller's range
    // untouched.
    if (commands.empty() || coordinates.size() < 2) return false;
    // The given commands, then a move whose point is the origin appended below.
    const auto addedCommands = appendCommands(static_cast<uint64_t>(commands.size()) + 1);
    int32_t* command = addedCommands.first;
    for (int32_t code : commands) *command++ = code;
    *command = static_cast<int32_t>(PathCommand::MoveTo);
    const auto addedData = appendData(static_cast<uint64_t>(coordinates.size()) + 2);
    copyTwips(coordinates, addedData.first);
    addedData.first[coordinates.size()] = 0.0f;
    addedData.first[coordinates.size() + 1] = 0.0f;
    // Old counts are the first new entries and new counts are one past the last. On an empty
    // store, two commands with four coordinates give commands 0 to 3 and data 0 to 6, the closing
    // move included.
    range = {addedCommands.oldCount, addedCommands.newCount, addedData.oldCount, addedData.newCount, winding, 0};
    return true;
}

TriangleRange PathData::appendTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                                        std::span<const double> uvt, TriangleCulling culling) {
    TriangleRange range;
    const auto addedVertices = appendData(vertices.size());
    // Filled straight away: the returned pointer holds only until the next append to the same
    // array.
    copyTwips(vertices, addedVertices.first);
    range.firstVertex = addedVertices.oldCount;
    range.endVertex = addedVertices.newCount;
    const auto addedIndices = appendCommands(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) addedIndices.first[i] = indices[i];
    range.firstIndex = addedIndices.oldCount;
    range.endIndex = addedIndices.newCount;
    // Without texture values this appends nothing, and the range has equal first and end
    // positions.
    const auto addedUvt = appendUvt(uvt.size());
    for (size_t i = 0; i < uvt.size(); ++i) addedUvt.first[i] = toFloat(uvt[i]);
    range.firstUvt = addedUvt.oldCount;
    range.endUvt = addedUvt.newCount;
    range.culling = culling;
    return range;
}

}  // namespace lumio
