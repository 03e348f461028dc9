/*
 * Answers the core's questions about script objects by forwarding them to the object, its traits
 * or its XML class. Type questions walk the chain of base traits, so a derived class counts as its
 * builtin ancestor. The XML and QName queries downcast without a check, so the caller must already
 * know the object's kind; xmlMarkup alone tells lists from single nodes itself.
 */
#include "vm/engine/ObjectModel.h"

#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/xml/QNameObject.h"
#include "vm/xml/XMLClass.h"
#include "vm/xml/XMLListClass.h"
#include "vm/xml/XMLListObject.h"
#include "vm/xml/XMLObject.h"

namespace vexcore {

// Built on the first call and shared from then on; the language makes that first construction
// happen once even with several threads.
ObjectModel& ObjectModel::instance() {
    static ObjectModel model;
    return model;
}

Atom ObjectModel::defaultValue(ScriptObject* object) { return object->defaultValue(); }

String* ObjectModel::toString(ScriptObject* object) { return object->toString(); }

BuiltinType ObjectModel::builtinType(const ScriptObject* object) {
    // Instances of subclasses of a builtin class (TypeError, a user's Array subclass) are of that
    // builtin kind; Object, the root of every class, only for its own instances.
    const Traits* own = object->traits();
    // The nearest match wins, since the walk starts at the object's own traits and moves towards
    // the root.
    for (const Traits* type = own; type != nullptr; type = type->base()) {
        const BuiltinType code = type->builtinType();
        // A code at or above kBuiltinTypeCount does not end the walk; the base is tried next.
        if (type->builtinTypeCode() < kBuiltinTypeCount && code != BuiltinType::kNone && code != BuiltinType::kObject) {
            return code;
        }
    }
    // Reached when no traits on the chain matched, as for a plain object or a class derived
    // straight from Object; the answer is then the object's own code, not its base's.
    return own->builtinType();
}

bool ObjectModel::isDictionary(const ScriptObject* object) { return object->traits()->hasOutOfLineDynamicTable(); }

bool ObjectModel::isFunction(const ScriptObject* object) {
    for (const Traits* type = object->traits(); type != nullptr; type = type->base()) {
        if (type->isBuiltin(BuiltinType::kFunction) || type->isBuiltin(BuiltinType::kMethodClosure)) return true;
    }
    return false;
}

BuiltinType ObjectModel::traitsBuiltinType(const Traits* type) { return type->builtinType(); }

bool ObjectModel::isSubtype(const ScriptObject* object, const Traits* type) {
    // The cast only drops const to fit the parameter type of isSubtypeOf.
    return Traits::isSubtypeOf(object->traits(), const_cast<Traits*>(type));
}

void ObjectModel::writeObject(TextWriter& writer, ScriptObject* object) { object->format(writer); }

Atom ObjectModel::xmlListEquals(ScriptObject* list, Atom other) {
    return atomFromBool(static_cast<XMLListObject*>(list)->listEquals(other));
}

ScriptObject* ObjectModel::xmlListConcatenate(ClassClosure* listClass, Atom a, Atom b) {
    return static_cast<XMLListClass*>(listClass)->concatenate(a, b);
}

const void* ObjectModel::xmlNode(ScriptObject* xml) { return static_cast<XMLObject*>(xml)->node(); }

int32_t ObjectModel::xmlNodeKind(ScriptObject* xml) {
    return static_cast<int32_t>(static_cast<XMLObject*>(xml)->node()->kind());
}

bool ObjectModel::xmlHasSimpleContent(ScriptObject* xml) { return static_cast<XMLObject*>(xml)->node()->hasSimpleContent(); }

bool ObjectModel::xmlNodesEqual(ScriptObject* a, ScriptObject* b) {
    // The comparison runs in the context of the first object's XML class, even if the second
    // belongs to another.
    XMLContext context = xmlClassOf(a).context();
    return static_cast<XMLObject*>(a)->node()->equals(context, static_cast<XMLObject*>(b)->node());
}

String* ObjectModel::xmlMarkup(ScriptObject* xml) {
    // The list test must come first: a list that fell through would be cast to XMLObject, which it
    // is not.
    if (XMLListObject* list = XMLListObject::fromAtom(xml->toAtom())) return list->toXMLString();
    return static_cast<XMLObject*>(xml)->toXMLString();
}

Atom ObjectModel::qnameUri(ScriptObject* qname) { return static_cast<QNameObject*>(qname)->uriAtom(); }

String* ObjectModel::qnameLocalName(ScriptObject* qname) { return static_cast<QNameObject*>(qname)->localNameText(); }

}  // namespace vexcore
