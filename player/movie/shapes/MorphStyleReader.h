#pragma once

#include "player/movie/shapes/ShapeStyleReader.h"
#include "render/gpu/tess/GPUMorphShape.h"

#include <memory>
#include <optional>
#include <vector>

namespace lumio {

// Reads morph shape definitions from a movie's tag bytes: the style arrays with start and end
// states, and the start and end record lists walked in step into a morph recorder. Bounded by the
// tag like the shape reader; damaged data gives no result.
class MorphStyleReader {
public:
    using MorphList = std::vector<std::unique_ptr<GPUMorphShape>>;

    // reader: positioned at the end-edges offset, its end at the tag's end. morph2: line styles
    // with caps and joins.
    MorphStyleReader(LmvReader& reader, ShapeDefinitionSource& source, bool morph2)
        : reader_(reader), source_(source), morph2_(morph2) {}

    [[nodiscard]] std::optional<MorphList> readMorphShape(GPUMorphShapeRecorder& recorder, bool wideCoords);

private:
    [[nodiscard]] std::shared_ptr<GPURenderParams> readMorphFill();
    [[nodiscard]] std::shared_ptr<GPULineParams> readMorphLine();
    [[nodiscard]] bool readRecords(LmvReader& ends, GPUMorphShapeRecorder& recorder, int32_t fillCount,
                                   int32_t lineCount);

    LmvReader& reader_;
    ShapeDefinitionSource& source_;
    bool morph2_;
};

}  // namespace lumio
