#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/Namespace.h"
#include "vm/core/ScriptObject.h"
#include "vm/xml/XMLNamedProperties.h"
#include "vm/xml/XMLNode.h"

namespace vexcore {

class Multiname;
class XMLClass;
class XMLListObject;

// An instance of XML: a view on one node of an E4X tree. Reading, writing, deleting and testing
// properties by name reach the node's children and attributes; index 0 is the value itself (an XML
// value behaves as a list of one). Many objects may wrap the same node.
class XMLObject final : public XMLNamedProperties<XMLObject> {
public:
    XMLObject(DispatchTable* vtable, ScriptObject* prototype, XMLNode* node, Namespace* publicNamespace);

    // The XML an atom holds, or null.
    [[nodiscard]] static XMLObject* fromAtom(Atom value);

    [[nodiscard]] XMLNode* node() const { return node_; }
    [[nodiscard]] Namespace* publicNamespace() const { return publicNamespace_; }

    // ---- E4X names --------------------------------------------------------------------------------

    // A name that is no attribute name and whose local name is an array index.
    [[nodiscard]] static bool isIndexName(const Multiname& name, uint32_t& index);
    // Whether node answers to name: the attribute flags agree, the local names agree (or the name is
    // the wildcard) and some namespace of the name has the node's URI (or the name has none). Nodes
    // without a name answer only to the wildcard outside a foreign namespace.
    [[nodiscard]] static bool matches(const Multiname& name, const XMLNode* node, const Namespace* publicNamespace);

    // ---- The E4X operations on converted names ------------------------------------------------------

    [[nodiscard]] Atom getProperty(const Multiname& name);
    void putProperty(const Multiname& name, Atom value);
    void deleteProperty(const Multiname& name);
    [[nodiscard]] bool hasProperty(const Multiname& name);
    [[nodiscard]] XMLListObject* descendants(const Multiname& name);
    // Appends the matching attributes of node (for an attribute name) and the matching nodes below it.
    static void collectDescendants(XMLContext& context, const XMLNode* node, const Multiname& name,
                                   const Namespace* publicNamespace, XMLListObject* into);

    // ---- The object protocol ------------------------------------------------------------------------

    Atom getDescendants(const Multiname* name) override;
    Atom callProperty(const Multiname* name, int32_t argc, Atom* argv) override;
    Atom getUintProperty(uint32_t index) override;
    void setUintProperty(uint32_t index, Atom value) override;
    bool delUintProperty(uint32_t index) override;
    [[nodiscard]] bool hasUintProperty(uint32_t index) override;
    String* toString() override;
    // The markup (ToXMLString) under the current XML settings.
    [[nodiscard]] String* toXMLString();
    Atom nextName(int32_t index) override;
    Atom nextValue(int32_t index) override;
    int32_t nextNameIndex(int32_t index) override;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // Calls the String method of the name on the text of an XML value with simple content.
    static Atom callStringMethod(ScriptObject* receiver, String* text, const Multiname* name, int32_t argc, Atom* argv);

private:
    // Fills the element y's content with the text s (the primitive assignment).
    void assignText(XMLClass& xmlClass, XMLContext& context, XMLNode* element, String* text);

    pelgc::GCMember<XMLNode> node_;
    pelgc::GCMember<Namespace> publicNamespace_;
};

}  // namespace vexcore
