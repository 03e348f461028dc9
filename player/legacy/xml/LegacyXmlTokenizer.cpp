#include "player/legacy/xml/LegacyXmlTokenizer.h"

#include <cstring>
#include <new>
#include <optional>

#include "player/legacy/LegacyNumberText.h"
#include "player/legacy/xml/LegacyXmlGrammar.h"
#include "player/legacy/xml/LegacyXmlReferences.h"

namespace lumio {

namespace {

std::unique_ptr<char[]> copyLegacyXmlText(const char* bytes, size_t count) {
    std::unique_ptr<char[]> copy(new (std::nothrow) char[count + 1]);
    if (copy == nullptr) return nullptr;
    std::memcpy(copy.get(), bytes, count);
    copy[count] = 0;
    return copy;
}

bool attributeNameEqualsNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        auto x = static_cast<unsigned char>(*a);
        auto y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
        if (x == 0) return true;
    }
}

// Each run of white space as one space, in place; answers the new length.
size_t collapseWhiteRuns(char* text, size_t length) {
    size_t write = 0;
    bool inRun = false;
    for (size_t read = 0; read < length; ++read) {
        const bool white = legacy_xml::isWhite(text[read]);
        if (!white || !inRun) text[write++] = white ? ' ' : text[read];
        inRun = white;
    }
    return write;
}

}  // namespace

// Makes the 8-bit tokens: every text a decoded copy.
struct LegacyXmlTokenSink {
    const char* source;
    LegacyXmlToken& token;
    const char* entities;
    int32_t version;
    bool useCodePage;
    bool collapseWhite;

    size_t decode(char* text, size_t length) const {
        return decodeLegacyXmlReferences(text, length, version, useCodePage, entities);
    }
    void clear() { token.clear(); }
    LegacyXmlStatus copyText(LegacyXmlTokenType type, int32_t start, int32_t end) {
        token.type_ = type;
        if (!token.setText(source + start, static_cast<size_t>(end - start))) return LegacyXmlStatus::kOutOfMemory;
        return LegacyXmlStatus::kNoError;
    }
    void finishText(size_t length) {
        token.length_ = length;
        token.text_[length] = 0;
    }
    LegacyXmlStatus text(int32_t start, int32_t end) {
        const LegacyXmlStatus copied = copyText(LegacyXmlTokenType::kText, start, end);
        if (copied != LegacyXmlStatus::kNoError) return copied;
        size_t length = token.length_;
        if (collapseWhite) length = collapseWhiteRuns(token.text_, length);
        finishText(decode(token.text_, length));
        return LegacyXmlStatus::kNoError;
    }
    LegacyXmlStatus markup(LegacyXmlTokenType type, int32_t start, int32_t end) { return copyText(type, start, end); }
    LegacyXmlStatus element(int32_t start, int32_t end) {
        const LegacyXmlStatus copied = copyText(LegacyXmlTokenType::kElement, start, end);
        if (copied == LegacyXmlStatus::kNoError) finishText(decode(token.text_, token.length_));
        return copied;
    }
    LegacyXmlStatus attribute(int32_t nameStart, int32_t nameEnd, int32_t valueStart, int32_t valueEnd) {
        std::unique_ptr<char[]> name = copyLegacyXmlText(source + nameStart, static_cast<size_t>(nameEnd - nameStart));
        if (name == nullptr) return LegacyXmlStatus::kOutOfMemory;
        std::unique_ptr<char[]> value = copyLegacyXmlText(source + valueStart, static_cast<size_t>(valueEnd - valueStart));
        // An attribute whose value cannot be kept is left out.
        if (value == nullptr) return LegacyXmlStatus::kNoError;
        name[decode(name.get(), static_cast<size_t>(nameEnd - nameStart))] = 0;
        value[decode(value.get(), static_cast<size_t>(valueEnd - valueStart))] = 0;
        auto record = std::make_unique<LegacyXmlAttribute>();
        record->name = std::move(name);
        record->value = std::move(value);
        record->next = std::move(token.attributes_);
        token.attributes_ = std::move(record);
        return LegacyXmlStatus::kNoError;
    }
    void setEmpty() { token.empty_ = true; }
};

void LegacyXmlToken::clear() {
    heap_.reset();
    text_ = nullptr;
    length_ = 0;
    type_ = LegacyXmlTokenType::kNone;
    empty_ = false;
    freeLegacyXmlAttributes(attributes_);
}

bool LegacyXmlToken::setText(const char* bytes, size_t count) {
    if (count < sizeof inline_) {
        heap_.reset();
        text_ = inline_;
    } else {
        heap_.reset(new (std::nothrow) char[count + 1]);
        if (heap_ == nullptr) return false;
        text_ = heap_.get();
    }
    std::memcpy(text_, bytes, count);
    text_[count] = 0;
    length_ = count;
    return true;
}

const char* LegacyXmlToken::getAttribute(const char* name) const {
    for (const LegacyXmlAttribute* attribute = attributes_.get(); attribute != nullptr; attribute = attribute->next.get()) {
        if (attributeNameEqualsNoCase(attribute->name.get(), name)) return attribute->value.get();
    }
    return nullptr;
}

bool LegacyXmlToken::getAttributeInt(const char* name, int32_t& out) const {
    const char* value = getAttribute(name);
    if (value == nullptr) return false;
    const std::optional<int32_t> read = readLegacyXmlInteger(value, 10);
    if (!read.has_value()) return false;
    out = *read;
    return true;
}

bool LegacyXmlToken::getAttributeNumber(const char* name, double& out) const {
    const char* value = getAttribute(name);
    return value != nullptr && parseNumber(value, &out, false);
}

void LegacyXmlTokenizer::init(const char* text, int32_t version, bool useCodePage, bool copyText, bool skipWhite) {
    owned_.reset();
    if (copyText && text != nullptr) owned_ = copyLegacyXmlText(text, std::strlen(text));
    text_ = copyText ? owned_.get() : text;
    position_ = 0;
    skipWhite_ = skipWhite;
    version_ = version;
    useCodePage_ = useCodePage;
}

LegacyXmlStatus LegacyXmlTokenizer::next(LegacyXmlToken& token, const char* entityTable) {
    LegacyXmlTokenSink sink{text_, token, entityTable, version_, useCodePage_, collapseWhite};
    return legacy_xml::readToken(text_, position_, skipWhite_, version_, sink);
}

}  // namespace lumio
