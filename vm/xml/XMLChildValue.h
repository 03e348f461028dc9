#pragma once

#include <span>

namespace vexcore {

class String;
class XMLNode;

// What insert and replace put into an element: the node of an XML value, the nodes of an XML list
// value, or the text of any other value (the object model converts such values to text first).
class XMLChildValue {
public:
    enum class Kind { kNode, kNodes, kText };

    [[nodiscard]] static XMLChildValue ofNode(XMLNode* node) { return XMLChildValue(Kind::kNode, node, {}, nullptr); }
    [[nodiscard]] static XMLChildValue ofNodes(std::span<XMLNode* const> nodes) {
        return XMLChildValue(Kind::kNodes, nullptr, nodes, nullptr);
    }
    [[nodiscard]] static XMLChildValue ofText(String* text) { return XMLChildValue(Kind::kText, nullptr, {}, text); }

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] XMLNode* node() const { return node_; }
    [[nodiscard]] std::span<XMLNode* const> nodes() const { return nodes_; }
    [[nodiscard]] String* text() const { return text_; }

private:
    XMLChildValue(Kind kind, XMLNode* node, std::span<XMLNode* const> nodes, String* text)
        : kind_(kind), node_(node), nodes_(nodes), text_(text) {}

    Kind kind_;
    XMLNode* node_;
    std::span<XMLNode* const> nodes_;
    String* text_;
};

}  // namespace vexcore
