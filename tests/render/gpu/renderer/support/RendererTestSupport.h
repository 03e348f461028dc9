#pragma once

// Shared helpers of the GL display renderer's tests: the reference GLSL validator, the version line
// an OpenGL ES 2 driver assumes, and the test-only rewrite of the framebuffer-fetch blend snippets
// to the extension form the host's driver offers.
#include <gtest/gtest.h>

#include "platform/gl/GLDispatch.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumio::test {

// The texts among `stages` (text, is-fragment) that glslangValidator refuses as OpenGL ES stages,
// checked in one run of the tool (then one by one when that run fails); nullopt without the tool.
inline std::optional<std::vector<std::string>> rendererValidatorRefusals(
    const std::vector<std::pair<std::string, bool>>& stages) {
#ifdef LUMIO_GLSLANG_VALIDATOR
    char directory[] = "/tmp/lumio-renderer-glsl-XXXXXX";
    if (mkdtemp(directory) == nullptr) return std::nullopt;
    std::vector<std::string> files;
    for (size_t i = 0; i < stages.size(); ++i) {
        files.push_back(std::string(directory) + "/" + std::to_string(i) + (stages[i].second ? ".frag" : ".vert"));
        std::ofstream(files.back()) << stages[i].first;
    }
    auto accepted = [](const std::vector<std::string>& names) {
        std::string command = LUMIO_GLSLANG_VALIDATOR;
        for (const std::string& name : names) command += " " + name;
        return std::system((command + " > /dev/null 2>&1").c_str()) == 0;
    };
    std::vector<std::string> refused;
    if (!files.empty() && !accepted(files)) {
        for (size_t i = 0; i < files.size(); ++i) {
            if (!accepted({files[i]})) refused.push_back(stages[i].first);
        }
    }
    for (const std::string& name : files) std::remove(name.c_str());
    rmdir(directory);
    return refused;
#else
    (void)stages;
    return std::nullopt;
#endif
}

// A stage text without its terminating zero and with the "#version 100" line a driver assumes.
inline std::string rendererStageAsEs100(std::string text) {
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text.rfind("#version", 0) == 0 ? text : "#version 100\n" + text;
}

// Replaces every occurrence of `from` in text by `to`.
inline std::string rendererReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The blend snippets read the target through one vendor's framebuffer-fetch extension; the host's
// driver offers the EXT form, which names the target colour gl_LastFragData[0].
// The directive moves to the top, where a strict compiler wants every #extension line.
inline std::string framebufferFetchAsExt(const std::string& text) {
    const std::string directive = "#extension GL_NV_shader_framebuffer_fetch : enable\n";
    if (text.find(directive) == std::string::npos) return text;
    std::string out =
        "#extension GL_EXT_shader_framebuffer_fetch : require\n" + rendererReplaceAll(text, directive, "");
    return rendererReplaceAll(out, "gl_LastFragColor", "gl_LastFragData[0]");
}

// For the reference validator, which knows no framebuffer-fetch extension: the target colour becomes
// a uniform of the same type, so the blend arithmetic is still checked.
inline std::string framebufferFetchAsUniform(const std::string& text) {
    const std::string directive = "#extension GL_NV_shader_framebuffer_fetch : enable\n";
    if (text.find(directive) == std::string::npos) return text;
    std::string out = rendererReplaceAll(text, directive, "uniform mediump vec4 lumio_target;\n");
    return rendererReplaceAll(out, "gl_LastFragColor", "lumio_target");
}

// Whether the current context lists an extension.
inline bool rendererContextHasExtension(const char* name) {
    const auto* list = reinterpret_cast<const char*>(gl().GetString(GL_EXTENSIONS));
    return list != nullptr && std::strstr(list, name) != nullptr;
}

}  // namespace lumio::test
