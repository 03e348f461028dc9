#pragma once

namespace vexcore {
struct NativeBlockGlue;
namespace aot {
struct CompiledBlock;
}
}  // namespace vexcore

namespace lumio {

// The engine's two blocks as a player's core loads them: the builtin block, then the API block, each
// bound to its compiled code when that is given (else they run on the interpreter).
struct EngineBlocks {
    const vexcore::NativeBlockGlue* builtin = nullptr;
    const vexcore::NativeBlockGlue* api = nullptr;
    const vexcore::aot::CompiledBlock* builtinCode = nullptr;
    const vexcore::aot::CompiledBlock* apiCode = nullptr;
};

}  // namespace lumio
