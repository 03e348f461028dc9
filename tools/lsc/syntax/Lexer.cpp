#include "tools/lsc/syntax/Lexer.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace lsc {
namespace {

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(unsigned char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
uint32_t hexValue(unsigned char c) {
    if (isDigit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}
// Non-ASCII bytes count as letters: names may use any script. The few non-ASCII spaces and line
// terminators are recognised before a name is started.
bool isIdentifierStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}
bool isIdentifierPart(unsigned char c) { return isIdentifierStart(c) || isDigit(c); }

void appendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

Lexer::Lexer(std::string_view source, uint32_t fileId, Diagnostics& diagnostics)
    : source_(source), fileId_(fileId), diagnostics_(diagnostics) {}

size_t Lexer::lineTerminatorAt(size_t at) const {
    if (at >= source_.size()) return 0;
    unsigned char c = static_cast<unsigned char>(source_[at]);
    if (c == '\n') return 1;
    if (c == '\r') return at + 1 < source_.size() && source_[at + 1] == '\n' ? 2 : 1;
    // U+2028 and U+2029: E2 80 A8 / E2 80 A9.
    if (c == 0xE2 && at + 2 < source_.size() && static_cast<unsigned char>(source_[at + 1]) == 0x80) {
        unsigned char last = static_cast<unsigned char>(source_[at + 2]);
        if (last == 0xA8 || last == 0xA9) return 3;
    }
    return 0;
}

size_t Lexer::whiteSpaceAt(size_t at) const {
    if (at >= source_.size()) return 0;
    unsigned char c = static_cast<unsigned char>(source_[at]);
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f') return 1;
    // U+00A0 no-break space: C2 A0.
    if (c == 0xC2 && at + 1 < source_.size() && static_cast<unsigned char>(source_[at + 1]) == 0xA0) return 2;
    // U+FEFF byte order mark: EF BB BF.
    if (c == 0xEF && at + 2 < source_.size() && static_cast<unsigned char>(source_[at + 1]) == 0xBB &&
        static_cast<unsigned char>(source_[at + 2]) == 0xBF) {
        return 3;
    }
    return 0;
}

void Lexer::passLineTerminator(size_t length) {
    pos_ += length;
    ++line_;
    columnOffset_ = pos_;
    column_ = 1;
    newlineSeen_ = true;
}

SourceLocation Lexer::locationAt(size_t offset) {
    // Count code points (bytes that are not UTF-8 continuation bytes) since the last known column.
    if (offset < columnOffset_) offset = columnOffset_;
    for (size_t i = columnOffset_; i < offset && i < source_.size(); ++i) {
        if ((static_cast<unsigned char>(source_[i]) & 0xC0) != 0x80) ++column_;
    }
    columnOffset_ = offset;
    return SourceLocation{fileId_, line_, column_};
}

void Lexer::error(size_t offset, MessageId id, std::initializer_list<std::string_view> arguments) {
    diagnostics_.report(locationAt(offset), id, arguments);
}

void Lexer::skipTrivia() {
    while (!atEnd()) {
        if (size_t length = lineTerminatorAt(pos_)) {
            passLineTerminator(length);
        } else if (size_t space = whiteSpaceAt(pos_)) {
            pos_ += space;
        } else if (peekByte() == '/' && peekByte(1) == '/') {
            while (!atEnd() && lineTerminatorAt(pos_) == 0) ++pos_;
        } else if (peekByte() == '/' && peekByte(1) == '*') {
            SourceLocation start = locationAt(pos_);
            pos_ += 2;
            bool closed = false;
            while (!atEnd()) {
                if (peekByte() == '*' && peekByte(1) == '/') {
                    pos_ += 2;
                    closed = true;
                    break;
                }
                if (size_t length = lineTerminatorAt(pos_)) {
                    passLineTerminator(length);
                } else {
                    ++pos_;
                }
            }
            if (!closed) diagnostics_.report(start, MessageId::UnterminatedComment);
        } else {
            return;
        }
    }
}

Token Lexer::next() {
    newlineSeen_ = false;
    while (true) {
        skipTrivia();
        Token token;
        token.newlineBefore = newlineSeen_;
        token.offset = static_cast<uint32_t>(pos_);
        token.location = locationAt(pos_);
        if (atEnd()) {
            token.kind = TokenKind::EndOfFile;
        } else {
            unsigned char c = peekByte();
            if (isIdentifierStart(c)) {
                lexIdentifier(token);
            } else if (isDigit(c) || (c == '.' && isDigit(peekByte(1)))) {
                lexNumber(token);
            } else if (c == '"' || c == '\'') {
                lexString(token);
            } else if (!lexPunctuator(token)) {
                // Not a token: report it, skip the whole character and lex what follows.
                error(pos_, MessageId::UnexpectedCharacter, {describeCharacterAt(pos_)});
                ++pos_;
                while (!atEnd() && (peekByte() & 0xC0) == 0x80) ++pos_;
                continue;
            }
        }
        token.end = static_cast<uint32_t>(pos_);
        return token;
    }
}

void Lexer::lexIdentifier(Token& token) {
    size_t start = pos_;
    while (!atEnd() && isIdentifierPart(peekByte()) && whiteSpaceAt(pos_) == 0 && lineTerminatorAt(pos_) == 0) ++pos_;
    token.text.assign(source_.substr(start, pos_ - start));
    token.kind = keywordFor(token.text);
}

void Lexer::lexNumber(Token& token) {
    size_t start = pos_;
    token.kind = TokenKind::NumberLiteral;
    if (peekByte() == '0' && (peekByte(1) == 'x' || peekByte(1) == 'X')) {
        pos_ += 2;
        double value = 0;
        size_t digitsStart = pos_;
        while (isHexDigit(peekByte())) value = value * 16 + hexValue(source_[pos_++]);
        if (pos_ == digitsStart) error(start, MessageId::HexDigitsMissing);
        token.number = value;
    } else {
        while (isDigit(peekByte())) ++pos_;
        if (peekByte() == '.') {
            ++pos_;
            while (isDigit(peekByte())) ++pos_;
        }
        if (peekByte() == 'e' || peekByte() == 'E') {
            size_t exponent = pos_ + 1;
            if (exponent < source_.size() && (source_[exponent] == '+' || source_[exponent] == '-')) ++exponent;
            if (exponent < source_.size() && isDigit(static_cast<unsigned char>(source_[exponent]))) {
                pos_ = exponent;
                while (isDigit(peekByte())) ++pos_;
            } else {
                error(start, MessageId::ExponentDigitsMissing);
                pos_ = exponent;
            }
        }
        // from_chars wants digits before or after the point and no trailing point; "5." and ".5" are fine.
        std::string digits(source_.substr(start, pos_ - start));
        if (!digits.empty() && digits.back() == '.') digits.pop_back();
        double value = 0;
        auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Out of range: let the C library round to infinity or zero as the language's conversion does.
        if (result.ec == std::errc::result_out_of_range) value = std::strtod(digits.c_str(), nullptr);
        token.number = value;
    }
    if (isIdentifierStart(peekByte()) || isDigit(peekByte())) {
        error(pos_, MessageId::UnexpectedAfterNumber, {describeCharacterAt(pos_)});
        while (!atEnd() && isIdentifierPart(peekByte())) ++pos_;
    }
}

bool Lexer::readHex(size_t digits, uint32_t& value) {
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        if (!isHexDigit(peekByte(i))) return false;
    }
    for (size_t i = 0; i < digits; ++i) value = value * 16 + hexValue(source_[pos_++]);
    return true;
}

void Lexer::lexString(Token& token) {
    token.kind = TokenKind::StringLiteral;
    char quote = source_[pos_++];
    std::string& out = token.text;
    while (true) {
        if (atEnd() || lineTerminatorAt(pos_) != 0) {
            diagnostics_.report(token.location, MessageId::UnterminatedString);
            return;
        }
        char c = source_[pos_];
        if (c == quote) {
            ++pos_;
            return;
        }
        if (c != '\\') {
            out += c;
            ++pos_;
            continue;
        }
        size_t escapeStart = pos_;
        ++pos_;
        if (atEnd()) continue;  // reported as unterminated on the next turn
        if (size_t length = lineTerminatorAt(pos_)) {
            // A backslash before a line break continues the string on the next line.
            passLineTerminator(length);
            continue;
        }
        char e = source_[pos_++];
        switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case '0': out += '\0'; break;
            case 'x': {
                uint32_t value = 0;
                if (!readHex(2, value)) {
                    error(escapeStart, MessageId::BadHexEscape);
                    break;
                }
                appendUtf8(out, value);
                break;
            }
            case 'u': {
                uint32_t value = 0;
                if (!readHex(4, value)) {
                    error(escapeStart, MessageId::BadUnicodeEscape);
                    break;
                }
                // A high surrogate followed by an escaped low surrogate is one character.
                if (value >= 0xD800 && value <= 0xDBFF && peekByte() == '\\' && peekByte(1) == 'u') {
                    size_t saved = pos_;
                    pos_ += 2;
                    uint32_t low = 0;
                    if (readHex(4, low) && low >= 0xDC00 && low <= 0xDFFF) {
                        value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        pos_ = saved;
                    }
                }
                appendUtf8(out, value);
                break;
            }
            default:
                // Any other escaped character stands for itself (\' \" \\ included).
                out += e;
                break;
        }
    }
}

