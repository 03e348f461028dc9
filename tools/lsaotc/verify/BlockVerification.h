#pragma once

// Loads a block the way a host will run it (the builtin block, then the dependency blocks, then the
// block) into a core that verifies every method eagerly and runs nothing, and keeps what the
// verifier proved about the block's own methods. The translator types its C++ from that record,
// so that it and the VM agree on the types of every value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/lsaotc/translator/VerifiedTypes.h"

namespace lsaotc {

// dependencies: the bytes of the blocks loaded between the builtin block and this one, in order.
// When bytes are the builtin block's own, the builtin block is the one recorded. Null (with the
// reason in failure) when the block does not load or a method fails verification. dependencyTypes,
// when given, receives one record per dependency: of the engine's API block and of each block of
// script only (a library, which a program links compiled), its small bodies (VerifiedDependencies),
// which compiled callers may copy; of a block with natives (whose native classes' layout is its
// glue's), nothing. Calls of the dependencies' methods name them.
[[nodiscard]] std::optional<VerifiedBlock> verifyBlockTypes(const std::vector<std::uint8_t>& bytes,
                                                           const std::vector<std::vector<std::uint8_t>>& dependencies,
                                                           std::string& failure,
                                                           VerifiedDependencies* dependencyTypes = nullptr);

// Whether the bytes are the engine's API block's: built with the engine, so that every host runs it
// compiled from those very bytes.
[[nodiscard]] bool isEngineApiBlock(const std::vector<std::uint8_t>& bytes);

}  // namespace lsaotc
