#pragma once

#include <cstdint>

#include "vm/core/RCList.h"
#include "vm/core/String.h"

namespace vexcore {

// The token types the scanner produces.
enum class XMLTokenType : int32_t {
    kNone = 0,
    kElementTag = 1,  // a start or end tag; an end tag's name begins with "/"
    kText = 3,
    kCData = 4,
    kProcessingInstruction = 7,
    kComment = 8,
    kDocType = 10,
    kXmlDeclaration = 13,
};

// One token as the scanner fills it.
struct XMLScanTag {
    explicit XMLScanTag(pelgc::GC* gc) : attributes(gc, 8) {}

    void clear() {
        text = nullptr;
        type = XMLTokenType::kNone;
        empty = false;
        attributes.clear();
    }
    [[nodiscard]] uint32_t attributeCount() const { return attributes.length() / 2; }
    [[nodiscard]] String* attributeName(uint32_t i) const { return attributes.get(2 * i); }
    [[nodiscard]] String* attributeValue(uint32_t i) const { return attributes.get(2 * i + 1); }

    // The tag name (entities decoded, interned), the text, or the body of the construct.
    String* text = nullptr;
    XMLTokenType type = XMLTokenType::kNone;
    // The element tag ended with "/>".
    bool empty = false;
    // name, value, name, value, ... in source order.
    RCList<String> attributes;
};

}  // namespace vexcore
