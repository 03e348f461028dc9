/*
 * Splits an XML source string into tokens, one per getNext call, decoding entity references in
 * text, tag names and attributes. getNext chooses the kind of token from the characters at pos_
 * and passes control to one scan method, which fills the caller's tag and then moves pos_ past the
 * token. A scan that fails returns before moving pos_, which stays at the start of the broken
 * construct. Start and end tags are not paired here; both come out as element tags.
 */
#include "vm/xml/XMLScanner.h"

#include <cstring>
#include <string>

#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

struct NamedEntity {
    const char* name;
    char16_t unit;
};

// The named entities that decode; any other name stays as written.
constexpr NamedEntity kNamedEntities[] = {
    {"amp", u'&'}, {"quot", u'"'}, {"apos", u'\''}, {"lt", u'<'}, {"gt", u'>'}, {"nbsp", 0xA0},
};
// Longer names are not looked up.
constexpr int32_t kLongestEntityName = 4;

bool isWhitespaceUnit(char16_t unit) { return unit == 9 || unit == 10 || unit == 13 || unit == 32; }

// Gives -1 for a unit that is no digit in the radix: f is 15 in radix 16 and -1 in radix 10.
int32_t digitValue(char16_t unit, int32_t radix) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (radix == 16 && unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (radix == 16 && unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return -1;
}

}  // namespace

XMLScanner::XMLScanner(VmCore& core, String* source, bool noNulTruncation)
    : core_(core), source_(source), length_(source != nullptr ? source->length() : 0) {
    // Unless told otherwise, the source ends at its first NUL, so "ab", NUL, "cd" is scanned as
    // "ab". A null source has length 0, and getNext then reports the end without reading it.
    if (!noNulTruncation && source_ != nullptr) {
        const int32_t nul = source_->indexOfCharCode(0, 0, length_);
        if (nul >= 0) length_ = nul;
    }
}

// Has no range test of its own; callers bound the index first.
char16_t XMLScanner::at(int32_t index) const { return source_->codeUnitAt(index); }

bool XMLScanner::isWhitespaceAt(int32_t index) const { return isWhitespaceUnit(at(index)); }

int32_t XMLScanner::skipWhitespace(int32_t index) const {
    while (index < length_ && isWhitespaceAt(index)) ++index;
    return index;
}

// The search is bounded by length_, so a terminator behind a cut-off NUL is not found.
int32_t XMLScanner::find(const char* text, int32_t from) const {
    return source_->indexOfLatin1(text, static_cast<int32_t>(std::strlen(text)), from, length_);
}

XMLScanResult XMLScanner::getNext(XMLScanTag& tag) {
    // Cleared before anything else, so that no data of the previous token remains even when the
    // scan fails or the source has ended.
    tag.clear();
    // 1. The end, after skipping whitespace when asked.
    if (ignoreWhitespace) pos_ = skipWhitespace(pos_);
    if (pos_ >= length_) return XMLScanResult::kEnd;
    // 2. Text runs to the next "<".
    if (at(pos_) != u'<') return scanText(tag);
    // 3. Markup, recognised in this order; the first three ignore case.
    if (source_->matchesLatin1IgnoreCase("<?xml ", 6, pos_)) {
        return scanDelimited(tag, XMLTokenType::kXmlDeclaration, pos_ + 2, "?>", XMLScanResult::kUnterminatedXmlDeclaration);
    }
    if (source_->matchesLatin1IgnoreCase("<!DOCTYP", 8, pos_)) return scanDocType(tag);
    if (source_->matchesLatin1IgnoreCase("<![CDATA[", 9, pos_)) {
        return scanDelimited(tag, XMLTokenType::kCData, pos_ + 9, "]]>", XMLScanResult::kUnterminatedCData);
    }
    // Must come after the declaration test, which also needs a space after "xml". So
    // "<?xml-stylesheet" arrives here as a processing instruction.
    if (source_->matchesLatin1("<?", 2, pos_)) {
        return scanDelimited(tag, XMLTokenType::kProcessingInstruction, pos_ + 2, "?>",
                             XMLScanResult::kUnterminatedProcessingInstruction);
    }
    if (source_->matchesLatin1("<!--", 4, pos_)) {
        return scanDelimited(tag, XMLTokenType::kComment, pos_ + 4, "-->", XMLScanResult::kUnterminatedComment);
    }
    return scanElementTag(tag);
}

