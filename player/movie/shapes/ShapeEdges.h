#pragma once

#include <cstdint>
#include <functional>

#include "display/drawing/DrawingData.h"

namespace lumio {

class DataBlock;
class RColor;
class ScriptPlayer;
class ShapeParser;
struct MATRIX;

// How a node's shape records become drawing data: the movie the records belong to (damaged records
// ask it to shut down: a root movie stops the player, a loaded one fails alone), whether the
// records start with their styles
// (glyph shapes do not: their one fill is given), whether strokes are left out (a clip shape), the
// fill every style is replaced by for a clip layer, the node's content version, the rasteriser's
// supersampling factor, and the sink of a read-back (fill edges and stroke centre lines go to it whole
// with their styles, and the node's edge list gets none).
struct ShapeEdgeSettings {
    ScriptPlayer* movie = nullptr;
    bool withStyles = true;
    bool fillsOnly = false;
    RColor* clipFill = nullptr;
    RColor* glyphFill = nullptr;
    int32_t contentVersion = 44;
    int32_t factor = 1;
    EdgeSink* capture = nullptr;
};

// Reads a shape's records from the parser (positioned at the shape) into edges and fill records:
// fill edges with the fills on their two sides (even-odd, or non-zero when the parser says so),
// and line styles stroked into outlines. Answers false when the records were damaged (the
// parser's error flag; the movie was asked to shut down); the edges built so far stay.
[[nodiscard]] bool buildShapeEdges(ShapeParser& parser, const ShapeEdgeSettings& settings, DrawingData& out);

// The same for a morph shape: the span of the movie's data begins with the offset of the end
// records; a parser over the start records (with the styles) and one over the end records are
// made, both set up by `configure` (ratio, colour transform, rasteriser...), and each coordinate
// is interpolated at the ratio. An end-record offset that is negative or beyond the span asks the
// movie to shut down and answers false before any edge is read.
[[nodiscard]] bool buildMorphEdges(DataBlock* block, int32_t spanStart, int32_t spanLength,
                                   const MATRIX& matrix, const std::function<void(ShapeParser&)>& configure,
                                   const ShapeEdgeSettings& settings, DrawingData& out);

}  // namespace lumio
