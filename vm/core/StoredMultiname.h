#pragma once

#include <cstdint>

#include "vm/core/Multiname.h"

namespace pelgc {
class GC;
}

namespace vexcore {

class Namespace;
class NamespaceSet;
class String;

// A Multiname kept inside a collected object: the same fields, with the name and a single namespace
// held as counted references and a namespace set reached through the holder's tracer. Stores go
// through the write barriers of the object that holds the record.
class StoredMultiname {
public:
    StoredMultiname() = default;
    StoredMultiname(const StoredMultiname&) = delete;
    StoredMultiname& operator=(const StoredMultiname&) = delete;

    [[nodiscard]] String* name() const { return name_; }
    [[nodiscard]] int32_t flags() const { return flags_; }
    [[nodiscard]] int32_t nextIndex() const { return nextIndex_; }
    [[nodiscard]] bool hasNamespaceSet() const { return (flags_ & Multiname::kNamespaceSet) != 0; }
    [[nodiscard]] Namespace* singleNamespace() const { return hasNamespaceSet() ? nullptr : ns_; }
    [[nodiscard]] NamespaceSet* namespaceSet() const { return hasNamespaceSet() ? set_ : nullptr; }

    // The plain record with the same fields.
    void copyTo(Multiname& out) const;
    [[nodiscard]] Multiname toMultiname() const {
        Multiname out;
        copyTo(out);
        return out;
    }

    // Takes the fields of name, giving back the references held before. container is the collected
    // object this record lives in.
    void assign(pelgc::GC* gc, const void* container, const Multiname& name);
    // Gives back the references and empties the record.
    void clear();
    // Reports the name and the namespace or namespace set to the marker.
    void trace(pelgc::GC* gc) const;

private:
    // Gives back the single namespace's reference, or forgets the set.
    void dropQualification();

    String* name_ = nullptr;
    union {
        Namespace* ns_ = nullptr;
        NamespaceSet* set_;
    };
    int32_t flags_ = 0;
    int32_t nextIndex_ = 0;
};

}  // namespace vexcore
