/*
 * Matches the stubs in a movie's code tags with the blocks linked into the program, and prepares
 * either kind of code for the VM. The block list is process-wide state: it has to be set before
 * the first lookup, since a stub looked up earlier finds no block. Preparation looks the stub up
 * first and falls back to the given bytes.
 */
#include "player/vm/LinkedMovieCode.h"

#include <cstring>
#include <vector>

#include "vm/aot/AotBlock.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/ScriptEnv.h"
#include "vm/engine/VmEngineCore.h"

namespace lumio {

namespace {

// A stub: a zero 32-bit word, then the digest.
constexpr std::size_t kLinkedStubDigestOffset = 4;
// With the 20-byte digest this is 4 + 20 = 24 bytes.
constexpr std::size_t kLinkedStubLength = kLinkedStubDigestOffset + vexcore::CompiledBlockRecord::kDigestSize;

// Set once by the program's main before any player exists, read by every core after.
std::vector<const vexcore::aot::CompiledBlock*>& linkedMovieBlockList() {
    static std::vector<const vexcore::aot::CompiledBlock*> blocks;
    return blocks;
}

}  // namespace

void setLinkedMovieBlocks(std::span<const vexcore::aot::CompiledBlock* const> blocks) {
    // Copies the pointers, not the blocks, so the blocks must outlive every lookup. A second call
    // replaces the list and can invalidate spans handed out before.
    linkedMovieBlockList().assign(blocks.begin(), blocks.end());
}

std::span<const vexcore::aot::CompiledBlock* const> linkedMovieBlocks() { return linkedMovieBlockList(); }

namespace {

// The exact length is checked before the memcmp, and that check also keeps the digest reads of
// both callers within the bytes.
bool isWellFormedStub(const uint8_t* bytes, std::size_t length) {
    constexpr uint8_t kZeroWord[kLinkedStubDigestOffset] = {};
    return bytes != nullptr && length == kLinkedStubLength && std::memcmp(bytes, kZeroWord, kLinkedStubDigestOffset) == 0;
}

}  // namespace

const vexcore::aot::CompiledBlock* linkedBlockOfStub(const uint8_t* bytes, std::size_t length) {
    if (!isWellFormedStub(bytes, length)) return nullptr;
    for (const vexcore::aot::CompiledBlock* block : linkedMovieBlockList()) {
        if (std::memcmp(block->record->digest, bytes + kLinkedStubDigestOffset, vexcore::CompiledBlockRecord::kDigestSize) == 0) {
            return block;
        }
    }
    return nullptr;
}

std::optional<std::string> stubDigestText(const uint8_t* bytes, std::size_t length) {
    if (!isWellFormedStub(bytes, length)) return std::nullopt;
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = kLinkedStubDigestOffset; i < kLinkedStubLength; ++i) {
        // High half first: byte 0xA7 appends "a7", so 20 bytes give 40 characters.
        text += kHexDigits[bytes[i] >> 4];
        text += kHexDigits[bytes[i] & 0xF];
    }
    return text;
}

vexcore::ScriptEnv* prepareMovieBlock(vexcore::VmEngineCore& core, const uint8_t* bytes, std::size_t length,
                                      vexcore::Toplevel* toplevel, vexcore::DomainEnv* domainEnv,
                                      vexcore::CodeContext* codeContext) {
    const vexcore::aot::CompiledBlock* linked = linkedBlockOfStub(bytes, length);
    // A well-formed stub whose digest matches no linked block also goes this way, as ordinary
    // bytes.
    if (linked == nullptr) return core.prepareBlock(bytes, length, toplevel, domainEnv, codeContext);
    // The block's bytes and method table come from the program.
    vexcore::ScriptEnv* script = core.prepareBlock(nullptr, 0, toplevel, domainEnv, codeContext, &linked->glue);
    // Binding has to follow prepareBlock, because the pool it fills is reached through the script
    // environment that call returns.
    vexcore::aot::bindCompiledMethods(script->blockEnv()->pool(), *linked);
    return script;
}

}  // namespace lumio
