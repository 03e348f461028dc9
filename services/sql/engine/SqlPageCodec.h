#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct evp_cipher_ctx_st;

namespace lumio {

// One key as the page codec holds it: AES-128 ready to run (counter blocks and the page tag), and the
// key bytes, kept so that an attached database can share the main database's key. A key shorter than
// 16 bytes is repeated, a longer one cut to its first 16 bytes; a null or empty key is "no key" and
// leaves pages plain. Key bytes and cipher state are wiped when the key changes or goes.
class CodecKey {
public:
    static constexpr size_t kKeyBytes = 16;

    CodecKey() = default;
    ~CodecKey();
    CodecKey(const CodecKey&) = delete;
    CodecKey& operator=(const CodecKey&) = delete;

    [[nodiscard]] bool noKey() const { return noKey_; }
    [[nodiscard]] const uint8_t* keyBytes() const { return keyBytes_; }

    // AES-128 of count 16-byte blocks (in and out may be the same).
    [[nodiscard]] bool encryptBlocks(const uint8_t* in, uint8_t* out, size_t count) const;
    // The page tag: m = AES(nonce), then m = AES(m XOR block) for each block of data; scratch holds
    // length bytes.
    [[nodiscard]] bool pageMac(const uint8_t* nonce, const uint8_t* data, size_t length, uint8_t* scratch,
                               uint8_t* tag) const;

    friend bool codecKeySchedule(CodecKey& key, const void* bytes, int n);
    friend bool copyCodecKey(CodecKey& key, const CodecKey& source);

private:
    void clear();

    bool noKey_ = true;
    uint8_t keyBytes_[kKeyBytes] = {};
    evp_cipher_ctx_st* blocks_ = nullptr;
    evp_cipher_ctx_st* chain_ = nullptr;
};

// Makes key from n key bytes (n <= 0 or null bytes: no key). False when the cipher cannot be set up.
[[nodiscard]] bool codecKeySchedule(CodecKey& key, const void* bytes, int n);
// Makes key a copy of source.
[[nodiscard]] bool copyCodecKey(CodecKey& key, const CodecKey& source);
// Makes key from fresh random bytes, for files that live only while open. False as codecKeySchedule.
[[nodiscard]] bool randomCodecKey(CodecKey& key);

// The page operations of the codec: a page read from the database file, a page written to it, a page
// image written to the rollback journal, and one read back from it (always with the read key).
enum class PageOperation : int { ReadJournal = 1, Read = 3, WriteDatabase = 6, WriteJournal = 7 };

// The codec of one database file. Each page keeps, in its last 32 reserved bytes, the tag of its
// plain bytes and the nonce of its keystream: [0, U) the page encrypted (bytes 16-23 of page 1 plain,
// so the page size and reserve can be read without the key), [U, U + 16) the tag encrypted, [U + 16,
// U + 32) the nonce. The keystream is AES-128 in counter mode, the counter being the nonce with
// j added to its bytes 4 and 5 as a 16-bit little-endian number; the tag is a CBC-MAC with the same
// key. A page whose tag does not match reads as zeros.
class CodecContext {
public:
    static constexpr int kReservedBytes = 32;
    static constexpr int kNonceBytes = 16;

    CodecContext() = default;
    ~CodecContext();
    CodecContext(const CodecContext&) = delete;
    CodecContext& operator=(const CodecContext&) = delete;

    // Used for pages written to the database file.
    CodecKey writeKey;
    // Used for pages read from the database file and page images written to the rollback journal.
    CodecKey readKey;
    // While the database is re-encrypted: pages read are tried with the write key first (a page
    // already written with the new key), and once the journal is played back, pages written go out
    // with the read key again.
    bool rekeying = false;
    bool rollingBack = false;

    // Records the page size and the reserved bytes of the database.
    void codecSizeChange(int pageSize, int reserve);
    [[nodiscard]] int pageSize() const { return pageSize_; }
    [[nodiscard]] int usableSize() const { return usableSize_; }
    // A layout encrypts pages: at least 32 reserved bytes, a usable size a multiple of 16.
    [[nodiscard]] static bool layoutEncrypts(int pageSize, int reserve);
    [[nodiscard]] bool layoutEncrypts() const { return layoutEncrypts(pageSize_, pageSize_ - usableSize_); }

    // The codec callback. Reads: decodes page in place and returns it (zeros when its tag fails).
    // Writes: returns the encrypted image of page in the context's work buffer, page unchanged. A
    // layout that does not encrypt or a key that is "no key" gives page back unchanged. Null when the
    // work buffer cannot be had (then and for every later page).
    [[nodiscard]] uint8_t* pageCodec(uint8_t* page, uint32_t pageNumber, PageOperation operation);

private:
    [[nodiscard]] bool ensureWorkBuffer();
    [[nodiscard]] bool keystream(const CodecKey& key, const uint8_t* nonce);
    // Decodes page with key; false (page untouched beyond the decoding) when its tag fails.
    [[nodiscard]] bool decodeWith(const CodecKey& key, uint8_t* page, uint32_t pageNumber);
    void encodeWith(const CodecKey& key, const uint8_t* page, uint32_t pageNumber, uint8_t* image);
    void releaseWorkBuffer();

    int pageSize_ = 0;
    int usableSize_ = 0;
    bool workBufferUnusable_ = false;
    // The keystream at its start, the image written at pageSize + 4, scratch for tags and retries
    // beyond that.
    std::unique_ptr<uint8_t[]> work_;
    size_t workBytes_ = 0;
    int workPageSize_ = 0;
};

}  // namespace lumio
