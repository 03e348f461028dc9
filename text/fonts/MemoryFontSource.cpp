/*
 * Serves font tables straight from a block of bytes in memory. create builds the object in
 * allocator memory and parses the file header through the object's own bounds-checked readers.
 * Table queries then go through tableRecord, and loadTable returns a pointer into the block
 * instead of a copy, so the bytes must outlive the source and the pointers it hands out.
 */
#include "text/fonts/MemoryFontSource.h"

#include <new>

#include "text/fonts/BuiltinNotdefFont.h"

namespace lumio::fonts {

namespace {
constexpr auto kSource = FontComponent::MemorySource;
constexpr FontStatus kMemorySourceAllocation = fontCode(1, kSource, FailureKind::Allocation);
constexpr FontStatus kReadBeyondFile = fontCode(2, kSource, FailureKind::TableUnavailable);
constexpr FontStatus kNoFaces = fontCode(3, kSource, FailureKind::InvalidData);
constexpr FontStatus kTableBeyondFile = fontCode(4, kSource, FailureKind::TableUnavailable);
}  // namespace

MemoryFontSource* MemoryFontSource::create(FontAllocator& allocator, FontStatus* status, const uint8_t* data,
                                           uint64_t length, uintptr_t identifier, uint32_t* outFaceCount) {
    void* block = allocator.allocate(sizeof(MemoryFontSource));
    if (!block) {
        setFontStatus(status, kMemorySourceAllocation);
        return nullptr;
    }
    // Placement new into an allocator block means the object must end through release(), not
    // delete.
    auto* source = new (block) MemoryFontSource(allocator, data, length, identifier);
    SfntHeader header = parseSfntHeader(status, *source, 0);
    if (header.isCollection && header.faceCount == 0) setFontStatus(status, kNoFaces);
    // A failure already in the cell before the call also ends here, so callers should pass a cell
    // that holds 0.
    if (failed(status)) {
        source->release();
        return nullptr;
    }
    source->isCollection_ = header.isCollection;
    if (outFaceCount) *outFaceCount = header.faceCount;
    return source;
}

uint16_t MemoryFontSource::readU16(FontStatus* status, uint64_t offset) const {
    // Testing offset first keeps the subtraction from wrapping. In a 10-byte file a two-byte read
    // at 8 passes and one at 9 fails.
    if (offset > length_ || length_ - offset < 2) {
        setFontStatus(status, kReadBeyondFile);
        return 0;
    }
    return static_cast<uint16_t>((data_[offset] << 8) | data_[offset + 1]);
}

uint32_t MemoryFontSource::readU32(FontStatus* status, uint64_t offset) const {
    if (offset > length_ || length_ - offset < 4) {
        setFontStatus(status, kReadBeyondFile);
        return 0;
    }
    const uint8_t* p = data_ + offset;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

TableRecord MemoryFontSource::tableRecord(FontStatus* status, uint32_t tag, uint32_t face) const {
    if (failed(status)) return {};
    // Directory reads go through a cell of their own: a damaged directory means "no such table",
    // which each caller reports in its own way.
    FontStatus own = 0;
    TableRecord record = findTable(&own, *this, isCollection_, face, tag);
    // A zero tag stands for no record; loadTable and hasTable test for it.
    if (own != 0 || record.tag == 0) return {};
    return record;
}

const uint8_t* MemoryFontSource::loadTable(FontStatus* status, uint32_t tag, uint32_t face, uint64_t* outLength) {
    TableRecord record = tableRecord(status, tag, face);
    if (record.tag == 0) return nullptr;
    // Compares against the bytes left after the offset, so offset plus length is never formed and
    // cannot overflow.
    if (record.offset > length_ || record.length > length_ - record.offset) {
        setFontStatus(status, kTableBeyondFile);
        return nullptr;
    }
    // Written on success only; after a null return the caller's variable is unchanged.
    if (outLength) *outLength = record.length;
    return data_ + record.offset;
}

bool MemoryFontSource::hasTable(FontStatus* status, uint32_t tag, uint32_t face) {
    return tableRecord(status, tag, face).tag != 0;
}

uint64_t MemoryFontSource::tableLength(FontStatus* status, uint32_t tag, uint32_t face) {
    return tableRecord(status, tag, face).length;
}

SfntTable* MemoryFontSource::openTable(FontAllocator& allocator, FontStatus* status, uint32_t face, uint32_t tag) {
    return SfntTable::openSourceTable(allocator, status, *this, face, tag);
}

void MemoryFontSource::release() {
    // The allocator reference is taken out first because the member may not be used once the
    // destructor has run.
    FontAllocator& allocator = allocator_;
    this->~MemoryFontSource();
    allocator.release(this);
}

MemoryFontSource* createBuiltinNotdefSource(FontAllocator& allocator, FontStatus* status) {
    return MemoryFontSource::create(allocator, status, builtinNotdefFont().data(), builtinNotdefFont().size(), 0,
                                    nullptr);
}

}  // namespace lumio::fonts
