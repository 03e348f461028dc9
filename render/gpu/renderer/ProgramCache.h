#pragma once

#include "render/gpu/renderer/ProgramKey.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lumio {

class GLShaderProgram;

// The renderer's programs by key: a chained hash table of a power-of-two bucket count (16 at
// first), grown by doubling once the entry count reaches bucketCount >> shift. It owns its programs;
// entries are never removed one by one, only all together by `clear`.
class ProgramCache {
public:
    static constexpr uint32_t kInitialBuckets = 16;

    struct Entry {
        std::unique_ptr<GLShaderProgram> program;
        ProgramKey key;
        std::optional<std::vector<uint32_t>> extra;  // the cache's own copy of key.extra
        std::unique_ptr<Entry> next;
    };

    ProgramCache();
    ~ProgramCache();
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;

    [[nodiscard]] static uint32_t hash(const ProgramKey& key);
    [[nodiscard]] static uint32_t bucketOf(uint32_t hash, uint32_t bucketCount);

    [[nodiscard]] Entry* find(const ProgramKey& key) const;
    // Stores the program under a copy of the key (and of its extra words) at the head of its bucket.
    bool insert(std::unique_ptr<GLShaderProgram> program, const ProgramKey& key, uint32_t shift);
    // Destroys every program and entry; 16 empty buckets remain.
    void clear();
    // Every program forgets its GL names, so that destroying it makes no GL call.
    void forgetNames();

    [[nodiscard]] uint32_t bucketCount() const { return static_cast<uint32_t>(buckets_.size()); }
    [[nodiscard]] uint32_t entryCount() const { return entries_; }

private:
    [[nodiscard]] static bool matches(const Entry& entry, const ProgramKey& probe);
    void grow();

    std::vector<std::unique_ptr<Entry>> buckets_;
    uint32_t entries_ = 0;
};

}  // namespace lumio
