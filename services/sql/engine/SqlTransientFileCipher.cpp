#include "services/sql/engine/SqlTransientFileCipher.h"

#include <sqlite3.h>

#include <new>

namespace lumio {

bool TransientFileCipher::start() {
    const bool made = randomCodecKey(key_);
    sqlite3_randomness(sizeof nonce_, nonce_);
    return made;
}

bool TransientFileCipher::reserve(std::unique_ptr<uint8_t[]>& buffer, size_t& size, size_t count) {
    if (size >= count) return true;
    buffer.reset(new (std::nothrow) uint8_t[count]);
    size = buffer ? count : 0;
    return buffer != nullptr;
}

uint8_t* TransientFileCipher::output(size_t count) {
    return reserve(output_, outputBytes_, count) ? output_.get() : nullptr;
}

bool TransientFileCipher::apply(const uint8_t* in, uint8_t* out, size_t count, int64_t offset) {
    if (count == 0) return true;
    const auto skip = static_cast<size_t>(offset % 16);
    const auto firstBlock = static_cast<uint64_t>(offset / 16);
    const size_t blocks = (skip + count + 15) / 16;
    if (!reserve(keystream_, keystreamBytes_, blocks * 16)) return false;
    // Counter blocks: the nonce, then the block's index in the file, big-endian.
    uint8_t* stream = keystream_.get();
    for (size_t block = 0; block < blocks; ++block) {
        uint8_t* counter = stream + block * 16;
        for (int i = 0; i < 8; ++i) counter[i] = nonce_[i];
        const uint64_t index = firstBlock + block;
        for (int i = 0; i < 8; ++i) counter[8 + i] = static_cast<uint8_t>(index >> (56 - 8 * i));
    }
    if (!key_.encryptBlocks(stream, stream, blocks)) return false;
    for (size_t i = 0; i < count; ++i) out[i] = in[i] ^ stream[skip + i];
    return true;
}

}  // namespace lumio
