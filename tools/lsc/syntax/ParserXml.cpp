// XML literals: <tag attr="v">text{expression}</tag>, <>...</> lists, and top-level comments,
// CDATA sections and processing instructions. The markup is kept as written, split around the
// embedded {expressions}; a quoted attribute value is taken as it is, braces included.

#include "tools/lsc/syntax/Parser.h"

namespace lsc {
namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Characters that end a literal tag or attribute name.
bool endsXmlName(char c) {
    return isXmlSpace(c) || c == '/' || c == '>' || c == '=' || c == '{' || c == '}' || c == '<' || c == '"' ||
           c == '\'';
}

}  // namespace

bool Parser::xmlAt(const XmlCursor& cursor, std::string_view text) const {
    return source_.substr(cursor.offset, text.size()) == text;
}

void Parser::advanceXml(XmlCursor& cursor, size_t count) {
    for (size_t i = 0; i < count && cursor.offset < source_.size(); ++i) {
        const char c = source_[cursor.offset++];
        const bool crBeforeLf = c == '\r' && cursor.offset < source_.size() && source_[cursor.offset] == '\n';
        if (c == '\n' || (c == '\r' && !crBeforeLf)) {
            ++cursor.line;
            cursor.column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && !crBeforeLf) {
            ++cursor.column;
        }
    }
}

void Parser::failXml(const XmlCursor& cursor, MessageId id) {
    // What follows an unterminated literal is markup as far as anyone can tell: lexing goes on
    // after the whole text; after other errors it goes on at the error.
    const bool unterminated = id == MessageId::UnterminatedXml || id == MessageId::UnterminatedXmlAttribute ||
                              id == MessageId::UnterminatedXmlMarkup;
    XmlCursor resume = cursor;
    if (unterminated) resume.offset = source_.size();
    resumeLexingAt(resume);
    fail(SourceLocation{fileId_, cursor.line, cursor.column}, id);
}

void Parser::resumeLexingAt(const XmlCursor& cursor) {
    lexer_.restartAt(cursor.offset, cursor.line, cursor.column);
    lookaheadCount_ = 0;
}

void Parser::flushXmlMarkup(Node* literal, std::string& markup, const XmlCursor& cursor) {
    if (markup.empty()) return;
    Node* text = make(NodeKind::String, SourceLocation{fileId_, cursor.line, cursor.column});
    text->text = std::move(markup);
    markup.clear();
    literal->children.push_back(text);
}

bool Parser::copyXmlUntil(XmlCursor& cursor, std::string_view terminator, std::string& markup) {
    const size_t end = source_.find(terminator, cursor.offset);
    if (end == std::string_view::npos) return false;
    const size_t length = end + terminator.size() - cursor.offset;
    markup.append(source_.substr(cursor.offset, length));
    advanceXml(cursor, length);
    return true;
}

void Parser::parseXmlEmbedded(XmlCursor& cursor, Node* literal, std::string& markup, const char* role) {
    flushXmlMarkup(literal, markup, cursor);
    Node* embed = make(NodeKind::XmlEmbed, SourceLocation{fileId_, cursor.line, cursor.column});
    embed->text = role;
    advanceXml(cursor, 1);
    resumeLexingAt(cursor);
    try {
        embed->children.push_back(parseExpression());
        if (!at(TokenKind::RightBrace)) failExpected("'}' to close the embedded expression");
    } catch (const Abort&) {
        // The rest of the literal's line is markup, not code: lexing goes on at the next line.
        XmlCursor next = cursor;
        advanceXml(next, token().offset - cursor.offset);
        while (next.offset < source_.size() && source_[next.offset] != '\n') advanceXml(next, 1);
        resumeLexingAt(next);
        throw;
    }
    const Token& close = token();
    cursor.offset = close.end;
    cursor.line = close.location.line;
    cursor.column = close.location.column + 1;
    literal->children.push_back(embed);
}

std::string Parser::parseXmlName(XmlCursor& cursor, Node* literal, std::string& markup) {
    if (xmlAt(cursor, "{")) {
        parseXmlEmbedded(cursor, literal, markup, "name");
        return "";
    }
    const size_t start = cursor.offset;
    while (cursor.offset < source_.size() && !endsXmlName(source_[cursor.offset])) advanceXml(cursor, 1);
    if (cursor.offset == start) failXml(cursor, MessageId::XmlNameExpected);
    std::string name(source_.substr(start, cursor.offset - start));
    markup += name;
    return name;
}

