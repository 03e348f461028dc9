// Fuzz entry for shape records and font tags. The first byte picks the settings (colour alpha, the
// second line form, lenient indices, smoothing, morph styles, font form), the next two the morph
// ratio; the rest is read as a shape or morph-shape span until the end record or an error, then as the
// body of a font definition followed by an alignment-zone tag, and the font is looked up. Every read
// must stay inside the copy of the input, which is exactly as long as the data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/movie/DataBlock.h"
#include "player/movie/LmvReader.h"
#include "player/movie/fonts/FontTags.h"
#include "player/movie/shapes/ShapeParser.h"
#include "render/software/RColor.h"

namespace {

constexpr uint16_t kFontForms[] = {10, 48, 75, 91};
constexpr int kMostRecords = 100000;

void fuzzShapeSpan(const std::vector<uint8_t>& span, uint8_t settings, int32_t ratio) {
    lumio::DataBlock* block = lumio::DataBlock::create(span.data(), static_cast<int32_t>(span.size()));
    {
        lumio::ShapeParser parser(nullptr, block, 0, static_cast<int32_t>(span.size()), lumio::MATRIX());
        parser.hasAlpha = (settings & 0x01) != 0;
        parser.lineStyle2 = (settings & 0x02) != 0;
        parser.lenientIndices = (settings & 0x04) != 0;
        parser.forceSmoothing = (settings & 0x08) != 0;
        parser.ratio = ratio;
        if ((settings & 0x10) != 0) {
            // The offset counts from after its own four bytes; the end is read as the parser's int.
            const uint32_t offset = parser.reader().readU32();
            parser.readMorphStyles(static_cast<int32_t>(std::min<uint32_t>(offset, INT32_MAX - 4)) + 4);
            parser.readIndexWidths();
        } else {
            parser.readStyles();
        }
        lumio::SCurve curve;
        for (int i = 0; i < kMostRecords && !parser.failed(); ++i) {
            if (parser.readEdge(curve) == lumio::ShapeParser::kEndRecord) break;
        }
    }
    block->release();
}

void fuzzFontTags(const std::vector<uint8_t>& body, uint8_t settings) {
    lumio::LmvReader reader;
    reader.attach(body.data(), 0, static_cast<int32_t>(body.size()));
    lumio::CharacterRecord font;
    font.kind = lumio::CharacterKind::Font;
    lumio::FontNameTables names;
    const int32_t tableStart = lumio::readFontDefinition(font, kFontForms[(settings >> 5) & 3], reader, names, 9);
    if (reader.failed() || tableStart < 0 || tableStart > static_cast<int32_t>(body.size())) return;
    font.span = {body.data() + tableStart, static_cast<uint32_t>(body.size()) - static_cast<uint32_t>(tableStart), tableStart};
    // The whole input once more as a zone tag after the font id.
    lumio::LmvReader zones;
    zones.attach(body.data(), 0, static_cast<int32_t>(body.size()));
    lumio::readFontAlignZones(&font, zones);
    for (uint32_t style = 0; style < 4; ++style) static_cast<void>(names.find("a", style, false, true, 9));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t settings = data[0];
    const int32_t ratio = data[1] | data[2] << 8;
    const std::vector<uint8_t> rest(data + 3, data + size);
    fuzzShapeSpan(rest, settings, ratio);
    fuzzFontTags(rest, settings);
    return 0;
}
