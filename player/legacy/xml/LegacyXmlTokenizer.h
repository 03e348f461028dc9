#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "player/legacy/xml/LegacyXmlStatus.h"

namespace lumio {

// One attribute of an 8-bit token: name and value decoded, zero-terminated, owned by the record.
struct LegacyXmlAttribute {
    std::unique_ptr<LegacyXmlAttribute> next;
    std::unique_ptr<char[]> name;
    std::unique_ptr<char[]> value;
};

// A token of 8-bit legacy XML: its kind, its decoded text (short texts kept inline), whether the tag
// ended with "/>", and its attributes, the last one of the tag first.
class LegacyXmlToken {
public:
    LegacyXmlToken() = default;
    ~LegacyXmlToken() { clear(); }
    LegacyXmlToken(const LegacyXmlToken&) = delete;
    LegacyXmlToken& operator=(const LegacyXmlToken&) = delete;

    // Frees the text and the attributes; no type, not empty.
    void clear();

    [[nodiscard]] LegacyXmlTokenType type() const { return type_; }
    [[nodiscard]] bool empty() const { return empty_; }
    // Zero-terminated; a decoded "&#0;" may put a zero byte inside, so length() is the whole text.
    [[nodiscard]] const char* text() const { return text_ != nullptr ? text_ : ""; }
    [[nodiscard]] size_t length() const { return length_; }
    [[nodiscard]] const LegacyXmlAttribute* attributes() const { return attributes_.get(); }

    // The value of the attribute of that name (ASCII case ignored); with a repeated name the last one
    // in the tag. Null when there is none.
    [[nodiscard]] const char* getAttribute(const char* name) const;
    // The value read as a decimal integer by the lenient reader (leading white space and a sign, up
    // to the first non-digit); false when the attribute is absent or has no digits.
    [[nodiscard]] bool getAttributeInt(const char* name, int32_t& out) const;
    // The value read as a decimal number by the lenient reader (fraction and exponent accepted, up to
    // the first character that does not fit); false when the attribute is absent or has no digits.
    [[nodiscard]] bool getAttributeNumber(const char* name, double& out) const;

private:
    friend class LegacyXmlTokenizer;
    friend struct LegacyXmlTokenSink;

    // Takes a copy of count bytes as the text; false when it cannot be allocated.
    [[nodiscard]] bool setText(const char* bytes, size_t count);

    char inline_[32] = {};
    std::unique_ptr<char[]> heap_;
    char* text_ = nullptr;
    size_t length_ = 0;
    LegacyXmlTokenType type_ = LegacyXmlTokenType::kNone;
    bool empty_ = false;
    std::unique_ptr<LegacyXmlAttribute> attributes_;
};

// The pull tokenizer of 8-bit legacy XML text (UTF-8 from content version 6, the system code page
// before): each next() reads one token and answers its status. Tag, attribute and text references
// are decoded; declarations, document types and CDATA sections are given as they stand.
class LegacyXmlTokenizer {
public:
    // Reads text from its start; with copyText a private copy is read, else the caller keeps text
    // alive. useCodePage reads numeric references in the system code page (version 6 on).
    void init(const char* text, int32_t version, bool useCodePage, bool copyText, bool skipWhite);
    // Clears token and reads the next one into it; entityTable names the entities (see
    // kLegacyXmlEntities). After an error status the position stays where the scan stopped.
    [[nodiscard]] LegacyXmlStatus next(LegacyXmlToken& token, const char* entityTable);

    // Text tokens have each run of white space made one space before decoding (the text field's HTML
    // reader sets it from its field's setting).
    bool collapseWhite = false;

    // Characters read so far.
    [[nodiscard]] int32_t position() const { return position_; }
    [[nodiscard]] int32_t version() const { return version_; }
    [[nodiscard]] bool useCodePage() const { return useCodePage_; }

private:
    std::unique_ptr<char[]> owned_;
    const char* text_ = nullptr;
    int32_t position_ = 0;
    bool skipWhite_ = false;
    int32_t version_ = 0;
    bool useCodePage_ = false;
};

// Frees an attribute list one record at a time (a tag may hold very many).
template <typename Attribute>
void freeLegacyXmlAttributes(std::unique_ptr<Attribute>& list) {
    while (list != nullptr) list = std::move(list->next);
}

}  // namespace lumio