Node* Parser::parseXmlLiteral() {
    NestingGuard guard(*this);
    const Token& open = token();
    Node* literal = make(NodeKind::XmlLiteral, open);
    XmlCursor cursor{open.offset, open.location.line, open.location.column};
    std::string markup;
    if (xmlAt(cursor, "<>")) {
        // A list: only its content is handed to the list's constructor.
        literal->flags |= NodeFlag::List;
        advanceXml(cursor, 2);
        parseXmlContent(cursor, literal, markup);
        if (!xmlAt(cursor, "</>")) failXml(cursor, MessageId::XmlListNotClosed);
        advanceXml(cursor, 3);
    } else if (xmlAt(cursor, "<!--") || xmlAt(cursor, "<![CDATA[") || xmlAt(cursor, "<?")) {
        const std::string_view terminator = xmlAt(cursor, "<!--") ? "-->" : xmlAt(cursor, "<?") ? "?>" : "]]>";
        if (!copyXmlUntil(cursor, terminator, markup)) failXml(cursor, MessageId::UnterminatedXml);
    } else {
        parseXmlElement(cursor, literal, markup);
    }
    flushXmlMarkup(literal, markup, cursor);
    resumeLexingAt(cursor);
    return literal;
}

void Parser::parseXmlElement(XmlCursor& cursor, Node* literal, std::string& markup) {
    NestingGuard guard(*this);
    const XmlCursor start = cursor;
    markup += '<';
    advanceXml(cursor, 1);
    const std::string name = parseXmlName(cursor, literal, markup);
    // Attributes, until '/>' or '>'.
    while (true) {
        const size_t spaceStart = cursor.offset;
        while (cursor.offset < source_.size() && isXmlSpace(source_[cursor.offset])) advanceXml(cursor, 1);
        const bool spaced = cursor.offset > spaceStart;
        markup.append(source_.substr(spaceStart, cursor.offset - spaceStart));
        if (cursor.offset >= source_.size()) failXml(start, MessageId::UnterminatedXml);
        if (xmlAt(cursor, "/>")) {
            markup += "/>";
            advanceXml(cursor, 2);
            return;
        }
        if (xmlAt(cursor, ">")) {
            markup += '>';
            advanceXml(cursor, 1);
            break;
        }
        if (!spaced) failXml(cursor, MessageId::XmlTagSyntax);
        static_cast<void>(parseXmlName(cursor, literal, markup));
        while (cursor.offset < source_.size() && isXmlSpace(source_[cursor.offset])) advanceXml(cursor, 1);
        if (!xmlAt(cursor, "=")) failXml(cursor, MessageId::XmlAttributeEquals);
        markup += '=';
        advanceXml(cursor, 1);
        while (cursor.offset < source_.size() && isXmlSpace(source_[cursor.offset])) advanceXml(cursor, 1);
        if (xmlAt(cursor, "{")) {
            markup += '"';
            parseXmlEmbedded(cursor, literal, markup, "attribute");
            markup += '"';
        } else if (xmlAt(cursor, "\"") || xmlAt(cursor, "'")) {
            const char quote[2] = {source_[cursor.offset], '\0'};
            markup += quote[0];
            advanceXml(cursor, 1);
            if (!copyXmlUntil(cursor, quote, markup)) failXml(start, MessageId::UnterminatedXmlAttribute);
        } else {
            failXml(cursor, MessageId::XmlAttributeValue);
        }
    }
    parseXmlContent(cursor, literal, markup);
    // The closing tag; a name given by an expression is checked when the markup is parsed.
    if (!xmlAt(cursor, "</")) failXml(start, MessageId::UnterminatedXml);
    const XmlCursor closeAt = cursor;
    markup += "</";
    advanceXml(cursor, 2);
    const std::string closeName = parseXmlName(cursor, literal, markup);
    while (cursor.offset < source_.size() && isXmlSpace(source_[cursor.offset])) advanceXml(cursor, 1);
    if (!xmlAt(cursor, ">")) failXml(cursor, MessageId::XmlClosingTagEnd);
    markup += '>';
    advanceXml(cursor, 1);
    if (!name.empty() && !closeName.empty() && name != closeName) {
        error(SourceLocation{fileId_, closeAt.line, closeAt.column}, MessageId::XmlClosingTagMismatch, {closeName, name});
    }
}

void Parser::parseXmlContent(XmlCursor& cursor, Node* literal, std::string& markup) {
    while (true) {
        if (cursor.offset >= source_.size()) failXml(cursor, MessageId::UnterminatedXml);
        if (xmlAt(cursor, "</")) return;
        if (xmlAt(cursor, "<!--") || xmlAt(cursor, "<![CDATA[") || xmlAt(cursor, "<?")) {
            const std::string_view terminator = xmlAt(cursor, "<!--") ? "-->" : xmlAt(cursor, "<?") ? "?>" : "]]>";
            const XmlCursor start = cursor;
            if (!copyXmlUntil(cursor, terminator, markup)) failXml(start, MessageId::UnterminatedXmlMarkup);
        } else if (xmlAt(cursor, "<")) {
            parseXmlElement(cursor, literal, markup);
        } else if (xmlAt(cursor, "{")) {
            parseXmlEmbedded(cursor, literal, markup, "content");
        } else {
            markup += source_[cursor.offset];
            advanceXml(cursor, 1);
        }
    }
}

}  // namespace lsc
