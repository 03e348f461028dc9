#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace lumio {

// Shader byte code is never turned into an executable kernel here: every compile yields none, so
// shader filters, blend shaders, shader fills and shader jobs refuse or draw nothing. These are the
// native halves' rules, with the script errors they answer.

// A compiled kernel; none is ever made.
class CompiledShaderKernel;
// The shader data a kernel would be compiled from.
class ShaderDataObject;
// Always null.
[[nodiscard]] std::shared_ptr<CompiledShaderKernel> compileShaderKernel(const ShaderDataObject* data, bool flag);

// A refusal: the error id (0: none), whether it is a TypeError (else an ArgumentError) and the
// parameter name the message takes.
struct ShaderRefusal {
    int32_t errorId = 0;
    bool typeError = false;
    const char* parameter = nullptr;

    [[nodiscard]] bool refused() const { return errorId != 0; }
};

inline constexpr int32_t kShaderErrorInvalidParameter = 2004;  // "One of the parameters is invalid."
inline constexpr int32_t kShaderErrorNullParameter = 2007;     // "Parameter %1 must be non-null."
inline constexpr int32_t kShaderErrorNoByteCode = 2171;        // "The Shader object contains no byte code to execute."
inline constexpr int32_t kShaderErrorJobRunning = 2172;        // "The ShaderJob is already running or finished."

// Shader.precisionHint: 0 full, 1 fast. Setting takes only "full" or "fast" (case matters); any
// other value is refused and the precision stays.
[[nodiscard]] const char* shaderPrecisionHint(uint8_t precision);
[[nodiscard]] ShaderRefusal setShaderPrecisionHint(std::string_view hint, uint8_t& precision);

// What a shader input or a job target is.
enum class ShaderValueKind { Null, BitmapData, DisposedBitmapData, ByteArray, NumberVector, Other };

// ShaderInput.input: a bitmap, byte array or number vector is stored; anything else is refused.
[[nodiscard]] ShaderRefusal checkShaderInput(ShaderValueKind input);
// ShaderData's byte code setter: null is refused; nothing is kept.
[[nodiscard]] ShaderRefusal checkShaderByteCode(bool isNull);

// The state of a ShaderJob's native half.
struct ShaderJobState {
    bool hasShader = false;
    bool shaderHasData = false;
    int32_t width = 0;
    int32_t height = 0;
    bool started = false;
    bool cancelled = false;
};

// ShaderJob.start: the checks in order, then the compile, which yields no kernel; the job's state does
// not change on failure (it always fails).
[[nodiscard]] ShaderRefusal startShaderJob(const ShaderJobState& job, ShaderValueKind target);
// ShaderJob.cancel: sets the cancelled flag only.
inline void cancelShaderJob(ShaderJobState& job) { job.cancelled = true; }

}  // namespace lumio
