/*
 * Gives bounded access to one font table, held either as caller-supplied memory or as bytes that a
 * FontSource loads on demand. Reads that miss the inline path, and span requests, go through
 * ensureLoaded, which fills data_ and length_ together. purge drops both again so that the next
 * read reloads them. Objects live in allocator memory and end through release, and the table
 * stores plain pointers to its source and bytes, which must outlive it.
 */
#include "text/fonts/SfntTable.h"

#include <new>

namespace lumio::fonts {

namespace {

constexpr auto kReaders = FontComponent::TableReaders;
constexpr FontStatus kU8Load = fontCode(114, kReaders, FailureKind::TableUnavailable);
constexpr FontStatus kU8Bounds = fontCode(120, kReaders, FailureKind::TableUnavailable);
constexpr FontStatus kU16Load = fontCode(142, kReaders, FailureKind::TableUnavailable);
constexpr FontStatus kU16Bounds = fontCode(148, kReaders, FailureKind::TableUnavailable);
constexpr FontStatus kU24Load = fontCode(202, kReaders, FailureKind::TableUnavailable);
constexpr FontStatus kU24Bounds = fontCode(208, kReaders, FailureKind::TableUnavailable);
constexpr FontStatus kU32Load = fontCode(229, kReaders, FailureKind::TableUnavailable);
constexpr FontStatus kU32Bounds = fontCode(235, kReaders, FailureKind::TableUnavailable);
constexpr FontStatus kSpanLoad = fontCode(313, kReaders, FailureKind::TableUnavailable);
constexpr FontStatus kSpanOffset = fontCode(325, kReaders, FailureKind::TableUnavailable);
constexpr FontStatus kSourceKind = fontCode(391, kReaders, FailureKind::InvalidArgument);
constexpr FontStatus kSourceAllocation = fontCode(397, kReaders, FailureKind::Allocation);
constexpr FontStatus kMemoryLength = fontCode(455, kReaders, FailureKind::InvalidArgument);
constexpr FontStatus kMemoryAllocation = fontCode(461, kReaders, FailureKind::Allocation);

// Callers see these numbers, and each pairs a distinct code with its failing step: 114 * 65536 +
// 518 = 7471622 for a failed load in readU8, and 120 in place of 114 for its bounds.
static_assert(kU8Load == 7471622 && kU8Bounds == 7864838 && kU16Load == 9306630 && kU16Bounds == 9699846);
static_assert(kU24Load == 13238790 && kU24Bounds == 13632006 && kU32Load == 15008262 && kU32Bounds == 15401478);
static_assert(kSpanLoad == 20513286 && kSpanOffset == 21299718 && kSourceKind == 25625091);
static_assert(kSourceAllocation == 26018305 && kMemoryLength == 29819395 && kMemoryAllocation == 30212609);

}  // namespace

SfntTable* SfntTable::createMemoryTable(FontAllocator& allocator, FontStatus* status, const uint8_t* data,
                                        uint64_t length) {
    if (length > uint64_t{INT64_MAX}) {
        setFontStatus(status, kMemoryLength);
        return nullptr;
    }
    void* block = allocator.allocate(sizeof(SfntTable));
    if (!block) {
        setFontStatus(status, kMemoryAllocation);
        return nullptr;
    }
    // A null source marks a memory table: ensureLoaded cannot fetch for it and purge leaves it
    // alone.
    auto* table = new (block) SfntTable(allocator, nullptr, 0, 0);
    table->data_ = data;
    table->length_ = length;
    return table;
}

SfntTable* SfntTable::openSourceTable(FontAllocator& allocator, FontStatus* status, FontSource& source, uint32_t face,
                                      uint32_t tag) {
    if (source.kind() != 0) {
        setFontStatus(status, kSourceKind);
        return nullptr;
    }
    void* block = allocator.allocate(sizeof(SfntTable));
    if (!block) {
        setFontStatus(status, kSourceAllocation);
        return nullptr;
    }
    auto* table = new (block) SfntTable(allocator, &source, face, tag);
    // A table the directory does not list is no error at this level.
    if (!source.hasTable(status, tag, face)) {
        table->release();
        return nullptr;
    }
    return table;
}

void SfntTable::release() {
    // The reference is copied out first because the member may not be used once the destructor has
    // run.
    FontAllocator& allocator = allocator_;
    this->~SfntTable();
    allocator.release(this);
}

bool SfntTable::ensureLoaded(FontStatus* status, FontStatus loadCode) {
    if (data_) return true;
    // A table cannot be loaded once a failure is recorded.
    if (!source_ || failed(status)) {
        setFontStatus(status, loadCode);
        return false;
    }
    uint64_t length = 0;
    const uint8_t* data = source_->loadTable(status, tag_, face_, &length);
    if (!data || failed(status)) {
        setFontStatus(status, loadCode);
        return false;
    }
    // The fields change only after a successful load, so a failed attempt leaves the table
    // unloaded and a later call with a clear status tries again.
    data_ = data;
    length_ = length;
    return true;
}

uint8_t SfntTable::readU8Slow(FontStatus* status, uint64_t offset) {
    const uint8_t* p = bytesAt(status, offset, 1, kU8Load, kU8Bounds);
    return p ? p[0] : 0;
}

uint16_t SfntTable::readU16Slow(FontStatus* status, uint64_t offset) {
    const uint8_t* p = bytesAt(status, offset, 2, kU16Load, kU16Bounds);
    return p ? static_cast<uint16_t>((p[0] << 8) | p[1]) : 0;
}

uint32_t SfntTable::readU24(FontStatus* status, uint64_t offset) {
    const uint8_t* p = bytesAt(status, offset, 3, kU24Load, kU24Bounds);
    return p ? (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2] : 0;
}

uint32_t SfntTable::readU32Slow(FontStatus* status, uint64_t offset) {
    const uint8_t* p = bytesAt(status, offset, 4, kU32Load, kU32Bounds);
    return p ? (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3] : 0;
}

void SfntTable::acquireSpan(FontStatus* status, TableSpan& span) {
    // Acquiring a span that is still held gives back the earlier hold first, which keeps
    // heldSpans_ at one count per span.
    if (span.held) releaseSpan(span);
    if (!ensureLoaded(status, kSpanLoad)) {
        span.length = 0;
        return;
    }
    // This must follow the load, since length_ may itself be unset before it.
    if (span.length == kUnset) span.length = length_;
    if (span.offset > length_) {
        setFontStatus(status, kSpanOffset);
        span.length = 0;
        return;
    }
    // The offset check above keeps the subtraction from wrapping. In a 100-byte table, offset 90
    // with length 20 is cut to 10 rather than refused.
    if (span.length > length_ - span.offset) span.length = length_ - span.offset;
    // An offset equal to the table length ends here as an empty span. It is not a failure, and
    // held stays null, so it is not counted and releasing it does nothing.
    if (span.length == 0) {
        span.data = nullptr;
        return;
    }
    span.data = data_ + span.offset;
    span.held = data_;
    ++heldSpans_;
}

void SfntTable::releaseSpan(TableSpan& span) {
    if (!span.held) return;
    if (heldSpans_ > 0) --heldSpans_;
    // Clearing held makes a second release of the same span harmless to the count.
    span.held = nullptr;
}

void SfntTable::purge() {
    // Memory tables have no source to reload from, so their bytes must stay.
    if (!source_) return;
    data_ = nullptr;
    length_ = kUnset;
}

uint64_t SfntTable::length() {
    // Asks the source for the size without loading the bytes, and keeps the answer, including 0
    // for an absent table. data_ is still null then, so a later read goes through the load, which
    // sets length_ anew.
    if (length_ == kUnset && source_) {
        // Its own status cell: a failure here never reaches the caller's.
        FontStatus own = 0;
        length_ = source_->tableLength(&own, tag_, face_);
    }
    return length_ == kUnset ? 0 : length_;
}

}  // namespace lumio::fonts
