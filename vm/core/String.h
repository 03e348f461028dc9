#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCWordMember.h"
#include "platform/gc/RCObject.h"
#include "vm/core/ShortTextCopy.h"
#include "vm/core/StringContext.h"

namespace vexcore {

// The virtual machine's immutable string. Text is stored as 8-bit code units (Latin-1) or as 16-bit
// code units (UTF-16); positions and lengths count code units and are signed 32-bit.
//
// Storage is one of three kinds:
// - dynamic: owns a buffer block on the collected heap, possibly with spare units at its end that
//   later appends grow into;
// - static: points at text it does not own (constant data, or text the caller keeps alive), or at
//   short text right after it in its own block (inline text: one block where a dynamic string
//   takes two, which dies with the string and never grows in place);
// - dependent: shows a stretch of another string's buffer, its master. The buffer field then holds a
//   byte offset, never an address: every read goes through text8()/text16().
//
// Invariants:
// - A master is never dependent; a dependent string has its master's width.
// - The cached numeric readings (flags 7 and 8) are only written on strings that are not dependent,
//   because a dependent string's master field is its master.
// - A buffer block is never shrunk or moved while a string uses it; only the buffer owner's spare
//   count and the caching flags change in place (single thread: the core that owns the heap), and
//   the length of an appendable string, which only the one register holding it can see.
//
// Every length that would reach 2^31 units or bytes ends in the heap's too-large-object abort.
class String final : public pelgc::RCObject {
public:
    // Flag bits.
    static constexpr uint32_t kWidthBit = 1u << 0;        // 16-bit units
    static constexpr uint32_t kKindMask = 3u << 1;
    static constexpr uint32_t kDynamicKind = 0;
    static constexpr uint32_t kStaticKind = 1u << 1;
    static constexpr uint32_t kDependentKind = 2u << 1;
    static constexpr uint32_t k7BitBit = 1u << 3;         // 8-bit text known to hold only units < 128
    static constexpr uint32_t kInternedBit = 1u << 4;     // the intern table's canonical copy
    static constexpr uint32_t kNotIntegerBit = 1u << 5;   // known not to read as a small integer
    static constexpr uint32_t kNotIndexBit = 1u << 6;     // known not to read as an array index
    static constexpr uint32_t kCachedIntegerBit = 1u << 7;
    static constexpr uint32_t kCachedIndexBit = 1u << 8;
    static constexpr uint32_t kAppendableBit = 1u << 9;   // held by one register only: appends go in place
    static constexpr uint32_t kSpareShift = 10;           // bits 10-31: spare units of a buffer owner
    static constexpr uint32_t kMaxSpareUnits = (1u << (32 - kSpareShift)) - 1;

    // Strings are shorter than this many units, and no string buffer reaches this many bytes.
    static constexpr int64_t kLengthLimit = int64_t{1} << 31;
    // The upper bound of the small integers that getIntAtom answers (exclusive).
    static constexpr uint32_t kSmallIntegerLimit = 1u << 28;
    // The Atom tags the string readings produce (string pointer, integer).
    static constexpr uint64_t kStringAtomTag = 2;
    static constexpr uint64_t kIntegerAtomTag = 6;

    // ---- Creation ------------------------------------------------------------------------------

