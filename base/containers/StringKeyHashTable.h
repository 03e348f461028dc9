#pragma once

#include "base/containers/HashTable.h"

#include <cstdint>

namespace lumio {

// Case-insensitive hash of a C text: ASCII letters hash as their upper-case form.
[[nodiscard]] uint32_t hashStringNoCase(const char* text);

// A HashTable keyed by NUL-terminated C texts (keys are `const char*` words).
class StringKeyHashTable : public HashTable {
public:
    // Keys compare byte for byte; without it they compare without ASCII case.
    static constexpr uint8_t kExactKeys = 1;
    // The table owns its keys and frees them with systemFree when an entry leaves (values never).
    static constexpr uint8_t kOwnsKeys = 2;

    explicit StringKeyHashTable(int32_t bucketCount, uint8_t flags = 0) : HashTable(bucketCount), flags_(flags) {}
    ~StringKeyHashTable() override;

    bool insert(const char* key, uintptr_t value) { return HashTable::insert(toWord(key), value); }
    [[nodiscard]] bool lookup(const char* key, uintptr_t* out) const { return HashTable::lookup(toWord(key), out); }
    bool remove(const char* key) { return HashTable::remove(toWord(key)); }

    [[nodiscard]] uint8_t flags() const { return flags_; }
    void setFlags(uint8_t flags) { flags_ = flags; }

protected:
    [[nodiscard]] uint64_t hash(uintptr_t key) const override;
    [[nodiscard]] bool keysEqual(uintptr_t storedKey, uintptr_t key) const override;
    void freeEntry(uintptr_t key, uintptr_t value) override;

private:
    static uintptr_t toWord(const char* key) { return reinterpret_cast<uintptr_t>(key); }

    uint8_t flags_;
};

}  // namespace lumio
