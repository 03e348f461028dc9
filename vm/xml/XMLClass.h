#pragma once

#include <cstdint>

#include "vm/core/ClassClosure.h"
#include "vm/core/CoreStrings.h"
#include "vm/xml/XMLContext.h"
#include "vm/xml/XMLNotifier.h"
#include "vm/xml/XMLSettings.h"

namespace vexcore {

class Multiname;
class Namespace;
class String;
class Toplevel;
class XMLNode;
class XMLObject;

// The class object of XML: the XML settings of its toplevel, the conversion of any value to XML
// (ToXML), `new XML(v)` (a copy of XML values) and `XML(v)` (no copy), the wrapping of nodes in script
// objects and the change notifications that scripts subscribe to with setNotification.
class XMLClass final : public ClassClosure, public XMLNotifier {
public:
    explicit XMLClass(DispatchTable* classTable);

    [[nodiscard]] XMLSettings& settings() { return settings_; }
    // What the node tree, the parser and the serializer need of the running code.
    [[nodiscard]] XMLContext context();
    [[nodiscard]] Toplevel& scriptToplevel() const;
    // The namespace of plain node names.
    [[nodiscard]] Namespace* publicNamespace() const;

    // A new script object over node.
    [[nodiscard]] XMLObject* wrap(XMLNode* node);
    // ToXML: XML as it is, a list of one its entry, any other value's text parsed (null, undefined and
    // other lists throw TypeError #1009, #1010, #1088).
    [[nodiscard]] XMLObject* toXML(Atom value);

    // An E4X name from a value (a QName keeps its attribute flag; null and undefined throw #1010).
    void toXMLName(Atom value, Multiname& out);
    // The same as an attribute name.
    void toAttributeName(Atom value, Multiname& out);
    // An E4X name from the name an instruction carries ("*" any name, "@a" an attribute).
    void coerceName(const Multiname* in, Multiname& out);

    // The value of a public name on start and its delegates (the prototype functions); undefined when
    // none holds it or the name is not a plain public one.
    [[nodiscard]] static Atom prototypeProperty(ScriptObject* start, const Multiname* name);

    // Calls the notification functions on target's chain (the nearest first) with the event.
    void notify(XMLNode* target, CoreString type, Atom value, Atom detail);
    // The same for a child of parent: the event is reported on parent with the child as value.
    void notifyNode(XMLNode* parent, CoreString type, XMLNode* child, XMLNode* detail);
    void notifyTextSet(XMLNode* textNode, String* value, String* detail) override;

    Atom construct(int32_t argc, Atom* argv) override;
    Atom call(int32_t argc, Atom* argv) override;

    static ScriptObject* createXMLInstance(ClassClosure* classObject);

private:
    XMLSettings settings_;
};

// The XML class object of the toplevel that obj belongs to.
[[nodiscard]] XMLClass& xmlClassOf(const ScriptObject* obj);

}  // namespace vexcore
