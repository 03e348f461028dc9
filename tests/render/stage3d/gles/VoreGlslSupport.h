#pragma once

// Translating assembled program pairs into GLSL for the tests, checking texts with the reference
// validator (glslangValidator) and linking them on the host's driver.
#include "render/gpu/gl/ShaderSource.h"
#include "render/stage3d/gles/VoreGlslTranslator.h"
#include "tests/render/stage3d/gles/VoreTestPrograms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace lumio::stage3dtest {

// A translated pair, both stages in one builder.
struct TranslatedPair {
    ShaderSource builder;
    ValidProgram vertex;
    ValidProgram fragment;
    bool translated = false;

    [[nodiscard]] std::string text(int32_t stage) const {
        std::string text = builder.stageText(stage);
        while (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }
};

inline std::unique_ptr<TranslatedPair> translateValidPair(ValidProgram vertex, ValidProgram fragment, const GlslTarget& target) {
    auto pair = std::make_unique<TranslatedPair>();
    pair->vertex = std::move(vertex);
    pair->fragment = std::move(fragment);
    VoreUsage vertexUsage = pair->vertex.usage;
    VoreUsage fragmentUsage = pair->fragment.usage;
    pair->translated = translateVoreToGlsl(pair->builder, ShaderSource::kVertexStage, pair->vertex.bytes.data(),
                                           pair->vertex.bytes.size(), vertexUsage, target) &&
                       translateVoreToGlsl(pair->builder, ShaderSource::kFragmentStage, pair->fragment.bytes.data(),
                                           pair->fragment.bytes.size(), fragmentUsage, target);
    return pair;
}

inline std::unique_ptr<TranslatedPair> translatePair(const std::string& vertexSource, const std::string& fragmentSource,
                                                     uint32_t version, const GlslTarget& target) {
    return translateValidPair(validProgram("vertex", vertexSource, version), validProgram("fragment", fragmentSource, version),
                              target);
}

// The reference validator's verdict on one stage text (ES 1.00 text gets the version line a driver
// assumes); nothing when the validator is not installed. `output` receives its messages.
inline std::optional<bool> glslangAccepts(const std::string& text, bool fragment, std::string& output) {
#ifdef LUMIO_GLSLANG_VALIDATOR
    char base[] = "/tmp/lumio-vore-glsl-XXXXXX";
    const int fd = mkstemp(base);
    if (fd < 0) return std::nullopt;
    close(fd);
    const std::string file = std::string(base) + (fragment ? ".frag" : ".vert");
    const std::string log = std::string(base) + ".log";
    {
        std::ofstream out(file);
        out << (text.rfind("#version", 0) == 0 ? text : "#version 100\n" + text);
    }
    const std::string command = std::string(LUMIO_GLSLANG_VALIDATOR) + " " + file + " > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(file.c_str());
    std::remove(log.c_str());
    std::remove(base);
    return status == 0;
#else
    (void)text;
    (void)fragment;
    (void)output;
    return std::nullopt;
#endif
}

}  // namespace lumio::stage3dtest
