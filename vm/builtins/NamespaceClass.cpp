/*
 * Turns script values into Namespace objects. Script enters through call or construct, which
 * choose a path by argument count; each path settles a prefix and an interned URI and hands them
 * to make, which allocates the result. Copying an existing namespace bypasses make, so the copy
 * keeps its own kind and API version instead of taking those of the running code.
 */
#include "vm/builtins/NamespaceClass.h"

#include <algorithm>

#include "vm/core/ApiVersions.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/Namespace.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

NamespaceClass::NamespaceClass(DispatchTable* classTable) : ClassClosure(classTable) {
    static_cast<Toplevel&>(toplevel()).setCachedClass(Toplevel::CachedClass::kNamespace, this);
    createPlainPrototype();
}

Atom NamespaceClass::call(int32_t argc, Atom* argv) {
    // Arguments start at argv[1]. Only this one-argument call preserves identity: construct given
    // the same namespace makes a copy.
    if (argc == 1 && isNamespaceAtom(argv[1])) return argv[1];
    return construct(argc, argv);
}

Atom NamespaceClass::construct(int32_t argc, Atom* argv) {
    VmCore& core = *this->core();
    if (argc == 0) return make(core, stringAtom(core.emptyString()), core.emptyString())->toAtom();
    if (argc == 1) return newNamespace(core, argv[1])->toAtom();
    // Two or more arguments arrive here, and those past the second are ignored. Null is the
    // refusal signal, so the throw below has to leave the method before ns is used.
    Namespace* ns = newNamespaceWithPrefix(core, argv[1], argv[2]);
    if (ns == nullptr) {
        static_cast<Toplevel&>(toplevel()).throwTypeError(ErrorId::XmlIllegalPrefixForNoNamespace,
                                                          core.atomToString(argv[1]));
    }
    return ns->toAtom();
}

Namespace* NamespaceClass::newNamespace(VmCore& core, Atom value) {
    if (isNamespaceAtom(value)) {
        const Namespace* original = atomNamespace(value);
        return new (core.gc()) Namespace(original->prefix(), original->uri(), original->kind(), original->apiVersion());
    }
    // A QName whose URI is not a string falls through and is treated by its text like any other
    // value.
    if (ScriptObject* qname = core.atomToQName(value)) {
        const Atom uri = core.requireObjectModel().qnameUri(qname);
        if (isStringAtom(uri)) return make(core, kUndefinedAtom, core.internString(atomString(uri)));
    }
    String* uri = uriText(core, value);
    return make(core, uri->isEmpty() ? stringAtom(core.emptyString()) : kUndefinedAtom, uri);
}

Namespace* NamespaceClass::newNamespaceWithPrefix(VmCore& core, Atom prefix, Atom uriValue) {
    String* uri = uriText(core, uriValue);
    const Atom emptyPrefix = stringAtom(core.emptyString());
    // 1. No namespace (the empty URI) takes no prefix but the empty one.
    if (uri->isEmpty()) {
        // Undefined is tested before the conversion to text, so that it counts as an absent prefix
        // and not as a word.
        if (isUndefinedAtom(prefix) || core.atomToString(prefix)->isEmpty()) return make(core, emptyPrefix, uri);
        return nullptr;
    }
    // 2. A URI: an undefined prefix or one that is no XML name leaves the namespace without prefix.
    if (isUndefinedAtom(prefix)) return make(core, kUndefinedAtom, uri);
    String* text = core.atomToString(prefix);
    if (text->isEmpty()) return make(core, emptyPrefix, uri);
    // An unusable prefix is no error here: prefix "1a" with URI "u" gives a namespace of "u" whose
    // prefix is undefined, because an XML name cannot start with a digit.
    if (!core.isXMLName(stringAtom(text))) return make(core, kUndefinedAtom, uri);
    return make(core, stringAtom(core.internString(text)), uri);
}

String* NamespaceClass::uriText(VmCore& core, Atom value) {
    if (ScriptObject* qname = core.atomToQName(value)) {
        const Atom uri = core.requireObjectModel().qnameUri(qname);
        if (isStringAtom(uri)) return core.internString(atomString(uri));
    }
    return core.internString(core.atomToString(value));
}

// Expects an interned URI and a prefix that is undefined or a string. The clamp keeps the version
// index inside the table: a negative version becomes 0, one past the end becomes kIndexCount - 1.
Namespace* NamespaceClass::make(VmCore& core, Atom prefix, String* uri) {
    // Stamped with the version of the running code.
    const int32_t index = std::clamp(core.currentApiVersion(), 0, ApiVersions::kIndexCount - 1);
    const int32_t version = ApiVersions::versionNumber(core.apiSeries(), index);
    return new (core.gc()) Namespace(prefix, uri, Namespace::kPublic, version);
}

}  // namespace vexcore
