#include "services/filesystem/KeychainFile.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/os/SystemQueries.h"

namespace lumio {

namespace {

namespace fs = std::filesystem;

// File layout: magic, version, nonce, tag, then the encrypted items. The magic and version are
// authenticated with the items. Each item is its name's length (4 bytes, little-endian), the name,
// its value's length and the value.
constexpr std::array<uint8_t, 5> kKeychainMagic{'L', 'K', 'C', 'H', 1};
constexpr size_t kKeychainKeyBytes = 32;
constexpr size_t kKeychainNonceBytes = 12;
constexpr size_t kKeychainTagBytes = 16;
constexpr size_t kKeychainHeaderBytes = kKeychainMagic.size() + kKeychainNonceBytes + kKeychainTagBytes;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::vector<uint8_t>> readKeychainBytes(const fs::path& path, bool& missing) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    std::array<uint8_t, 4096> chunk{};
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    ::close(fd);
    return bytes;
}

bool writeKeychainBytes(int fd, const std::vector<uint8_t>& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        written += static_cast<size_t>(put);
    }
    return ::fsync(fd) == 0;
}

// Makes the folder's entries, a file just renamed or linked into it, survive a crash.
bool syncKeychainFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Writes the bytes, synced, to a new file of its own name beside path (mode 0600), so that neither a crash
// nor another writer leaves part of them under path. The new file's path; empty when it cannot be written.
fs::path writeKeychainTemporary(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return {};
    const bool written = writeKeychainBytes(fd, bytes);
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        return {};
    }
    return temporary;
}

// Writes the bytes beside path and renames them over it.
bool replaceKeychainFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    const fs::path temporary = writeKeychainTemporary(path, bytes);
    if (temporary.empty()) return false;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return syncKeychainFolder(path.parent_path());
}

void appendKeychainField(std::vector<uint8_t>& out, const uint8_t* bytes, size_t length) {
    const auto size = static_cast<uint32_t>(length);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(size >> shift));
    out.insert(out.end(), bytes, bytes + length);
}

// The next field of the plain items; false when the bytes end inside it.
bool readKeychainField(const std::vector<uint8_t>& in, size_t& at, std::vector<uint8_t>& field) {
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

KeychainFile::KeychainFile(fs::path itemsFile, fs::path keyFile)
    : itemsFile_(std::move(itemsFile)), keyFile_(std::move(keyFile)) {}

std::optional<std::vector<uint8_t>> KeychainFile::key(bool create) const {
    bool missing = false;
    std::optional<std::vector<uint8_t>> key = readKeychainBytes(keyFile_, missing);
    if (key) return key->size() == kKeychainKeyBytes ? key : std::nullopt;
    if (!missing || !create) return std::nullopt;
    std::vector<uint8_t> made(kKeychainKeyBytes);
    if (!platform::randomBytes(made.data(), made.size())) return std::nullopt;
    const fs::path temporary = writeKeychainTemporary(keyFile_, made);
    if (temporary.empty()) return std::nullopt;
    // The whole key appears under its name at once; EEXIST: another store made the key first, use that one.
    const bool linked = ::link(temporary.c_str(), keyFile_.c_str()) == 0;
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (!linked) return linkError == EEXIST ? this->key(false) : std::nullopt;
    if (!syncKeychainFolder(keyFile_.parent_path())) return std::nullopt;
    return made;
}

std::optional<KeychainFile::Items> KeychainFile::load() const {
    bool missing = false;
    const std::optional<std::vector<uint8_t>> file = readKeychainBytes(itemsFile_, missing);
    if (!file) return missing ? std::optional<Items>(Items{}) : std::nullopt;
    if (file->size() < kKeychainHeaderBytes ||
        !std::equal(kKeychainMagic.begin(), kKeychainMagic.end(), file->begin())) {
        return std::nullopt;
    }
    const std::optional<std::vector<uint8_t>> key = this->key(false);
    if (!key) return std::nullopt;
    const uint8_t* nonce = file->data() + kKeychainMagic.size();
    const uint8_t* tag = nonce + kKeychainNonceBytes;
    const uint8_t* sealed = tag + kKeychainTagBytes;
    const int sealedLength = static_cast<int>(file->size() - kKeychainHeaderBytes);

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::vector<uint8_t> plain(static_cast<size_t>(sealedLength) + 16);
    int length = 0;
    int finalLength = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) != 1 ||
        EVP_DecryptUpdate(context.get(), nullptr, &length, kKeychainMagic.data(), kKeychainMagic.size()) != 1 ||
        EVP_DecryptUpdate(context.get(), plain.data(), &length, sealed, sealedLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kKeychainTagBytes, const_cast<uint8_t*>(tag)) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + length, &finalLength) != 1) {
        return std::nullopt;
    }
    plain.resize(static_cast<size_t>(length + finalLength));

    Items items;
    std::vector<uint8_t> name;
    std::vector<uint8_t> value;
    for (size_t at = 0; at < plain.size();) {
        if (!readKeychainField(plain, at, name) || !readKeychainField(plain, at, value)) return std::nullopt;
        items[std::string(name.begin(), name.end())] = value;
    }
    return items;
}

