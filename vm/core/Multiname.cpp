/*
 * Builds qualified names, compares a looked-up name with a declared one and writes names as text.
 * One pointer slot holds either a single namespace or a namespace set, and kNamespaceSet tells
 * which, so the setters change flag and pointer together. Matching and formatting go through
 * namespaceCount and getNamespace, which hide that difference. Both test the widest cases first,
 * and their later steps rely on what the earlier ones have ruled out.
 */
#include "vm/core/Multiname.h"

#include "vm/core/Namespace.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/TextWriter.h"

namespace vexcore {

Multiname::Multiname(Namespace* ns, String* name, bool qualified)
    : name_(name), ns_(ns), flags_(qualified ? kQualified : 0) {}

// kQualified stays clear, so a null name here matches any name in any namespace, whatever the set
// holds.
Multiname::Multiname(NamespaceSet* set, String* name) : name_(name), set_(set), flags_(kNamespaceSet) {}

void Multiname::setNamespace(Namespace* ns) {
    // Only the set bit changes: kQualified, the attribute bit and the run-time bits keep their
    // values.
    flags_ &= ~kNamespaceSet;
    ns_ = ns;
}

void Multiname::setNamespaceSet(NamespaceSet* set) {
    flags_ |= kNamespaceSet;
    set_ = set;
}

int32_t Multiname::namespaceCount() const {
    // The count is 1 even when ns_ is null, so callers must still check what getNamespace returns.
    if (!hasNamespaceSet()) return 1;
    return set_ != nullptr ? set_->count() : 0;
}

Namespace* Multiname::getNamespace(int32_t i) const {
    if (!hasNamespaceSet()) return ns_;
    return set_ != nullptr ? set_->at(i) : nullptr;
}

bool Multiname::matches(const Multiname* other) const {
    // 1. An attribute name never matches a property name, nor the reverse.
    if (other != nullptr && isAttribute() != other->isAttribute()) return false;

    // 2. The local name: none at all means any name in any namespace; a fixed name must be the
    //    other's (interned, so compared by identity).
    if (!isRuntimeName() && !isQualified() && name_ == nullptr) return true;
    // A qualified name with a null local name skips this comparison and goes on to the namespaces:
    // ns::* matches every name in ns, but nothing outside it.
    if (!isRuntimeName() && name_ != nullptr) {
        if (other == nullptr || other->name_ != name_) return false;
    }

    // 3. No namespace means any namespace.
    if (!isRuntimeNamespace() && !hasNamespaceSet() && ns_ == nullptr) return true;

    // 4. One of ours against the other's (first) namespace, by URI and kind.
    if (other == nullptr) return false;
    const Namespace* theirs = other->getNamespace(0);
    if (other->hasNamespaceSet() && (other->set_ == nullptr || other->set_->count() == 0)) theirs = nullptr;
    if (theirs == nullptr) return false;
    for (int32_t i = 0; i < namespaceCount(); ++i) {
        const Namespace* ours = getNamespace(i);
        // The word carries the kind in its low bits, so one comparison covers URI and kind. Null
        // members of our set are passed over.
        if (ours != nullptr && ours->uriWord() == theirs->uriWord()) return true;
    }
    return false;
}

TextWriter& Multiname::format(TextWriter& writer, Format mode) const {
    auto writeAttributeMark = [&] {
        if (isAttribute()) writer.writeChar('@');
    };
    auto writeNamePart = [&] {
        if (isRuntimeName()) {
            writer.writeCString("[]");
        } else if (name_ != nullptr) {
            writer.writeString(name_);
        } else {
            writer.writeChar('*');
        }
    };

    // 1. Any namespace.
    if (!isRuntimeNamespace() && !hasNamespaceSet() && ns_ == nullptr) {
        writeAttributeMark();
        writer.writeCString("*::");
        writeNamePart();
        return writer;
    }
    // 2. A namespace from the operand stack.
    if (isRuntimeNamespace()) {
        writeAttributeMark();
        writer.writeCString("[]::");
        writeNamePart();
        return writer;
    }
    // 3. One namespace.
    if (isQualified() && !hasNamespaceSet()) {
        // ns_ cannot be null here: step 1 returned for a null single namespace and step 2 for a
        // run-time one.
        if (!ns_->isPublic()) {
            writer.writeNamespace(ns_);
            writer.writeCString("::");
        }
        writeAttributeMark();
        writeNamePart();
        return writer;
    }
    // 4. Several candidates.
    auto writeNamespaces = [&] {
        for (int32_t i = 0; i < namespaceCount(); ++i) {
            if (i > 0) writer.writeChar(',');
            const Namespace* ns = getNamespace(i);
            if (ns != nullptr && ns->isPublic()) {
                writer.writeCString("public");
            } else {
                writer.writeNamespace(ns);
            }
        }
    };
    // Only this last form heeds the mode. For an attribute x with the public namespace and one of
    // URI a, kFull gives @{public,a}::x, kNameOnly x and kNamespacesOnly public,a.
    switch (mode) {
        case Format::kFull:
            writeAttributeMark();
            writer.writeChar('{');
            writeNamespaces();
            writer.writeCString("}::");
            writeNamePart();
            break;
        case Format::kNameOnly:
            writeNamePart();
            break;
        case Format::kNamespacesOnly:
            writeNamespaces();
            break;
    }
    return writer;
}

TextWriter& Multiname::writeQualified(TextWriter& writer, const Namespace* ns, const String* name, bool attribute,
                                      bool publicKindOnly) {
    // A package namespace has the public kind but a non-empty URI, so isPublic is false and it is
    // written even with publicKindOnly; a private one is then left out.
    if (ns != nullptr && !ns->isPublic() && (!publicKindOnly || ns->kind() == Namespace::kPublic)) {
        if (attribute) writer.writeChar('@');
        writer.writeNamespace(ns);
        writer.writeCString("::");
    }
    return writer.writeString(name);
}

// The name must not be null, as it is dereferenced unchecked.
bool isPlainPublicName(const Multiname* name) { return isPlainPublic(*name); }

}  // namespace vexcore