    // A new dynamic string with room for at least length + extra units (width 0: 8-bit, 1: 16-bit),
    // holding a copy of source when given. known7Bit marks 8-bit text as below 128.
    [[nodiscard]] static String* createDynamic(pelgc::GC* gc, const void* source, int32_t length, int32_t width,
                                               bool known7Bit, int32_t extra);
    // A new string of length units (width 0: 8-bit, 1: 16-bit) of inline text, for the caller to
    // write before anything else reads it; at most kInlineTextBytes bytes of text. Inline (below).
    [[nodiscard]] static String* createInline(pelgc::GC* gc, int32_t length, int32_t width, bool known7Bit);
    // The longest text in bytes that joins make inline: a short name or key, which mostly nothing
    // appends to; a longer join gets a dynamic buffer with room to grow.
    static constexpr int64_t kInlineTextBytes = 32;
    // A string of Latin-1 bytes (null bytes: the empty text; a negative length measures to the first
    // zero byte). widthRequest 1 makes 16-bit units, -1 or 0 8-bit units. isStatic makes a static
    // string over the caller's bytes instead of a copy.
    [[nodiscard]] static String* createLatin1(StringContext* core, const char* bytes, int32_t length = -1,
                                              int32_t widthRequest = -1, bool isStatic = false);
    // A string of UTF-16 units (negative length: measure to the first zero unit). widthRequest -1
    // chooses the narrowest width, 0 insists on 8-bit (null when a unit does not fit), 1 takes the
    // units as they are. strict answers null for an unpaired high surrogate.
    [[nodiscard]] static String* createUTF16(StringContext* core, const char16_t* units, int32_t length = -1,
                                             int32_t widthRequest = -1, bool isStatic = false, bool strict = false);
    // A string of UTF-8 text (negative length: measure to the first zero byte). widthRequest -1
    // chooses the width from the text (16-bit when a character is above 254 or needs a surrogate
    // pair), 1 makes 16-bit units, 0 8-bit units (each character's low byte). isStatic lets 7-bit
    // text become a static string over the caller's bytes. strict answers null for an invalid
    // sequence, which lenient decoding reads as one Latin-1 unit per byte. allowLongForms is the
    // running content's switch that lets 8-bit creation decode 4-, 5- and 6-byte sequences.
    [[nodiscard]] static String* createUTF8(StringContext* core, const char* bytes, int32_t length = -1,
                                            int32_t widthRequest = -1, bool isStatic = false, bool strict = false,
                                            bool allowLongForms = false);
    // An equal string owned by another core's heap.
    [[nodiscard]] String* copyToCore(StringContext* other) const;

    ~String() override;

    // The collector's exact trace: the one block ownedBlock() names.
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // ---- Inspection ----------------------------------------------------------------------------

    [[nodiscard]] int32_t length() const { return length_; }
    [[nodiscard]] bool isEmpty() const { return length_ == 0; }
    // 0 for 8-bit units, 1 for 16-bit units.
    [[nodiscard]] int32_t width() const { return static_cast<int32_t>(flags_ & kWidthBit); }
    [[nodiscard]] bool is8Bit() const { return (flags_ & kWidthBit) == 0; }
    [[nodiscard]] bool is16Bit() const { return (flags_ & kWidthBit) != 0; }
    [[nodiscard]] bool isDynamic() const { return (flags_ & kKindMask) == kDynamicKind; }
    [[nodiscard]] bool isStatic() const { return (flags_ & kKindMask) == kStaticKind; }
    [[nodiscard]] bool isDependent() const { return (flags_ & kKindMask) == kDependentKind; }
    [[nodiscard]] bool isKnown7Bit() const { return (flags_ & k7BitBit) != 0; }
    // Set by the UTF-8 conversion when it found no unit of 128 or more in 8-bit text.
    void markKnown7Bit() const {
        if (is8Bit()) flags_ |= k7BitBit;
    }
    [[nodiscard]] bool isInterned() const { return (flags_ & kInternedBit) != 0; }
    // Set by the core's intern operation on the canonical copy.
    void markInterned() { flags_ |= kInternedBit; }
    [[nodiscard]] uint32_t flags() const { return flags_; }
    // Set by compiled code on a string it made for a register that nothing else reads without
    // first clearing the mark: the next append onto it may then grow this very string instead of
    // making a new one (appendPieces). Cleared when the register's value is read for any other use.
    [[nodiscard]] bool isAppendable() const { return (flags_ & kAppendableBit) != 0; }
    void markAppendable() { flags_ |= kAppendableBit; }
    void clearAppendable() { flags_ &= ~kAppendableBit; }
    // Free units at the end of a dynamic string's buffer block.
    [[nodiscard]] int32_t spareUnits() const { return static_cast<int32_t>(flags_ >> kSpareShift); }
    // Whether the text is inline, right after this object in its own block.
    [[nodiscard]] bool hasInlineText() const {
        return isStatic() && buffer_ == reinterpret_cast<uintptr_t>(this) + sizeof(String);
    }
    // The buffer owner of a dependent string, which the dependent holds a counted reference on;
    // null for the other kinds.
    [[nodiscard]] String* master() const { return isDependent() ? masterOrValue_.master : nullptr; }
    // The collected block this string keeps reachable: its master (dependent), its buffer (dynamic),
    // or nothing (static). The collector's exact trace of a string visits this one block.
    [[nodiscard]] const void* ownedBlock() const;

