#include "player/legacy/xml/LegacyXmlTokenizer16.h"

#include <algorithm>
#include <new>

#include "player/legacy/xml/LegacyXmlGrammar.h"
#include "player/legacy/xml/LegacyXmlReferences.h"
#include "player/legacy/xml/LegacyXmlTokenizer.h"

namespace lumio {

namespace {

// A zero-terminated copy of count units, its references decoded when it holds '&'.
std::unique_ptr<char16_t[]> copyLegacyXmlText16(const char16_t* units, size_t count, int32_t version, bool useCodePage) {
    std::unique_ptr<char16_t[]> copy(new (std::nothrow) char16_t[count + 1]);
    if (copy == nullptr) return nullptr;
    std::copy(units, units + count, copy.get());
    size_t length = count;
    if (std::find(units, units + count, u'&') != units + count) {
        length = decodeLegacyXmlReferences16(copy.get(), count, version, useCodePage);
    }
    copy[length] = 0;
    return copy;
}

// Makes the UTF-16 tokens: spans of the source, copies of attributes only.
struct LegacyXmlToken16Sink {
    const char16_t* source;
    LegacyXmlToken16& token;
    int32_t version;
    bool useCodePage;

    void clear() { token.clear(); }
    LegacyXmlStatus span(LegacyXmlTokenType type, int32_t start, int32_t end) {
        token.type = type;
        token.offset = start;
        token.length = end - start;
        return LegacyXmlStatus::kNoError;
    }
    LegacyXmlStatus text(int32_t start, int32_t end) {
        token.hasReference = std::find(source + start, source + end, u'&') != source + end;
        return span(LegacyXmlTokenType::kText, start, end);
    }
    LegacyXmlStatus markup(LegacyXmlTokenType type, int32_t start, int32_t end) { return span(type, start, end); }
    LegacyXmlStatus element(int32_t start, int32_t end) {
        token.endTag = source[start] == u'/';
        return span(LegacyXmlTokenType::kElement, start, end);
    }
    LegacyXmlStatus attribute(int32_t nameStart, int32_t nameEnd, int32_t valueStart, int32_t valueEnd) {
        std::unique_ptr<char16_t[]> name =
            copyLegacyXmlText16(source + nameStart, static_cast<size_t>(nameEnd - nameStart), version, useCodePage);
        if (name == nullptr) return LegacyXmlStatus::kOutOfMemory;
        std::unique_ptr<char16_t[]> value =
            copyLegacyXmlText16(source + valueStart, static_cast<size_t>(valueEnd - valueStart), version, useCodePage);
        // An attribute whose value cannot be kept is left out.
        if (value == nullptr) return LegacyXmlStatus::kNoError;
        auto record = std::make_unique<LegacyXmlAttribute16>();
        record->name = std::move(name);
        record->value = std::move(value);
        record->next = std::move(token.attributes);
        token.attributes = std::move(record);
        return LegacyXmlStatus::kNoError;
    }
    void setEmpty() { token.empty = true; }
};

}  // namespace

void LegacyXmlToken16::clear() {
    type = LegacyXmlTokenType::kNone;
    empty = false;
    hasReference = false;
    endTag = false;
    freeLegacyXmlAttributes(attributes);
    offset = 0;
    length = 0;
}

void LegacyXmlTokenizer16::init(const char16_t* text, int32_t version, bool useCodePage, bool skipWhite) {
    text_ = text;
    position_ = 0;
    skipWhite_ = skipWhite;
    version_ = version;
    useCodePage_ = useCodePage;
}

LegacyXmlStatus LegacyXmlTokenizer16::next(LegacyXmlToken16& token) {
    LegacyXmlToken16Sink sink{text_, token, version_, useCodePage_};
    return legacy_xml::readToken(text_, position_, skipWhite_, version_, sink);
}

}  // namespace lumio
