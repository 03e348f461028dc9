/*
 * Encrypts and authenticates database pages as they pass between the engine and its files, with
 * AES-128. Each encoded page holds its data, then a tag over the plain data, then the random nonce
 * that both tag and keystream start from, the last two in the page's reserved bytes. pageCodec is
 * the entry: it picks the read or write key by operation and rekeying state, then decodes in place
 * or encodes into a work buffer. That buffer is shared by all steps of a call, so its regions must
 * not overlap.
 */
#include "services/sql/engine/SqlPageCodec.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace lumio {

namespace {

constexpr size_t kAesBlock = 16;
// Bytes 16 to 23 of page 1 stay plain: page size, format versions, reserved bytes, payload fractions.
constexpr int kPlainHeaderStart = 16;
constexpr int kPlainHeaderEnd = 24;

// No IV is given here; pageMac sets one for the chaining context before each page.
EVP_CIPHER_CTX* newAesContext(const EVP_CIPHER* cipher, const uint8_t* key) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (!context) return nullptr;
    if (EVP_EncryptInit_ex(context, cipher, nullptr, key, nullptr) != 1 || EVP_CIPHER_CTX_set_padding(context, 0) != 1) {
        EVP_CIPHER_CTX_free(context);
        return nullptr;
    }
    return context;
}

bool runAes(EVP_CIPHER_CTX* context, const uint8_t* in, uint8_t* out, size_t length) {
    int written = 0;
    // No final call follows, so a length that is not a multiple of 16 leaves bytes in the cipher
    // and fails the comparison.
    return EVP_EncryptUpdate(context, out, &written, in, int(length)) == 1 && size_t(written) == length;
}

}  // namespace

CodecKey::~CodecKey() { clear(); }

// Leaves the "no key" state. The pointers are reset because clear runs again at each scheduling
// and in the destructor.
void CodecKey::clear() {
    OPENSSL_cleanse(keyBytes_, sizeof keyBytes_);
    EVP_CIPHER_CTX_free(blocks_);
    EVP_CIPHER_CTX_free(chain_);
    blocks_ = nullptr;
    chain_ = nullptr;
    noKey_ = true;
}

bool codecKeySchedule(CodecKey& key, const void* bytes, int n) {
    // The old key is wiped first, so bytes must not point into key itself.
    key.clear();
    if (!bytes || n <= 0) return true;
    const auto* source = static_cast<const uint8_t*>(bytes);
    int used = std::min(n, int(CodecKey::kKeyBytes));
    // Short keys repeat and long ones are cut: "abc" becomes "abcabcabcabcabca", and a 20-byte key
    // counts with its first 16 bytes.
    for (size_t i = 0; i < CodecKey::kKeyBytes; ++i) key.keyBytes_[i] = source[i % size_t(used)];
    key.noKey_ = false;
    key.blocks_ = newAesContext(EVP_aes_128_ecb(), key.keyBytes_);
    key.chain_ = newAesContext(EVP_aes_128_cbc(), key.keyBytes_);
    if (!key.blocks_ || !key.chain_) {
        // A failure leaves the same state as an absent key; only the result tells them apart.
        key.clear();
        return false;
    }
    return true;
}

bool copyCodecKey(CodecKey& key, const CodecKey& source) {
    // Scheduling a key from itself would wipe the bytes before reading them.
    if (&key == &source) return true;
    if (source.noKey()) return codecKeySchedule(key, nullptr, 0);
    // The source's bytes already repeat its key to 16 bytes; scheduling them again gives the same key.
    return codecKeySchedule(key, source.keyBytes(), int(CodecKey::kKeyBytes));
}

bool randomCodecKey(CodecKey& key) {
    uint8_t bytes[CodecKey::kKeyBytes];
    sqlite3_randomness(sizeof bytes, bytes);
    const bool made = codecKeySchedule(key, bytes, sizeof bytes);
    OPENSSL_cleanse(bytes, sizeof bytes);
    return made;
}

