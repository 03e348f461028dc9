/*
 * Turns script values into XML objects and reports tree changes to script functions. construct and
 * call both go through toXML, which hands back existing XML or has XMLTreeBuilder parse the
 * value's text; wrap then puts a script object over the resulting node. Tree work gets an
 * XMLContext built from the state of the running code, with this object as its notifier. Text
 * changes come back through notifyTextSet, which like notifyNode ends in notify's walk up the
 * parents.
 */
#include "vm/xml/XMLClass.h"

#include "vm/core/ClassClosureToplevel.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/Multiname.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/xml/QNameObject.h"
#include "vm/xml/XMLListObject.h"
#include "vm/xml/XMLNode.h"
#include "vm/xml/XMLObject.h"
#include "vm/xml/XMLTreeBuilder.h"

namespace vexcore {

XMLClass& xmlClassOf(const ScriptObject* obj) {
    auto& toplevel = static_cast<Toplevel&>(obj->toplevel());
    return *static_cast<XMLClass*>(toplevel.builtinClass(BuiltinClassId::XML));
}

XMLClass::XMLClass(DispatchTable* classTable) : ClassClosure(classTable, &createXMLInstance) {
    createPlainPrototype();
}

Toplevel& XMLClass::scriptToplevel() const { return static_cast<Toplevel&>(classToplevel()); }

Namespace* XMLClass::publicNamespace() const { return core()->publicNamespace(); }

// Build one for each operation and don't keep it: the default namespace and the compatibility
// flags are those of the code running now, and settings_ is copied, so later changes to the
// settings don't reach it.
XMLContext XMLClass::context() {
    VmCore& vm = *core();
    Toplevel& toplevel = scriptToplevel();
    XMLContext made(vm, toplevel.typeErrorClass(), publicNamespace());
    made.defaultNamespace = vm.defaultXmlNamespace();
    made.settings = settings_;
    if (const CompatibilityFlags* flags = vm.currentCompatibilityFlags(); flags != nullptr) made.compatibility = *flags;
    made.notifier = this;
    made.toplevel = &toplevel;
    return made;
}

ScriptObject* XMLClass::createXMLInstance(ClassClosure* classObject) {
    auto* xmlClass = static_cast<XMLClass*>(classObject);
    XMLContext context = xmlClass->context();
    return xmlClass->wrap(XMLTreeBuilder::toXML(context, classObject->core()->constant(CoreString::kEmpty)));
}

// Each call makes a new object, so wrapping one node twice gives two script objects over the same
// node.
XMLObject* XMLClass::wrap(XMLNode* node) {
    DispatchTable* instances = instanceTable();
    return new (gc(), instances->traits()) XMLObject(instances, prototypePtr(), node, publicNamespace());
}

XMLObject* XMLClass::toXML(Atom value) {
    Toplevel& toplevel = scriptToplevel();
    // Undefined is excluded here so that it reaches the next test and gets its own error.
    if (isNullAtom(value) && !isUndefinedAtom(value)) toplevel.throwTypeError(ErrorId::ConvertNullToObject);
    if (isUndefinedAtom(value)) toplevel.throwTypeError(ErrorId::ConvertUndefinedToObject);
    if (XMLObject* xml = XMLObject::fromAtom(value)) return xml;
    if (XMLListObject* list = XMLListObject::fromAtom(value)) {
        if (list->length() != 1) toplevel.throwTypeError(ErrorId::XmlMarkupMustBeWellFormed);
        return list->entryAt(0);
    }
    XMLContext made = context();
    return wrap(XMLTreeBuilder::toXML(made, core()->atomToString(value)));
}

void XMLClass::toXMLName(Atom value, Multiname& out) {
    if (QNameObject* qname = QNameObject::fromAtom(value)) {
        qname->toMultiname(out);
        return;
    }
    scriptToplevel().makeXMLName(value, &out);
}

void XMLClass::toAttributeName(Atom value, Multiname& out) {
    toXMLName(value, out);
    // Set last because toXMLName writes the flag from a QName, and a QName that is no attribute
    // would clear it.
    out.setAttribute(true);
}

void XMLClass::coerceName(const Multiname* in, Multiname& out) { scriptToplevel().coerceXMLMultiname(in, &out); }

// start itself is searched first, then its delegates; the nearest holder wins even if its value is
// undefined. One public namespace among several is enough, while attribute names and the wildcard
// find nothing.
Atom XMLClass::prototypeProperty(ScriptObject* start, const Multiname* name) {
    if (start == nullptr || name->isAttribute() || name->name() == nullptr) return kUndefinedAtom;
    bool isPublic = false;
    for (int32_t i = 0; i < name->namespaceCount() && !isPublic; ++i) {
        const Namespace* ns = name->getNamespace(i);
        isPublic = ns != nullptr && ns->isPublic();
    }
    if (!isPublic) return kUndefinedAtom;
    const Atom key = ScriptObject::keyForName(start->core(), stringAtom(name->name()));
    Atom value = kUndefinedAtom;
    for (ScriptObject* link = start; link != nullptr; link = link->delegate()) {
        if (link->getOwnDynamicProperty(key, &value)) return value;
    }
    return kUndefinedAtom;
}

void XMLClass::notify(XMLNode* target, CoreString type, Atom value, Atom detail) {
    // Each function on the chain sees the node that carries it, the event type, the changed node, the
    // value and the detail; `this` is the node that carries it.
    Atom targetAtom = kUndefinedAtom;
    for (XMLNode* walk = target; walk != nullptr; walk = walk->parent()) {
        const Atom function = walk->notification();
        if (!isObjectAtom(function)) continue;
        // Wrapped only once a function is found and then reused, so the functions on the chain all
        // get the same object for the changed node.
        if (targetAtom == kUndefinedAtom) targetAtom = wrap(target)->toAtom();
        const Atom current = walk == target ? targetAtom : wrap(walk)->toAtom();
        // argv[0] is `this` and isn't counted in the 5 arguments. For a change to c inside a, a
        // function on a gets (a, type, c, value, detail).
        Atom argv[6] = {current, current, stringAtom(core()->constant(type)), targetAtom, value, detail};
        (void)atomObject(function)->call(5, argv);
    }
}

void XMLClass::notifyNode(XMLNode* parent, CoreString type, XMLNode* child, XMLNode* detail) {
    if (parent == nullptr || !parent->hasNotificationInChain()) return;
    const Atom value = child != nullptr ? wrap(child)->toAtom() : kNullObjectAtom;
    const Atom detailAtom = detail != nullptr ? wrap(detail)->toAtom() : kNullObjectAtom;
    notify(parent, type, value, detailAtom);
}

// A missing detail is reported as undefined here, while notifyNode reports null.
void XMLClass::notifyTextSet(XMLNode* textNode, String* value, String* detail) {
    notify(textNode, CoreString::kTextSet, stringAtom(value), detail != nullptr ? stringAtom(detail) : kUndefinedAtom);
}

Atom XMLClass::construct(int32_t argc, Atom* argv) {
    VmCore& vm = *core();
    const Atom value = argc >= 1 ? argv[1] : kUndefinedAtom;
    // 1. No value: an empty text node.
    if (isNullOrUndefinedAtom(value)) return toXML(stringAtom(vm.constant(CoreString::kEmpty)))->toAtom();
    // 2. XML values are copied.
    XMLObject* xml = toXML(value);
    // toXML gives back the existing object for XML and for a list of one, so `new` has to copy its
    // node; parsed text already has a node of its own.
    if (XMLObject::fromAtom(value) != nullptr || XMLListObject::fromAtom(value) != nullptr) {
        XMLContext made = context();
        return wrap(xml->node()->deepCopy(made))->toAtom();
    }
    return xml->toAtom();
}

Atom XMLClass::call(int32_t argc, Atom* argv) {
    const Atom value = argc >= 1 ? argv[1] : kUndefinedAtom;
    // Null and undefined are replaced by empty text first, because toXML throws for them.
    if (isNullOrUndefinedAtom(value)) return toXML(stringAtom(core()->constant(CoreString::kEmpty)))->toAtom();
    return toXML(value)->toAtom();
}

}  // namespace vexcore
