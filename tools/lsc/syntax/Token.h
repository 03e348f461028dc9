#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/lsc/syntax/SourceLocation.h"

namespace lsc {

enum class TokenKind : uint8_t {
#define LSC_TOKEN(name, spelling) name,
#define LSC_KEYWORD(name, spelling) name,
#include "tools/lsc/syntax/TokenKinds.def"
#undef LSC_KEYWORD
#undef LSC_TOKEN
};

// The spelling of a punctuator or keyword, or a word for the other kinds ("identifier", "number").
[[nodiscard]] std::string_view tokenSpelling(TokenKind kind);
[[nodiscard]] bool isKeyword(TokenKind kind);
// The keyword spelled `word`, or Identifier when the word is not reserved.
[[nodiscard]] TokenKind keywordFor(std::string_view word);

struct Token {
    TokenKind kind = TokenKind::EndOfFile;
    // A line terminator (or a comment holding one) came between the previous token and this one;
    // the parser's semicolon insertion and restricted productions look at it.
    bool newlineBefore = false;
    uint32_t offset = 0;  // byte offsets into the file's text: [offset, end)
    uint32_t end = 0;
    SourceLocation location;
    double number = 0;  // NumberLiteral
    // Identifier and keyword: the word; StringLiteral: the decoded value (UTF-8);
    // RegExpLiteral: the pattern between the slashes, as written.
    std::string text;
    std::string regExpFlags;
};

}  // namespace lsc
