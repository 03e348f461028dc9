/*
 * Stores named byte values in one file encrypted with AES-256-GCM, under a random key kept in a
 * second file. Finding, storing and removing an item each load and decrypt the whole file; the
 * latter two change the map in memory and write everything back through save. load hands the key
 * it read to save, and a key is created only when saving without one. An absent items file means
 * an empty store, but an unreadable or damaged one is a failure, so it is never overwritten as if
 * it were empty.
 */
#include "services/filesystem/KeychainFile.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

#include "platform/os/SafeFileWrite.h"
#include "platform/os/SystemQueries.h"

namespace lumio {

namespace {

namespace fs = std::filesystem;

// File layout: magic, version, nonce, tag, then the encrypted items. The magic and version are
// authenticated with the items. Each item is its name's length (4 bytes, little-endian), the name,
// its value's length and the value.
constexpr std::array<uint8_t, 5> kKeychainMagic{'L', 'K', 'C', 'H', 1};
constexpr size_t kKeychainKeyBytes = 32;
// 12 bytes is OpenSSL's default nonce length for GCM, so the code below never sets one; another
// size here would need that extra call.
constexpr size_t kKeychainNonceBytes = 12;
constexpr size_t kKeychainTagBytes = 16;
// 5 + 12 + 16 = 33 bytes, so the encrypted items start at offset 33.
constexpr size_t kKeychainHeaderBytes = kKeychainMagic.size() + kKeychainNonceBytes + kKeychainTagBytes;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The file's bytes, read straight into one buffer of the file's size.
std::optional<WipedBytes> readKeychainBytes(const fs::path& path, bool& missing) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as missing. Callers create or assume emptiness on that alone, so a
        // file that exists but can't be opened must not set it.
        missing = errno == ENOENT;
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    WipedBytes bytes(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::read(fd, bytes.data() + got, bytes.size() - got);
        // A read interrupted by a signal has failed without taking data and is simply repeated.
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (read == 0) break;
        got += static_cast<size_t>(read);
    }
    ::close(fd);
    // If the file shrank after fstat, the loop stopped early and the unfilled tail is cut off
    // here.
    bytes.resize(got);
    return bytes;
}

void appendKeychainField(WipedBytes& out, const uint8_t* bytes, size_t length) {
    const auto size = static_cast<uint32_t>(length);
    // Lowest byte first: a length of 300 (0x12C) is written as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(size >> shift));
    out.insert(out.end(), bytes, bytes + length);
}

// The next field of the plain items; false when the bytes end inside it.
bool readKeychainField(const WipedBytes& in, size_t& at, WipedBytes& field) {
    // at never exceeds the size, so the subtraction can't wrap; adding a length taken from the
    // file to at is avoided for the same reason below.
    if (in.size() - at < 4) return false;
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i) size |= static_cast<uint32_t>(in[at + i]) << (8 * i);
    at += 4;
    if (in.size() - at < size) return false;
    field.assign(in.begin() + static_cast<ptrdiff_t>(at), in.begin() + static_cast<ptrdiff_t>(at + size));
    at += size;
    return true;
}

}  // namespace

void wipeKeychainBytes(void* bytes, size_t length) {
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is about
    // to be freed. An empty buffer may have a null pointer and is skipped.
    if (length != 0) OPENSSL_cleanse(bytes, length);
}

KeychainFile::KeychainFile(fs::path itemsFile, fs::path keyFile)
    : itemsFile_(std::move(itemsFile)), keyFile_(std::move(keyFile)) {}

std::optional<WipedBytes> KeychainFile::key(bool create) const {
    bool missing = false;
    std::optional<WipedBytes> key = readKeychainBytes(keyFile_, missing);
    // A key file of the wrong size is a failure and is left alone, because a new key could not
    // open items encrypted with the old one.
    if (key) return key->size() == kKeychainKeyBytes ? key : std::nullopt;
    if (!missing || !create) return std::nullopt;
    WipedBytes made(kKeychainKeyBytes);
    if (!platform::randomBytes(made.data(), made.size())) return std::nullopt;
    // The key is first written under another name in the same folder, which link needs since it
    // can't cross file systems.
    const fs::path temporary = platform::writeFileBeside(keyFile_, made);
    if (temporary.empty()) return std::nullopt;
    // The whole key appears under its name at once; EEXIST: another store made the key first, use that one.
    const bool linked = ::link(temporary.c_str(), keyFile_.c_str()) == 0;
    // Saved at once, because the unlink that follows may change errno.
    const int linkError = errno;
    ::unlink(temporary.c_str());
    // Passing false means the second call only reads, so this goes no deeper than one level.
    if (!linked) return linkError == EEXIST ? this->key(false) : std::nullopt;
    // The folder is synced before the key is handed out, so items aren't encrypted with a key
    // whose directory entry might not survive a crash.
    if (!platform::syncFolder(keyFile_.parent_path())) return std::nullopt;
    return made;
}

