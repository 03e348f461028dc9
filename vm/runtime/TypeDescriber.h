#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vm/core/Atom.h"
#include "vm/core/Binding.h"
#include "vm/core/BuiltinType.h"
#include "vm/runtime/TypeDescription.h"

namespace vexcore {

class BlockErrorReporter;
class MethodInfo;
class NameTable;
class PoolObject;
class ResolvedSignature;
class String;
class Traits;
class TraitsBindings;
class VmCore;

// Describes the type of a value from its traits: name, flags, bases, interfaces, members with their
// types and parameters, constructor parameters and metadata. One describer serves one request and
// lives on the stack. The result is plain data; the toplevel's native handlers turn it into script
// Objects and Arrays (and the XML form into an XML tree).
class TypeDescriber {
public:
    // Request flags (the builtin block declares them as constants of the same meaning).
    static constexpr uint32_t kHideNsUriMethods = 0x1;
    static constexpr uint32_t kIncludeBases = 0x2;
    static constexpr uint32_t kIncludeInterfaces = 0x4;
    static constexpr uint32_t kIncludeVariables = 0x8;
    static constexpr uint32_t kIncludeAccessors = 0x10;
    static constexpr uint32_t kIncludeMethods = 0x20;
    static constexpr uint32_t kIncludeMetadata = 0x40;
    static constexpr uint32_t kIncludeConstructor = 0x80;
    static constexpr uint32_t kIncludeTraits = 0x100;
    static constexpr uint32_t kUseInstanceTraits = 0x200;
    static constexpr uint32_t kHideObject = 0x400;

    // What the describer needs of the toplevel.
    class Host {
    public:
        virtual ~Host() = default;
        // The traits of a builtin type (void, null, int).
        [[nodiscard]] virtual Traits* builtinTraits(BuiltinType type) = 0;
        // The traits of any other value; throws for values without a type.
        [[nodiscard]] virtual Traits* toTraits(Atom value) = 0;
        // Receives failures of resolving method signatures.
        [[nodiscard]] virtual BlockErrorReporter* reporter() = 0;
    };

    TypeDescriber(VmCore* core, Host& host) : core_(core), host_(host) {}

    // The description of value's type; null when "USE_ITRAITS" asks for instance traits the type
    // does not have.
    [[nodiscard]] TypeDescription describeTypeJSON(Atom value, uint32_t flags);
    // The description of a traits record itself.
    [[nodiscard]] TypeDescription describeTraits(Traits* traits, uint32_t flags);
    // The qualified class name of value's type; none when it has no traits.
    [[nodiscard]] std::optional<std::string> getQualifiedClassName(Atom value);
    // The qualified name of the base class of value's class; none at the root and for direct
    // subclasses of Class.
    [[nodiscard]] std::optional<std::string> getQualifiedSuperclassName(Atom value);

    // The qualified name of a type, "*" for none.
    [[nodiscard]] static std::string typeName(Traits* traits);

private:
    [[nodiscard]] Traits* traitsOf(Atom value);
    [[nodiscard]] TypeDescription traitsRecord(Traits* traits, uint32_t flags);
    void addMembers(Traits* traits, uint32_t flags, TypeDescription& record);
    // The (name, namespace) -> binding table of the whole chain, subclasses over bases, interface
    // names entered with no binding.
    [[nodiscard]] NameTable* collectBindings(Traits* traits, uint32_t flags);
    [[nodiscard]] TypeDescription memberRecord(Traits* traits, TraitsBindings* bindings, Binding binding,
                                               const String* name, const String* uri, uint32_t flags);
    [[nodiscard]] TypeDescription memberMetadata(Traits* traits, Binding binding, uint32_t flags);
    [[nodiscard]] ResolvedSignature* signatureOf(MethodInfo* method);
    [[nodiscard]] TypeDescription parameterList(ResolvedSignature* signature);
    // Appends the metadata records of the list at a block position (a count, then metadata indexes).
    void appendMetadataList(TypeDescription& list, PoolObject* pool, uint32_t position);
    [[nodiscard]] std::optional<TypeDescription> metadataRecord(PoolObject* pool, uint32_t index);
    [[nodiscard]] static std::string declarerName(MethodInfo* method, Traits* fallback);

    VmCore* core_;
    Host& host_;
};

}  // namespace vexcore
