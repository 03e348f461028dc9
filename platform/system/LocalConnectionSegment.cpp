/*
 * Interprets the raw bytes of the shared area as one message slot and a packed list of names.
 * Nearly all list operations go through listEnd, which proves that the list terminates inside its
 * area before texts are read, and through findEntry, which yields either a match or the place
 * where a new entry goes. Adding appends at the list's end and removing closes the gap, so the
 * list stays contiguous. Callers hold the lock across a call, because the checks and the later
 * reads look at the same bytes separately.
 */
#include "platform/system/LocalConnectionSegment.h"

#include "platform/os/AsciiCase.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Comparing the lengths first also keeps the index inside both texts.
bool segmentNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

// "::2" and "a:b" count as markers, "ab:c" does not.
bool isSegmentMarkerText(std::string_view text) {
    return (!text.empty() && text[0] == ':') || (text.size() > 1 && text[1] == ':');
}

// The entry kind a marker text "::K" names, -1 when the marker has no kind character.
int32_t segmentMarkerKind(std::string_view marker) { return marker.size() > 2 ? marker[2] - '1' : -1; }

// Search kind 1 turns away entry kinds 0 and 2, and search kinds 0 and 2 turn away entry kind 1.
// Other entry kinds, including the -1 of a marker without a kind character, pass every search, and
// any other search kind accepts everything.
bool searchAcceptsKind(int32_t searchKind, int32_t entryKind) {
    if (searchKind == 1) return entryKind != 0 && entryKind != 2;
    if (searchKind == 0 || searchKind == 2) return entryKind != 1;
    return true;
}

}  // namespace

// Copies the word out in the machine's byte order, which avoids reading the byte buffer through an
// int32_t pointer.
int32_t LocalConnectionSegment::word(int32_t offset) const {
    int32_t value = 0;
    std::memcpy(&value, bytes_.data() + offset, sizeof value);
    return value;
}

void LocalConnectionSegment::setWord(int32_t offset, int32_t value) {
    std::memcpy(bytes_.data() + offset, &value, sizeof value);
}

int32_t LocalConnectionSegment::textLength(int32_t offset) const {
    const auto* start = bytes_.data() + kListOffset + offset;
    // The search covers only what is left of the list, 23552 bytes less the offset, so a missing
    // NUL cannot lead it outside the area.
    const auto* end = static_cast<const uint8_t*>(std::memchr(start, 0, static_cast<size_t>(kListCapacity - offset)));
    return end == nullptr ? -1 : static_cast<int32_t>(end - start);
}

std::string_view LocalConnectionSegment::textAt(int32_t offset) const {
    // Only called on offsets before a known list end, so the text has its NUL.
    return {listText(offset), static_cast<size_t>(textLength(offset))};
}

const char* LocalConnectionSegment::listText(int32_t offset) const {
    return reinterpret_cast<const char*>(bytes_.data() + kListOffset + offset);
}

// Walks from text to text: for "ab" NUL NUL the first step goes from 0 to 3, where the empty text
// ends the list. A zeroed list ends at 0, and one that fills its area without an empty text
// answers -1.
int32_t LocalConnectionSegment::listEnd() const {
    int32_t offset = 0;
    while (offset < kListCapacity) {
        const int32_t length = textLength(offset);
        if (length < 0) return -1;
        if (length == 0) return offset;
        offset += length + 1;
    }
    return -1;
}

int32_t LocalConnectionSegment::findEntry(std::string_view name, int32_t kind) const {
    const int32_t end = listEnd();
    if (end < 0) return -1;
    for (int32_t offset = 0; offset < end;) {
        const std::string_view text = textAt(offset);
        const int32_t next = offset + static_cast<int32_t>(text.size()) + 1;
        // An entry ruled out by its kind does not stop the walk, so a later entry of the same name
        // with another kind can still be found. A name without both markers matches every search
        // kind.
        if (segmentNamesEqual(text, name)) {
            // A candidate with both marker texts is ruled out by a kind the search does not accept.
            const std::string_view version = next < end ? textAt(next) : std::string_view();
            const int32_t afterVersion = next + static_cast<int32_t>(version.size()) + 1;
            const std::string_view kindMarker = afterVersion < end ? textAt(afterVersion) : std::string_view();
            const bool marked = isSegmentMarkerText(version) && isSegmentMarkerText(kindMarker);
            if (!marked || searchAcceptsKind(kind, segmentMarkerKind(kindMarker))) return offset;
        }
        offset = next;
    }
    // The end offset, not -1, reports that nothing matched; addName writes its entry exactly
    // there.
    return end;
}

int32_t LocalConnectionSegment::entryVersion(std::string_view name, int32_t kind) const {
    const int32_t offset = findEntry(name, kind);
    if (offset < 0 || isListEnd(offset)) return 0;
    const int32_t next = offset + textLength(offset) + 1;
    // The name may be the last text, and then no marker follows it and the answer is 1.
    const std::string_view version = isListEnd(next) ? std::string_view() : textAt(next);
    // The digit is taken from the third character: "::3" answers 3.
    if (isSegmentMarkerText(version) && version.size() > 2) return version[2] - '0';
    return 1;
}