std::optional<KeychainFile::Items> KeychainFile::load(std::optional<WipedBytes>& key) const {
    bool missing = false;
    const std::optional<WipedBytes> file = readKeychainBytes(itemsFile_, missing);
    // With no items file the key stays unset, which is what later lets save create one.
    if (!file) return missing ? std::optional<Items>(Items{}) : std::nullopt;
    // The size test comes first: the comparison and the nonce and tag pointers below all rely on a
    // complete header.
    if (file->size() < kKeychainHeaderBytes ||
        !std::equal(kKeychainMagic.begin(), kKeychainMagic.end(), file->begin())) {
        return std::nullopt;
    }
    // Existing items need their existing key, so none is created here and a missing one fails the
    // load.
    key = this->key(false);
    if (!key) return std::nullopt;
    const uint8_t* nonce = file->data() + kKeychainMagic.size();
    const uint8_t* tag = nonce + kKeychainNonceBytes;
    const uint8_t* sealed = tag + kKeychainTagBytes;
    const int sealedLength = static_cast<int>(file->size() - kKeychainHeaderBytes);

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // The extra 16 bytes leave room for a cipher block and keep the buffer non-empty when there
    // are no items.
    WipedBytes plain(static_cast<size_t>(sealedLength) + 16);
    int length = 0;
    int finalLength = 0;
    // The order matters: the header bytes go in with a null output so they are only authenticated,
    // then the items, and the tag must be set before the final call, which verifies it. Plain
    // bytes are not parsed until that has succeeded.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) != 1 ||
        EVP_DecryptUpdate(context.get(), nullptr, &length, kKeychainMagic.data(), kKeychainMagic.size()) != 1 ||
        EVP_DecryptUpdate(context.get(), plain.data(), &length, sealed, sealedLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kKeychainTagBytes, const_cast<uint8_t*>(tag)) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + length, &finalLength) != 1) {
        return std::nullopt;
    }
    plain.resize(static_cast<size_t>(length + finalLength));

    Items items;
    WipedBytes name;
    WipedBytes value;
    for (size_t at = 0; at < plain.size();) {
        // A field cut short rejects the whole file instead of returning the items read so far.
        if (!readKeychainField(plain, at, name) || !readKeychainField(plain, at, value)) return std::nullopt;
        items[std::string(name.begin(), name.end())] = value;
    }
    return items;
}

bool KeychainFile::save(const Items& items, std::optional<WipedBytes>& key) const {
    // With create set, an existing key file is still used first; a new key is made only if there
    // is none.
    if (!key) key = this->key(true);
    if (!key) return false;
    size_t plainBytes = 0;
    // The 8 is the two 4-byte lengths: the name "ab" with a 3-byte value takes 13 bytes.
    for (const auto& [name, value] : items) plainBytes += 8 + name.size() + value.size();
    WipedBytes plain;
    // Reserving the exact total keeps the buffer from being reallocated while plain values are
    // appended.
    plain.reserve(plainBytes);
    for (const auto& [name, value] : items) {
        appendKeychainField(plain, reinterpret_cast<const uint8_t*>(name.data()), name.size());
        appendKeychainField(plain, value.data(), value.size());
    }
    std::vector<uint8_t> file(kKeychainHeaderBytes + plain.size());
    std::copy(kKeychainMagic.begin(), kKeychainMagic.end(), file.begin());
    uint8_t* nonce = file.data() + kKeychainMagic.size();
    uint8_t* tag = nonce + kKeychainNonceBytes;
    uint8_t* sealed = tag + kKeychainTagBytes;
    // Each save draws a new nonce, because GCM loses its protection when a nonce repeats under the
    // same key.
    if (!platform::randomBytes(nonce, kKeychainNonceBytes)) return false;

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    // GCM adds no padding, so the encrypted items fit exactly behind the header. The tag exists
    // only after the final call and is then copied into its place in the header.
    const bool sealedOk =
        context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) == 1 &&
        EVP_EncryptUpdate(context.get(), nullptr, &length, kKeychainMagic.data(), kKeychainMagic.size()) == 1 &&
        EVP_EncryptUpdate(context.get(), sealed, &length, plain.data(), static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(context.get(), sealed + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kKeychainTagBytes, tag) == 1;
    // The items file is replaced only once encryption has fully succeeded; otherwise the old one
    // stays.
    return sealedOk && platform::replaceFile(itemsFile_, file);
}

KeychainFile::Status KeychainFile::find(const std::string& name, std::vector<uint8_t>& value) const {
    // Cleared first so that a failed or unsuccessful search doesn't leave the caller's earlier
    // bytes in place.
    value.clear();
    std::optional<WipedBytes> key;
    const std::optional<Items> items = load(key);
    if (!items) return Status::kFailed;
    const auto found = items->find(name);
    if (found == items->end()) return Status::kItemNotFound;
    value.assign(found->second.begin(), found->second.end());
    return Status::kSuccess;
}

KeychainFile::Status KeychainFile::store(const std::string& name, std::span<const uint8_t> value) const {
    std::optional<WipedBytes> key;
    std::optional<Items> items = load(key);
    // Stopping here keeps a store with unreadable items from being replaced by one holding just
    // the new item.
    if (!items) return Status::kFailed;
    (*items)[name].assign(value.begin(), value.end());
    return save(*items, key) ? Status::kSuccess : Status::kFailed;
}

KeychainFile::Status KeychainFile::remove(const std::string& name) const {
    std::optional<WipedBytes> key;
    std::optional<Items> items = load(key);
    if (!items) return Status::kFailed;
    // An unknown name returns before save, so the file isn't rewritten.
    if (items->erase(name) == 0) return Status::kItemNotFound;
    return save(*items, key) ? Status::kSuccess : Status::kFailed;
}

KeychainFile::Status KeychainFile::removeAll() const {
    std::error_code error;
    // Removing an absent file sets no error, so clearing an empty store succeeds. The key file
    // stays and the next save uses it again.
    fs::remove(itemsFile_, error);
    return error ? Status::kFailed : Status::kSuccess;
}

}  // namespace lumio
