#pragma once

#include <cstdint>
#include <optional>

#include "player/legacy/xml/LegacyXmlNode.h"

namespace lumio {

// A legacy XML document: the root node of a tree parsed from a text, with the document's own settings
// (white-space skipping, content type, declarations, loaded flag) and the status of its last parse,
// which is the only report of a parse error (the nodes made before the error stay in the tree).
class LegacyXmlDocument final : public LegacyXmlNode {
public:
    static constexpr const char* kDefaultContentType = "application/x-www-form-urlencoded";

    // A new document without children.
    [[nodiscard]] static LegacyXmlDocument* create(LegacyRuntime& runtime);
    // A new document parsed from the text, bound to object (kind XML) when one is given.
    [[nodiscard]] static LegacyXmlDocument* create(LegacyRuntime& runtime, const LumioString16& text,
                                                   ScriptObject* object);

    [[nodiscard]] bool isDocument() const override { return true; }

    // Replaces the tree by the one the text holds; the status says how the parse ended.
    void parseXML(const LumioString16& text);
    // 0 after a whole parse, else the error of the tokenizer (-2 to -8) or of the nesting: -9 an
    // element left open, -10 an end tag without its element.
    [[nodiscard]] int32_t getStatus() const { return status_; }
    void setStatus(int32_t status) { status_ = status; }

    // Whether white space between tags is dropped: the document's own setting, else a true
    // "ignoreWhite" of its script object's prototype.
    [[nodiscard]] bool ignoreWhite() const;
    void setIgnoreWhite(bool ignore) { ignoreWhite_ = ignore ? kTrue : kFalse; }
    // The document's own value once set, else (from version 6) a defined "contentType" of its script
    // object's prototype, else the default.
    [[nodiscard]] LumioString16 contentType() const;
    void setContentType(const LumioString16& type);
    // None until parsed or assigned.
    [[nodiscard]] std::optional<LumioString16> xmlDecl() const;
    [[nodiscard]] std::optional<LumioString16> docTypeDecl() const;
    void setXmlDecl(const LumioString16& text);
    void setDocTypeDecl(const LumioString16& text);
    // None until assigned.
    [[nodiscard]] std::optional<bool> loaded() const { return loaded_; }
    void setLoaded(bool loaded) { loaded_ = loaded; }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    enum Setting : int32_t { kTrue = 0, kFalse = 1, kNotSet = 2 };

    explicit LegacyXmlDocument(LegacyRuntime& runtime);

    // The value of the name on the script object's prototype, or undefined.
    [[nodiscard]] ScriptAtom prototypeValue(const char* name) const;
    // A new element's "id" attribute (idName interned), when it has a non-empty one, names the
    // element on the document.
    void registerId(LegacyXmlNode& element, ScriptAtom idName);

    int32_t ignoreWhite_ = kNotSet;
    bool contentTypeSet_ = false;
    pelgc::GCMember<StringRep16> contentType_;
    pelgc::GCMember<StringRep16> xmlDecl_;
    pelgc::GCMember<StringRep16> docTypeDecl_;
    std::optional<bool> loaded_;
    int32_t status_ = 0;
    // Counts the parses begun, so that a parse that script code started again from inside stops.
    uint32_t parseGeneration_ = 0;
};

}  // namespace lumio