    // The text; valid while the string is reachable: the units of either width, text8 only for
    // 8-bit strings, text16 only for 16-bit strings.
    [[nodiscard]] const void* textAddress() const;
    [[nodiscard]] const uint8_t* text8() const { return static_cast<const uint8_t*>(textAddress()); }
    [[nodiscard]] const char16_t* text16() const { return static_cast<const char16_t*>(textAddress()); }
    [[nodiscard]] std::string_view latin1View() const {
        return {reinterpret_cast<const char*>(text8()), static_cast<std::size_t>(length_)};
    }
    [[nodiscard]] std::u16string_view utf16View() const { return {text16(), static_cast<std::size_t>(length_)}; }
    // The unit at index; the caller guarantees 0 <= index < length.
    [[nodiscard]] char16_t codeUnitAt(int32_t index) const {
        return is8Bit() ? static_cast<char16_t>(text8()[index]) : text16()[index];
    }

    // The string's Atom word: its address with the string tag.
    [[nodiscard]] uint64_t toAtom() const { return reinterpret_cast<uint64_t>(this) | kStringAtomTag; }
    // The object's size, plus the buffer block's for a dynamic string.
    [[nodiscard]] std::size_t bytesUsed() const;

    // ---- Joining and cutting -------------------------------------------------------------------

    // This string's units followed by count units of the given width (0: 8-bit, 1: 16-bit). The result
    // grows into the spare room of this string's buffer when this string ends where the buffer's
    // used part ends, else it is a new string: short text inline (see kInlineTextBytes), longer text
    // in a new buffer with room to double. source is the string the units
    // belong to, if any: it is kept alive across the allocation and its text located again after it.
    [[nodiscard]] String* appendChars(const void* units, int32_t count, int32_t unitsWidth,
                                      const String* source = nullptr);
    // Units to append: count units of a width (0: 8-bit, 1: 16-bit) at units, or of source, the
    // string they belong to, whose text is located again after an allocation.
    struct Piece {
        const void* units;
        int32_t count;
        int32_t width;
        const String* source;
    };
    // This string's units followed by every piece's, in one step: in place or in one new buffer, as
    // appendChars grows (this itself when the pieces are empty). The pieces' own memory (for
    // units that belong to no string) must not be on the collected heap. When this string is
    // appendable and its buffer has room after it, the units are written there and this string
    // itself becomes the longer text (no new string).
    [[nodiscard]] String* appendPieces(const Piece* pieces, int32_t pieceCount);
    // This string's units followed by the decimal text of value (a name and its index, "v" + i).
    // An 8-bit string without room after it and not appendable gets one string of the joined length
    // only (inline text when short), not room to double: such a join mostly makes a name or a key,
    // which nothing appends to; the digits are written straight into it. Any other string takes
    // appendPieces of the digits.
    [[nodiscard]] String* appendDecimal(int64_t value);
    // A new string of this string's text followed by count 8-bit units (1 or more) that the caller
    // writes at end before anything else reads the string, for a join that makes a new string of
    // exactly the joined length (inline text when short): onto an 8-bit string that has no room
    // after its text and is not appendable; else null (such a join grows as appendPieces does).
    // known7Bit tells whether the units to come are all below 128.
    [[nodiscard]] String* joinedExactly(int32_t count, bool known7Bit, uint8_t*& end);
    // Room for count more units of a width (0: 8-bit, 1: 16-bit) right after an appendable string's
    // text, in its buffer's spare room: where to write them, or null when they do not fit there.
    // The caller writes exactly count units there, in this string's width, then calls
    // appendedInPlace(count), with no allocation in between.
    [[nodiscard]] void* spareEndFor(int32_t count, int32_t unitsWidth);
    // The same room for as many units as fit: where they go, and in units how many may (in this
    // string's width, the length limit included); null and 0 when there is none.
    [[nodiscard]] void* spareEnd(int32_t& units);
    void appendedInPlace(int32_t count);
    // This string followed by other (this itself when other is null or empty).
    [[nodiscard]] String* append(const String* other);
    // left followed by right (right itself when left is null or empty).
    [[nodiscard]] static String* concat(String* left, String* right);
    // Units [start, end) after clamping both to [0, length].
    [[nodiscard]] String* substring(int32_t start, int32_t end);
    // count units from start; negative start and count count from the end.
    [[nodiscard]] String* substr(int32_t start, int32_t count);
    // Units [start, end) with negative positions counted from the end.
    [[nodiscard]] String* slice(int32_t start, int32_t end);

