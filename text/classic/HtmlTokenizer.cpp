// The markup tokenizer of text fields.
#include "text/classic/HtmlTokenizer.h"

#include <array>
#include <cstdlib>

#include "platform/os/AsciiCase.h"
#include "platform/os/Utf8Append.h"

namespace lumio::classic {

namespace {

bool isMarkupSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Excluding '/', '=', '<' and null is what ends a tag or attribute name, so "<a<b>" stops after
// "a" and then fails as malformed. Quotes do count as name characters.
bool isNameChar(char c) { return !isMarkupSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '\0'; }

struct NamedEntity {
    std::string_view name;
    char value;
};
constexpr std::array kNamedEntities = {NamedEntity{"amp", '&'}, NamedEntity{"quot", '"'}, NamedEntity{"apos", '\''},
                                       NamedEntity{"lt", '<'}, NamedEntity{"gt", '>'}};

}  // namespace

std::optional<std::string_view> HtmlToken::attribute(std::string_view key) const {
    // Duplicate attributes stay in the list, and the first match wins. The view returned points
    // into this token, so it lasts only until the token is changed or passed to next() again.
    for (const auto& [name, value] : attributes) {
        if (platform::asciiEqualsNoCase(name, key)) return std::string_view(value);
    }
    return std::nullopt;
}

// Decodes in one pass, then condenses if asked. Output is never rescanned, so "&amp;lt;" gives
// "&lt;" and not "<". An entity that is unknown or badly formed stays as written.
std::string HtmlTokenizer::decodeEntities(std::string_view raw) const {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out.push_back(raw[i]);
            continue;
        }
        const std::size_t semicolon = raw.find(';', i + 1);
        // Leaves at most nine characters between '&' and ';', so a stray ampersand does not pair
        // with a semicolon far along the text.
        if (semicolon == std::string_view::npos || semicolon - i > 10) {
            out.push_back('&');
            continue;
        }
        const std::string_view name = raw.substr(i + 1, semicolon - i - 1);
        bool decoded = false;
        if (!name.empty() && name[0] == '#') {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            const std::string digits(name.substr(hex ? 2 : 1));
            char* stop = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            // The number must use up all the digits: "&#x41;" gives 'A', while "&#12a;" stops at
            // 'a' and stays literal.
            if (!digits.empty() && stop != nullptr && *stop == '\0') {
                ::platform::appendUtf8(out, static_cast<char32_t>(code & 0xFFFF));
                decoded = true;
            }
        } else if (platform::asciiEqualsNoCase(name, "nbsp")) {
            out += "\xC2\xA0";
            decoded = true;
        } else {
            for (const NamedEntity& entity : kNamedEntities) {
                if (platform::asciiEqualsNoCase(name, entity.name)) {
                    out.push_back(entity.value);
                    decoded = true;
                    break;
                }
            }
        }
        if (decoded) {
            // The loop's own increment then steps past the semicolon.
            i = semicolon;
        } else {
            // Only the ampersand is written here; the characters after it are copied by the
            // following passes.
            out.push_back('&');
        }
    }
    // Condensing comes after decoding, so a space written as "&#32;" merges with its neighbours,
    // while the two bytes of "nbsp" are not markup space and survive. A leading run is kept as one
    // space.
    if (!condenseWhite_) return out;
    std::string condensed;
    for (char c : out) {
        if (isMarkupSpace(c)) {
            if (condensed.empty() || condensed.back() != ' ') condensed.push_back(' ');
        } else {
            condensed.push_back(c);
        }
    }
    return condensed;
}

