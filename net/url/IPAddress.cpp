/*
 * Converts between address texts, socket addresses and a pair of raw bytes and family, and sorts
 * addresses into ranges. parse tries the IPv6 reader and then the IPv4 reader; these fill only the
 * bytes, and parse sets the family once one of them has succeeded. The IPv6 reader takes its text
 * piece by piece from nextIPv6Piece and collects the bytes before and after the gap separately.
 * The range tests check the family first, so an object without an address answers false to them,
 * and toString uses them to choose the short IPv6 forms.
 */
#include "net/url/IPAddress.h"

#include <netinet/in.h>

#include <cstring>

#include "platform/os/SocketAddress.h"
#include "base/text/CTextNumbers.h"

namespace lumio {

namespace {

constexpr uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

bool allZero(const uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

void appendDottedQuad(std::string& out, const uint8_t* bytes) {
    for (int i = 0; i < 4; ++i) {
        if (i > 0) out.push_back('.');
        out += std::to_string(bytes[i]);
    }
}

// One piece of an IPv6 text as the reader meets it.
enum class IPv6PieceKind { kGroup, kGap, kIPv4Tail, kEnd, kError };

// The kind starts as an error, so nextIPv6Piece can reject a text by returning the piece
// untouched. The group counts only for kGroup, the start only for kIPv4Tail.
struct IPv6Piece {
    IPv6PieceKind kind = IPv6PieceKind::kError;
    uint16_t group = 0;
    std::size_t start = 0;  // where an IPv4 tail begins
};

// Reads the piece at pos and moves pos past it (and past the ':' that ends a group, unless that ':'
// starts the gap marker, which the next read returns).
IPv6Piece nextIPv6Piece(std::string_view text, std::size_t& pos) {
    IPv6Piece piece;
    if (pos == text.size()) {
        piece.kind = IPv6PieceKind::kEnd;
        return piece;
    }
    // The gap is tested before the digits, since its first ':' would otherwise look like a group
    // without digits.
    if (text.substr(pos, 2) == "::") {
        pos += 2;
        piece.kind = IPv6PieceKind::kGap;
        return piece;
    }
    piece.start = pos;
    uint32_t value = 0;
    std::size_t digits = 0;
    while (pos < text.size() && text[pos] != ':') {
        const char c = text[pos];
        // The digits before the dot were read as hex, so they are dropped and the caller reads the
        // tail again from start as decimal. Moving pos to the end makes the next read return kEnd.
        if (c == '.') {
            piece.kind = IPv6PieceKind::kIPv4Tail;
            pos = text.size();
            return piece;
        }
        // A fifth digit is an error, even a leading zero, which keeps the value within 16 bits.
        if (!isHexDigit(static_cast<uint8_t>(c)) || ++digits > 4) return piece;
        value = value * 16 + static_cast<uint32_t>(hexDigitValue(static_cast<uint8_t>(c)));
        ++pos;
    }
    // A ':' with no digit before it, or a single ':' that ends the text.
    if (digits == 0) return piece;
    // In "1:2" the colon is consumed; in "1::2" both colons stay for the next read; "1:" fails. In
    // "1:::2" the gap is followed by ":2", which fails for want of a digit.
    if (pos < text.size() && text.substr(pos, 2) != "::") {
        ++pos;
        if (pos == text.size()) return piece;
    }
    piece.kind = IPv6PieceKind::kGroup;
    piece.group = static_cast<uint16_t>(value);
    return piece;
}

}  // namespace

bool IPAddress::parse(std::string_view text, bool bracketMode) {
    reset();
    if (text.empty()) return false;
    if (parseIPv6(text, bracketMode)) {
        family_ = Family::kIPv6;
        return true;
    }
    reset();
    if (parseIPv4(text)) {
        family_ = Family::kIPv4;
        return true;
    }
    // parseIPv4 stores each part as it goes, so "1.2.x" has already written two bytes by the time
    // it fails.
    reset();
    return false;
}

bool IPAddress::parseIPv4(std::string_view text) {
    std::size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') return false;
            ++pos;
        }
        const std::size_t start = pos;
        uint32_t value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + static_cast<uint32_t>(text[pos] - '0');
            // Checking after every digit also keeps a long run of digits from overflowing. Leading
            // zeros do not change the base: "010" is 10.
            if (value > 255) return false;
            ++pos;
        }
        if (pos == start) return false;
        bytes_[part] = static_cast<uint8_t>(value);
    }
    return pos == text.size();
}