    // ---- Comparison, search and hashing ----------------------------------------------------------

    // Inline (below): texts of one width are compared as bytes at the call.
    [[nodiscard]] bool equals(const String* other) const;
    [[nodiscard]] static bool equalsNullable(const String* a, const String* b);
    // n negative: measure the bytes to their first zero.
    [[nodiscard]] bool equalsLatin1(const char* bytes, int32_t n = -1) const;
    [[nodiscard]] bool equalsUTF16(const char16_t* units, int32_t n) const;
    // Ordering of this string against the part of other from offset, at most limit units (0: to its
    // end): the first unit difference other - this, else the comparison of the lengths.
    [[nodiscard]] int32_t compareAt(const String* other, int32_t offset, int32_t limit) const;

    [[nodiscard]] int32_t indexOf(const String* sub, int32_t start = 0) const;
    [[nodiscard]] int32_t lastIndexOf(const String* sub, int32_t start = 0x7FFFFFFF) const;
    [[nodiscard]] int32_t indexOfLatin1(const char* bytes, int32_t n, int32_t start, int32_t end) const;
    [[nodiscard]] int32_t indexOfCharCode(char16_t unit, int32_t start, int32_t end) const;
    [[nodiscard]] bool matchesLatin1(const char* bytes, int32_t n, int32_t start) const;
    [[nodiscard]] bool matchesLatin1IgnoreCase(const char* bytes, int32_t n, int32_t start) const;

    // The hash of the units; the same for the 8-bit and 16-bit forms of one text.
    [[nodiscard]] int32_t hashCode() const;
    [[nodiscard]] static int32_t hashLatin1(const uint8_t* units, int32_t count);
    [[nodiscard]] static int32_t hashUTF16(const char16_t* units, int32_t count);
    // The hash of the value's decimal text.
    [[nodiscard]] static int32_t hashUInt(uint32_t value);
    // A well-mixed hash of the units for the property tables, never 0: their slots follow from it,
    // so their enumeration order is the same in every run (a string's address is not). Worked out
    // on first use and kept with the string.
    [[nodiscard]] uint32_t tableHash() const {
        if (tableHash_ == 0) [[unlikely]] tableHash_ = mixedHashCode();
        return tableHash_;
    }

    // ---- Conversion -----------------------------------------------------------------------------

    // Case-mapped strings; this itself when nothing changes.
    [[nodiscard]] String* toUpperCase();
    [[nodiscard]] String* toLowerCase();
    [[nodiscard]] static char16_t unitToUpper(char16_t unit);
    [[nodiscard]] static char16_t unitToLower(char16_t unit);

    // True and the value when the text is an array index (0 to 4294967294, no leading zero).
    [[nodiscard]] bool parseIndex(uint32_t& value) const;
    // The integer Atom of the text when it reads as an integer below 2^28, else 0.
    [[nodiscard]] uint64_t getIntAtom() const;
    // The number the text denotes (ToNumber of a string).
    [[nodiscard]] double toNumber() const;
    // True when every unit is tab, line feed, carriage return or space (also for the empty text).
    [[nodiscard]] bool isWhitespace() const;

    // Turns this string into a dynamic string with its own exact-size copy of its text.
    void makeDynamic();
    // Makes this string independent of the memory [start, start + length).
    void detachFromRange(const void* start, std::size_t length);
    // Copies a dependent string that is much shorter than its master.
    void pruneDependent();