// Moves at_ only on success. After an error it still stands just past "<", so a further next()
// would resume inside the tag; callers need to stop at a negative result.
int32_t HtmlTokenizer::readTag(HtmlToken& token) {
    // at_ is just past "<".
    std::size_t i = at_;
    token.kind = HtmlToken::kElement;
    std::size_t nameStart = i;
    // The slash stays in the name: "</p>" yields "/p".
    if (i < text_.size() && text_[i] == '/') ++i;
    while (i < text_.size() && isNameChar(text_[i])) ++i;
    token.name = std::string(text_.substr(nameStart, i - nameStart));
    if (token.name.empty() || token.name == "/") return kMalformedTag;
    for (;;) {
        while (i < text_.size() && isMarkupSpace(text_[i])) ++i;
        if (i >= text_.size()) return kMalformedTag;
        if (text_[i] == '>') {
            at_ = i + 1;
            return kToken;
        }
        if (text_[i] == '/' && i + 1 < text_.size() && text_[i + 1] == '>') {
            token.empty = true;
            at_ = i + 2;
            return kToken;
        }
        const std::size_t attributeStart = i;
        while (i < text_.size() && isNameChar(text_[i])) ++i;
        // Nothing was consumed, as with a lone '/' or '=', so going on would loop forever.
        if (i == attributeStart) return kMalformedTag;
        std::string name(text_.substr(attributeStart, i - attributeStart));
        while (i < text_.size() && isMarkupSpace(text_[i])) ++i;
        std::string value;
        if (i < text_.size() && text_[i] == '=') {
            ++i;
            while (i < text_.size() && isMarkupSpace(text_[i])) ++i;
            if (i >= text_.size()) return kMalformedTag;
            if (text_[i] == '"' || text_[i] == '\'') {
                const char quote = text_[i];
                const std::size_t close = text_.find(quote, i + 1);
                if (close == std::string_view::npos) return kBadAttribute;
                const std::string_view raw = text_.substr(i + 1, close - i - 1);
                // The explicit length 3 keeps the null in the search set; a plain literal would
                // end before it.
                if (version_ <= 6 && raw.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos) {
                    return kBadAttribute;
                }
                // A temporary tokenizer with condensing off decodes the value, so its white space
                // is kept even when the text's is condensed.
                value = HtmlTokenizer(raw, version_, false).decodeEntities(raw);
                i = close + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < text_.size() && !isMarkupSpace(text_[i]) && text_[i] != '>') ++i;
                value = std::string(text_.substr(valueStart, i - valueStart));
            }
        }
        token.attributes.emplace_back(std::move(name), std::move(value));
    }
}

int32_t HtmlTokenizer::next(HtmlToken& token) {
    // Clears the attributes and flags of the previous token, so one object can be reused for the
    // whole stream.
    token = HtmlToken{};
    for (;;) {
        if (at_ >= text_.size()) return kEnd;
        if (text_[at_] != '<') {
            const std::size_t open = text_.find('<', at_);
            const std::size_t stop = open == std::string_view::npos ? text_.size() : open;
            token.kind = HtmlToken::kText;
            token.text = decodeEntities(text_.substr(at_, stop - at_));
            at_ = stop;
            return kToken;
        }
        const std::string_view rest = text_.substr(at_);
        // Comments and CDATA have to be tested before the general "<!" case below, which would
        // match both. A comment between two pieces of text leaves them as two tokens.
        if (rest.starts_with("<!--")) {
            const std::size_t close = text_.find("-->", at_ + 4);
            if (close == std::string_view::npos) return kUnclosedComment;
            at_ = close + 3;
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t close = text_.find("]]>", at_ + 9);
            if (close == std::string_view::npos) return -2;
            token.kind = HtmlToken::kCdata;
            token.text = std::string(text_.substr(at_ + 9, close - at_ - 9));
            at_ = close + 3;
            return kToken;
        }
        if (rest.starts_with("<?") || rest.starts_with("<!")) {
            const std::size_t close = text_.find('>', at_ + 2);
            if (close == std::string_view::npos) return rest.starts_with("<?") ? -3 : -4;
            token.kind = rest.starts_with("<?") ? HtmlToken::kDeclaration : HtmlToken::kDoctype;
            token.text = std::string(text_.substr(at_ + 2, close - at_ - 2));
            at_ = close + 1;
            return kToken;
        }
        at_ += 1;
        return readTag(token);
    }
}

}  // namespace lumio::classic
