// Fuzz entry for the script shapers: byte 0 picks a script and its Noto font, byte 1 the bidi level,
// and every further byte one character: below 0xF0 a letter of the script's block, above it one of
// the separators, joiners and controls that the shapers treat apart. The run must shape without
// error into glyphs the font has; joiners, split vowels and reordering must never lose a glyph's
// room in the buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzChecks.h"
#include "tests/fuzz/MallocFontAllocator.h"
#include "text/engine/ScriptShapers.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/MemoryFontSource.h"

namespace {

using namespace lumio;

struct FuzzScript {
    const char* font;
    int script;
    int32_t blockStart;
    int32_t blockSize;
};
constexpr FuzzScript kScripts[] = {
    {"NotoSansArabic-Regular.ttf", 1, 0x0600, 256},    {"NotoSansHebrew-Regular.ttf", 26, 0x0590, 112},
    {"NotoSansDevanagari-Regular.ttf", 14, 0x0900, 128}, {"NotoSansBengali-Regular.ttf", 4, 0x0980, 128},
    {"NotoSansKhmer-Regular.ttf", 32, 0x1780, 128},    {"NotoSansThai-Regular.ttf", 60, 0x0E00, 128},
    {"NotoSansLao-Regular.ttf", 34, 0x0E80, 128},      {"NotoSerifTibetan-Regular.ttf", 61, 0x0F00, 256},
};
constexpr int32_t kSpecials[] = {0x20, 0x09, 0x0D, 0x0A, 0x200C, 0x200D, 0x00AD, 0x200B,
                                 0x25CC, 0x00A0, 0x28, 0x29, 0x2029, 0x01, 0x2060, 0x0301};

struct OpenFont {
    std::vector<uint8_t> bytes;
    fonts::FontFace* face = nullptr;
    uint32_t glyphCount = 0;
};

OpenFont& fontFor(MallocFontAllocator& memory, int index) {
    static OpenFont fonts[std::size(kScripts)];
    OpenFont& font = fonts[index];
    if (font.face) return font;
    std::string path = std::string("/usr/share/fonts/truetype/noto/") + kScripts[index].font;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) fail("script_shape_fuzz", "no Noto font");
    for (int c; (c = std::fgetc(file)) != EOF;) font.bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    fonts::FontStatus status = 0;
    uint32_t faces = 0;
    auto* source = fonts::MemoryFontSource::create(memory, &status, font.bytes.data(), font.bytes.size(), 1, &faces);
    font.face = source ? fonts::createFace(memory, &status, source, 0, nullptr) : nullptr;
    if (!font.face) fail("script_shape_fuzz", "font did not open");
    font.glyphCount = font.face->glyphCount;
    return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static MallocFontAllocator memory;
    const int index = data[0] % std::size(kScripts);
    const FuzzScript& script = kScripts[index];
    OpenFont& font = fontFor(memory, index);
    std::vector<int32_t> codes;
    for (size_t i = 2; i < size; ++i) {
        codes.push_back(data[i] < 0xF0 ? script.blockStart + data[i] % script.blockSize : kSpecials[data[i] - 0xF0]);
    }
    fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(memory);
    if (!run) fail("script_shape_fuzz", "no buffer");
    // Each character's format from its byte: ligature level, kerning, typographic case (its case
    // conversions included), digit forms, rotation and the feature flags; its punctuation class.
    std::vector<text::GlyphFeatures> formats(codes.size());
    std::vector<uint8_t> punctuation(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        const uint8_t bits = data[2 + i];
        text::GlyphFeatures& format = formats[i];
        format.ligatureLevel = static_cast<uint8_t>((1u << (bits & 3)) - 1);
        format.kerning = static_cast<uint8_t>(bits >> 2 & 3);
        format.typographicCase = static_cast<uint8_t>((bits >> 4) % 7);
        format.digitCase = static_cast<uint8_t>(bits % 3);
        format.digitWidth = static_cast<uint8_t>(bits / 3 % 3);
        format.textRotation = static_cast<uint8_t>(data[1] >> 1 & 3);
        format.eastAsianForm = static_cast<uint8_t>(bits % 11);
        format.widthForm = static_cast<uint8_t>(bits % 6);
        format.flags = static_cast<uint8_t>(bits & 0x7F);
        punctuation[i] = static_cast<uint8_t>(bits >> 6);
    }
    text::ShapingOptions options;
    options.perCharacter = formats.data();
    options.punctuationClasses = punctuation.data();
    options.pixelFit = data[1] >> 3;
    fonts::FontStatus status = 0;
    uint32_t count = text::shapeScriptRun(*font.face, &status, codes.data(), static_cast<uint32_t>(codes.size()),
                                          data[1] & 1, script.script, options, *run);
    if (status != 0) fail("script_shape_fuzz", "shaping failed");
    if (count != run->glyphCount()) fail("script_shape_fuzz", "count differs from the run");
    for (uint32_t i = 0; i < count; ++i) {
        if (run->glyphAt(i) >= font.glyphCount) fail("script_shape_fuzz", "glyph outside the font");
    }
    run->destroy();
    return 0;
}
