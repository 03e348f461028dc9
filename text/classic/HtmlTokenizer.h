#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumio::classic {

// The tokens of a text field's markup: elements (with "/" before the name of a closing tag),
// text with its entities decoded, declarations, document types and CDATA sections. Comments are
// skipped. A malformed construct ends the token stream with an error.
struct HtmlToken {
    enum Kind : int32_t { kElement = 1, kText = 3, kDeclaration = 4, kDoctype = 5, kCdata = 6 };
    Kind kind = kText;
    std::string name;  // elements, as written
    std::string text;  // text and CDATA
    bool empty = false;  // <name/>
    std::vector<std::pair<std::string, std::string>> attributes;

    // An attribute by name, ignoring ASCII case.
    [[nodiscard]] std::optional<std::string_view> attribute(std::string_view name) const;
};

class HtmlTokenizer {
public:
    // Results of next().
    static constexpr int32_t kToken = 0;
    static constexpr int32_t kEnd = -1;
    static constexpr int32_t kUnclosedComment = -5;
    static constexpr int32_t kMalformedTag = -6;
    static constexpr int32_t kBadAttribute = -8;

    HtmlTokenizer(std::string_view text, int32_t version, bool condenseWhite)
        : text_(text), version_(version), condenseWhite_(condenseWhite) {}

    int32_t next(HtmlToken& token);

private:
    [[nodiscard]] std::string decodeEntities(std::string_view raw) const;
    int32_t readTag(HtmlToken& token);

    std::string_view text_;
    std::size_t at_ = 0;
    int32_t version_;
    bool condenseWhite_;
};

}  // namespace lumio::classic
