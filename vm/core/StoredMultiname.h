#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/String.h"

namespace vexcore {

// A Multiname kept inside a collected object: the same fields, with the name and a single namespace
// held as counted references and a namespace set reached through the holder's tracer. The fields are
// members, so every store runs the write barrier of the object that holds the record.
class StoredMultiname {
public:
    StoredMultiname() = default;
    StoredMultiname(const StoredMultiname&) = delete;
    StoredMultiname& operator=(const StoredMultiname&) = delete;

    [[nodiscard]] String* name() const { return name_.get(); }
    [[nodiscard]] int32_t flags() const { return flags_; }
    [[nodiscard]] int32_t nextIndex() const { return nextIndex_; }
    [[nodiscard]] bool hasNamespaceSet() const { return (flags_ & Multiname::kNamespaceSet) != 0; }
    [[nodiscard]] Namespace* singleNamespace() const { return ns_.get(); }
    [[nodiscard]] NamespaceSet* namespaceSet() const { return set_.get(); }

    // The plain record with the same fields.
    void copyTo(Multiname& out) const;
    [[nodiscard]] Multiname toMultiname() const {
        Multiname out;
        copyTo(out);
        return out;
    }

    // Takes the fields of name, giving back the references held before.
    void assign(const Multiname& name);
    // Gives back the references and empties the record.
    void clear();
    // Reports the name and the namespace or namespace set to the marker.
    void trace(pelgc::GC* gc) const;

private:
    pelgc::GCMember<String> name_;
    // One of the two is set, as the flags say.
    pelgc::GCMember<Namespace> ns_;
    pelgc::GCMember<NamespaceSet> set_;
    int32_t flags_ = 0;
    int32_t nextIndex_ = 0;
};

}  // namespace vexcore
