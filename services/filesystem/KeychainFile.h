#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumio {

// Overwrites bytes that held a key or an item's value, so they are not left behind in freed memory.
void wipeKeychainBytes(void* bytes, size_t length);

// Memory that is wiped as it is given back: a buffer of secret bytes leaves no copy behind, not even those a
// growing vector moves away from.
template <class T>
struct WipingAllocator {
    using value_type = T;
    WipingAllocator() = default;
    template <class U>
    constexpr WipingAllocator(const WipingAllocator<U>& /*other*/) noexcept {}
    T* allocate(size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* memory, size_t count) noexcept {
        wipeKeychainBytes(memory, count * sizeof(T));
        std::allocator<T>().deallocate(memory, count);
    }
    template <class U>
    bool operator==(const WipingAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};
using WipedBytes = std::vector<uint8_t, WipingAllocator<uint8_t>>;

// The device keychain this host lacks, kept as one file of named items. The items are encrypted together
// with AES-256-GCM under a 32-byte key read from a key file; when that file is missing, a random key is
// made and written there, readable by the user alone. Every change rewrites the whole file beside
// itself and renames it into place, so a crash leaves either the old items or the new ones. Each
// operation reads the file afresh: another store object, or a later run, sees what this one wrote.
// Item values never leave this class but to their caller: nothing is logged, and every buffer that held
// them or the key is wiped before it is freed.
class KeychainFile {
public:
    enum class Status : uint8_t {
        kSuccess,
        kItemNotFound,
        kFailed,  // the key or the items cannot be read or written, or the file is damaged
    };

    KeychainFile(std::filesystem::path itemsFile, std::filesystem::path keyFile);

    // The item's bytes in value; kItemNotFound leaves value empty.
    [[nodiscard]] Status find(const std::string& name, std::vector<uint8_t>& value) const;
    // Adds the item or replaces its bytes.
    [[nodiscard]] Status store(const std::string& name, std::span<const uint8_t> value) const;
    // Removing an item that does not exist is kItemNotFound.
    [[nodiscard]] Status remove(const std::string& name) const;
    // Removes every item.
    [[nodiscard]] Status removeAll() const;

private:
    using Items = std::map<std::string, WipedBytes>;

    [[nodiscard]] std::optional<WipedBytes> key(bool create) const;
    // No file reads as no items; a file that does not decrypt or parse is a failure. The key read to
    // decrypt it is left in key, for a save that follows.
    [[nodiscard]] std::optional<Items> load(std::optional<WipedBytes>& key) const;
    // Seals the items under key; when key is empty, under the key file's key, made if missing.
    [[nodiscard]] bool save(const Items& items, std::optional<WipedBytes>& key) const;

    std::filesystem::path itemsFile_;
    std::filesystem::path keyFile_;
};

}  // namespace lumio
