/*
 * Parses key and value entries ending in semicolons into a StringsTable, and separately converts
 * UTF-16 bytes to UTF-8. parseStringsTable() runs a Reader used once, whose position only moves
 * forward through entries, words and comments. Both functions refuse malformed input as a whole
 * with nullopt instead of returning a partial result. Neither calls the other, so UTF-16 text has
 * to be converted before it is parsed.
 */
#include "shell/ios/StringsTable.h"

#include <cctype>
#include <cstdint>

#include "platform/os/Utf8Append.h"

namespace ios {

namespace {

// A slash belongs to a bare word, so a//b is read as one word; a comment is recognised only where
// a word has not begun. The cast is needed because isalnum() is undefined for negative char
// values.
bool isBareChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' || c == ':' || c == '/' ||
           c == '-';
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<StringsTable> table() {
        StringsTable entries;
        for (;;) {
            if (!skipSpaceAndComments()) return std::nullopt;
            // The text may end only between entries, so empty text gives an empty table, not a
            // failure.
            if (pos_ == text_.size()) return entries;
            auto key = word();
            if (!key || !skipSpaceAndComments() || pos_ == text_.size()) return std::nullopt;
            if (text_[pos_] == ';') {
                ++pos_;
                // A key alone stands for itself: Title; maps Title to Title. Here and below, a
                // repeated key takes the later value.
                entries.insert_or_assign(*key, *key);
                continue;
            }
            if (text_[pos_++] != '=' || !skipSpaceAndComments()) return std::nullopt;
            auto value = word();
            if (!value || !skipSpaceAndComments() || pos_ == text_.size() || text_[pos_++] != ';') return std::nullopt;
            entries.insert_or_assign(std::move(*key), std::move(*value));
        }
    }

private:
    // False on a comment that is not closed.
    bool skipSpaceAndComments() {
        for (;;) {
            while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
            if (text_.substr(pos_).starts_with("//")) {
                const size_t end = text_.find('\n', pos_);
                pos_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (text_.substr(pos_).starts_with("/*")) {
                const size_t end = text_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) return false;
                pos_ = end + 2;
            } else {
                return true;
            }
        }
    }

    std::optional<std::string> word() {
        if (pos_ < text_.size() && text_[pos_] == '"') return quoted();
        const size_t start = pos_;
        while (pos_ < text_.size() && isBareChar(text_[pos_])) ++pos_;
        if (pos_ == start) return std::nullopt;
        return std::string(text_.substr(start, pos_ - start));
    }

    // Expects pos_ on the opening quote and leaves it behind the closing one. Line breaks inside
    // the quotes are kept as they are.
    std::optional<std::string> quoted() {
        std::string out;
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ == text_.size()) return std::nullopt;
            const char escape = text_[pos_++];
            switch (escape) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'U':
                case 'u': {
                    uint32_t code = 0;
                    for (int digit = 0; digit < 4; ++digit) {
                        if (pos_ == text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[pos_]))) return std::nullopt;
                        const char h = text_[pos_++];
                        code = code * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
                    }
                    ::platform::appendUtf8(out, code);
                    break;
                }
                // Other escaped characters stand for themselves, which covers the quote and the
                // backslash.
                default: out += escape;
            }
        }
        return std::nullopt;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<StringsTable> parseStringsTable(std::string_view text) { return Reader(text).table(); }

// Without a byte order mark the bytes are read as little-endian. Empty input gives an empty
// string.
std::optional<std::string> utf8FromUtf16File(std::string_view bytes) {
    bool bigEndian = false;
    size_t pos = 0;
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE && static_cast<uint8_t>(bytes[1]) == 0xFF) {
        bigEndian = true;
        pos = 2;
    } else if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
        pos = 2;
    }
    // An even count keeps unitAt(), which reads two bytes, inside the input.
    if ((bytes.size() - pos) % 2 != 0) return std::nullopt;
    auto unitAt = [&](size_t at) {
        const auto a = static_cast<uint8_t>(bytes[at]);
        const auto b = static_cast<uint8_t>(bytes[at + 1]);
        return static_cast<uint32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    std::string out;
    while (pos < bytes.size()) {
        uint32_t unit = unitAt(pos);
        pos += 2;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (pos == bytes.size()) return std::nullopt;
            const uint32_t low = unitAt(pos);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            pos += 2;
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        ::platform::appendUtf8(out, unit);
    }
    return out;
}

}  // namespace ios
