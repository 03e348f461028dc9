#pragma once

#include "vm/core/Multiname.h"
#include "vm/core/ScriptObject.h"
#include "vm/xml/XMLClass.h"

namespace vexcore {

// The named-property hooks that XML and XMLList share: a name in either form (an Atom or a multiname)
// is converted to an E4X name by the XML class, then Self's getProperty, putProperty, deleteProperty
// or hasProperty does the work. A deletion always answers true.
template <typename Self>
class XMLNamedProperties : public ScriptObject {
public:
    using ScriptObject::ScriptObject;

    Atom getAtomProperty(Atom name) override {
        Multiname converted;
        xmlClassOf(this).toXMLName(name, converted);
        return self().getProperty(converted);
    }
    void setAtomProperty(Atom name, Atom value) override {
        Multiname converted;
        xmlClassOf(this).toXMLName(name, converted);
        self().putProperty(converted, value);
    }
    bool deleteAtomProperty(Atom name) override {
        Multiname converted;
        xmlClassOf(this).toXMLName(name, converted);
        self().deleteProperty(converted);
        return true;
    }
    [[nodiscard]] bool hasAtomProperty(Atom name) override {
        Multiname converted;
        xmlClassOf(this).toXMLName(name, converted);
        return self().hasProperty(converted);
    }

    Atom getMultinameProperty(const Multiname* name) override {
        Multiname converted;
        xmlClassOf(this).coerceName(name, converted);
        return self().getProperty(converted);
    }
    void setMultinameProperty(const Multiname* name, Atom value) override {
        Multiname converted;
        xmlClassOf(this).coerceName(name, converted);
        self().putProperty(converted, value);
    }
    bool deleteMultinameProperty(const Multiname* name) override {
        Multiname converted;
        xmlClassOf(this).coerceName(name, converted);
        self().deleteProperty(converted);
        return true;
    }
    [[nodiscard]] bool hasMultinameProperty(const Multiname* name) override {
        Multiname converted;
        xmlClassOf(this).coerceName(name, converted);
        return self().hasProperty(converted);
    }

private:
    [[nodiscard]] Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace vexcore
