#pragma once

#include <cstdint>

#include "vm/core/CompatibilityFlags.h"
#include "vm/core/ErrorId.h"
#include "vm/xml/XMLSettings.h"

namespace vexcore {

class ErrorClass;
class Namespace;
class String;
class InterpreterToplevel;
class VmCore;
class XMLNotifier;

// What the node tree, the parser and the serializer need of the running code. (The toplevel fills
// one from its TypeError class, its public and default XML namespaces and the XML class settings.)
struct XMLContext {
    // The compatibility switches of the running code that change E4X behaviour.
    static constexpr uint16_t kNoNulTruncation = 1u << 7;
    static constexpr uint16_t kStrictEndTagNamespace = 1u << 14;

    XMLContext(VmCore& core, ErrorClass& typeError, Namespace* publicNamespace)
        : core(core), typeError(typeError), publicNamespace(publicNamespace) {}

    VmCore& core;
    // The class every E4X error of this layer is thrown with.
    ErrorClass& typeError;
    // The public namespace of the running code's API version: the namespace of plain names.
    Namespace* publicNamespace;
    // The default XML namespace of the running code; null when none is set.
    Namespace* defaultNamespace = nullptr;
    XMLSettings settings;
    CompatibilityFlags compatibility = CompatibilityFlags::forLevel(CompatibilityFlags::kDefaultLevel);
    XMLNotifier* notifier = nullptr;
    InterpreterToplevel* toplevel = nullptr;

    [[nodiscard]] bool noNulTruncation() const { return (compatibility.flags & kNoNulTruncation) != 0; }
    [[nodiscard]] bool strictEndTagNamespace() const { return (compatibility.flags & kStrictEndTagNamespace) != 0; }

    // Throws the numbered TypeError.
    [[noreturn]] void throwTypeError(ErrorId id, const String* first = nullptr, const String* second = nullptr) const;
    // Before every step of a recursive walk: the stack-overflow error when the native stack runs low.
    void stackCheck() const;
};

}  // namespace vexcore
