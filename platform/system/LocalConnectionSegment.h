#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// The bytes of the local-connection area, read and changed without the lock (LocalConnectionStore takes
// it). Other processes write the same bytes, so nothing here trusts them: a message length outside the
// message area means no message, a name list that does not end inside its area is refused whole, and
// every read stays inside the area.
//
// Layout: the marker word (1 when valid), a second word (1), the tick and length of the pending message,
// the message bytes, then the list of connection names. The list is a run of NUL-terminated texts ended
// by an empty text; a registered entry is its name followed by the marker texts "::" + version character
// and "::" + ('1' + kind). Texts whose first or second character is ':' are markers, never names.
class LocalConnectionSegment {
public:
    static constexpr int32_t kSize = 64528;
    static constexpr int32_t kMessageTickOffset = 8;
    static constexpr int32_t kMessageLengthOffset = 12;
    static constexpr int32_t kMessageOffset = 16;
    static constexpr int32_t kMessageCapacity = 40960;
    static constexpr int32_t kListOffset = kMessageOffset + kMessageCapacity;
    static constexpr int32_t kListCapacity = kSize - kListOffset;
    // The kind a search accepts every entry with.
    static constexpr int32_t kAnyKind = -1;

    // `bytes` is a whole area of kSize bytes.
    explicit LocalConnectionSegment(std::span<uint8_t> bytes) : bytes_(bytes) {}

    // The entry of name (without ASCII case) that a search for kind accepts: its list offset; the
    // offset of the list's final empty text when none matches; -1 when the list is corrupt.
    [[nodiscard]] int32_t findEntry(std::string_view name, int32_t kind) const;
    // Whether the text at a list offset is the list's final empty text.
    [[nodiscard]] bool isListEnd(int32_t offset) const { return bytes_[kListOffset + offset] == 0; }
    [[nodiscard]] const char* listText(int32_t offset) const;

    // 0 when no entry matches; the version digit of an entry with markers; 1 for a bare name.
    [[nodiscard]] int32_t entryVersion(std::string_view name, int32_t kind) const;
    // The names beginning with prefix and ending with suffix (without ASCII case; empty matches all),
    // pointing into the area.
    [[nodiscard]] std::vector<const char*> listNames(std::string_view prefix, std::string_view suffix) const;
    // Removes the matching entry with up to two marker texts; false when none matches.
    bool removeName(std::string_view name, int32_t kind);
    // Adds the entry (name, versionChar, kind) when no entry matches (name, findKind) and it fits.
    bool addName(std::string_view name, int32_t findKind, int32_t kind, char versionChar);

    // The pending message, empty when there is none (or its length is corrupt).
    [[nodiscard]] std::span<const uint8_t> message() const;
    [[nodiscard]] int32_t messageTick() const { return word(kMessageTickOffset); }
    // Stores a message of at most kMessageCapacity bytes; false for a longer one.
    bool storeMessage(std::span<const uint8_t> bytes, int32_t tick);
    void clearMessage();
    // The message's leading AMF0 string (marker 2 with a 16-bit length or 12 with a 32-bit length, both
    // big-endian) when it lies inside the message and fits bufferSize with its NUL; copied
    // NUL-terminated.
    bool readTargetName(char* buffer, int32_t bufferSize) const;

private:
    [[nodiscard]] int32_t word(int32_t offset) const;
    void setWord(int32_t offset, int32_t value);
    // The length of the list text at offset without its NUL; -1 when it does not end inside the list.
    [[nodiscard]] int32_t textLength(int32_t offset) const;
    [[nodiscard]] std::string_view textAt(int32_t offset) const;
    // The offset of the list's final empty text, -1 when the list does not end inside its area.
    [[nodiscard]] int32_t listEnd() const;

    std::span<uint8_t> bytes_;
};

}  // namespace platform