    // Copies count units, widening 8-bit to 16-bit by zero extension and narrowing 16-bit to 8-bit
    // by keeping the low byte; returns the end of the written destination.
    static void* copyUnits(const void* source, void* destination, int32_t count, int32_t sourceWidth,
                           int32_t destinationWidth);

private:
    // Unit-by-unit equality with a text of the other width and the same length.
    [[nodiscard]] bool equalsOtherWidth(const String* other) const;
    // A dependent string (master not null) takes its counted reference on the master here.
    String(uintptr_t buffer, String* master, int32_t length, uint32_t flags);
    // A string without a master that no object observer needs to hear of: its fields alone.
    String(uintptr_t buffer, int32_t length, uint32_t flags)
        : buffer_(buffer), masterOrValue_{nullptr}, length_(length), flags_(flags) {}
    // createInline while an object observer watches: the allocation and the new string reported.
    [[nodiscard]] static String* createInlineObserved(pelgc::GC* gc, std::size_t textBytes, int32_t length,
                                                      uint32_t flags);

    // An empty static string, for cores whose shared strings do not exist yet.
    [[nodiscard]] static String* makeEmpty(pelgc::GC* gc);
    // This string's offset in units inside its buffer owner's buffer (0 unless dependent).
    [[nodiscard]] int32_t unitOffset() const;
    [[nodiscard]] String* bufferOwner() { return isDependent() ? masterOrValue_.master : this; }
    // Where count more units of a width go right after this string's text, in its buffer owner's
    // spare room, when they fit there and nobody has grown the buffer past this string's end; else null.
    [[nodiscard]] void* roomAfter(int32_t count, int32_t unitsWidth);
    void setSpareUnits(int32_t units) {
        flags_ = (flags_ & ((1u << kSpareShift) - 1)) | (static_cast<uint32_t>(units) << kSpareShift);
    }
    // The units in use in a buffer owner's block: its usable size in units less the spare units.
    [[nodiscard]] int32_t unitsInUse() const;
    [[nodiscard]] String* caseMapped(char16_t (*mapUnit)(char16_t), bool widensFF);
    // Gives up a dependent string's counted reference on its master and clears the field.
    void releaseMaster();
    // Stores a cached numeric reading in the master field when this string may hold one.
    void cacheValue(uint32_t value, uint32_t cachedBit) const;
    [[nodiscard]] uint32_t mixedHashCode() const;
    friend class StringContext;

