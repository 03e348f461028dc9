#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "player/legacy/xml/LegacyXmlStatus.h"

namespace lumio {

// One attribute of a UTF-16 token: name and value, zero-terminated copies, decoded when they hold '&'.
struct LegacyXmlAttribute16 {
    std::unique_ptr<LegacyXmlAttribute16> next;
    std::unique_ptr<char16_t[]> name;
    std::unique_ptr<char16_t[]> value;
};

// A token of UTF-16 legacy XML, as a span of the source: the document model cuts names and values out
// of its source string when it needs them. Only attributes are copied, the last one of the tag first.
struct LegacyXmlToken16 {
    LegacyXmlToken16() = default;
    ~LegacyXmlToken16() { clear(); }
    LegacyXmlToken16(const LegacyXmlToken16&) = delete;
    LegacyXmlToken16& operator=(const LegacyXmlToken16&) = delete;

    void clear();

    LegacyXmlTokenType type = LegacyXmlTokenType::kNone;
    // The tag ended with "/>".
    bool empty = false;
    // The text holds an '&' (its references are still to decode).
    bool hasReference = false;
    // The tag's name begins with '/'.
    bool endTag = false;
    std::unique_ptr<LegacyXmlAttribute16> attributes;
    // In 16-bit units from the start of the source: a text, an element's name (its '/' included),
    // a whole declaration or document type, a CDATA section's content.
    int32_t offset = 0;
    int32_t length = 0;
};

// The pull tokenizer of zero-terminated UTF-16 legacy XML, with the grammar and status codes of the
// 8-bit form. The caller keeps the text alive.
class LegacyXmlTokenizer16 {
public:
    void init(const char16_t* text, int32_t version, bool useCodePage, bool skipWhite);
    // Clears token and reads the next one into it.
    [[nodiscard]] LegacyXmlStatus next(LegacyXmlToken16& token);

    [[nodiscard]] int32_t position() const { return position_; }

private:
    const char16_t* text_ = nullptr;
    int32_t position_ = 0;
    bool skipWhite_ = false;
    int32_t version_ = 0;
    bool useCodePage_ = false;
};

}  // namespace lumio
