#pragma once

#include "vm/core/ObjectModelHooks.h"

namespace vexcore {

// The object model over real script objects: the core's conversions and type tests ask the objects
// and their traits, and the E4X queries ask the XML classes. Stateless; one instance serves every
// core.
class ObjectModel : public ObjectModelHooks {
public:
    [[nodiscard]] static ObjectModel& instance();

    Atom defaultValue(ScriptObject* object) override;
    String* toString(ScriptObject* object) override;
    // The builtin kind of the object's class or of its nearest builtin base (Object only for plain
    // objects).
    BuiltinType builtinType(const ScriptObject* object) override;
    // Dictionary-like objects keep their dynamic properties in a heap table that takes object keys.
    bool isDictionary(const ScriptObject* object) override;
    // Function, MethodClosure, and every class derived from Function.
    bool isFunction(const ScriptObject* object) override;
    BuiltinType traitsBuiltinType(const Traits* type) override;
    bool isSubtype(const ScriptObject* object, const Traits* type) override;
    void writeObject(TextWriter& writer, ScriptObject* object) override;

    Atom xmlListEquals(ScriptObject* list, Atom other) override;
    ScriptObject* xmlListConcatenate(ClassClosure* listClass, Atom a, Atom b) override;
    const void* xmlNode(ScriptObject* xml) override;
    int32_t xmlNodeKind(ScriptObject* xml) override;
    bool xmlHasSimpleContent(ScriptObject* xml) override;
    bool xmlNodesEqual(ScriptObject* a, ScriptObject* b) override;
    String* xmlMarkup(ScriptObject* xml) override;
    Atom qnameUri(ScriptObject* qname) override;
    String* qnameLocalName(ScriptObject* qname) override;
};

}  // namespace vexcore