bool CodecKey::encryptBlocks(const uint8_t* in, uint8_t* out, size_t count) const {
    return blocks_ && runAes(blocks_, in, out, count * kAesBlock);
}

bool CodecKey::pageMac(const uint8_t* nonce, const uint8_t* data, size_t length, uint8_t* scratch, uint8_t* tag) const {
    // CBC over the data from the IV AES(nonce) leaves the tag as its last block.
    uint8_t start[kAesBlock];
    if (!chain_ || !encryptBlocks(nonce, start, 1)) return false;
    // Sets only the IV and keeps cipher and key. Without it the chain would go on from the
    // previous page's last block.
    if (EVP_EncryptInit_ex(chain_, nullptr, nullptr, nullptr, start) != 1) return false;
    if (length == 0) {
        std::memcpy(tag, start, kAesBlock);
        return true;
    }
    if (!runAes(chain_, data, scratch, length)) return false;
    std::memcpy(tag, scratch + length - kAesBlock, kAesBlock);
    return true;
}

CodecContext::~CodecContext() { releaseWorkBuffer(); }

void CodecContext::releaseWorkBuffer() {
    // The buffer can hold plain page content and keystream, so it is wiped before it is freed.
    if (work_) OPENSSL_cleanse(work_.get(), workBytes_);
    work_.reset();
    workBytes_ = 0;
    workPageSize_ = 0;
}

// Only records the sizes; pageCodec enlarges the buffer when it next needs to.
void CodecContext::codecSizeChange(int pageSize, int reserve) {
    pageSize_ = pageSize;
    usableSize_ = pageSize - reserve;
}

// The data must fill whole AES blocks: 4096 with 32 reserved leaves 4064, or 254 blocks, and
// passes; with 40 reserved it leaves 4056, 8 bytes over, and fails.
bool CodecContext::layoutEncrypts(int pageSize, int reserve) {
    const int usableSize = pageSize - reserve;
    return pageSize > 0 && reserve >= kReservedBytes && usableSize > 0 && usableSize % int(kAesBlock) == 0;
}

bool CodecContext::ensureWorkBuffer() {
    if (work_ && workPageSize_ >= pageSize_) return true;
    releaseWorkBuffer();
    // Three page-sized regions with 4-byte gaps: keystream, saved page or outgoing image, and MAC
    // scratch. For 1024-byte pages they start at 0, 1028 and 2056 of 3080 bytes.
    size_t bytes = 3 * size_t(pageSize_) + 8;
    work_.reset(new (std::nothrow) uint8_t[bytes]);
    if (!work_) {
        workBufferUnusable_ = true;
        return false;
    }
    workBytes_ = bytes;
    workPageSize_ = pageSize_;
    return true;
}

bool CodecContext::keystream(const CodecKey& key, const uint8_t* nonce) {
    // The extra block covers the tag: 4064 usable bytes take 254 blocks plus one.
    size_t blocks = size_t(usableSize_) / kAesBlock + 1;
    uint8_t* counters = work_.get();
    for (size_t j = 0; j < blocks; ++j) {
        uint8_t* block = counters + j * kAesBlock;
        std::memcpy(block, nonce, kAesBlock);
        // The counter runs in bytes 4 and 5 only, little-endian, without carry beyond byte 5.
        auto counter = uint16_t(nonce[4] | nonce[5] << 8);
        // With nonce bytes 4 and 5 at FF 00 the counter is 255, so block 1 gets 256, stored as 00
        // 01.
        counter = uint16_t(counter + j);
        block[4] = uint8_t(counter & 0xFF);
        block[5] = uint8_t(counter >> 8);
    }
    return key.encryptBlocks(counters, counters, blocks);
}

