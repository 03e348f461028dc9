// The markup of a legacy XML tree and the escaping of its texts.
#include <string_view>
#include <utility>

#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObjectIterator.h"
#include "player/legacy/text/UTF16Builder.h"
#include "player/legacy/xml/LegacyXmlDocument.h"
#include "player/legacy/xml/LegacyXmlNode.h"
#include "player/legacy/xml/RootedNodeStack.h"

namespace lumio {

namespace {

constexpr uint32_t kInitialMarkupUnits = 128;

void appendAscii(UTF16Builder& out, std::u16string_view text) {
    out.append(text.data(), static_cast<uint32_t>(text.size()));
}

// Writes the start of a node: an element's tag and attributes (and '>' or " />"), any other node's
// escaped value. Answers whether the node's children and end tag follow.
bool writeStart(CorePlayer& player, UTF16Builder& out, LegacyXmlNode& node) {
    if (node.nodeType() != LegacyXmlNode::kElementNode) {
        if (const std::optional<LumioString16> value = node.getNodeValue()) {
            out.append(LegacyXmlNode::escape(player, *value));
        }
        return false;
    }
    const std::optional<LumioString16> name = node.getNodeName();
    if (name) {
        out.push(u'<');
        out.append(*name);
    }
    // Parsed attributes were defined from the last to the first, so the backward walk gives them in
    // their source order; attributes that scripts add later come first.
    ScriptObjectIterator slots(node.existingAttributes(), true);
    while (ScriptVariable* slot = slots.next()) {
        if ((slot->getFlags() & kDontEnum) != 0) continue;
        out.push(u' ');
        out.append(LumioString16(*const_cast<StringRep16*>(slot->name())));
        appendAscii(out, u"=\"");
        out.append(LegacyXmlNode::escape(player, atomToString16(node.runtime(), slot->value)));
        out.push(u'"');
    }
    if (node.childCount() == 0) {
        if (name) appendAscii(out, u" />");
        return false;
    }
    if (name) out.push(u'>');
    return true;
}

}  // namespace

const char16_t* LegacyXmlNode::entityFor(char16_t unit) {
    switch (unit) {
        case u'"': return u"&quot;";
        case u'&': return u"&amp;";
        case u'\'': return u"&apos;";
        case u'<': return u"&lt;";
        case u'>': return u"&gt;";
        default: return nullptr;
    }
}

LumioString16 LegacyXmlNode::escape(CorePlayer& player, const LumioString16& text) {
    const char16_t* units = text.getBuffer();
    const std::optional<std::u16string> escaped =
        escapedUnits(text.length(), [units](uint32_t i) { return units[i]; });
    if (!escaped) return text;
    return LumioString16(*new (&player.heap()) StringRep16(escaped->data(), static_cast<uint32_t>(escaped->size()),
                                                           text.rep().legacyCodePage()));
}

LumioString16 LegacyXmlNode::toString() {
    CorePlayer& player = runtime_->player();
    UTF16Builder out(kInitialMarkupUnits);
    if (isDocument()) {
        const auto& document = static_cast<const LegacyXmlDocument&>(*this);
        if (const std::optional<LumioString16> declaration = document.xmlDecl()) out.append(*declaration);
        if (const std::optional<LumioString16> doctype = document.docTypeDecl()) out.append(*doctype);
    }
    // The open elements, each with the index of its next child to write. Writing an attribute can run
    // script code that detaches open elements and collects, so the collector sees the list.
    RootedNodeStack<std::pair<LegacyXmlNode*, uint32_t>> open(runtime_->gc());
    if (writeStart(player, out, *this)) open.push(this, 0);
    while (!open.empty()) {
        auto& [element, next] = open.back();
        if (next < element->childCount()) {
            LegacyXmlNode* child = element->childAt(next++);
            if (writeStart(player, out, *child)) open.push(child, 0);
            continue;
        }
        if (const std::optional<LumioString16> name = element->getNodeName()) {
            appendAscii(out, u"</");
            out.append(*name);
            out.push(u'>');
        }
        open.pop();
    }
    return LumioString16(*new (&player.heap()) StringRep16(out.units(), out.count(), text_->legacyCodePage()));
}

}  // namespace lumio