    // tableHash() once worked out, else 0. First, so that it takes the padding after the count word.
    mutable uint32_t tableHash_ = 0;
    // Dynamic and static: the text's address. Dependent: the byte offset inside the master's buffer.
    pelgc::GCWordMember buffer_;
    // Dependent: the master. Others: null, or the cached numeric reading (flags 7 and 8).
    mutable union {
        String* master;
        uintptr_t cachedValue;
    } masterOrValue_;
    int32_t length_;
    mutable uint32_t flags_;
};

// The text and spare-room steps every append takes, inline for the append loops.

inline const void* String::textAddress() const {
    if (isDependent()) return reinterpret_cast<const uint8_t*>(masterOrValue_.master->buffer_.get()) + buffer_;
    return reinterpret_cast<const void*>(buffer_.get());
}

inline bool String::equals(const String* other) const {
    if (this == other) return true;
    if (other == nullptr || length_ != other->length_) return false;
    // Texts of one width are equal exactly when their bytes are.
    if (width() == other->width()) {
        return std::memcmp(textAddress(), other->textAddress(), static_cast<std::size_t>(length_) << width()) == 0;
    }
    return equalsOtherWidth(other);
}

inline int32_t String::unitOffset() const { return isDependent() ? static_cast<int32_t>(buffer_ >> width()) : 0; }

inline int32_t String::unitsInUse() const {
    const uint32_t usableBytes = pelgc::GC::headerOf(reinterpret_cast<const void*>(buffer_.get()))->itemSize;
    return static_cast<int32_t>((usableBytes >> width()) - static_cast<uint32_t>(spareUnits()));
}

inline void* String::roomAfter(int32_t count, int32_t unitsWidth) {
    String* owner = bufferOwner();
    const int32_t end = unitOffset() + length_;
    if (unitsWidth > width() || owner->isStatic() || owner->spareUnits() < count || end != owner->unitsInUse()) {
        return nullptr;
    }
    return reinterpret_cast<uint8_t*>(owner->buffer_.get()) + (static_cast<std::size_t>(end) << width());
}

// Inline at the joins, which make most short strings: the block comes straight from its size
// class's allocator and the string's fields are written in place, without a call.
[[gnu::always_inline]] inline String* String::createInline(pelgc::GC* gc, int32_t length, int32_t width,
                                                           bool known7Bit) {
    const std::size_t textBytes = static_cast<std::size_t>(length) << width;
    if (length < 0 || width < 0 || width > 1 || textBytes > kInlineTextBytes) [[unlikely]] {
        pelgc::GCHeap::abortObjectTooLarge();
    }
    // The object's own block with the text's bytes after it (zeroed, counted, finalized and exactly
    // traced as every string: its trace has no block to visit).
    const uint32_t flags = kStaticKind | static_cast<uint32_t>(width) | (width == 0 && known7Bit ? k7BitBit : 0u);
    if (gc->objectObserver() != nullptr) [[unlikely]] return createInlineObserved(gc, textBytes, length, flags);
    constexpr uint32_t kBlockFlags = pelgc::RCObject::kDefaultFlags;
    void* memory = gc->allocFrom(gc->allocatorFor(sizeof(String) + textBytes, kBlockFlags), kBlockFlags);
    return ::new (memory) String(reinterpret_cast<uintptr_t>(memory) + sizeof(String), length, flags);
}

// Inline at its few calls: each join's own checks and copy are a few instructions.
[[gnu::always_inline]] inline String* String::joinedExactly(int32_t count, bool known7Bit, uint8_t*& end) {
    const int64_t total = int64_t{length_} + count;
    if (count <= 0 || width() != 0 || isAppendable() || total >= kLengthLimit || roomAfter(count, 0) != nullptr) {
        return nullptr;
    }
    known7Bit = known7Bit && isKnown7Bit();
    String* joined = total <= kInlineTextBytes ? createInline(gc(), static_cast<int32_t>(total), 0, known7Bit)
                                               : createDynamic(gc(), nullptr, static_cast<int32_t>(total), 0, known7Bit, 0);
    // This string, read through its pointer after the allocation, was seen on the stack and kept.
    auto* units = static_cast<uint8_t*>(const_cast<void*>(joined->textAddress()));
    copyShortText(units, textAddress(), static_cast<std::size_t>(length_));
    end = units + length_;
    return joined;
}

inline void* String::spareEndFor(int32_t count, int32_t unitsWidth) {
    if (!isAppendable() || isInterned() || int64_t{length_} + count >= kLengthLimit) return nullptr;
    return roomAfter(count, unitsWidth);
}

inline void* String::spareEnd(int32_t& units) {
    units = 0;
    void* end = spareEndFor(0, width());
    if (end != nullptr) units = static_cast<int32_t>(std::min<int64_t>(bufferOwner()->spareUnits(), kLengthLimit - 1 - length_));
    return end;
}

inline void String::appendedInPlace(int32_t count) {
    String* owner = bufferOwner();
    owner->setSpareUnits(owner->spareUnits() - count);
    length_ += count;
    tableHash_ = 0;
    // The readings cached on the shorter text no longer hold.
    flags_ &= ~(k7BitBit | kNotIntegerBit | kNotIndexBit | kCachedIntegerBit | kCachedIndexBit);
    if (!isDependent()) masterOrValue_.cachedValue = 0;
}

// Keeps a string reachable from the stack up to this point: a caller that reads a string's text
// through a view across an allocation holds the string until it is done, or a collection in that
// allocation could free the string and its buffer under the view.
inline void keepReachable(const String* string) { asm volatile("" : : "g"(string) : "memory"); }

// Length of zero-terminated text; aborts as a too-large object at 2^31 or more.
[[nodiscard]] int32_t checkedStrlen(const char* bytes);
[[nodiscard]] int32_t wideStrlen(const char16_t* units);

}  // namespace vexcore