// Expects bytes_ to be all zero on entry, as parse leaves it, and writes there only once the whole
// text is accepted.
bool IPAddress::parseIPv6(std::string_view text, bool bracketMode) {
    // Brackets: required in bracket mode, refused without it.
    if (!text.empty() && text.front() == '[') {
        const bool closed = text.size() >= 2 && text.back() == ']';
        if (!bracketMode || !closed) return false;
        text = text.substr(1, text.size() - 2);
    } else if (bracketMode) {
        return false;
    }

    uint8_t before[16];
    uint8_t after[16];
    std::size_t beforeCount = 0;
    std::size_t afterCount = 0;
    // Counts bytes over both sides, with the gap as two, so that a gap stands for at least one
    // group. "1:2:3:4:5:6:7::" just fits with 14 + 2.
    std::size_t total = 0;
    int pieces = 0;
    bool gap = false;
    std::size_t pos = 0;
    for (;;) {
        const IPv6Piece piece = nextIPv6Piece(text, pos);
        if (piece.kind == IPv6PieceKind::kEnd) break;
        // The gap counts as a piece too, so eight groups and a gap are one too many.
        if (piece.kind == IPv6PieceKind::kError || ++pieces > 8) return false;
        uint8_t* out = gap ? after : before;
        std::size_t& count = gap ? afterCount : beforeCount;
        switch (piece.kind) {
            case IPv6PieceKind::kGap:
                if (gap) return false;
                gap = true;
                total += 2;
                break;
            case IPv6PieceKind::kGroup:
                // Checked before writing, this bounds both buffers, as neither count can exceed
                // the total.
                if (total + 2 > 16) return false;
                out[count++] = static_cast<uint8_t>(piece.group >> 8);
                out[count++] = static_cast<uint8_t>(piece.group & 0xFF);
                total += 2;
                break;
            case IPv6PieceKind::kIPv4Tail: {
                // A tail needs a piece before it and room for its four bytes; nothing may follow it.
                IPAddress tail;
                // The tail is read into an object of its own, so this address stays untouched if
                // it fails.
                if (pieces == 1 || total + 4 > 16 || !tail.parseIPv4(text.substr(piece.start))) return false;
                std::memcpy(out + count, tail.bytes_.data(), 4);
                count += 4;
                total += 4;
                break;
            }
            default:
                return false;
        }
    }
    // Without a gap the groups must fill the address exactly; with one, fewer will do, and "::"
    // alone is valid.
    if (total > 16 || (!gap && total != 16) || pieces == 0) return false;
    std::memcpy(bytes_.data(), before, beforeCount);
    // The later bytes are aligned to the end and the middle keeps its zeros: "fe80::1" puts fe 80
    // at index 0 and 00 01 at index 14.
    std::memcpy(bytes_.data() + 16 - afterCount, after, afterCount);
    return true;
}

bool IPAddress::fromSocketAddress(const platform::SocketAddress& address) {
    reset();
    if (!address.isValid()) return false;
    if (address.family() == AF_INET6) {
        const auto* record = reinterpret_cast<const sockaddr_in6*>(address.record());
        // The socket record already holds network order, so the bytes are copied without swapping.
        // Port and scope are not kept.
        std::memcpy(bytes_.data(), &record->sin6_addr, 16);
        family_ = Family::kIPv6;
        return true;
    }
    if (address.family() == AF_INET) {
        const auto* record = reinterpret_cast<const sockaddr_in*>(address.record());
        std::memcpy(bytes_.data(), &record->sin_addr, 4);
        family_ = Family::kIPv4;
        return true;
    }
    return false;
}

std::string IPAddress::toString() const {
    std::string out;
    if (family_ == Family::kIPv4) {
        appendDottedQuad(out, bytes_.data());
        return out;
    }
    if (family_ != Family::kIPv6) return out;
    out.push_back('[');
    if (isUnspecified()) {
        out += "::";
    } else if (isLoopback()) {
        out += "::1";
    } else if (isIPv4Mapped()) {
        out += "::ffff:";
        appendDottedQuad(out, bytes_.data() + 12);
    } else if (isIPv4Compatible()) {
        out += "::";
        appendDottedQuad(out, bytes_.data() + 12);
    } else {
        static constexpr char kHex[] = "0123456789abcdef";
        for (int group = 0; group < 8; ++group) {
            if (group > 0) out.push_back(':');
            const uint32_t value = static_cast<uint32_t>(bytes_[2 * group]) << 8 | bytes_[2 * group + 1];
            bool started = false;
            for (int shift = 12; shift >= 0; shift -= 4) {
                const uint32_t nibble = (value >> shift) & 0xF;
                // Skips leading zeros but keeps the last digit: 0x0db8 gives "db8" and 0 gives
                // "0".
                if (nibble == 0 && !started && shift > 0) continue;
                started = true;
                out.push_back(kHex[nibble]);
            }
        }
    }
    out.push_back(']');
    return out;
}

bool IPAddress::isLoopback() const {
    if (family_ == Family::kIPv4) return bytes_[0] == 127 && bytes_[1] == 0 && bytes_[2] == 0 && bytes_[3] == 1;
    return family_ == Family::kIPv6 && allZero(bytes_.data(), 15) && bytes_[15] == 1;
}

bool IPAddress::isUnspecified() const {
    if (family_ == Family::kIPv4) return allZero(bytes_.data(), 4);
    return family_ == Family::kIPv6 && allZero(bytes_.data(), 16);
}

bool IPAddress::isLinkLocal() const {
    if (family_ == Family::kIPv4) return bytes_[0] == 169 && bytes_[1] == 254;
    // Covers fe80 to febf, the second byte having 10 as its top two bits.
    return family_ == Family::kIPv6 && bytes_[0] == 0xFE && bytes_[1] >= 0x80 && bytes_[1] <= 0xBF;
}

bool IPAddress::isPrivateOrLinkLocal() const {
    if (isLinkLocal()) return true;
    if (family_ == Family::kIPv4) {
        return bytes_[0] == 10 || (bytes_[0] == 172 && bytes_[1] >= 16 && bytes_[1] <= 31) ||
               (bytes_[0] == 192 && bytes_[1] == 168);
    }
    // Adds fec0 to feff, so together with the link-local test everything from fe80 to feff answers
    // true.
    return family_ == Family::kIPv6 && bytes_[0] == 0xFE && bytes_[1] >= 0xC0;
}

bool IPAddress::isIPv4Compatible() const {
    return family_ == Family::kIPv6 && allZero(bytes_.data(), 12) && !isLoopback() && !isUnspecified();
}

bool IPAddress::isIPv4Mapped() const {
    return family_ == Family::kIPv6 && std::memcmp(bytes_.data(), kMappedPrefix, 12) == 0;
}

}  // namespace lumio
