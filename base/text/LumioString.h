#pragma once

#include <cstdarg>
#include <cstdint>

namespace vexcore {
class String;
}

namespace lumio {

// The one shared zero-length text of empty strings: never written, never freed.
extern char emptyStringBuffer[1];

// The engine's plain 8-bit string: a growable NUL-terminated byte buffer for the native code of the
// player (URLs, paths, labels, log text, settings, protocol fields). Memory comes from the engine's
// allocator (systemAlloc); sizes that cannot be represented stop the process (too-large abort).
//
// Invariants: data is null (capacity 0), emptyStringBuffer (length 0, capacity 1) or an owned block
// of capacity bytes; data[length] is NUL and no byte before it is (content is copied up to its first
// NUL); length < capacity whenever data is not null.
class LumioString {
public:
    LumioString() = default;
    // set(text, -1).
    explicit LumioString(const char* text);
    // An empty string with room for capacity bytes (NUL included); 0 allocates nothing.
    explicit LumioString(int32_t capacity);
    // The string's UTF-8 form; a null or empty string gives the empty text.
    explicit LumioString(const vexcore::String* string);
    LumioString(const LumioString& other);
    LumioString& operator=(const LumioString& other);
    ~LumioString() { clear(); }

    // Replaces the contents with the bytes of data before its first NUL, at most n of them (n = -1: the
    // whole C text). No bytes give the shared empty text. A text that fits strictly below the capacity
    // reuses the block.
    void set(const char* data, int32_t n);
    void assign(const char* text) { set(text, -1); }
    void assignFromString(const vexcore::String* string);
    // A copy up to the source's first NUL; a source without data clears.
    void copyFrom(const LumioString& other);
    // Frees an owned block: data null, length 0, capacity 0.
    void clear();

    void appendChar(char c) {
        if (length_ + 1 < capacity_) {
            data_[length_++] = c;
            data_[length_] = '\0';
            return;
        }
        appendCharGrowing(c);
    }
    // min(n, strlen(text)) bytes of text; null appends nothing.
    void appendN(const char* text, int32_t n);
    void append(const char* text);
    void appendThreeChars(const char* text);
    // Digits '0'-'9' then 'a'-'z'. Radix 10 prints a '-' and the magnitude; other radixes print the
    // unsigned 64-bit pattern. A radix outside 2..36 appends nothing.
    void appendInt(int64_t value, int32_t radix);
    // The decimal value after enough '0's to make width characters (a '-' counts and follows the zeros).
    void appendZeroPadded(int32_t value, int32_t width);
    // Two upper-case hexadecimal digits.
    void appendHexByte(uint8_t byte);
    // The script text of a number: "NaN", "Infinity", "-Infinity" or the shortest decimal form.
    void appendNumber(double value);

    // A small printf: %% %d %x %p %s %c %b %f, %2 (int, two digits zero-padded) and %3 (three chars).
    // An unknown directive appends nothing and consumes no argument; a '%' at the end stops.
    void format(const char* format, ...);
    void appendFormat(const char* format, ...);

    // ASCII letters and digits unchanged, a space as '+' when spaceAsPlus, every other byte as %XX.
    // Content after version 5 with useCodePage set is converted to the system code page first.
    void appendURLEscaped(const char* text, int32_t contentVersion, bool spaceAsPlus, bool useCodePage);

    // Cuts the string at n when n is below length; the capacity stays.
    void truncate(uint32_t n);
    void toLowerCase();
    void toUpperCase();
    // Bytes start..end inclusive (end -1: to the last byte); the null empty string unless
    // 0 <= start <= end < length.
    [[nodiscard]] LumioString substring(int32_t start, int32_t end) const;
    // The byte at index as a signed 8-bit value; NaN outside the string.
    [[nodiscard]] double charCodeAt(int32_t index) const;

    // A null string differs from one holding the shared empty text.
    [[nodiscard]] bool operator==(const LumioString& other) const;
    [[nodiscard]] bool equals(const char* text) const;
    // A null string sorts before every non-empty one.
    [[nodiscard]] bool lessThan(const LumioString& other) const;

    // The UTF-8 text with every byte of a multi-byte sequence as %XX; one-byte characters are copied,
    // or with encodeReserved only letters, digits, '-' and '.'. Null for an empty string; the caller
    // frees the result with systemFree.
    [[nodiscard]] char* percentEncoded(bool encodeReserved) const;

    [[nodiscard]] const char* data() const { return data_; }
    // Never null: the shared empty text for a string without data.
    [[nodiscard]] const char* c_str() const { return data_ != nullptr ? data_ : emptyStringBuffer; }
    [[nodiscard]] int32_t length() const { return length_; }
    [[nodiscard]] int32_t capacity() const { return capacity_; }

private:
    void appendCharGrowing(char c);
    // Makes room for k more bytes and a NUL by the growth rule (extra: the spare bytes small strings get).
    void reserveForAppend(int32_t k, bool singleChar);
    void replaceBlock(int32_t capacity, bool keepContents);
    void appendFormatArgs(const char* format, va_list args);

    char* data_ = nullptr;
    int32_t length_ = 0;
    int32_t capacity_ = 0;
};

}  // namespace lumio
