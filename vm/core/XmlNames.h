#pragma once

#include <cstdint>
#include <string_view>

namespace vexcore {

class String;
class StringContext;

// The XML name test and the text escaping of E4X. Names are tested over the character classes of
// XML 1.0 (second edition): a name starts with a Letter or '_' and goes on with Letters, Digits,
// '-', '.', '_', CombiningChars and Extenders (a colon is never part of a name).
class XmlNames {
public:
    [[nodiscard]] static bool isLetter(char16_t unit);
    [[nodiscard]] static bool isDigit(char16_t unit);
    [[nodiscard]] static bool isCombiningChar(char16_t unit);
    [[nodiscard]] static bool isExtender(char16_t unit);
    [[nodiscard]] static bool isNameStart(char16_t unit);
    [[nodiscard]] static bool isNameContinuation(char16_t unit);

    // A null or empty text is no name.
    [[nodiscard]] static bool isName(const String* text);

    // Text for an element body: NUL as "&#x0;", '&', '<' and '>' as entities; with trim, leading and
    // trailing tab, line feed, carriage return and space are dropped first. Null reads as empty.
    [[nodiscard]] static String* escapeElementValue(StringContext* core, const String* text, bool trim);
    // Text for an attribute value: NUL, tab, line feed and carriage return as character references,
    // '"', '&' and '<' as entities; nothing trimmed. Null reads as empty.
    [[nodiscard]] static String* escapeAttributeValue(StringContext* core, const String* text);

    // The escaped text in pieces, in order, for writers that copy it straight to their output: runs
    // of the text's own units and the entity texts between them.
    class EscapedPieces {
    public:
        virtual void units(int32_t start, int32_t end) = 0;
        virtual void entity(std::string_view text) = 0;

    protected:
        ~EscapedPieces() = default;
    };
    static void escapeElementValue(const String* text, bool trim, EscapedPieces& pieces);
    static void escapeAttributeValue(const String* text, EscapedPieces& pieces);
};

}  // namespace vexcore
