#pragma once

#include <cstddef>
#include <cstdint>

#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontStatus.h"

namespace lumio::fonts {

class SfntTable;

// One font file that hands out its tables. Kind 0 sources give byte ranges that loadTable can hand
// out directly; kind 1 sources supply their own tables (platform fonts) and are locked around use.
class FontSource {
public:
    explicit FontSource(int kind) : kind_(kind) {}
    virtual ~FontSource() = default;
    FontSource(const FontSource&) = delete;
    FontSource& operator=(const FontSource&) = delete;

    [[nodiscard]] int kind() const { return kind_; }
    // The table's bytes with their length, or null when the table cannot be had.
    [[nodiscard]] virtual const uint8_t* loadTable(FontStatus* status, uint32_t tag, uint32_t face,
                                                   uint64_t* outLength) = 0;
    [[nodiscard]] virtual bool hasTable(FontStatus* status, uint32_t tag, uint32_t face) = 0;
    // The table's length in bytes, 0 when absent.
    [[nodiscard]] virtual uint64_t tableLength(FontStatus* status, uint32_t tag, uint32_t face) = 0;
    // A reader over the table, or null.
    [[nodiscard]] virtual SfntTable* openTable(FontAllocator& allocator, FontStatus* status, uint32_t face,
                                               uint32_t tag) = 0;
    // The word its creator gave it.
    [[nodiscard]] virtual uintptr_t identifier() const { return 0; }
    virtual void lock() {}
    virtual void unlock() {}
    // Frees the source through the allocator that made it.
    virtual void release() = 0;

private:
    int kind_;
};

// A direct view of part of a table: on entry `length` all ones means to the end of the table.
struct TableSpan {
    const uint8_t* data = nullptr;
    uint64_t length = ~uint64_t{0};
    uint64_t offset = 0;
    const uint8_t* held = nullptr;
};

// Big-endian reads bounded by the table length over one table of one face. A failed read returns 0
// and records a status; callers test the status at their decision points. A source-backed reader
// loads its bytes on first use.
class SfntTable {
public:
    // Over bytes already in memory (a span of another table); null on a bad length or allocation.
    [[nodiscard]] static SfntTable* createMemoryTable(FontAllocator& allocator, FontStatus* status,
                                                      const uint8_t* data, uint64_t length);
    // Over a table of a kind-0 source, loaded on first use; null (without status) when the source
    // does not have the table.
    [[nodiscard]] static SfntTable* openSourceTable(FontAllocator& allocator, FontStatus* status,
                                                    FontSource& source, uint32_t face, uint32_t tag);

    void release();

    // Reads of loaded bytes inside the table are inline; the rest (loading, failures) is not.
    [[nodiscard]] uint8_t readU8(FontStatus* status, uint64_t offset) {
        if (data_ && offset < length_) return data_[offset];
        return readU8Slow(status, offset);
    }
    [[nodiscard]] int8_t readS8(FontStatus* status, uint64_t offset) {
        return static_cast<int8_t>(readU8(status, offset));
    }
    [[nodiscard]] uint16_t readU16(FontStatus* status, uint64_t offset) {
        if (data_ && offset < length_ && length_ - offset >= 2) {
            return static_cast<uint16_t>((data_[offset] << 8) | data_[offset + 1]);
        }
        return readU16Slow(status, offset);
    }
    [[nodiscard]] int16_t readS16(FontStatus* status, uint64_t offset) {
        return static_cast<int16_t>(readU16(status, offset));
    }
    [[nodiscard]] uint32_t readU24(FontStatus* status, uint64_t offset);
    [[nodiscard]] uint32_t readU32(FontStatus* status, uint64_t offset) {
        if (data_ && offset < length_ && length_ - offset >= 4) {
            const uint8_t* p = data_ + offset;
            return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
        }
        return readU32Slow(status, offset);
    }
    [[nodiscard]] int32_t readS32(FontStatus* status, uint64_t offset) {
        return static_cast<int32_t>(readU32(status, offset));
    }
    // The loaded bytes at offset when `size` of them lie inside the table, else null, recording
    // nothing: a search over many records checks their bounds once and reads them directly.
    [[nodiscard]] const uint8_t* loadedBytes(uint64_t offset, uint64_t size) const {
        return data_ && offset <= length_ && size <= length_ - offset ? data_ + offset : nullptr;
    }
    void acquireSpan(FontStatus* status, TableSpan& span);
    void releaseSpan(TableSpan& span);
    // Forgets the loaded bytes of a source-backed table.
    void purge();
    [[nodiscard]] uint64_t length();

    [[nodiscard]] uint32_t tag() const { return tag_; }
    [[nodiscard]] uint32_t heldSpans() const { return heldSpans_; }

private:
    SfntTable(FontAllocator& allocator, FontSource* source, uint32_t face, uint32_t tag)
        : allocator_(allocator), source_(source), face_(face), tag_(tag) {}
    ~SfntTable() = default;

    static constexpr uint64_t kUnset = ~uint64_t{0};

    bool ensureLoaded(FontStatus* status, FontStatus loadCode);
    [[nodiscard]] uint8_t readU8Slow(FontStatus* status, uint64_t offset);
    [[nodiscard]] uint16_t readU16Slow(FontStatus* status, uint64_t offset);
    [[nodiscard]] uint32_t readU32Slow(FontStatus* status, uint64_t offset);
    // The bytes at offset when `size` of them lie inside the table; null (with a status) otherwise.
    const uint8_t* bytesAt(FontStatus* status, uint64_t offset, uint64_t size, FontStatus loadCode,
                           FontStatus boundsCode) {
        if (!data_ && !ensureLoaded(status, loadCode)) return nullptr;
        if (offset > length_ || size > length_ - offset) {
            setFontStatus(status, boundsCode);
            return nullptr;
        }
        return data_ + offset;
    }

    FontAllocator& allocator_;
    FontSource* source_;
    uint32_t face_;
    uint32_t tag_;
    const uint8_t* data_ = nullptr;
    uint64_t length_ = kUnset;
    uint32_t heldSpans_ = 0;
};

// Releases a reader when it is not null.
inline void releaseTable(SfntTable*& table) {
    if (table) table->release();
    table = nullptr;
}

}  // namespace lumio::fonts
