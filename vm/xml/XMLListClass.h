#pragma once

#include "vm/core/ClassClosure.h"

namespace vexcore {

class Multiname;
class XMLListObject;

// The class object of XMLList: the conversion of any value to a list (ToXMLList), `new XMLList(v)`
// (a list sharing the entries of a list value) and `XMLList(v)`.
class XMLListClass final : public ClassClosure {
public:
    explicit XMLListClass(DispatchTable* classTable);

    // An empty list with a target (either may be null).
    [[nodiscard]] XMLListObject* make(ScriptObject* targetObject, const Multiname* targetProperty);
    // ToXMLList: a list as it is, an XML value as a list of one, any other value's text parsed.
    [[nodiscard]] XMLListObject* toXMLList(Atom value);
    // The sum of two XML values: a new list holding the entries of a, then those of b (an XML value
    // counts as a list of itself).
    [[nodiscard]] XMLListObject* concatenate(Atom a, Atom b);

    Atom construct(int32_t argc, Atom* argv) override;
    Atom call(int32_t argc, Atom* argv) override;

    static ScriptObject* createXMLListInstance(ClassClosure* classObject);
};

// The XMLList class object of the toplevel that obj belongs to.
[[nodiscard]] XMLListClass& xmlListClassOf(const ScriptObject* obj);

}  // namespace vexcore
