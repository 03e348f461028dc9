#include "vm/core/String.h"

#include <algorithm>
#include <cstring>

#include "platform/gc/GC.h"
#include "platform/gc/GCAllocFree.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCObjectObserver.h"
#include "vm/core/DecimalDigits.h"
#include "vm/core/SampledTypeCodes.h"
#include "vm/core/ShortTextCopy.h"
#include "vm/core/StringLimits.h"

namespace vexcore {

namespace {

// The usable size in bytes of a collected block, as its page header records it (the item size of
// its size class, or the whole usable size of a large block).
uint32_t usableBlockSize(const void* block) { return pelgc::GC::headerOf(block)->itemSize; }

// Empty text for empty strings made while the core's shared strings do not exist yet.
constexpr char kNoText[] = "";

// The units of a piece after end, in the given width; returns the end of the written units. The
// pieces of joined text are mostly a few units, for which a library call costs more than the copy.
void* copyJoinedPiece(const void* units, int32_t count, int32_t unitsWidth, void* end, int32_t width) {
    if (unitsWidth == 0 && width == 0 && count > 0) {
        copyShortText(end, units, static_cast<std::size_t>(count));
        return static_cast<uint8_t*>(end) + count;
    }
    return String::copyUnits(units, end, count, unitsWidth, width);
}

}  // namespace

String::String(uintptr_t buffer, String* master, int32_t length, uint32_t flags) : String(buffer, length, flags) {
    masterOrValue_.master = master;
    // A new object needs no marking barrier (the final mark rescans one that a slice blackened from the
    // thread stack), only the count.
    if (master != nullptr) master->incrementRef();
    // A profiler following objects learns that a string was made.
    if (pelgc::GCObjectObserver* observer = pelgc::GC::headerOf(this)->gc->objectObserver()) [[unlikely]] {
        observer->onNewObject(this, kSampledStringType);
    }
}

String::~String() {
    // A dependent string's reference on its master ends with it; a dynamic string returns its buffer
    // at once instead of leaving it to the sweep; a static string owns nothing.
    if (isDependent()) releaseMaster();
    if (isDynamic() && buffer_ != 0) pelgc::GC::freeObject(reinterpret_cast<void*>(buffer_.get()));
    buffer_.clear();
    masterOrValue_.master = nullptr;
    length_ = 0;
    flags_ = 0;
}

bool String::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    gc->traceObject(ownedBlock());
    return false;
}

void String::releaseMaster() {
    String* master = masterOrValue_.master;
    masterOrValue_.master = nullptr;
    if (master != nullptr) pelgc::RCObject::decrementRef(master);
}

// ---- Creation -----------------------------------------------------------------------------------

String* String::createDynamic(pelgc::GC* gc, const void* source, int32_t length, int32_t width, bool known7Bit,
                              int32_t extra) {
    // The whole buffer must stay below 2^31 units and 2^31 bytes.
    if (length < 0 || extra < 0 || width < 0 || width > 1) pelgc::GCHeap::abortObjectTooLarge();
    const int64_t units = int64_t{length} + extra;
    requireBelowLimit(units << width);

    // Ask for all the room; when memory is short, settle for a smaller extra that must succeed.
    void* buffer = gc->alloc(static_cast<std::size_t>(units << width), pelgc::GC::kCanFail);
    if (buffer == nullptr) {
        const int64_t smallerExtra = std::min<int64_t>(extra, 16384 >> width);
        buffer = gc->alloc(static_cast<std::size_t>((length + smallerExtra) << width), 0);
    }

    // Everything the block offers beyond the text counts as spare room.
    uint32_t flags = kDynamicKind | static_cast<uint32_t>(width);
    if (width == 0 && known7Bit) flags |= k7BitBit;
    String* string = new (gc) String(reinterpret_cast<uintptr_t>(buffer), nullptr, length, flags);
    const int64_t spare = (usableBlockSize(buffer) >> width) - int64_t{length};
    // A spare count too big for its field leaves the block's end unreachable for in-place growth,
    // which only costs a copy later.
    string->setSpareUnits(static_cast<int32_t>(std::min<int64_t>(spare, kMaxSpareUnits)));

    // Copy the source text in, when there is one.
    if (source != nullptr) copyUnits(source, buffer, length, width, width);
    return string;
}

