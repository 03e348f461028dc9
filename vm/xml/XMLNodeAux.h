#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "vm/core/Atom.h"
#include "vm/core/Namespace.h"
#include "vm/core/String.h"

namespace vexcore {

// The name record of a node that needs more than a plain name in the public namespace: a local name
// (may be null), its namespace (may be null) and the change-notification function (null when none).
class XMLNodeAux final : public pelgc::GCObject {
public:
    XMLNodeAux(String* name, Namespace* ns, Atom notification);
    ~XMLNodeAux() override;

    [[nodiscard]] String* name() const { return name_; }
    [[nodiscard]] Namespace* ns() const { return ns_; }
    [[nodiscard]] Atom notification() const { return notification_; }
    void setName(String* name, Namespace* ns) {
        name_ = name;
        ns_ = ns;
    }
    void setNotification(Atom function);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    pelgc::GCMember<String> name_;
    pelgc::GCMember<Namespace> ns_;
    // A script function value holding a counted reference, or the null object.
    Atom notification_ = kNullObjectAtom;
};

}  // namespace vexcore
