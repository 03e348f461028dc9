/*
 * Text functions that turn a shared object's name and host into pieces of a file path, and a
 * remote address into its base URI. They touch no files and keep no state. A path is built by
 * checking the name, mangling it, joining the pieces with appendPathPiece and testing the result
 * with climbsOutOfHost. Only then is it escaped and folded, in that order, because escaping makes
 * components longer and folding must measure the final length.
 */
#include "net/sharedobject/SharedObjectNames.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/os/AsciiCase.h"

namespace lumio {

namespace {

constexpr std::string_view kRefusedCharacters = "~&\\;:\"',<>? #";
constexpr size_t kFoldedPiece = 31;

bool isAddressCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

// The length of a leading "[...]" IPv6 literal (hex digits, ':' and '.') not followed by a port, else 0.
size_t bracketedHostLength(std::string_view name) {
    // "[::1]/a" gives 5, while "[::1]:80/a" gives 0. In the second case isValidSharedObjectName
    // scans the brackets like any other text and refuses the name for its ':'.
    if (name.empty() || name[0] != '[') return 0;
    const size_t close = name.find(']');
    if (close == std::string_view::npos) return 0;
    for (size_t i = 1; i < close; ++i) {
        if (!isAddressCharacter(name[i])) return 0;
    }
    if (close + 1 < name.size() && name[close + 1] != '/') return 0;
    return close + 1;
}

// The length of a separator at text[i] ('/', '\', "%2f", "%5c"), else 0.
size_t separatorAt(std::string_view text, size_t i) {
    // i must be below the text's size. Callers step on by the returned length, so an escaped
    // separator is skipped as one unit.
    if (text[i] == '/' || text[i] == '\\') return 1;
    const std::string_view rest = text.substr(i);
    return platform::asciiStartsWithNoCase(rest, "%2f") || platform::asciiStartsWithNoCase(rest, "%5c") ? 3 : 0;
}

// The length of a dot at text[i] ('.', "%2e", "%u002e", "%c0%ae"), else 0.
size_t dotAt(std::string_view text, size_t i) {
    if (text[i] == '.') return 1;
    const std::string_view rest = text.substr(i);
    if (platform::asciiStartsWithNoCase(rest, "%2e")) return 3;
    if (platform::asciiStartsWithNoCase(rest, "%u002e") || platform::asciiStartsWithNoCase(rest, "%c0%ae")) return 6;
    return 0;
}

// How many dots component is made of, or -1 when it holds anything else.
int dotCount(std::string_view component) {
    // Mixed spellings add up, so ".%2E" counts as 2. An empty component gives 0, which is distinct
    // from the -1 of an ordinary name.
    int dots = 0;
    for (size_t i = 0; i < component.size();) {
        const size_t dot = dotAt(component, i);
        if (dot == 0) return -1;
        i += dot;
        ++dots;
    }
    return dots;
}

// bits must lie between 1 and 31, since a shift by 32 is undefined.
uint32_t rotateLeft(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

// The offset of "://" after an "rtmp" at at (with an optional 's' or 't'), else npos.
size_t schemeEndAfter(std::string_view text, size_t at) {
    // The caller found "rtmp" at this offset, so i is at most the text's size and substr cannot
    // throw.
    size_t i = at + 4;
    if (i < text.size() && (text[i] == 's' || text[i] == 't')) ++i;
    return text.substr(i, 3) == "://" ? i : std::string_view::npos;
}

}  // namespace

bool isValidSharedObjectName(std::string_view name) {
    if (name.empty()) return false;
    const size_t start = bracketedHostLength(name);
    for (size_t i = start; i < name.size(); ++i) {
        // Without the unsigned cast, bytes of 0x80 and above could be negative and be refused as
        // control characters. They are accepted here and dealt with by escapeHighBytes.
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || kRefusedCharacters.find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    const std::string_view rest = name.substr(start);
    if (rest.find("//") != std::string_view::npos) return false;
    if (rest.substr(0, 3) == "../" || rest.find("/../") != std::string_view::npos) return false;
    return true;
}

std::string mangleSharedObjectName(std::string_view name) {
    std::string result(name);
    const size_t host = bracketedHostLength(name);
    // One character replaces one character, so the literal keeps its length: "[::1]/a" becomes
    // "[__1]/a", and the '#' below makes it "#[__1]/a".
    for (size_t i = 0; i < host; ++i) {
        if (result[i] == ':') result[i] = '_';
    }
    // Repeats because dropping one prefix can uncover the other: "/././a" shrinks step by step to
    // "a". The '/' test below comes after this, so a name whose only slashes were leading ones
    // gets no '#'.
    for (;;) {
        if (result.rfind('/', 0) == 0) {
            result.erase(0, 1);
        } else if (result.rfind("./", 0) == 0) {
            result.erase(0, 2);
        } else {
            break;
        }
    }
    if (result.find('/') != std::string::npos) result.insert(0, "#");
    return result;
}

void appendPathPiece(std::string& text, std::string_view piece) {
    if (text.empty() || text.back() != '/') text += '/';
    // "host" with "//a" gives "host/a", but a third '/' would stay. An empty piece still leaves
    // text ending in '/'.
    for (int i = 0; i < 2 && !piece.empty() && piece.front() == '/'; ++i) piece.remove_prefix(1);
    text.append(piece);
}

std::string escapeHighBytes(std::string_view path) {
    bool anyLow = false;
    for (const char c : path) anyLow = anyLow || static_cast<unsigned char>(c) < 0x80;
    if (!anyLow) return std::string(path);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            result += c;
            continue;
        }
        // In UTF-8 an "é" is the bytes C3 A9, so "/é" becomes "/C#3A#9". Each high byte grows to
        // three characters.
        result += kHex[byte >> 4];
        result += '#';
        result += kHex[byte & 0xF];
    }
    return result;
}

std::string foldLongComponents(std::string_view path) {
    std::string result;
    result.reserve(path.size() + path.size() / 16);
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view component = path.substr(start, end - start);
        if (component.size() > kFoldedPiece) {
            // Counted from the end: the last piece holds 31 characters, each earlier one 30 and '#'.
            const size_t tail = component.size() - kFoldedPiece;
            // The odd remainder goes to the front, so the middle pieces are exactly 30 characters.
            // A component of 100 has a tail of 69 and a head of 9, giving pieces of 9, 30, 30 and
            // 31. With 61 characters the head is 0, and no empty piece is added.
            const size_t head = tail % (kFoldedPiece - 1);
            std::vector<std::string_view> pieces;
            if (head != 0) pieces.push_back(component.substr(0, head));
            for (size_t at = head; at < tail; at += kFoldedPiece - 1) pieces.push_back(component.substr(at, kFoldedPiece - 1));
            for (const std::string_view piece : pieces) {
                result.append(piece);
                result += "#/";
            }
            component = component.substr(tail);
        }
        result.append(component);
        if (end == path.size()) break;
        result += '/';
        start = end + 1;
    }
    return result;
}

