#pragma once

#include <cstdint>

namespace pelgc {
class GC;
}

namespace vexcore {

class String;

// What string creation needs of its owning VM core: the collected heap the strings live in and the
// shared strings (the empty string and the 128 one-unit strings for the units 0 to 127). The shared
// strings do not exist until the core calls makeSharedStrings at the end of its start-up; until then
// creation makes ordinary strings for empty and one-unit texts.
//
// The shared strings are static strings over constant text, made sticky so that no count operation
// ever frees them; the collector reclaims them with the heap.
class StringContext {
public:
    // Registers the context as its collector's, so that string operations that are given no core
    // (substring, append) find the shared strings through the heap their string lives in.
    explicit StringContext(pelgc::GC* gc);
    ~StringContext();
    StringContext(const StringContext&) = delete;
    StringContext& operator=(const StringContext&) = delete;

    // The context registered for a collector, or null.
    [[nodiscard]] static StringContext* of(const pelgc::GC* gc);

    [[nodiscard]] pelgc::GC* gc() const { return gc_; }

    // Makes the shared strings; a second call does nothing.
    void makeSharedStrings();
    [[nodiscard]] bool hasSharedStrings() const { return emptyString_ != nullptr; }

    // Null until makeSharedStrings has run.
    [[nodiscard]] String* emptyString() const { return emptyString_; }
    // The shared string of one unit below 128; null until makeSharedStrings has run.
    [[nodiscard]] String* oneUnitString(uint32_t unit) const { return oneUnitStrings_[unit & 0x7F]; }

private:
    pelgc::GC* gc_;
    String* emptyString_ = nullptr;
    String* oneUnitStrings_[128] = {};
};

}  // namespace vexcore
