// VORE lowering and GLSL translation of every program the validator accepts, under each rule set
// the translators use, and the native-shader encoding and budget check. A rewritten program that
// does not hold as an internal program stops the run. The input is read as vore_program_fuzz
// reads it: an options byte (profile level, GLSL style and alpha split), a 16-bit length, a vertex
// program of that length and a fragment program of the rest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/gpu/gl/ShaderSource.h"
#include "render/stage3d/VoreUsage.h"
#include "render/stage3d/VoreValidator.h"
#include "render/stage3d/gles/NativeShaderEncoder.h"
#include "render/stage3d/gles/VoreGlslTranslator.h"
#include "render/stage3d/gles/VoreLowering.h"

namespace {

void voreLoweringFuzzProgram(const std::vector<uint8_t>& bytes, uint32_t level, uint8_t options, bool vertex) {
    lumio::VoreErrorSink sink;
    if (!lumio::validateVoreProgram(bytes.data(), bytes.size(), false, level, sink, nullptr, "")) return;
    lumio::VoreUsage usage;
    lumio::collectVoreUsage(bytes.data(), bytes.size(), usage);

    const uint64_t ruleSets[] = {
        vertex ? lumio::kGlslVertexLowering : lumio::kGlslFragmentLowering | lumio::VoreLoweringRule::AlphaSplit,
        vertex ? lumio::kNativeVertexLowering | lumio::kNativeConstrainedVertexLowering
               : lumio::kNativeFragmentLowering | lumio::kNativeConstrainedFragmentLowering,
        ~uint64_t{0},
    };
    for (uint64_t rules : ruleSets) {
        lumio::VoreUsage lowered = usage;
        std::vector<uint8_t> result;
        if (!lumio::lowerVoreProgram(bytes.data(), bytes.size(), rules, result, lowered) || result.empty()) continue;
        lumio::VoreErrorSink internal;
        if (!lumio::validateVoreProgram(result.data(), result.size(), true, 5, internal, nullptr, "")) std::abort();
    }

    lumio::ShaderSource builder;
    lumio::VoreUsage translated = usage;
    const lumio::GlslTarget target{(options & 0x40) != 0 ? "NVIDIA Corporation" : nullptr,
                                   (options & 0x40) != 0 ? "NVIDIA Tegra" : "Adreno (TM) 330", (options & 0x20) != 0,
                                   (options & 0x10) != 0 ? lumio::kGlslStyleEs300 : lumio::kGlslStyleEs100};
    (void)lumio::translateVoreToGlsl(builder, vertex ? 0 : 1, bytes.data(), bytes.size(), translated, target);
    (void)builder.stageText(vertex ? 0 : 1);

    lumio::NativeShaderEncoder encoder((options & 0x08) != 0, false);
    lumio::VoreUsage encoded = usage;
    if (encoder.translate(vertex ? 0 : 1, bytes.data(), bytes.size(), encoded)) {
        lumio::VoreErrorSink budget;
        (void)lumio::checkNativeShaderBudget(encoder.budget(), budget, vertex);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint32_t level = data[0] % 6;
    const size_t vertexLength = static_cast<size_t>(data[1] | (data[2] << 8));
    const uint8_t* rest = data + 3;
    const size_t restSize = size - 3;
    const size_t split = vertexLength < restSize ? vertexLength : restSize;
    const std::vector<uint8_t> vertex(rest, rest + split);
    const std::vector<uint8_t> fragment(rest + split, rest + restSize);
    voreLoweringFuzzProgram(vertex, level, data[0], true);
    voreLoweringFuzzProgram(fragment, level, data[0], false);
    return 0;
}
