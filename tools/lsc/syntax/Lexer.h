#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/lsc/syntax/Diagnostics.h"
#include "tools/lsc/syntax/Token.h"

namespace lsc {

// Turns a source text into tokens, one at a time, on the parser's demand. A '/' always lexes as
// division here; where the parser expects an operand it asks rescanAsRegExp() to lex the same place
// as a regular expression literal instead, since only the grammar can tell the two apart.
// Bad input (unknown characters, unterminated strings and comments, bad escapes) is reported to the
// diagnostics and lexing goes on; the lexer never reads past the end of the text.
class Lexer {
public:
    Lexer(std::string_view source, uint32_t fileId, Diagnostics& diagnostics);

    [[nodiscard]] Token next();

    // Lexes a regular expression literal starting at `slash`, a Slash or SlashAssign token; lexing
    // then goes on after the literal, so tokens lexed after `slash` must be dropped by the caller.
    [[nodiscard]] Token rescanAsRegExp(const Token& slash);

    // Continues lexing at `offset`, which is at `line` and `column` (XML literals read their markup
    // themselves and hand the text back to the lexer after it).
    void restartAt(size_t offset, uint32_t line, uint32_t column);

private:
    [[nodiscard]] bool atEnd() const { return pos_ >= source_.size(); }
    [[nodiscard]] unsigned char peekByte(size_t ahead = 0) const {
        return pos_ + ahead < source_.size() ? static_cast<unsigned char>(source_[pos_ + ahead]) : 0;
    }
    // Length of the line terminator at `at` (LF, CR, CRLF, U+2028, U+2029), or 0.
    [[nodiscard]] size_t lineTerminatorAt(size_t at) const;
    // Length of the non-terminator white space at `at`, or 0.
    [[nodiscard]] size_t whiteSpaceAt(size_t at) const;
    void passLineTerminator(size_t length);
    void skipTrivia();
    [[nodiscard]] SourceLocation locationAt(size_t offset);
    void error(size_t offset, MessageId id, std::initializer_list<std::string_view> arguments = {});

    void lexIdentifier(Token& token);
    void lexNumber(Token& token);
    void lexString(Token& token);
    // False when no punctuator starts here.
    [[nodiscard]] bool lexPunctuator(Token& token);
    // Reads exactly `digits` hex digits at pos_; false (and nothing consumed) when they are not there.
    [[nodiscard]] bool readHex(size_t digits, uint32_t& value);
    [[nodiscard]] std::string describeCharacterAt(size_t offset) const;

    std::string_view source_;
    uint32_t fileId_;
    Diagnostics& diagnostics_;
    size_t pos_ = 0;
    uint32_t line_ = 1;
    // Columns are counted forward from the last known (offset, column) pair on the current line,
    // so that every character is counted once however long the line is.
    size_t columnOffset_ = 0;
    uint32_t column_ = 1;
    bool newlineSeen_ = false;
};

}  // namespace lsc
