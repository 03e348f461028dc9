#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"
#include "player/legacy/ScriptAtom.h"

namespace lumio {

// The values an Array sort works on: one counted value per element, copied from the array once. The
// collector traces 250 entries per step of incremental marking, so a huge sort does not stall one.
class SortValueList : public pelgc::GCObject {
public:
    static constexpr uint32_t kMaxCount = 0x20000000;
    static constexpr uint32_t kEntriesPerTraceStep = 250;

    // A count above kMaxCount aborts as too large. Every entry starts undefined.
    [[nodiscard]] static SortValueList* create(pelgc::GC* gc, uint32_t count);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] ScriptAtom operator[](uint32_t index) const { return entries()[index]; }
    // Stores the value, counted.
    void set(uint32_t index, ScriptAtom value);
    // Every entry back to undefined, letting go of the counts.
    void clear();

private:
    explicit SortValueList(uint32_t count);
    [[nodiscard]] ScriptAtom* entries() const {
        return reinterpret_cast<ScriptAtom*>(const_cast<SortValueList*>(this) + 1);
    }

    uint32_t count_;
};

// The fields of a sort on fields: each an interned name with the options it compares by.
class SortFieldList : public pelgc::GCObject {
public:
    static constexpr uint32_t kMaxCount = 0x10000000;
    static constexpr uint32_t kEntriesPerTraceStep = 250;

    struct Field {
        ScriptAtom name;
        int32_t options;
    };

    // A count above kMaxCount aborts as too large. Every field starts with no name and options 0.
    [[nodiscard]] static SortFieldList* create(pelgc::GC* gc, uint32_t count);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] const Field& operator[](uint32_t index) const { return fields()[index]; }
    void setName(uint32_t index, ScriptAtom name);
    void setOptions(uint32_t index, int32_t options) { fields()[index].options = options; }

private:
    explicit SortFieldList(uint32_t count);
    [[nodiscard]] Field* fields() const { return reinterpret_cast<Field*>(const_cast<SortFieldList*>(this) + 1); }

    uint32_t count_;
};

static_assert(sizeof(SortValueList) % 8 == 0 && sizeof(SortFieldList) % 8 == 0, "entries follow word-aligned");

}  // namespace lumio
