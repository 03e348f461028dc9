#pragma once

#include <cstdint>

#include "vm/xml/XMLScanTag.h"

namespace vexcore {

class String;
class VmCore;

// What a call to the scanner gives: a token, the end of the source, or an error.
enum class XMLScanResult : int32_t {
    kToken = 0,
    kEnd = -1,
    kUnterminatedCData = -2,
    kUnterminatedXmlDeclaration = -3,
    kUnterminatedDocType = -4,
    kUnterminatedComment = -5,
    kMalformedElement = -6,
    kUnterminatedAttribute = -8,
    kUnterminatedProcessingInstruction = -11,
};

// A lenient pull tokenizer over one string: each call reads the next start or end tag (with its
// attributes), text, CDATA section, comment, processing instruction, XML declaration or DOCTYPE. It
// only moves forward and never reads past the end of its source.
//
// Whitespace is exactly tab, line feed, carriage return and space.
class XMLScanner {
public:
    // Unless noNulTruncation is set, a NUL code unit ends the document.
    XMLScanner(VmCore& core, String* source, bool noNulTruncation);

    // Skip whitespace between tokens.
    bool ignoreWhitespace = false;
    // With ignoreWhitespace, strip leading and trailing whitespace from text tokens.
    bool trimText = false;

    // Clears tag and reads the next token into it.
    [[nodiscard]] XMLScanResult getNext(XMLScanTag& tag);
    // The units [start, end) of the source with character references and the six named entities
    // decoded; anything that does not decode stays as written. Interned when asked.
    [[nodiscard]] String* unescape(int32_t start, int32_t end, bool intern);

    [[nodiscard]] int32_t position() const { return pos_; }
    [[nodiscard]] int32_t length() const { return length_; }

private:
    [[nodiscard]] char16_t at(int32_t index) const;
    [[nodiscard]] bool isWhitespaceAt(int32_t index) const;
    [[nodiscard]] int32_t skipWhitespace(int32_t index) const;
    // The first occurrence of the ASCII text at or after from, or -1.
    [[nodiscard]] int32_t find(const char* text, int32_t from) const;
    [[nodiscard]] XMLScanResult scanText(XMLScanTag& tag);
    [[nodiscard]] XMLScanResult scanDelimited(XMLScanTag& tag, XMLTokenType type, int32_t bodyStart,
                                              const char* terminator, XMLScanResult missing);
    [[nodiscard]] XMLScanResult scanDocType(XMLScanTag& tag);
    [[nodiscard]] XMLScanResult scanElementTag(XMLScanTag& tag);
    // Decodes the reference "&name;" whose name spans [start, end); -1 when it does not decode.
    [[nodiscard]] int32_t decodeReference(int32_t start, int32_t end) const;
    [[nodiscard]] String* trimmed(String* text) const;

    VmCore& core_;
    String* source_;
    int32_t length_;
    int32_t pos_ = 0;
};

}  // namespace vexcore
