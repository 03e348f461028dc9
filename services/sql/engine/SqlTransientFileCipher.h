#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "services/sql/engine/SqlPageCodec.h"

namespace lumio {

// The cipher of one temporary file of the engine (a statement journal spilled past its memory, a
// temporary database's journal): a random key of its own that lives as long as the file, AES-128 in
// counter mode over the file's byte offsets, so any read or write at any offset is transformed alone
// and the file never holds page images in the clear, whatever database they come from.
class TransientFileCipher {
public:
    // Draws the key and the nonce; false when the cipher cannot be set up.
    [[nodiscard]] bool start();
    // out = in XOR the keystream at offset, for count bytes (in and out may be the same); false when
    // the work buffer cannot be had.
    [[nodiscard]] bool apply(const uint8_t* in, uint8_t* out, size_t count, int64_t offset);
    // Room for count bytes of output that apply may write into (null when it cannot be had).
    [[nodiscard]] uint8_t* output(size_t count);

private:
    [[nodiscard]] bool reserve(std::unique_ptr<uint8_t[]>& buffer, size_t& size, size_t count);

    CodecKey key_;
    uint8_t nonce_[8] = {};
    std::unique_ptr<uint8_t[]> keystream_;
    size_t keystreamBytes_ = 0;
    std::unique_ptr<uint8_t[]> output_;
    size_t outputBytes_ = 0;
};

}  // namespace lumio