XMLScanResult XMLScanner::scanText(XMLScanTag& tag) {
    // The unit at pos_ is known not to be "<", so the token has at least one unit and the scanner
    // always advances.
    int32_t end = source_->indexOfCharCode(u'<', pos_ + 1, length_);
    if (end < 0) end = length_;
    String* text = unescape(pos_, end, false);
    // Trimming follows decoding, so trailing whitespace written as a reference such as &#32; goes
    // as well.
    tag.text = ignoreWhitespace && trimText ? trimmed(text) : text;
    tag.type = XMLTokenType::kText;
    pos_ = end;
    return XMLScanResult::kToken;
}

XMLScanResult XMLScanner::scanDelimited(XMLScanTag& tag, XMLTokenType type, int32_t bodyStart, const char* terminator,
                                        XMLScanResult missing) {
    // The search starts behind the opening mark, so the dashes of "<!-->" cannot also serve as its
    // end. The body is taken as written, with no references decoded.
    const int32_t end = find(terminator, bodyStart);
    if (end < 0) return missing;
    // The XML declaration keeps its keyword: its body starts right after "<?".
    tag.text = source_->substring(bodyStart, end);
    tag.type = type;
    pos_ = end + static_cast<int32_t>(std::strlen(terminator));
    return XMLScanResult::kToken;
}

XMLScanResult XMLScanner::scanDocType(XMLScanTag& tag) {
    // Nested "<" ... ">" pairs (internal subsets) are passed over; the ">" at depth 0 ends it.
    int32_t depth = 0;
    // Starts after the opening "<", which is therefore not counted. In <!DOCTYPE a [<!ELEMENT a
    // ANY>]> the depth goes to 1 and back to 0, and the last ">" ends the token.
    for (int32_t i = pos_ + 1; i < length_; ++i) {
        const char16_t unit = at(i);
        if (unit == u'<') {
            ++depth;
        } else if (unit == u'>') {
            if (depth == 0) {
                tag.text = source_->substring(pos_, i + 1);
                tag.type = XMLTokenType::kDocType;
                pos_ = i + 1;
                return XMLScanResult::kToken;
            }
            --depth;
        }
    }
    return XMLScanResult::kUnterminatedDocType;
}

XMLScanResult XMLScanner::scanElementTag(XMLScanTag& tag) {
    constexpr XMLScanResult kMalformed = XMLScanResult::kMalformedElement;
    int32_t p = pos_ + 1;
    if (p >= length_) return kMalformed;
    // 1. The name runs to ">", whitespace, or "/>".
    const int32_t nameStart = p;
    while (p < length_) {
        const char16_t unit = at(p);
        if (unit == u'>' || isWhitespaceUnit(unit)) break;
        // A slash ends the name only directly before ">". So "</a>" gives the name "/a", while
        // "<a/>" gives "a" and is marked empty below.
        if (unit == u'/' && p + 1 < length_ && at(p + 1) == u'>') break;
        ++p;
    }
    // An empty name is refused, which covers "<>", "< a>" and "</>".
    if (p >= length_ || p == nameStart) return kMalformed;
    tag.text = unescape(nameStart, p, true);
    tag.type = XMLTokenType::kElementTag;
    p = skipWhitespace(p);
    if (p >= length_) return kMalformed;

    // 2. Attributes until ">" or "/>"; no whitespace is needed between them.
    for (;;) {
        const char16_t unit = at(p);
        if (unit == u'/' && p + 1 < length_ && at(p + 1) == u'>') {
            tag.empty = true;
            p += 2;
            break;
        }
        if (unit == u'>') {
            ++p;
            break;
        }
        // An attribute starting with "=" would have an empty name.
        if (unit == u'=') return kMalformed;
        const int32_t attributeStart = p;
        while (p < length_ && at(p) != u'=' && at(p) != u'>' && !isWhitespaceAt(p)) ++p;
        if (p >= length_) return kMalformed;
        String* name = unescape(attributeStart, p, true);
        p = skipWhitespace(p);
        if (p >= length_ || at(p) != u'=') return kMalformed;
        p = skipWhitespace(p + 1);
        if (p >= length_) return kMalformed;
        const char16_t quote = at(p);
        if (quote != u'"' && quote != u'\'') return kMalformed;
        const int32_t valueStart = p + 1;
        // Only the quote that opened the value closes it, so the other quote and ">" may stand
        // inside.
        const int32_t valueEnd = source_->indexOfCharCode(quote, valueStart, length_);
        if (valueEnd < 0) return XMLScanResult::kUnterminatedAttribute;
        // A "<" in the value is treated as a missing closing quote. In <a b="1><c d="2"> the value
        // would run up to the quote after d=, and the "<" in it exposes that.
        if (source_->indexOfCharCode(u'<', valueStart, valueEnd) >= 0) return XMLScanResult::kUnterminatedAttribute;
        String* value = unescape(valueStart, valueEnd, false);
        // Name and value go in together, and only after the value has passed its tests, because
        // XMLScanTag reads them as pairs at 2i and 2i + 1.
        tag.attributes.add(name);
        tag.attributes.add(value);
        p = skipWhitespace(valueEnd + 1);
        if (p >= length_) return kMalformed;
    }
    pos_ = p;
    return XMLScanResult::kToken;
}

