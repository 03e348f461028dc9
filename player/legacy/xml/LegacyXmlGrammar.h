#pragma once

#include <cstdint>

#include "player/legacy/xml/LegacyXmlStatus.h"

// The one grammar of the legacy XML tokenizer, over 8-bit or 16-bit zero-terminated text. It finds
// where each token and attribute lies and hands the spans to a sink, which makes the token of its
// form (decoded copies, or offsets into the source):
//   void clear();                                  the token starts afresh (after a comment too)
//   LegacyXmlStatus text(start, end);              a text token
//   LegacyXmlStatus markup(type, start, end);      declaration, document type or CDATA section
//   LegacyXmlStatus element(start, end);           an element tag's name
//   LegacyXmlStatus attribute(nameStart, nameEnd, valueStart, valueEnd);
//   void setEmpty();                               the tag ended with "/>"
// Spans are [start, end) indices into the text.
namespace lumio::legacy_xml {

template <typename Char>
constexpr bool isWhite(Char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Whether the text at pos starts with the ASCII prefix, letters compared without case. Stops at
// the text's terminating zero.
template <typename Char>
bool startsWithNoCase(const Char* text, int32_t pos, const char* prefix) {
    for (int32_t i = 0; prefix[i] != 0; ++i) {
        Char c = text[pos + i];
        if (c == 0) return false;
        if (c >= 'A' && c <= 'Z') c = static_cast<Char>(c - 'A' + 'a');
        char p = prefix[i];
        if (p >= 'A' && p <= 'Z') p = static_cast<char>(p - 'A' + 'a');
        if (c != static_cast<Char>(static_cast<unsigned char>(p))) return false;
    }
    return true;
}

// The first place at or after pos where the ASCII delimiter starts, or -1 at the end of the text.
template <typename Char>
int32_t findDelimiter(const Char* text, int32_t pos, const char* delimiter) {
    for (; text[pos] != 0; ++pos) {
        int32_t i = 0;
        while (delimiter[i] != 0 && text[pos + i] == static_cast<Char>(delimiter[i])) ++i;
        if (delimiter[i] == 0) return pos;
    }
    return -1;
}

template <typename Char>
int32_t skipWhite(const Char* text, int32_t pos) {
    while (isWhite(text[pos])) ++pos;
    return pos;
}

// The attributes and end of an element tag from pos (behind the name).
template <typename Char, typename Sink>
LegacyXmlStatus readAttributes(const Char* text, int32_t& pos, int32_t version, Sink& sink) {
    for (;;) {
        pos = skipWhite(text, pos);
        if (text[pos] == 0) return LegacyXmlStatus::kMalformedElement;
        if (text[pos] == '/' && text[pos + 1] == '>') {
            sink.setEmpty();
            pos += 2;
            return LegacyXmlStatus::kNoError;
        }
        if (text[pos] == '>') {
            ++pos;
            return LegacyXmlStatus::kNoError;
        }
        const int32_t nameStart = pos;
        while (text[pos] != 0 && !isWhite(text[pos]) && text[pos] != '=' && text[pos] != '>') ++pos;
        if (text[pos] == 0 || pos == nameStart) return LegacyXmlStatus::kMalformedElement;
        const int32_t nameEnd = pos;
        pos = skipWhite(text, pos);
        if (text[pos] != '=') return LegacyXmlStatus::kMalformedElement;
        pos = skipWhite(text, pos + 1);
        const Char quote = text[pos];
        if (quote != '"' && quote != '\'') return LegacyXmlStatus::kMalformedElement;
        const int32_t valueStart = ++pos;
        for (; text[pos] != quote; ++pos) {
            const Char c = text[pos];
            // Line breaks inside a value were refused before version 7.
            if (c == 0 || c == '<' || (version < 7 && (c == '\r' || c == '\n'))) {
                return LegacyXmlStatus::kUnterminatedAttributeValue;
            }
        }
        const int32_t valueEnd = pos++;
        const LegacyXmlStatus added = sink.attribute(nameStart, nameEnd, valueStart, valueEnd);
        if (added != LegacyXmlStatus::kNoError) return added;
    }
}

// Reads the token at pos into the sink and moves pos behind it.
template <typename Char, typename Sink>
LegacyXmlStatus readToken(const Char* text, int32_t& pos, bool skipWhiteSpace, int32_t version, Sink& sink) {
    for (;;) {
        sink.clear();
        if (text == nullptr || text[pos] == 0) return LegacyXmlStatus::kEndOfDocument;
        if (skipWhiteSpace) {
            // White space before a tag (or the end) goes; before other text it stays in the text.
            const int32_t past = skipWhite(text, pos);
            if (text[past] == '<' || text[past] == 0) pos = past;
            // Before version 6 a trailing run of white space still gives an empty text token.
            if (version >= 6 && text[pos] == 0) return LegacyXmlStatus::kEndOfDocument;
        }
        const int32_t start = pos;
        if (text[pos] != '<') {
            while (text[pos] != 0 && text[pos] != '<') ++pos;
            return sink.text(start, pos);
        }
        if (startsWithNoCase(text, pos, "<?xml")) {
            int32_t scan = pos + 5;
            for (;; ++scan) {
                if (text[scan] == 0) return LegacyXmlStatus::kUnterminatedXmlDeclaration;
                if (text[scan] == '?' && text[scan + 1] == '>') break;
                // From version 6 the character after "encoding=" (its quote) is stepped over unread.
                if (version >= 6 && startsWithNoCase(text, scan, "encoding=")) {
                    scan += 9;
                    if (text[scan] == 0) return LegacyXmlStatus::kUnterminatedXmlDeclaration;
                }
            }
            pos = scan + 2;
            return sink.markup(LegacyXmlTokenType::kXmlDeclaration, start, pos);
        }
        if (startsWithNoCase(text, pos, "<!DOCTYPE")) {
            int32_t depth = 0;
            for (int32_t scan = pos + 9;; ++scan) {
                if (text[scan] == 0) return LegacyXmlStatus::kUnterminatedDoctypeDeclaration;
                if (text[scan] == '<') {
                    ++depth;
                } else if (text[scan] == '>') {
                    if (depth == 0) {
                        pos = scan + 1;
                        return sink.markup(LegacyXmlTokenType::kDoctype, start, pos);
                    }
                    --depth;
                }
            }
        }
        if (startsWithNoCase(text, pos, "<![CDATA[")) {
            const int32_t body = pos + 9;
            const int32_t close = findDelimiter(text, body, "]]>");
            if (close < 0) return LegacyXmlStatus::kUnterminatedCdata;
            pos = close + 3;
            return sink.markup(LegacyXmlTokenType::kCdata, body, close);
        }
        if (startsWithNoCase(text, pos, "<!--")) {
            const int32_t close = findDelimiter(text, pos + 4, "-->");
            if (close < 0) return LegacyXmlStatus::kUnterminatedComment;
            // A comment gives no token: read on behind it.
            pos = close + 3;
            continue;
        }
        // An element tag: its name runs to white space, '>' or "/>" (an end tag's name keeps its '/').
        const int32_t nameStart = ++pos;
        while (text[pos] != 0 && !isWhite(text[pos]) && text[pos] != '>' && !(text[pos] == '/' && text[pos + 1] == '>')) {
            ++pos;
        }
        if (text[pos] == 0 || pos == nameStart) return LegacyXmlStatus::kMalformedElement;
        const LegacyXmlStatus named = sink.element(nameStart, pos);
        if (named != LegacyXmlStatus::kNoError) return named;
        return readAttributes(text, pos, version, sink);
    }
}

}  // namespace lumio::legacy_xml