std::vector<const char*> LocalConnectionSegment::listNames(std::string_view prefix, std::string_view suffix) const {
    std::vector<const char*> names;
    const int32_t end = listEnd();
    // A corrupt list has the end -1, so the loop does not run and the result is empty.
    for (int32_t offset = 0; offset < end;) {
        const std::string_view text = textAt(offset);
        // The size tests keep both substr calls in range. Prefix and suffix are tested
        // independently and may overlap: "aba" matches the prefix "ab" with the suffix "ba".
        if (!isSegmentMarkerText(text) && text.size() >= prefix.size() && text.size() >= suffix.size() &&
            segmentNamesEqual(text.substr(0, prefix.size()), prefix) &&
            segmentNamesEqual(text.substr(text.size() - suffix.size()), suffix)) {
            names.push_back(text.data());
        }
        offset += static_cast<int32_t>(text.size()) + 1;
    }
    return names;
}

bool LocalConnectionSegment::removeName(std::string_view name, int32_t kind) {
    const int32_t offset = findEntry(name, kind);
    if (offset < 0 || isListEnd(offset)) return false;
    const int32_t end = listEnd();
    // The name and up to two marker texts after it go.
    int32_t removedEnd = offset + textLength(offset) + 1;
    // Stopping after two markers, or at the first text that is not one, keeps the following entry
    // intact. For "foo" "::3" "::2" at offset 0, removedEnd goes 4, 8, 12.
    for (int marker = 0; marker < 2 && removedEnd < end && isSegmentMarkerText(textAt(removedEnd)); ++marker) {
        removedEnd += textLength(removedEnd) + 1;
    }
    uint8_t* list = bytes_.data() + kListOffset;
    // The rest of the list, its final empty text included, moves down; the freed tail is cleared.
    const int32_t moved = end + 1 - removedEnd;
    // Source and target can overlap, hence memmove. If "bar" follows that 12-byte entry, the end
    // is 16: five bytes move to offset 0 and the twelve from 5 to 16 are cleared.
    std::memmove(list + offset, list + removedEnd, static_cast<size_t>(moved));
    std::memset(list + offset + moved, 0, static_cast<size_t>(removedEnd - offset));
    return true;
}

bool LocalConnectionSegment::addName(std::string_view name, int32_t findKind, int32_t kind, char versionChar) {
    const int32_t offset = findEntry(name, findKind);
    // A match means that the name is taken, and a negative offset means that the list has no
    // usable end to append at.
    if (offset < 0 || !isListEnd(offset)) return false;
    // name NUL "::" version NUL "::" kind NUL, then the list's new final NUL.
    const int32_t size = static_cast<int32_t>(name.size()) + 10;
    // The ten extra bytes are two markers of three characters and four NULs, so an empty list
    // takes a name of up to 23542 bytes.
    if (name.size() > static_cast<size_t>(kListCapacity) || offset + size > kListCapacity) return false;
    char* out = reinterpret_cast<char*>(bytes_.data() + kListOffset + offset);
    std::memcpy(out, name.data(), name.size());
    out += name.size();
    // The last NUL is the new empty text; without it listEnd would run on into whatever bytes
    // follow. Kind 1 is stored as '2', the reverse of segmentMarkerKind.
    const char markers[] = {'\0', ':', ':', versionChar, '\0', ':', ':', static_cast<char>('1' + kind), '\0', '\0'};
    std::memcpy(out, markers, sizeof markers);
    return true;
}

std::span<const uint8_t> LocalConnectionSegment::message() const {
    const int32_t length = word(kMessageLengthOffset);
    // The length comes from shared memory, so it is checked before it becomes the size of a span.
    if (length <= 0 || length > kMessageCapacity) return {};
    return {bytes_.data() + kMessageOffset, static_cast<size_t>(length)};
}

// Overwrites whatever is pending, so the caller checks the slot first. An empty span stores length
// 0, which message() reads as no message.
bool LocalConnectionSegment::storeMessage(std::span<const uint8_t> bytes, int32_t tick) {
    if (bytes.size() > static_cast<size_t>(kMessageCapacity)) return false;
    setWord(kMessageTickOffset, tick);
    setWord(kMessageLengthOffset, static_cast<int32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(bytes_.data() + kMessageOffset, bytes.data(), bytes.size());
    return true;
}

void LocalConnectionSegment::clearMessage() {
    setWord(kMessageTickOffset, 0);
    setWord(kMessageLengthOffset, 0);
}

bool LocalConnectionSegment::readTargetName(char* buffer, int32_t bufferSize) const {
    const std::span<const uint8_t> bytes = message();
    if (bytes.empty()) return false;
    size_t header = 0;
    uint64_t length = 0;
    // The bytes 2, 0, 3, 'f', 'o', 'o' give a header of 3 and a length of 3. The size tests also
    // guarantee that the subtraction of the header below cannot wrap.
    if (bytes[0] == 2 && bytes.size() >= 3) {
        header = 3;
        length = (uint64_t{bytes[1]} << 8) | bytes[2];
    } else if (bytes[0] == 12 && bytes.size() >= 5) {
        header = 5;
        length = (uint64_t{bytes[1]} << 24) | (uint64_t{bytes[2]} << 16) | (uint64_t{bytes[3]} << 8) | bytes[4];
    } else {
        return false;
    }
    // The 64-bit length keeps length + 1 from wrapping at 0xFFFFFFFF. A buffer of 4 bytes just
    // holds "foo" with its NUL, and on failure the buffer is left untouched.
    if (length > bytes.size() - header || bufferSize <= 0 || length + 1 > static_cast<uint64_t>(bufferSize)) {
        return false;
    }
    std::memcpy(buffer, bytes.data() + header, static_cast<size_t>(length));
    buffer[length] = '\0';
    return true;
}

}  // namespace platform