// Decodes in place and returns whether the tag matched. After false the page may already be
// altered, so the caller must restore or clear it.
bool CodecContext::decodeWith(const CodecKey& key, uint8_t* page, uint32_t pageNumber) {
    const int usable = usableSize_;
    const uint8_t* nonce = page + usable + kNonceBytes;
    if (!keystream(key, nonce)) return false;
    const uint8_t* stream = work_.get();
    for (int i = 0; i < usable + int(kAesBlock); ++i) page[i] ^= stream[i];
    // These bytes are stored plain, so a second XOR undoes the first. It must come before the MAC,
    // which covers them as plain data.
    if (pageNumber == 1)
        for (int i = kPlainHeaderStart; i < kPlainHeaderEnd; ++i) page[i] ^= stream[i];
    uint8_t tag[kAesBlock];
    uint8_t* scratch = work_.get() + 2 * size_t(pageSize_) + 8;
    if (!key.pageMac(nonce, page, size_t(usable), scratch, tag)) return false;
    return CRYPTO_memcmp(tag, page + usable, kAesBlock) == 0;
}

void CodecContext::encodeWith(const CodecKey& key, const uint8_t* page, uint32_t pageNumber, uint8_t* image) {
    const int usable = usableSize_;
    uint8_t* nonce = image + usable + kNonceBytes;
    // The nonce comes first because both the MAC and the keystream are derived from it.
    sqlite3_randomness(kNonceBytes, nonce);
    uint8_t* scratch = work_.get() + 2 * size_t(pageSize_) + 8;
    uint8_t* tag = image + usable;
    if (!key.pageMac(nonce, page, size_t(usable), scratch, tag) || !keystream(key, nonce)) {
        // The cipher failed: nothing of the page may go out readable.
        std::memset(image, 0, size_t(pageSize_));
        return;
    }
    const uint8_t* stream = work_.get();
    for (int i = 0; i < usable; ++i) image[i] = page[i] ^ stream[i];
    for (int i = 0; i < int(kAesBlock); ++i) tag[i] ^= stream[usable + i];
    if (pageNumber == 1) std::memcpy(image + kPlainHeaderStart, page + kPlainHeaderStart, kPlainHeaderEnd - kPlainHeaderStart);
    // Reserved bytes past the first 32 carry nothing.
    std::memset(image + usable + kReservedBytes, 0, size_t(pageSize_ - usable - kReservedBytes));
}

// Reads change page itself and return it; a keyed write leaves page plain for the engine and
// returns an image in the work buffer, to be used before the next call. Null means the work buffer
// could not be had.
uint8_t* CodecContext::pageCodec(uint8_t* page, uint32_t pageNumber, PageOperation operation) {
    if (!work_ || workPageSize_ < pageSize_) {
        if (workBufferUnusable_) return nullptr;
        if (!layoutEncrypts()) return page;
        if (!ensureWorkBuffer()) return nullptr;
    }
    // Checked again because a buffer from an earlier layout may exist while the present layout has
    // no room for the tag.
    if (!layoutEncrypts()) return page;
    if (operation == PageOperation::Read || operation == PageOperation::ReadJournal) {
        // During a rekey the file can hold pages under either key, and the tag shows which one
        // fits. Journal images are written with the read key, so they skip this trial.
        const bool tryNewKeyFirst = operation == PageOperation::Read && rekeying && !writeKey.noKey();
        if (readKey.noKey() && !tryNewKeyFirst) return page;
        uint8_t* saved = work_.get() + size_t(pageSize_) + 4;
        if (tryNewKeyFirst) {
            std::memcpy(saved, page, size_t(pageSize_));
            if (decodeWith(writeKey, page, pageNumber)) return page;
            std::memcpy(page, saved, size_t(pageSize_));
            if (readKey.noKey()) return page;
        }
        // A page that fits no key reaches the engine as zeros, not as a null result.
        if (!decodeWith(readKey, page, pageNumber)) std::memset(page, 0, size_t(pageSize_));
        return page;
    }
    // Journal images keep the key the database file holds until a new key is committed; so do pages
    // the journal puts back after a failed re-encryption.
    const bool useReadKey = operation == PageOperation::WriteJournal || rollingBack;
    const CodecKey& key = useReadKey ? readKey : writeKey;
    if (key.noKey()) return page;
    uint8_t* image = work_.get() + size_t(pageSize_) + 4;
    encodeWith(key, page, pageNumber, image);
    return image;
}

}  // namespace lumio
