#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/RCObject.h"
#include "vm/core/Atom.h"

namespace vexcore {

class String;
class TextWriter;
class VmCore;

// A script namespace: an optional prefix, a URI with the namespace kind in the low bits of its word,
// and an API version number. Namespaces with a prefix are interned per core (one object per URI,
// kind and version); namespaces without one (private namespaces of bytecode blocks among them) are
// never interned and equal only themselves.
class Namespace final : public pelgc::RCObject {
public:
    enum Kind : int32_t {
        kPublic = 0,  // with the empty URI the public namespace, with a URI a package namespace
        kProtected = 1,
        kPackageInternal = 2,
        kPrivate = 3,
        kExplicit = 4,
        kStaticProtected = 5,
    };
    static constexpr uintptr_t kKindMask = 7;
    // The bytes of a namespace object itself.
    static constexpr std::size_t kOwnSize = 40;

    // prefix: a string atom, or a null or undefined word when the namespace has no prefix.
    Namespace(Atom prefix, String* uri, Kind kind, int32_t apiVersion);
    ~Namespace() override;

    [[nodiscard]] Atom prefix() const { return prefix_; }
    [[nodiscard]] String* uri() const { return reinterpret_cast<String*>(uriWord_ & ~kKindMask); }
    [[nodiscard]] Kind kind() const { return static_cast<Kind>(uriWord_ & kKindMask); }
    // The URI pointer with the kind in its low bits: two namespaces of interned URIs share a word
    // exactly when they share URI and kind.
    [[nodiscard]] uintptr_t uriWord() const { return uriWord_; }
    [[nodiscard]] int32_t apiVersion() const { return apiVersion_; }

    // Public kind and the empty URI.
    [[nodiscard]] bool isPublic() const;
    // The prefix is a non-empty interned string.
    [[nodiscard]] bool hasPrefix() const;
    // Without a prefix (a prefix word below 4) on either side: identity. Otherwise the same URI word
    // and the same API version.
    [[nodiscard]] static bool equals(const Namespace* a, const Namespace* b);

    [[nodiscard]] Atom toAtom() const { return namespaceAtom(this); }
    // The namespace's own size plus its prefix and URI strings.
    [[nodiscard]] std::size_t bytesUsed() const;

    // The URI; a null namespace writes "null".
    static TextWriter& writeTo(TextWriter& writer, const Namespace* ns);

    // Reports the prefix and the URI to the marker.
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // Enumeration by a for-in loop: index 1 is "uri", 2 is "prefix", 0 ends.
    [[nodiscard]] static int32_t nextNameIndex(int32_t index);
    // "uri", "prefix", or the null string.
    [[nodiscard]] static Atom nameAt(VmCore* core, int32_t index);
    // The URI string, the prefix atom, or undefined.
    [[nodiscard]] Atom valueAt(int32_t index) const;

private:
    // Set before the namespace is reachable; never changed. Both hold a counted reference.
    const Atom prefix_;
    const uintptr_t uriWord_;
    const int32_t apiVersion_;
};

}  // namespace vexcore
