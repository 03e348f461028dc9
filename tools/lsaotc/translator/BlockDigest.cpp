/*
 * Hashes a block's bytes in one OpenSSL call.
 */
#include "tools/lsaotc/translator/BlockDigest.h"

#include <openssl/sha.h>

namespace lsaotc {

// SHA1 writes SHA_DIGEST_LENGTH bytes through a bare pointer, so the array must match.
static_assert(kBlockDigestSize == SHA_DIGEST_LENGTH);

BlockDigest blockDigest(std::span<const std::uint8_t> blockBytes) {
  BlockDigest digest{};
  SHA1(blockBytes.data(), blockBytes.size(), digest.data());
  return digest;
}

}  // namespace lsaotc
