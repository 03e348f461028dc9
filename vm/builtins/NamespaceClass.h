#pragma once

#include <cstdint>

#include "vm/core/ClassClosure.h"

namespace vexcore {

class Namespace;
class String;
class VmCore;

// The class object of Namespace. Calling it with one namespace answers that namespace; every other
// call or construction makes a new (not interned) namespace of the public kind, stamped with the
// running code's API version.
class NamespaceClass final : public ClassClosure {
public:
    // Registers itself as its toplevel's Namespace class and gets a plain prototype.
    explicit NamespaceClass(DispatchTable* classTable);

    Atom call(int32_t argc, Atom* argv) override;
    // No argument: the empty URI; one: newNamespace; two (prefix, URI): newNamespaceWithPrefix,
    // TypeError #1098 when it refuses the prefix.
    Atom construct(int32_t argc, Atom* argv) override;

    // A namespace from one value: a namespace is copied, a QName gives its URI and no prefix, any
    // other value gives its string form as URI, with the empty prefix when that URI is empty and no
    // prefix otherwise.
    [[nodiscard]] static Namespace* newNamespace(VmCore& core, Atom value);
    // A namespace from a prefix and a URI value (a QName gives its URI). An empty URI takes only an
    // undefined or empty prefix (null for any other); a prefix that is neither empty nor an XML name
    // is dropped.
    [[nodiscard]] static Namespace* newNamespaceWithPrefix(VmCore& core, Atom prefix, Atom uri);

private:
    // The interned URI text of a value: a QName's URI when it has one, else the value's string form.
    [[nodiscard]] static String* uriText(VmCore& core, Atom value);
    [[nodiscard]] static Namespace* make(VmCore& core, Atom prefix, String* uri);
};

}  // namespace vexcore
