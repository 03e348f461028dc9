#pragma once

// The 20-byte digest that identifies a compiled block: SHA-1 of the block's bytes. lsaotc writes it
// into the block's CompiledBlockRecord; a movie's code tag carries it in the stub that names the
// compiled block (lmvc --stubs).

#include <array>
#include <cstdint>
#include <span>

namespace lsaotc {

inline constexpr std::size_t kBlockDigestSize = 20;
using BlockDigest = std::array<std::uint8_t, kBlockDigestSize>;

[[nodiscard]] BlockDigest blockDigest(std::span<const std::uint8_t> blockBytes);

}  // namespace lsaotc
