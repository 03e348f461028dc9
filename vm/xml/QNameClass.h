#pragma once

#include "vm/core/ClassClosure.h"

namespace vexcore {

class Namespace;
class QNameObject;
class String;
class Toplevel;

// The class object of QName: makes the names that E4X hands to scripts and takes from them.
class QNameClass final : public ClassClosure {
public:
    explicit QNameClass(DispatchTable* classTable);

    // A name of this class; a null local name is the wildcard, a null namespace any namespace.
    [[nodiscard]] QNameObject* make(String* localName, Namespace* ns, bool attribute);
    // From a namespace (null: any) and a name value: a QName's local name, "" for undefined, else the
    // value's text; "*" is the wildcard.
    [[nodiscard]] QNameObject* fromNamespaceAndName(Namespace* ns, Atom name, bool attribute);
    // From a name value alone: a QName is copied; "*" is the wildcard in any namespace; any other
    // value's text is in the default XML namespace (TypeError #1082 without one).
    [[nodiscard]] QNameObject* fromName(Atom name, bool attribute);

    // new QName(), new QName(name), new QName(namespace, name).
    Atom construct(int32_t argc, Atom* argv) override;
    // QName(q) of a QName is q itself; otherwise as new.
    Atom call(int32_t argc, Atom* argv) override;

    static ScriptObject* createQNameInstance(ClassClosure* classObject);

private:
    [[nodiscard]] Toplevel& scriptToplevel() const;
    // The local-name part of a name value ("*" gives null).
    [[nodiscard]] String* localNameOf(Atom name) const;
};

}  // namespace vexcore