bool Lexer::lexPunctuator(Token& token) {
    auto take = [&](TokenKind kind, size_t length) {
        token.kind = kind;
        pos_ += length;
        return true;
    };
    unsigned char c = peekByte();
    unsigned char c1 = peekByte(1);
    unsigned char c2 = peekByte(2);
    unsigned char c3 = peekByte(3);
    switch (c) {
        case '{': return take(TokenKind::LeftBrace, 1);
        case '}': return take(TokenKind::RightBrace, 1);
        case '(': return take(TokenKind::LeftParen, 1);
        case ')': return take(TokenKind::RightParen, 1);
        case '[': return take(TokenKind::LeftBracket, 1);
        case ']': return take(TokenKind::RightBracket, 1);
        case ';': return take(TokenKind::Semicolon, 1);
        case ',': return take(TokenKind::Comma, 1);
        case '?': return take(TokenKind::Question, 1);
        case '~': return take(TokenKind::BitNot, 1);
        case '@': return take(TokenKind::At, 1);
        case '.':
            if (c1 == '.' && c2 == '.') return take(TokenKind::Ellipsis, 3);
            if (c1 == '.') return take(TokenKind::DotDot, 2);
            return take(TokenKind::Dot, 1);
        case ':':
            if (c1 == ':') return take(TokenKind::ColonColon, 2);
            return take(TokenKind::Colon, 1);
        case '<':
            if (c1 == '<' && c2 == '=') return take(TokenKind::ShiftLeftAssign, 3);
            if (c1 == '<') return take(TokenKind::ShiftLeft, 2);
            if (c1 == '=') return take(TokenKind::LessEqual, 2);
            return take(TokenKind::Less, 1);
        case '>':
            if (c1 == '>' && c2 == '>' && c3 == '=') return take(TokenKind::ShiftRightUnsignedAssign, 4);
            if (c1 == '>' && c2 == '>') return take(TokenKind::ShiftRightUnsigned, 3);
            if (c1 == '>' && c2 == '=') return take(TokenKind::ShiftRightAssign, 3);
            if (c1 == '>') return take(TokenKind::ShiftRight, 2);
            if (c1 == '=') return take(TokenKind::GreaterEqual, 2);
            return take(TokenKind::Greater, 1);
        case '=':
            if (c1 == '=' && c2 == '=') return take(TokenKind::StrictEqual, 3);
            if (c1 == '=') return take(TokenKind::Equal, 2);
            return take(TokenKind::Assign, 1);
        case '!':
            if (c1 == '=' && c2 == '=') return take(TokenKind::StrictNotEqual, 3);
            if (c1 == '=') return take(TokenKind::NotEqual, 2);
            return take(TokenKind::Not, 1);
        case '+':
            if (c1 == '+') return take(TokenKind::PlusPlus, 2);
            if (c1 == '=') return take(TokenKind::PlusAssign, 2);
            return take(TokenKind::Plus, 1);
        case '-':
            if (c1 == '-') return take(TokenKind::MinusMinus, 2);
            if (c1 == '=') return take(TokenKind::MinusAssign, 2);
            return take(TokenKind::Minus, 1);
        case '*':
            if (c1 == '=') return take(TokenKind::StarAssign, 2);
            return take(TokenKind::Star, 1);
        case '/':
            if (c1 == '=') return take(TokenKind::SlashAssign, 2);
            return take(TokenKind::Slash, 1);
        case '%':
            if (c1 == '=') return take(TokenKind::PercentAssign, 2);
            return take(TokenKind::Percent, 1);
        case '&':
            if (c1 == '&' && c2 == '=') return take(TokenKind::LogicalAndAssign, 3);
            if (c1 == '&') return take(TokenKind::LogicalAnd, 2);
            if (c1 == '=') return take(TokenKind::BitAndAssign, 2);
            return take(TokenKind::BitAnd, 1);
        case '|':
            if (c1 == '|' && c2 == '=') return take(TokenKind::LogicalOrAssign, 3);
            if (c1 == '|') return take(TokenKind::LogicalOr, 2);
            if (c1 == '=') return take(TokenKind::BitOrAssign, 2);
            return take(TokenKind::BitOr, 1);
        case '^':
            if (c1 == '=') return take(TokenKind::BitXorAssign, 2);
            return take(TokenKind::BitXor, 1);
        default:
            break;
    }
    return false;
}

