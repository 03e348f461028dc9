/*
 * Turns script values into XMLList objects, for the constructor, the plain call and concatenation.
 * Each path ends in make, which creates an empty list, and then fills it through append or
 * appendNode. Those two differ: append may change the list's target, while appendNode leaves it as
 * make set it.
 */
#include "vm/xml/XMLListClass.h"

#include "vm/core/ClassClosureToplevel.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/Multiname.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/xml/XMLClass.h"
#include "vm/xml/XMLListObject.h"
#include "vm/xml/XMLNode.h"
#include "vm/xml/XMLObject.h"
#include "vm/xml/XMLTreeBuilder.h"

namespace vexcore {

XMLListClass& xmlListClassOf(const ScriptObject* obj) {
    auto& toplevel = static_cast<Toplevel&>(obj->toplevel());
    return *static_cast<XMLListClass*>(toplevel.builtinClass(BuiltinClassId::XMLList));
}

XMLListClass::XMLListClass(DispatchTable* classTable) : ClassClosure(classTable, &createXMLListInstance) {
    createPlainPrototype();
}

ScriptObject* XMLListClass::createXMLListInstance(ClassClosure* classObject) {
    return static_cast<XMLListClass*>(classObject)->make(nullptr, nullptr);
}

XMLListObject* XMLListClass::make(ScriptObject* targetObject, const Multiname* targetProperty) {
    DispatchTable* instances = instanceTable();
    return new (gc(), instances->traits()) XMLListObject(instances, prototypePtr(), targetObject, targetProperty);
}

XMLListObject* XMLListClass::concatenate(Atom a, Atom b) {
    XMLListObject* list = make(nullptr, nullptr);
    // Appending a list also takes over its target, so when a and b are both lists the sum ends
    // with the target of b.
    list->append(a);
    list->append(b);
    return list;
}

XMLListObject* XMLListClass::toXMLList(Atom value) {
    auto& toplevel = static_cast<Toplevel&>(classToplevel());
    // These two throw before any conversion is tried, so construct and call deal with undefined
    // and null themselves before coming here.
    if (isUndefinedAtom(value)) toplevel.throwTypeError(ErrorId::ConvertUndefinedToObject);
    if (isNullAtom(value)) toplevel.throwTypeError(ErrorId::ConvertNullToObject);
    if (XMLListObject* list = XMLListObject::fromAtom(value)) return list;
    XMLClass& xmlClass = xmlClassOf(this);
    // An XML value: a list of one whose target is the node's parent and name.
    if (XMLObject* xml = XMLObject::fromAtom(value)) {
        XMLNode* node = xml->node();
        // A node without a parent gives a list with no target object, though it may still have a
        // target property.
        ScriptObject* parent = node->parent() != nullptr ? xmlClass.wrap(node->parent()) : nullptr;
        Multiname name;
        const bool named = node->getQName(xmlClass.publicNamespace(), name);
        // The list copies the parts of the name, so passing the address of a local is enough.
        XMLListObject* list = make(parent, named ? &name : nullptr);
        list->append(value);
        return list;
    }
    // Any other value's text, parsed.
    XMLContext context = xmlClass.context();
    XMLNodeList* nodes = XMLTreeBuilder::toXMLList(context, core()->atomToString(value));
    XMLListObject* list = make(nullptr, nullptr);
    for (uint32_t i = 0; i < nodes->length(); ++i) list->appendNode(nodes->get(i));
    return list;
}

Atom XMLListClass::construct(int32_t argc, Atom* argv) {
    // argv[0] is not counted in argc: with argc 1 the value is argv[1].
    const Atom value = argc >= 1 ? argv[1] : kUndefinedAtom;
    // 1. Nothing: an empty list.
    if (isNullOrUndefinedAtom(value)) return make(nullptr, nullptr)->toAtom();
    // 2. A list: a new list sharing its entries and target.
    if (XMLListObject::fromAtom(value) != nullptr) {
        // The entries are copied into a node list of its own, so adding to or removing from one
        // list leaves the other unchanged; the nodes themselves are shared.
        XMLListObject* list = make(nullptr, nullptr);
        list->append(value);
        return list->toAtom();
    }
    return toXMLList(value)->toAtom();
}

Atom XMLListClass::call(int32_t argc, Atom* argv) {
    const Atom value = argc >= 1 ? argv[1] : kUndefinedAtom;
    // undefined and null are swapped for the kEmpty text here, because toXMLList would throw a
    // TypeError for them.
    if (isNullOrUndefinedAtom(value)) return toXMLList(stringAtom(core()->constant(CoreString::kEmpty)))->toAtom();
    return toXMLList(value)->toAtom();
}

}  // namespace vexcore