bool KeychainFile::save(const Items& items) const {
    const std::optional<std::vector<uint8_t>> key = this->key(true);
    if (!key) return false;
    std::vector<uint8_t> plain;
    for (const auto& [name, value] : items) {
        appendKeychainField(plain, reinterpret_cast<const uint8_t*>(name.data()), name.size());
        appendKeychainField(plain, value.data(), value.size());
    }
    std::vector<uint8_t> file(kKeychainHeaderBytes + plain.size());
    std::copy(kKeychainMagic.begin(), kKeychainMagic.end(), file.begin());
    uint8_t* nonce = file.data() + kKeychainMagic.size();
    uint8_t* tag = nonce + kKeychainNonceBytes;
    uint8_t* sealed = tag + kKeychainTagBytes;
    if (!platform::randomBytes(nonce, kKeychainNonceBytes)) return false;

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    const bool sealedOk =
        context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) == 1 &&
        EVP_EncryptUpdate(context.get(), nullptr, &length, kKeychainMagic.data(), kKeychainMagic.size()) == 1 &&
        EVP_EncryptUpdate(context.get(), sealed, &length, plain.data(), static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(context.get(), sealed + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kKeychainTagBytes, tag) == 1;
    // The plain items are not left behind in freed memory.
    if (!plain.empty()) OPENSSL_cleanse(plain.data(), plain.size());
    return sealedOk && replaceKeychainFile(itemsFile_, file);
}

KeychainFile::Status KeychainFile::find(const std::string& name, std::vector<uint8_t>& value) const {
    value.clear();
    const std::optional<Items> items = load();
    if (!items) return Status::kFailed;
    const auto found = items->find(name);
    if (found == items->end()) return Status::kItemNotFound;
    value = found->second;
    return Status::kSuccess;
}

KeychainFile::Status KeychainFile::store(const std::string& name, const std::vector<uint8_t>& value) const {
    std::optional<Items> items = load();
    if (!items) return Status::kFailed;
    (*items)[name] = value;
    return save(*items) ? Status::kSuccess : Status::kFailed;
}

KeychainFile::Status KeychainFile::remove(const std::string& name) const {
    std::optional<Items> items = load();
    if (!items) return Status::kFailed;
    if (items->erase(name) == 0) return Status::kItemNotFound;
    return save(*items) ? Status::kSuccess : Status::kFailed;
}

KeychainFile::Status KeychainFile::removeAll() const {
    std::error_code error;
    fs::remove(itemsFile_, error);
    return error ? Status::kFailed : Status::kSuccess;
}

}  // namespace lumio
