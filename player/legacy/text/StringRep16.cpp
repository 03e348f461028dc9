/*
 * Holds the text of legacy strings, either flat in one zero-terminated block or as a pending
 * concatenation. Joining copies nothing from the left part: the new node links to it as a prefix
 * and shares the right part's block. The first read that needs the units goes through flatten,
 * which gathers the chain into a fresh block and drops the links. Flattening changes the storage
 * but not the text, which is why a UTF-8 form can be cached beside it. Code-page and UTF-16 units
 * are kept apart by a flag that joining, comparing and case mapping consult.
 */
#include "player/legacy/text/StringRep16.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"
#include "base/text/CharsetTable.h"
#include "player/legacy/text/CodePageUnits.h"
#include "base/text/TextEncoding.h"
#include "vm/core/String.h"

namespace lumio {

namespace {

// The longest text a representation holds.
constexpr uint64_t kLongestStringRep16 = 2147483647;

// The count is tested before the unit is read, so units without a terminator are not read beyond
// count.
uint32_t stringRepUnitCount(const char16_t* units, uint32_t count) {
    if (units == nullptr) return 0;
    uint32_t length = 0;
    while (length < count && units[length] != 0) ++length;
    return length;
}

bool stringRepUnitsHoldNonASCII(const char16_t* units) {
    for (; *units != 0; ++units) {
        if (*units >= 0x80) return true;
    }
    return false;
}

}  // namespace

// 2^31 units would be 2^32 bytes, the first size refused. Callers here ask for one unit more than
// the text, for the terminator, so the longest flat text has 2^31 - 2 units.
char16_t* StringRep16::allocUTF16(pelgc::GC* gc, uint64_t units) {
    const uint64_t bytes = units * sizeof(char16_t);
    if (units >= (uint64_t{1} << 31)) pelgc::GCHeap::abortObjectTooLarge();
    return static_cast<char16_t*>(gc->alloc(static_cast<std::size_t>(bytes)));
}

// Even an empty text gets a block of one zero unit, so its buffer is not null and can be read as a
// terminated text.
StringRep16::StringRep16(const char16_t* units, uint32_t count, bool legacyCodePage)
    : legacyCodePage_(legacyCodePage ? 1 : 0) {
    const uint32_t length = stringRepUnitCount(units, count);
    char16_t* block = allocUTF16(gc(), uint64_t{length} + 1);
    if (length != 0) std::memcpy(block, units, length * sizeof(char16_t));
    block[length] = 0;
    buffer_ = block;
    length_ = length;
}

StringRep16::StringRep16(bool legacyCodePage, StringRep16* left, StringRep16* right)
    : legacyCodePage_(legacyCodePage ? 1 : 0) {
    // A text too long to represent is left without units.
    const uint64_t length = uint64_t{left->length_} + right->length_;
    if (length > kLongestStringRep16) return;
    // The node shares a single block with right, so right must have its whole text in one. Joining
    // "abc" and "de" gives length 5, a prefix of length 3 and a buffer holding just "de".
    right->flatten();
    buffer_ = right->buffer_.get();
    prefix_ = left;
    length_ = static_cast<uint32_t>(length);
}

// Chooses one kind of units for the joined text. Units below 128 mean the same in both kinds, so
// an ASCII right part takes the left's kind, and an ASCII left part takes the right's. If both
// hold higher units, the code-page side is converted and the result is UTF-16.
StringRep16* StringRep16::concatenated(StringRep16* left, StringRep16* right) {
    bool legacy = left->legacyCodePage_ != 0;
    // The right part is tested first, so appending ASCII text does not flatten a long pending left
    // part.
    if (left->legacyCodePage_ != right->legacyCodePage_ && right->readsAsNonASCII()) {
        if (!left->readsAsNonASCII()) {
            legacy = !legacy;
        } else {
            if (legacy) left = left->readThroughSystemCodePage();
            else right = right->readThroughSystemCodePage();
            legacy = false;
        }
    }
    return new (left->gc()) StringRep16(legacy, left, right);
}

// The caller must ensure that start + count stays within the source. The units are copied, not
// shared, because the slice needs its own terminator where the source may have more text.
StringRep16::StringRep16(StringRep16* source, uint32_t start, uint32_t count) : legacyCodePage_(source->legacyCodePage_) {
    source->flatten();
    char16_t* block = allocUTF16(gc(), uint64_t{count} + 1);
    std::memcpy(block, source->buffer_.get() + start, count * sizeof(char16_t));
    block[count] = 0;
    buffer_ = block;
    length_ = count;
}

// These two blocks come from the system allocator, not the collector, so they are released here.
// The units and linked representations are the collector's, reached through trace.
StringRep16::~StringRep16() {
    pelgc::systemFree(utf8_);
    pelgc::systemFree(cachedInteger_);
}

bool StringRep16::trace(pelgc::GC* gc, std::size_t) {
    lowerTwin_.trace(gc);
    buffer_.trace(gc);
    prefix_.trace(gc);
    return false;
}

// Fills the block from the end towards the start. For "abc" + "de" + "f", the last node copies 1
// unit to position 5, the one before it copies 2 units to position 3, and the flat first node
// copies 3 units to position 0. The walk is a loop, so a long chain costs no stack depth.
void StringRep16::flatten() {
    if (prefix_.get() == nullptr) return;
    char16_t* block = allocUTF16(gc(), uint64_t{length_} + 1);
    block[length_] = 0;
    // Each node of the chain holds the units after its prefix; the last node holds the start.
    const StringRep16* node = this;
    while (node->prefix_.get() != nullptr) {
        const StringRep16* prefix = node->prefix_.get();
        std::memcpy(block + prefix->length_, node->buffer_.get(), (node->length_ - prefix->length_) * sizeof(char16_t));
        node = prefix;
    }
    std::memcpy(block, node->buffer_.get(), node->length_ * sizeof(char16_t));
    // A new block is installed because the old one may be shared with the right part. Clearing the
    // prefix then marks this text as flat and lets go of the chain.
    buffer_ = block;
    prefix_ = nullptr;
}

const char16_t* StringRep16::getBuffer() {
    flatten();
    return buffer_.get();
}

// One unit maps to one unit, so a mapped text keeps its length and can be rewritten in place.
char16_t StringRep16::caseMappedUnit(char16_t unit, bool upper) const {
    if (unit < 0x80) {
        const char c = static_cast<char>(unit);
        return static_cast<uint8_t>(upper ? foldUpper(c) : foldLower(c));
    }
    // Code-page units mean characters of the system code page (or halves of double-byte ones); a
    // Unicode mapping would turn them into other characters, bytes the page lacks or lead bytes.
    if (legacyCodePage_ != 0) return unit;
    return upper ? vexcore::String::unitToUpper(unit) : vexcore::String::unitToLower(unit);
}

// Reads the buffer as it stands. On a pending concatenation that would be the right part alone, so
// callers flatten first.
bool StringRep16::holdsNonASCII() const { return buffer_.get() != nullptr && stringRepUnitsHoldNonASCII(buffer_.get()); }

bool StringRep16::readsAsNonASCII() {
    flatten();
    return holdsNonASCII();
}

StringRep16* StringRep16::readThroughSystemCodePage() {
    const std::u16string text = codePageUnitsToUtf16(getBuffer(), length_, charsetSystemCodePage());
    return new (gc()) StringRep16(text.c_str(), static_cast<uint32_t>(text.size()), false);
}

const char* StringRep16::cachedUTF8() {
    if (utf8_ == nullptr) utf8_ = utf16ToUtf8(getBuffer(), false);
    return utf8_;
}

char* StringRep16::toCString() {
    if (length_ == 0) return nullptr;
    if (legacyCodePage_ != 0) return unitsToCodePage(getBuffer(), 0, length_);
    // Duplicated because the caller frees the result, while the cached form must last as long as
    // this object.
    return stringDuplicate(cachedUTF8());
}

char* StringRep16::toUTF8() {
    if (length_ == 0) return nullptr;
    return stringDuplicate(cachedUTF8());
}

double StringRep16::charCodeAt(int32_t index) {
    // Negative indexes are sorted out before the cast below, which would turn them into large
    // positions and give 0 for code-page text.
    if (index < 0) return std::numeric_limits<double>::quiet_NaN();
    if (static_cast<uint32_t>(index) >= length_) return legacyCodePage_ != 0 ? 0.0 : std::numeric_limits<double>::quiet_NaN();
    return getBuffer()[index];
}

int32_t StringRep16::compare(StringRep16* other) {
    if (other == this) return 0;
    if (other == nullptr) return static_cast<int32_t>(length_);
    if (length_ == 0) return other->length_ != 0 ? 1 : 0;
    if (other->length_ == 0) return -1;
    // Both sides must be flat, since the tests below read the buffers directly.
    flatten();
    other->flatten();
    // Code-page units and UTF-16 agree only below 128.
    if (legacyCodePage_ != other->legacyCodePage_ && (holdsNonASCII() || other->holdsNonASCII())) return 1;
    return utf16Compare(buffer_.get(), other->buffer_.get());
}

int32_t StringRep16::compareChars(const char16_t* units, bool unitsAreLegacy) const {
    if (units == buffer_.get()) return 0;
    if (units == nullptr) return -1;
    if (length_ == 0) return units[0] != 0 ? 1 : 0;
    if (units[0] == 0) return -1;
    if ((legacyCodePage_ != 0) != unitsAreLegacy && (holdsNonASCII() || stringRepUnitsHoldNonASCII(units))) return 1;
    return utf16Compare(buffer_.get(), units);
}

StringRep16* StringRep16::caseMapped(bool upper) {
    const char16_t* source = getBuffer();
    // The constructor gives the copy a block of its own, so mapping in place leaves the source and
    // texts sharing its block unchanged.
    auto* mapped = new (gc()) StringRep16(source, length_, legacyCodePage_ != 0);
    char16_t* units = mapped->buffer_.get();
    for (uint32_t i = 0; i < length_; ++i) units[i] = caseMappedUnit(units[i], upper);
    return mapped;
}

// The scan stops at the first unit that lower-casing changes. An empty text has none and becomes
// its own twin. Names that differ only in case, such as "onLoad" and "ONLOAD", arrive at the same
// interned twin.
void StringRep16::computeLowerTwin(StringInterner& interner) {
    const char16_t* units = getBuffer();
    bool unchanged = true;
    for (uint32_t i = 0; i < length_ && unchanged; ++i) unchanged = caseMappedUnit(units[i], false) == units[i];
    if (unchanged) {
        lowerTwin_ = this;
        return;
    }
    StringRep16* twin = interner.internString16(caseMapped(false));
    // The interner may answer a representation it already held. Setting its twin here ensures that
    // following the link from a twin leads back to itself.
    twin->lowerTwin_ = twin;
    lowerTwin_ = twin;
}

// The pointer itself records whether an integer was set, so 0 differs from none. Later calls
// overwrite the same block.
void StringRep16::setCachedInteger(int32_t value) {
    if (cachedInteger_ == nullptr) cachedInteger_ = static_cast<int32_t*>(pelgc::systemAlloc(sizeof(int32_t)));
    *cachedInteger_ = value;
}

}  // namespace lumio