String* String::createInlineObserved(pelgc::GC* gc, std::size_t textBytes, int32_t length, uint32_t flags) {
    void* memory = String::operator new(sizeof(String) + textBytes, gc);
    return ::new (memory) String(reinterpret_cast<uintptr_t>(memory) + sizeof(String), nullptr, length, flags);
}

String* String::createLatin1(StringContext* core, const char* bytes, int32_t length, int32_t widthRequest,
                             bool isStatic) {
    // A null text is empty; a negative length means the text ends at its first zero byte.
    if (bytes == nullptr) {
        length = 0;
    } else if (length < 0) {
        length = checkedStrlen(bytes);
    }
    pelgc::GC* gc = core->gc();

    // A 16-bit string was asked for: widen the bytes.
    if (widthRequest == 1) {
        String* wide = createDynamic(gc, nullptr, length, 1, false, 0);
        copyUnits(bytes, const_cast<void*>(wide->textAddress()), length, 0, 1);
        return wide;
    }

    // Empty and one 7-bit unit text are the shared strings.
    if (core->hasSharedStrings()) {
        if (length == 0) return core->emptyString();
        if (length == 1 && static_cast<uint8_t>(bytes[0]) < 128) return core->oneUnitString(bytes[0]);
    }

    // Static text (and the empty text) is used in place; anything else is copied.
    if (bytes == nullptr || isStatic) {
        return new (gc) String(reinterpret_cast<uintptr_t>(bytes != nullptr ? bytes : kNoText), nullptr, length,
                               kStaticKind);
    }
    return createDynamic(gc, bytes, length, 0, false, 0);
}

String* String::createUTF16(StringContext* core, const char16_t* units, int32_t length, int32_t widthRequest,
                            bool isStatic, bool strict) {
    static constexpr char16_t kNoUnits[] = u"";
    // A null text is empty; a negative length means the text ends at its first zero unit.
    if (units == nullptr) {
        length = 0;
    } else if (length < 0) {
        length = wideStrlen(units);
    }
    pelgc::GC* gc = core->gc();

    // 16-bit units as they are.
    auto takeAsWide = [&]() -> String* {
        if (units == nullptr || isStatic) {
            return new (gc) String(reinterpret_cast<uintptr_t>(units != nullptr ? units : kNoUnits), nullptr, length,
                                   kStaticKind | kWidthBit);
        }
        return createDynamic(gc, units, length, 1, false, 0);
    };
    if (widthRequest == 1) return takeAsWide();

    // One scan: does any unit need 16 bits, are all below 128, is there an unpaired high surrogate.
    bool needsWide = false;
    bool all7Bit = true;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = units[i];
        if (unit < 128) continue;
        all7Bit = false;
        if (unit < 256) continue;
        needsWide = true;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const bool paired = i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
            if (!paired && strict) return nullptr;
            // A high surrogate is consumed with the unit after it, paired or not.
            ++i;
        }
    }

    // Text that needs 16 bits: as it is, unless 8 bits were required.
    if (needsWide) return widthRequest == 0 ? nullptr : takeAsWide();

    // Empty and one 7-bit unit text are the shared strings; anything else narrows to 8 bits.
    if (core->hasSharedStrings()) {
        if (length == 0) return core->emptyString();
        if (length == 1 && units[0] < 128) return core->oneUnitString(units[0]);
    }
    String* narrow = createDynamic(gc, nullptr, length, 0, all7Bit, 0);
    copyUnits(units, const_cast<void*>(narrow->textAddress()), length, 1, 0);
    return narrow;
}