std::string hashedLongName(std::string_view text) {
    uint32_t lane0 = 0;
    uint32_t lane1 = 0;
    for (const char c : text) {
        // Lower-casing gives names that differ only in ASCII case the same folder, in line with
        // the case-insensitive comparison of stored long names. For "ab" the first sum is 0x61
        // rotated to 0xC20 plus 0x62, or 0xC82, and the second is 0x18A2, so the result is
        // "##00000C82000018A2". Different texts can share a result.
        const auto byte = static_cast<unsigned char>(platform::asciiLower(c));
        lane0 = rotateLeft(lane0, 5) + byte;
        lane1 = rotateLeft(lane1, 6) + byte;
    }
    // Two '#', 16 digits and the terminating null make 19.
    char digits[19];
    std::snprintf(digits, sizeof digits, "##%08X%08X", lane0, lane1);
    return digits;
}

bool climbsOutOfHost(std::string_view path) {
    int depth = 0;
    size_t i = 0;
    while (i < path.size()) {
        size_t end = i;
        while (end < path.size() && separatorAt(path, end) == 0) ++end;
        const int dots = dotCount(path.substr(i, end - i));
        if (dots == 2) {
            // At depth 1 only the first component is left, and removing it would leave the host:
            // "host/a/../../x" is caught at its second "..", while "host/a/../b" passes. Empty
            // components and single dots do not change the depth, and three or more dots count as
            // an ordinary name.
            if (depth <= 1) return true;
            --depth;
        } else if (dots != 1 && end > i) {
            ++depth;
        }
        i = end < path.size() ? end + separatorAt(path, end) : end;
    }
    return false;
}

std::string remoteUriBase(std::string_view text) {
    size_t chosen = std::string_view::npos;
    size_t at = text.find("rtmp");
    while (at != std::string_view::npos) {
        const size_t scheme = schemeEndAfter(text, at);
        // A malformed address stops the search, and the last well-formed one found before it
        // stands.
        if (scheme == std::string_view::npos) break;
        chosen = at;
        const size_t query = text.find('?', scheme + 3);
        if (query == std::string_view::npos) break;
        at = text.find("rtmp", query);
    }
    if (chosen == std::string_view::npos) return std::string(text);
    const std::string_view address = text.substr(chosen);
    return std::string(address.substr(0, address.find('?')));
}

}  // namespace lumio
