/*
 * Finds and stores shader programs by key in a chained hash table. A lookup hashes the key to a
 * bucket and walks its chain; an insertion may first double the table, relinking the same entries.
 * Entries keep their heap address until clear, so pointers returned by find survive growth.
 */
#include "render/gpu/renderer/ProgramCache.h"

#include "render/gpu/gl/GLShaderProgram.h"

#include <cstdlib>

namespace lumio {

ProgramCache::ProgramCache() : buckets_(kInitialBuckets) {}

ProgramCache::~ProgramCache() { clear(); }

uint32_t ProgramCache::hash(const ProgramKey& key) {
    uint32_t h = key.kindWord ^ key.optionWord() ^ static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key.owner));
    if (key.extra != nullptr) {
        for (size_t i = 0; i < key.extra->size(); ++i) {
            const uint32_t w = (*key.extra)[i];
            const uint32_t shift = static_cast<uint32_t>(i % 16);
            h ^= (w >> shift) ^ (w << shift);
        }
    }
    return h;
}

// Folds the upper bits into the low ones that the mask keeps. The mask needs a power-of-two
// bucketCount.
uint32_t ProgramCache::bucketOf(uint32_t h, uint32_t bucketCount) {
    const uint32_t g = h ^ (h >> 16) ^ (h >> 24) ^ (h >> 8);
    return ((g >> 4) ^ g) & (bucketCount - 1);
}

bool ProgramCache::matches(const Entry& entry, const ProgramKey& probe) {
    if (entry.key.kindWord != probe.kindWord || entry.key.optionWord() != probe.optionWord() ||
        entry.key.owner != probe.owner) {
        return false;
    }
    // A stored key without extra words matches any probe.
    if (!entry.extra) return true;
    // Compared by content, so a probe may bring its own vector.
    return probe.extra != nullptr && *probe.extra == *entry.extra;
}

ProgramCache::Entry* ProgramCache::find(const ProgramKey& key) const {
    for (Entry* e = buckets_[bucketOf(hash(key), bucketCount())].get(); e != nullptr; e = e->next.get()) {
        if (matches(*e, key)) return e;
    }
    return nullptr;
}

void ProgramCache::grow() {
    const size_t doubled = buckets_.size() * 2;
    // A table that would reach 2^29 buckets is treated as running out of memory.
    if (doubled >= (size_t{1} << 29)) std::abort();
    std::vector<std::unique_ptr<Entry>> grown(doubled);
    for (auto& head : buckets_) {
        while (head) {
            std::unique_ptr<Entry> entry = std::move(head);
            head = std::move(entry->next);
            // Rehashing reads the extra words through the stored key, so that pointer must still
            // be valid here.
            auto& slot = grown[bucketOf(hash(entry->key), static_cast<uint32_t>(doubled))];
            entry->next = std::move(slot);
            slot = std::move(entry);
        }
    }
    buckets_ = std::move(grown);
}

// Does not look for an equal key, so find has to come up empty first to keep keys unique. With 16
// buckets and shift 1, the insert that meets 8 entries grows the table to 32.
bool ProgramCache::insert(std::unique_ptr<GLShaderProgram> program, const ProgramKey& key, uint32_t shift) {
    if (entries_ >= (bucketCount() >> shift)) grow();
    auto entry = std::make_unique<Entry>();
    entry->program = std::move(program);
    entry->key = key;
    if (key.extra != nullptr) {
        entry->extra = *key.extra;
        // Points the copied key at the entry's own words, since the caller's vector may be gone by
        // the next grow.
        entry->key.extra = &*entry->extra;
    }
    auto& slot = buckets_[bucketOf(hash(entry->key), bucketCount())];
    entry->next = std::move(slot);
    slot = std::move(entry);
    ++entries_;
    return true;
}

// The entries stay in the table; emptying it is left to clear.
void ProgramCache::forgetNames() {
    for (const auto& head : buckets_) {
        for (Entry* entry = head.get(); entry != nullptr; entry = entry->next.get()) {
            if (entry->program) entry->program->forgetNames();
        }
    }
}

void ProgramCache::clear() {
    for (auto& head : buckets_) {
        // Unlink iteratively so that long chains do not recurse.
        while (head) head = std::move(head->next);
    }
    buckets_.clear();
    buckets_.resize(kInitialBuckets);
    entries_ = 0;
}

}  // namespace lumio