String* String::copyToCore(StringContext* other) const {
    if (is16Bit()) return createUTF16(other, text16(), length_, 1, false, false);
    return createLatin1(other, reinterpret_cast<const char*>(text8()), length_, 0, false);
}

String* String::makeEmpty(pelgc::GC* gc) {
    return new (gc) String(reinterpret_cast<uintptr_t>(kNoText), nullptr, 0, kStaticKind | k7BitBit);
}

// ---- Storage ------------------------------------------------------------------------------------

const void* String::ownedBlock() const {
    if (isDependent()) return masterOrValue_.master;
    if (isDynamic()) return reinterpret_cast<const void*>(buffer_.get());
    return nullptr;
}

std::size_t String::bytesUsed() const {
    if (hasInlineText()) return usableBlockSize(this);
    if (!isDynamic()) return sizeof(String);
    return sizeof(String) + usableBlockSize(reinterpret_cast<const void*>(buffer_.get()));
}

void* String::copyUnits(const void* source, void* destination, int32_t count, int32_t sourceWidth,
                        int32_t destinationWidth) {
    if (count <= 0) return destination;
    if (sourceWidth == destinationWidth) {
        const std::size_t bytes = static_cast<std::size_t>(count) << sourceWidth;
        std::memmove(destination, source, bytes);
        return static_cast<uint8_t*>(destination) + bytes;
    }
    if (sourceWidth == 0) {
        const auto* from = static_cast<const uint8_t*>(source);
        auto* to = static_cast<char16_t*>(destination);
        for (int32_t i = 0; i < count; ++i) to[i] = from[i];
        return to + count;
    }
    const auto* from = static_cast<const char16_t*>(source);
    auto* to = static_cast<uint8_t*>(destination);
    for (int32_t i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(from[i]);
    return to + count;
}

void String::makeDynamic() {
    // A dynamic string already owns its buffer (and views of it may reach past its length).
    if (isDynamic()) return;
    // An exact-size copy: no spare room is counted, so nothing ever grows into it in place.
    const int32_t w = width();
    void* buffer = gc()->alloc(static_cast<std::size_t>(length_) << w, 0);
    copyUnits(textAddress(), buffer, length_, w, w);
    // The buffer goes through the barrier, as this string may already be marked. A dependent
    // string's master field gives up its reference; other kinds keep their cached readings.
    const bool wasDependent = isDependent();
    buffer_.set(gc(), reinterpret_cast<uintptr_t>(buffer));
    flags_ = (flags_ & ~kKindMask & ((1u << kSpareShift) - 1)) | kDynamicKind;
    if (wasDependent) releaseMaster();
}

void String::detachFromRange(const void* start, std::size_t length) {
    if (isDependent()) {
        makeDynamic();
        return;
    }
    if (!isStatic()) return;
    const uintptr_t text = buffer_;
    const auto first = reinterpret_cast<uintptr_t>(start);
    if (text >= first && text - first < length) makeDynamic();
}

void String::pruneDependent() {
    if (!isDependent()) return;
    const int32_t slack = is8Bit() ? 40 : 20;
    if (length_ < masterOrValue_.master->length_ - slack) makeDynamic();
}

// ---- Joining and cutting ------------------------------------------------------------------------

String* String::appendChars(const void* units, int32_t count, int32_t unitsWidth, const String* source) {
    // Nothing to append; one 7-bit unit onto the empty string is a shared string.
    if (count < 1) return this;
    if (length_ == 0 && count == 1) {
        const char16_t unit = unitsWidth == 0 ? static_cast<const uint8_t*>(units)[0]
                                              : static_cast<const char16_t*>(units)[0];
        if (unit < 128) {
            if (StringContext* core = StringContext::of(gc()); core != nullptr && core->hasSharedStrings()) {
                return core->oneUnitString(unit);
            }
        }
    }
    const Piece piece{units, count, unitsWidth, source};
    return appendPieces(&piece, 1);
}

String* String::appendPieces(const Piece* pieces, int32_t pieceCount) {
    const int32_t w = width();
    const int32_t n = length_;
    // The joined length must stay within the limit.
    int64_t total = n;
    int32_t unitsWidth = 0;
    for (int32_t i = 0; i < pieceCount; ++i) {
        total += pieces[i].count;
        unitsWidth = std::max(unitsWidth, pieces[i].width);
    }
    requireBelowLimit(total);
    const auto count = static_cast<int32_t>(total - n);
    if (count == 0) return this;
    // Texts known to be 7-bit join into a text known so (JSON's quoting and the regular expressions
    // then need not scan it); units from no string are not known.
    bool all7Bit = isKnown7Bit();
    for (int32_t i = 0; i < pieceCount && all7Bit; ++i) {
        all7Bit = pieces[i].source != nullptr && pieces[i].source->isKnown7Bit();
    }

    // Grow in place only into the spare room right after this string's end, and only when this
    // string's end is the end of the part of the buffer in use (nobody has grown past it yet).
    if (void* end = roomAfter(count, unitsWidth)) {
        for (int32_t i = 0; i < pieceCount; ++i) {
            end = copyJoinedPiece(pieces[i].units, pieces[i].count, pieces[i].width, end, w);
        }
        // An appendable string becomes the longer text itself; another gets a view on the grown buffer.
        if (isAppendable() && !isInterned()) {
            appendedInPlace(count);
            if (all7Bit) markKnown7Bit();
            return this;
        }
        String* owner = bufferOwner();
        owner->setSpareUnits(owner->spareUnits() - count);
        return new (gc()) String(static_cast<uintptr_t>(unitOffset()) << w, owner, static_cast<int32_t>(total),
                                 kDependentKind | static_cast<uint32_t>(w) | (all7Bit ? k7BitBit : 0u));
    }

    // Short text of a string that no register appends to goes inline; other text into a new buffer
    // with room to double.
    const int32_t newWidth = std::max(w, unitsWidth);
    String* grown = nullptr;
    if (!isAppendable() && (total << newWidth) <= kInlineTextBytes) {
        grown = createInline(gc(), static_cast<int32_t>(total), newWidth, all7Bit && newWidth == 0);
    } else {
        int64_t capacity = 32;
        if (total >= 32) {
            capacity = 2 * total;
            requireBelowLimit(capacity);
        }
        const int32_t extra = static_cast<int32_t>(std::min<int64_t>(capacity - total, kMaxSpareUnits));
        grown = createDynamic(gc(), nullptr, static_cast<int32_t>(total), newWidth, all7Bit && newWidth == 0, extra);
    }
    // The allocation may have run a reap or a collection: the source strings, read through their
    // pointers from here on, were seen on the stack and kept.
    void* end = copyUnits(textAddress(), const_cast<void*>(grown->textAddress()), n, w, newWidth);
    for (int32_t i = 0; i < pieceCount; ++i) {
        const void* units = pieces[i].source != nullptr ? pieces[i].source->textAddress() : pieces[i].units;
        end = copyJoinedPiece(units, pieces[i].count, pieces[i].width, end, newWidth);
    }
    // An appendable buffer owner has no reader but the register that takes the grown string in its
    // place (and no view on its buffer: making one reads the register, and a view would count as a
    // reference): its buffer goes back now rather than at its reap, so that the next growth can
    // reuse it, and the string is left empty.
    if (isAppendable() && isDynamic() && isCounted() && !isSticky() && RCObject::count() == 0) {
        gc()->free(reinterpret_cast<void*>(buffer_.get()));
        buffer_.set(gc(), reinterpret_cast<uintptr_t>(kNoText));
        flags_ = kStaticKind | k7BitBit;
        length_ = 0;
    }
    return grown;
}

String* String::appendDecimal(int64_t value) {
    const bool negative = value < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const int32_t count = decimalLength(magnitude) + (negative ? 1 : 0);
    uint8_t* end = nullptr;
    if (String* joined = joinedExactly(count, true, end)) [[likely]] {
        if (negative) *end = '-';
        writeDecimalBackwards(magnitude, reinterpret_cast<char*>(end + count));
        return joined;
    }
    char digits[kMaxDecimalDigits + 1];
    char* first = writeDecimalBackwards(magnitude, digits + sizeof digits);
    if (negative) *--first = '-';
    const Piece piece{first, count, 0, nullptr};
    return appendPieces(&piece, 1);
}

String* String::append(const String* other) {
    if (other == nullptr || other->isEmpty()) return this;
    return appendChars(other->textAddress(), other->length_, other->width(), other);
}

String* String::concat(String* left, String* right) {
    if (left == nullptr || left->isEmpty()) return right;
    if (right == nullptr || right->isEmpty()) return left;
    // Left is not empty: no shared one-unit string can be the result.
    const int64_t total = int64_t{left->length_} + right->length_;
    // Two short 8-bit texts (a word made of syllables, a name and its suffix) join into a new inline
    // string at once, as appendPieces would join them. The right string, read through its pointer
    // after the allocation, was seen on the stack and kept.
    uint8_t* end = nullptr;
    if (right->width() == 0 && total <= kInlineTextBytes) {
        if (String* joined = left->joinedExactly(right->length_, right->isKnown7Bit(), end)) {
            copyShortText(end, right->textAddress(), static_cast<std::size_t>(right->length_));
            return joined;
        }
    }
    const Piece piece{right->textAddress(), right->length_, right->width(), right};
    return left->appendPieces(&piece, 1);
}

String* String::substring(int32_t start, int32_t end) {
    // Clamp both ends to the string.
    start = std::clamp(start, 0, length_);
    end = std::clamp(end, 0, length_);

    // The whole string is itself.
    if (start == 0 && end == length_) return this;

    // Empty and one 7-bit unit results are the shared strings (or a new empty string).
    StringContext* core = nullptr;
    if (start >= end || (end == start + 1 && codeUnitAt(start) < 128)) {
        core = StringContext::of(gc());
        if (core != nullptr && core->hasSharedStrings()) {
            return start >= end ? core->emptyString() : core->oneUnitString(codeUnitAt(start));
        }
        if (start >= end) return makeEmpty(gc());
    }

    // A view on the buffer owner; a part of 7-bit text is 7-bit.
    String* owner = bufferOwner();
    const int32_t w = width();
    const auto offset = static_cast<uintptr_t>(unitOffset() + start) << w;
    return new (gc()) String(offset, owner, end - start,
                             kDependentKind | static_cast<uint32_t>(w) | (flags_ & k7BitBit));
}

namespace {

// A position or count: negative counts from the end (at least 0), else at most length.
int32_t fromEnd(int32_t value, int32_t length) {
    if (value < 0) return std::max(length + value, 0);
    return std::min(value, length);
}

}  // namespace

String* String::substr(int32_t start, int32_t count) {
    start = fromEnd(start, length_);
    count = fromEnd(count, length_);
    const int32_t end = length_ - count > start ? start + count : length_;
    return substring(start, end);
}

String* String::slice(int32_t start, int32_t end) {
    start = fromEnd(start, length_);
    end = std::max(fromEnd(end, length_), start);
    return substr(start, end - start);
}

// ---- Lengths of zero-terminated text ------------------------------------------------------------

int32_t checkedStrlen(const char* bytes) { return checkedLength(std::strlen(bytes)); }

int32_t wideStrlen(const char16_t* units) {
    std::size_t count = 0;
    while (units[count] != 0) {
        ++count;
        if (count >= static_cast<std::size_t>(String::kLengthLimit)) pelgc::GCHeap::abortObjectTooLarge();
    }
    return static_cast<int32_t>(count);
}

}  // namespace vexcore
