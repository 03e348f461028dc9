#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/BuiltinType.h"

namespace vexcore {

class ClassClosure;
class ScriptObject;
class String;
class TextWriter;
class Traits;

// What the core's conversions, comparisons and type tests need of script objects and their traits.
// The object model installs one implementation in the core (VmCore::setObjectModel); until it
// does, no object atom can exist, and the core stops the process if it meets one.
class ObjectModelHooks {
public:
    virtual ~ObjectModelHooks() = default;

    // The object's default value with no hint (ToPrimitive).
    virtual Atom defaultValue(ScriptObject* object) = 0;
    // The object's own toString.
    virtual String* toString(ScriptObject* object) = 0;
    // The builtin type code of the object's traits.
    virtual BuiltinType builtinType(const ScriptObject* object) = 0;
    // The object's traits hand object-valued property names straight to the object.
    virtual bool isDictionary(const ScriptObject* object) = 0;
    // The object is a Function (a function or a method closure).
    virtual bool isFunction(const ScriptObject* object) = 0;
    // The builtin type code of a traits.
    virtual BuiltinType traitsBuiltinType(const Traits* type) = 0;
    // The object's traits is the type or one of its subtypes.
    virtual bool isSubtype(const ScriptObject* object, const Traits* type) = 0;
    // The object's own formatting for VM text.
    virtual void writeObject(TextWriter& writer, ScriptObject* object) = 0;

    // E4X values.
    // The equality of an XMLList with any value: the true or false atom.
    virtual Atom xmlListEquals(ScriptObject* list, Atom other) = 0;
    // The sum of two XML or XMLList values: a new XMLList of both, made by listClass (the XMLList
    // class object).
    virtual ScriptObject* xmlListConcatenate(ClassClosure* listClass, Atom a, Atom b) = 0;
    // The node an XML object wraps.
    virtual const void* xmlNode(ScriptObject* xml) = 0;
    // The kind code of the node an XML object wraps (one bit per kind).
    virtual int32_t xmlNodeKind(ScriptObject* xml) = 0;
    virtual bool xmlHasSimpleContent(ScriptObject* xml) = 0;
    // The node equality of two XML objects without simple content.
    virtual bool xmlNodesEqual(ScriptObject* a, ScriptObject* b) = 0;
    // The markup of an XML or XMLList object; a model without E4X values answers with the text.
    virtual String* xmlMarkup(ScriptObject* xml) { return toString(xml); }
    // A QName's URI atom and local name.
    virtual Atom qnameUri(ScriptObject* qname) = 0;
    virtual String* qnameLocalName(ScriptObject* qname) = 0;
};

}  // namespace vexcore
