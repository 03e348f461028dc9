#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vexcore {
class CodeContext;
class DomainEnv;
class ScriptEnv;
class Toplevel;
class VmEngineCore;
namespace aot {
struct CompiledBlock;
}
}  // namespace vexcore

namespace lumio {

// The movie blocks compiled into the running program: a movie program links its movie's blocks, the
// plain player none. A movie names them by the digest in the stubs of its code tags.
void setLinkedMovieBlocks(std::span<const vexcore::aot::CompiledBlock* const> blocks);
[[nodiscard]] std::span<const vexcore::aot::CompiledBlock* const> linkedMovieBlocks();

// The linked block a code tag's bytes name: a stub (a zero word, then the block's 20-byte digest) of a
// block of the program; null for any other bytes.
[[nodiscard]] const vexcore::aot::CompiledBlock* linkedBlockOfStub(const uint8_t* bytes, std::size_t length);

// The digest a stub names (a zero word, then 20 bytes), in lower-case hex; nothing for other bytes.
[[nodiscard]] std::optional<std::string> stubDigestText(const uint8_t* bytes, std::size_t length);

// Prepares a movie's code block as VmEngineCore::prepareBlock does; the stub of a linked block loads
// that block with its compiled code instead.
[[nodiscard]] vexcore::ScriptEnv* prepareMovieBlock(vexcore::VmEngineCore& core, const uint8_t* bytes, std::size_t length,
                                                    vexcore::Toplevel* toplevel, vexcore::DomainEnv* domainEnv,
                                                    vexcore::CodeContext* codeContext);

}  // namespace lumio
