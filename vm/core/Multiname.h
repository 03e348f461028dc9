#pragma once

#include <cstdint>

#include "vm/core/Namespace.h"
#include "vm/core/NamespaceSet.h"

namespace vexcore {

class String;
class TextWriter;

// A property name as the parser, the interpreter and the compiled code's support calls use it: a
// local name (null: any name) qualified by one namespace or, with kNamespaceSet, by a set of
// candidates (null: any namespace). A plain record, held on the stack or inside other objects.
class Multiname {
public:
    static constexpr int32_t kAttribute = 0x01;        // an XML attribute name
    static constexpr int32_t kQualified = 0x02;        // qualified by exactly one namespace
    static constexpr int32_t kRuntimeNamespace = 0x04; // the namespace comes from the operand stack
    static constexpr int32_t kRuntimeName = 0x08;      // the name comes from the operand stack
    static constexpr int32_t kNamespaceSet = 0x10;     // qualified by a namespace set
    static constexpr int32_t kTypeParameter = 0x20;    // a type application

    enum class Format : int32_t {
        kFull = 0,            // namespaces in braces, then the name (dumps)
        kNameOnly = 1,        // the name, with its namespace only when it is qualified (messages)
        kNamespacesOnly = 2,  // the namespaces without braces
    };

    Multiname() = default;
    // A name qualified by one namespace.
    Multiname(Namespace* ns, String* name, bool qualified = true);
    // A name qualified by a namespace set.
    Multiname(NamespaceSet* set, String* name);

    [[nodiscard]] String* name() const { return name_; }
    void setName(String* name) { name_ = name; }
    [[nodiscard]] int32_t flags() const { return flags_; }
    void setFlags(int32_t flags) { flags_ = flags; }
    [[nodiscard]] int32_t nextIndex() const { return nextIndex_; }
    void setNextIndex(int32_t index) { nextIndex_ = index; }

    [[nodiscard]] bool isAttribute() const { return (flags_ & kAttribute) != 0; }
    [[nodiscard]] bool isQualified() const { return (flags_ & kQualified) != 0; }
    [[nodiscard]] bool isRuntimeNamespace() const { return (flags_ & kRuntimeNamespace) != 0; }
    [[nodiscard]] bool isRuntimeName() const { return (flags_ & kRuntimeName) != 0; }
    // Of a name's flags: whether the name is its one run-time part (an element or object-key access),
    // and whether it has no run-time part.
    [[nodiscard]] static constexpr bool isRuntimeNameAlone(int32_t flags) {
        return (flags & (kRuntimeName | kRuntimeNamespace)) == kRuntimeName;
    }
    [[nodiscard]] static constexpr bool isComplete(int32_t flags) { return (flags & (kRuntimeName | kRuntimeNamespace)) == 0; }
    [[nodiscard]] bool hasNamespaceSet() const { return (flags_ & kNamespaceSet) != 0; }
    [[nodiscard]] bool isTypeParameter() const { return (flags_ & kTypeParameter) != 0; }
    void setAttribute(bool on) { flags_ = on ? (flags_ | kAttribute) : (flags_ & ~kAttribute); }

    // The single namespace (null with a namespace set).
    [[nodiscard]] Namespace* singleNamespace() const { return hasNamespaceSet() ? nullptr : ns_; }
    // The namespace set (null without one).
    [[nodiscard]] NamespaceSet* namespaceSet() const { return hasNamespaceSet() ? set_ : nullptr; }
    // Replaces the qualification by one namespace (clears kNamespaceSet).
    void setNamespace(Namespace* ns);
    // Replaces the qualification by a set (sets kNamespaceSet).
    void setNamespaceSet(NamespaceSet* set);
    // How many namespaces qualify the name: the set's count, or 1 for a single namespace.
    [[nodiscard]] int32_t namespaceCount() const;
    // Member i of the set (null when there is no set), or the single namespace. Not range-checked.
    [[nodiscard]] Namespace* getNamespace(int32_t i) const;

    // This name (typically a looked-up one) against another (typically a declared one). URI and kind
    // decide a namespace match; API versions are not compared.
    [[nodiscard]] bool matches(const Multiname* other) const;

    TextWriter& format(TextWriter& writer, Format mode = Format::kFull) const;
    // "@" for an attribute, the URI and "::" when the namespace is not public (and, with
    // publicKindOnly, only when its kind is public), then the name.
    static TextWriter& writeQualified(TextWriter& writer, const Namespace* ns, const String* name, bool attribute,
                                      bool publicKindOnly);

private:
    String* name_ = nullptr;
    union {
        Namespace* ns_ = nullptr;
        NamespaceSet* set_;
    };
    int32_t flags_ = 0;
    int32_t nextIndex_ = 0;
};

// A name that reads as a plain property name: no attribute, no run-time parts, a name, and the public
// namespace (alone or in its set). Only such names reach an object's dynamic or indexed properties.
[[nodiscard]] bool isPlainPublicName(const Multiname* name);
// The same test of a Multiname or a StoredMultiname.
template <typename Name>
[[nodiscard]] bool isPlainPublic(const Name& name) {
    constexpr int32_t kNotPlain = Multiname::kAttribute | Multiname::kRuntimeName | Multiname::kRuntimeNamespace;
    if ((name.flags() & kNotPlain) != 0 || name.name() == nullptr) return false;
    if (const NamespaceSet* set = name.namespaceSet()) return set->containsPublic();
    const Namespace* ns = name.singleNamespace();
    return ns != nullptr && ns->isPublic();
}
// Whether the name's one namespace, or its namespace set's one member, is the public namespace.
// Name: a Multiname or a StoredMultiname.
template <typename Name>
[[nodiscard]] bool hasOnlyPublicNamespace(const Name& name) {
    if (name.hasNamespaceSet()) {
        const NamespaceSet* set = name.namespaceSet();
        return set != nullptr && set->count() == 1 && set->containsPublic();
    }
    const Namespace* ns = name.singleNamespace();
    return ns != nullptr && ns->isPublic();
}

}  // namespace vexcore
