#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/Namespace.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"

namespace vexcore {

class Multiname;

// An instance of QName: an immutable qualified name. The local name is null for the wildcard "*";
// the namespace is null for any namespace. A name made from a VM name qualified by several
// namespaces remembers only that it had a set (its URI reads as the empty string).
class QNameObject final : public ScriptObject {
public:
    QNameObject(DispatchTable* vtable, ScriptObject* prototype, String* localName, Namespace* ns, bool attribute,
                bool namespaceSet = false);

    // The QName an atom holds, or null.
    [[nodiscard]] static QNameObject* fromAtom(Atom value);

    // Null for the wildcard.
    [[nodiscard]] String* localName() const { return localName_; }
    // Null for any namespace.
    [[nodiscard]] Namespace* ns() const { return ns_; }
    [[nodiscard]] bool isAttribute() const { return attribute_; }
    // The script-visible local name: "*" for the wildcard.
    [[nodiscard]] String* localNameText() const;
    // The script-visible URI: null for any namespace, "" for a set, else the namespace's URI.
    [[nodiscard]] Atom uriAtom() const;
    // The name as an E4X name (wildcard and any namespace as null parts).
    void toMultiname(Multiname& out) const;

    // Enumeration: names "uri" then "localName"; values the local name then the URI.
    Atom nextName(int32_t index) override;
    Atom nextValue(int32_t index) override;
    int32_t nextNameIndex(int32_t index) override;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    pelgc::GCMember<String> localName_;
    pelgc::GCMember<Namespace> ns_;
    bool attribute_;
    bool namespaceSet_;
};

}  // namespace vexcore