std::string Lexer::describeCharacterAt(size_t offset) const {
    unsigned char c = offset < source_.size() ? static_cast<unsigned char>(source_[offset]) : 0;
    if (c >= 0x21 && c < 0x7F) return std::string("character '") + static_cast<char>(c) + "'";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "character 0x%02X", c);
    return buffer;
}

void Lexer::restartAt(size_t offset, uint32_t line, uint32_t column) {
    pos_ = offset < source_.size() ? offset : source_.size();
    line_ = line;
    columnOffset_ = pos_;
    column_ = column;
    newlineSeen_ = false;
}

Token Lexer::rescanAsRegExp(const Token& slash) {
    // Go back to the slash; the slash is on the current line, since a regular expression never
    // spans lines and nothing after it has been kept.
    pos_ = slash.offset;
    line_ = slash.location.line;
    columnOffset_ = slash.offset;
    column_ = slash.location.column;

    Token token;
    token.kind = TokenKind::RegExpLiteral;
    token.newlineBefore = slash.newlineBefore;
    token.offset = slash.offset;
    token.location = slash.location;
    ++pos_;
    size_t bodyStart = pos_;
    bool inClass = false;
    while (true) {
        if (atEnd() || lineTerminatorAt(pos_) != 0) {
            diagnostics_.report(slash.location, MessageId::UnterminatedRegExp);
            token.text.assign(source_.substr(bodyStart, pos_ - bodyStart));
            token.end = static_cast<uint32_t>(pos_);
            return token;
        }
        char c = source_[pos_];
        if (c == '\\') {
            ++pos_;
            if (!atEnd() && lineTerminatorAt(pos_) == 0) ++pos_;
            continue;
        }
        if (c == '[') inClass = true;
        if (c == ']') inClass = false;
        if (c == '/' && !inClass) break;
        ++pos_;
    }
    token.text.assign(source_.substr(bodyStart, pos_ - bodyStart));
    ++pos_;
    size_t flagsStart = pos_;
    while (!atEnd() && isIdentifierPart(peekByte())) ++pos_;
    token.regExpFlags.assign(source_.substr(flagsStart, pos_ - flagsStart));
    token.end = static_cast<uint32_t>(pos_);
    return token;
}

}  // namespace lsc
