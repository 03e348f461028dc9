#pragma once

#include <cstdint>

#include "platform/gc/GCRoot.h"

namespace vexcore {

class String;

// What string creation needs of its owning VM core: the collected heap the strings live in and the
// shared strings (the empty string and the 128 one-unit strings for the units 0 to 127). The shared
// strings do not exist until the core calls makeSharedStrings at the end of its start-up; until then
// creation makes ordinary strings for empty and one-unit texts.
//
// The shared strings are static strings over constant text, made sticky so that no count operation
// ever frees them, and kept in a root of the context's own so that no collection frees them either
// (whether or not the context lives in memory the collector scans); the heap reclaims them when it
// goes.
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
    [[nodiscard]] bool hasSharedStrings() const { return shared_.empty != nullptr; }

    // Null until makeSharedStrings has run.
    [[nodiscard]] String* emptyString() const { return shared_.empty; }
    // The shared string of one unit below 128; null until makeSharedStrings has run.
    [[nodiscard]] String* oneUnitString(uint32_t unit) const { return shared_.oneUnit[unit & 0x7F]; }

private:
    struct SharedStrings {
        String* empty = nullptr;
        String* oneUnit[128] = {};
    };

    pelgc::GC* gc_;
    SharedStrings shared_;
    // A conservative root over shared_.
    pelgc::GCRoot sharedRoot_;
};

}  // namespace vexcore
