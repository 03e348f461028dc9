#pragma once

#include <cstdint>

namespace pelgc {
class RCObject;
}

namespace vexcore {

class String;

// The core's cache of the four most recently compiled (pattern, options) pairs, compared by string
// identity. It turns itself off when content mostly compiles distinct patterns: after more than
// 1000 lookups, once reused entries are fewer than a tenth of those evicted after one use.
class RegexCache {
public:
    static constexpr int32_t kEntryCount = 4;
    static constexpr int64_t kWarmUpLookups = 1000;

    struct Entry {
        String* pattern = nullptr;
        String* options = nullptr;
        // The compiled expression (the regular expression engine's object, above the core).
        pelgc::RCObject* compiled = nullptr;
        int64_t stamp = 0;
        int32_t useCount = 0;
    };
    // On a miss the caller compiles and fills the entry with fill.
    struct Result {
        Entry* entry;
        bool hit;
    };

    [[nodiscard]] Result lookup(const String* pattern, const String* options);
    [[nodiscard]] bool contains(const String* pattern, const String* options) const;
    // Stores what a missed entry now holds, replacing what it held; the entry takes a counted
    // reference on each.
    static void fill(Entry& entry, String* pattern, String* options, pelgc::RCObject* compiled);
    // Empties every entry and the counters (which also turns a disabled cache back on).
    void clear();

    [[nodiscard]] bool isDisabled() const { return disabled_; }
    [[nodiscard]] int64_t lookupCount() const { return lookups_; }

private:
    [[nodiscard]] Entry* find(const String* pattern, const String* options);
    // Drops the entry's references (and, for evict, its use record too).
    static void releaseHeld(Entry& entry);
    static void evict(Entry& entry);

    // The entries hold counted references; the core's scan marks them.
    Entry entries_[kEntryCount];
    int64_t lookups_ = 0;
    int64_t evictedAfterOneUse_ = 0;
    int64_t reuses_ = 0;
    bool disabled_ = false;
};

}  // namespace vexcore