// Takes the range between "&" and ";" and returns one UTF-16 unit, or -1 when the reference is to
// stay as written.
int32_t XMLScanner::decodeReference(int32_t start, int32_t end) const {
    const int32_t nameLength = end - start;
    if (nameLength <= 1) return -1;
    // Character references: "&#" decimal, or "&#x" (lower-case x, at least one digit) hexadecimal.
    if (at(start) == u'#') {
        int32_t digits = start + 1;
        int32_t radix = 10;
        // For "&#x;" the length test fails and the radix stays 10, so the x is then refused as a
        // digit.
        if (at(digits) == u'x' && nameLength > 2) {
            radix = 16;
            ++digits;
        }
        int32_t value = 0;
        for (int32_t i = digits; i < end; ++i) {
            const int32_t digit = digitValue(at(i), radix);
            if (digit < 0) return -1;
            value = value * radix + digit;
            // Testing after each digit keeps the next multiplication far from overflow, and the
            // result has to fit one unit. "&#x41;" goes from 4 to 4 * 16 + 1 = 65, the letter A;
            // "&#65536;" is not decoded.
            if (value > 0xFFFF) return -1;
        }
        return value;
    }
    if (nameLength > kLongestEntityName) return -1;
    for (const NamedEntity& entity : kNamedEntities) {
        if (static_cast<int32_t>(std::strlen(entity.name)) == nameLength &&
            source_->matchesLatin1(entity.name, nameLength, start)) {
            return entity.unit;
        }
    }
    return -1;
}

String* XMLScanner::unescape(int32_t start, int32_t end, bool intern) {
    if (start >= end) return core_.constant(CoreString::kEmpty);
    int32_t ampersand = source_->indexOfCharCode(u'&', start, end);
    // Without "&" the range is a plain substring of the source.
    if (ampersand < 0) return intern ? core_.internSubstring(source_, start, end) : source_->substring(start, end);

    std::u16string decoded;
    decoded.reserve(static_cast<std::size_t>(end - start));
    // Marks the first source unit that has not yet been written to decoded.
    int32_t copied = start;
    while (ampersand >= 0) {
        for (int32_t i = copied; i < ampersand; ++i) decoded.push_back(at(i));
        copied = ampersand + 1;
        // The "&" is written provisionally and overwritten if the reference decodes. If not,
        // copied stands just behind it and the rest follows unchanged: "a&lt;b" gives "a<b", while
        // "a&foo;b" stays as it is.
        decoded.push_back(u'&');
        const int32_t semicolon = source_->indexOfCharCode(u';', ampersand + 1, end);
        if (semicolon >= 0) {
            const int32_t unit = decodeReference(ampersand + 1, semicolon);
            if (unit >= 0) {
                decoded.back() = static_cast<char16_t>(unit);
                copied = semicolon + 1;
            }
        }
        // The search continues in the source and not in the output, so nothing is decoded twice:
        // "&amp;lt;" gives "&lt;".
        ampersand = source_->indexOfCharCode(u'&', copied, end);
    }
    for (int32_t i = copied; i < end; ++i) decoded.push_back(at(i));
    const auto count = static_cast<int32_t>(decoded.size());
    return intern ? core_.internStringUTF16(decoded.data(), count) : core_.newStringUTF16(decoded.data(), count);
}

// The second loop stops at begin, so text made of whitespace alone gives an empty range and not a
// negative one.
String* XMLScanner::trimmed(String* text) const {
    int32_t begin = 0;
    int32_t end = text->length();
    while (begin < end && isWhitespaceUnit(text->codeUnitAt(begin))) ++begin;
    while (end > begin && isWhitespaceUnit(text->codeUnitAt(end - 1))) --end;
    return text->substring(begin, end);
}

}  // namespace vexcore
