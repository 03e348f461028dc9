// Fuzz entry for the GPU shape path. The first byte picks the input's use: even, a shape and a
// morph shape definition read from the rest as tag bytes (bit 1: colours with alpha, bit 2: the second line form), then
// tessellated; odd, the rest as a stream of builder calls (a command byte and three 16-bit
// coordinates each) giving self-intersecting, degenerate and huge edges, then tessellated at a
// tolerance from the second byte. Every read stays inside the copy of the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/movie/DataBlock.h"
#include "player/movie/LmvReader.h"
#include "player/movie/shapes/MorphStyleReader.h"
#include "player/movie/shapes/ShapeStyleReader.h"
#include "render/gpu/tess/GPUShapeBuilder.h"

namespace {

class GpuShapeFuzzBitmaps final : public lumio::ShapeDefinitionSource {
public:
    lumio::GPUBitmapTexture* bitmapTexture(uint16_t) override { return nullptr; }
};

void fuzzShapeDefinition(const std::vector<uint8_t>& tag, uint8_t settings) {
    lumio::DataBlock* block = lumio::DataBlock::create(tag.data(), static_cast<int32_t>(tag.size()));
    lumio::LmvReader reader;
    reader.attachShared(block, 0, static_cast<int32_t>(tag.size()));
    block->release();
    GpuShapeFuzzBitmaps bitmaps;
    lumio::GPUShapeBuilder builder;
    lumio::ShapeStyleReader shapeReader(reader, bitmaps, (settings & 2) != 0, (settings & 4) != 0);
    if (auto shapes = shapeReader.readShape(builder, (settings & 8) != 0)) {
        for (auto& shape : *shapes) (void)shape->prepare(1 + (settings >> 4));
    }
    // The same bytes as a morph shape, realised at two ratios.
    lumio::LmvReader morphBytes;
    lumio::DataBlock* again = lumio::DataBlock::create(tag.data(), static_cast<int32_t>(tag.size()));
    morphBytes.attachShared(again, 0, static_cast<int32_t>(tag.size()));
    again->release();
    lumio::GPUMorphShapeRecorder recorder;
    lumio::MorphStyleReader morphReader(morphBytes, bitmaps, (settings & 4) != 0);
    if (auto morphs = morphReader.readMorphShape(recorder, (settings & 8) != 0)) {
        for (auto& morph : *morphs) {
            for (float ratio : {0.25f, 1.0f}) {
                if (lumio::GPUShape* shape = morph->realise(ratio)) (void)shape->prepare(1 + (settings >> 4));
            }
        }
    }
}

void fuzzBuilderCalls(const uint8_t* data, size_t size, int32_t tolerance) {
    lumio::GPUShapeBuilder builder;
    builder.begin(3, 2);
    for (size_t at = 0; at + 7 <= size; at += 7) {
        auto coordinate = [&](size_t i) {
            // Large values reach far beyond the 16-bit range the readers produce.
            return static_cast<int32_t>(static_cast<int16_t>(data[at + i] | data[at + i + 1] << 8)) * 37;
        };
        const int32_t x = coordinate(1), y = coordinate(3), z = coordinate(5);
        switch (data[at] % 6) {
            case 0: builder.moveTo(x, y); break;
            case 1: builder.lineTo(x, y); break;
            case 2: builder.curveTo(x, y, z, x ^ y); break;
            case 3: builder.setFill0(data[at + 1] % 4, (data[at + 2] & 1) != 0); break;
            case 4: builder.setFill1(data[at + 1] % 4, (data[at + 2] & 1) != 0); break;
            default: builder.setLine(data[at + 1] % 3); break;
        }
    }
    if (auto shape = builder.finish()) (void)shape->prepare(tolerance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    if ((data[0] & 1) == 0) {
        fuzzShapeDefinition(std::vector<uint8_t>(data + 1, data + size), data[0]);
    } else {
        fuzzBuilderCalls(data + 2, size - 2, 1 + data[1] * 64);
    }
    return 0;
}
