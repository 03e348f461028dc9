/*
 * Checks the arguments of shader calls and answers with a refusal record, where a
 * default-constructed one means accepted. The compile step yields no kernel, so startShaderJob
 * refuses even a job that passes all its argument checks.
 */
#include "render/bitmap/ShaderObjects.h"

namespace lumio {

std::shared_ptr<CompiledShaderKernel> compileShaderKernel(const ShaderDataObject*, bool) { return nullptr; }

// Any nonzero precision reads back as "fast", not just the 1 that the setter stores.
const char* shaderPrecisionHint(uint8_t precision) { return precision == 0 ? "full" : "fast"; }

// The match is exact and case-sensitive; an unknown hint leaves precision unchanged.
ShaderRefusal setShaderPrecisionHint(std::string_view hint, uint8_t& precision) {
    if (hint == "full") {
        precision = 0;
    } else if (hint == "fast") {
        precision = 1;
    } else {
        return {kShaderErrorInvalidParameter, false, nullptr};
    }
    return {};
}

// A disposed bitmap passes as an input, though startShaderJob refuses it as a target.
ShaderRefusal checkShaderInput(ShaderValueKind input) {
    const bool accepted = input == ShaderValueKind::BitmapData || input == ShaderValueKind::DisposedBitmapData ||
                          input == ShaderValueKind::ByteArray || input == ShaderValueKind::NumberVector;
    return accepted ? ShaderRefusal{} : ShaderRefusal{kShaderErrorInvalidParameter, false, nullptr};
}

ShaderRefusal checkShaderByteCode(bool isNull) {
    return isNull ? ShaderRefusal{kShaderErrorNullParameter, true, "byteCode"} : ShaderRefusal{};
}

// The first failing check decides the error, so a running job without a shader reports that it is
// running.
ShaderRefusal startShaderJob(const ShaderJobState& job, ShaderValueKind target) {
    if (job.started) return {kShaderErrorJobRunning, false, nullptr};
    if (!job.hasShader) return {kShaderErrorNullParameter, true, "shader"};
    if (!job.shaderHasData) return {kShaderErrorNoByteCode, false, nullptr};
    if (target == ShaderValueKind::Null) return {kShaderErrorNullParameter, true, "target"};
    switch (target) {
        case ShaderValueKind::BitmapData:
            break;
        case ShaderValueKind::ByteArray:
        case ShaderValueKind::NumberVector:
            // Only these targets need explicit dimensions; a ByteArray with width 0 is refused,
            // while a BitmapData target skips the test.
            if (job.width <= 0 || job.height <= 0) return {kShaderErrorInvalidParameter, false, nullptr};
            break;
        default:
            return {kShaderErrorInvalidParameter, false, nullptr};
    }
    // No kernel comes out of the compile.
    if (compileShaderKernel(nullptr, false) == nullptr) return {kShaderErrorInvalidParameter, false, nullptr};
    return {};
}

}  // namespace lumio
