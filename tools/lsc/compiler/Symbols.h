#pragma once

// The declarations the compiler knows about: namespaces, qualified names, class and member
// symbols. They come from the sources being compiled and from the blocks given with -L; the
// later phases look names up here and never in the syntax tree directly.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tools/lsc/block/ConstantKind.h"
#include "tools/lsc/syntax/Node.h"

namespace lsc::compiler {

// A namespace by its kind and URI. Private namespaces (and the per-file namespaces of code
// outside packages) are distinct even with equal URIs: they carry a unique number.
struct NamespaceId {
  block::ConstantKind kind = block::ConstantKind::PackageNamespace;
  std::string uri;
  std::uint32_t unique = 0;
  // The API version index (0..78) of a definition's public namespace, written into the block
  // as a marker at the end of the URI; -1 for none. The version is no part of the namespace's
  // identity: names compare equal with or without it.
  int apiVersion = -1;

  [[nodiscard]] static NamespaceId publicNamespace() { return {}; }
  [[nodiscard]] static NamespaceId package(std::string uri) {
    return {block::ConstantKind::PackageNamespace, std::move(uri), 0};
  }
  [[nodiscard]] static NamespaceId internal(std::string uri) {
    return {block::ConstantKind::PackageInternalNamespace, std::move(uri), 0};
  }
  // The namespace of the builtin classes' methods meant for script code (declared `LS3` in the
  // builtin block); user code compiled against the builtin block opens it in every method, so
  // that `list.push(x)` finds the builtin method.
  [[nodiscard]] static NamespaceId builtinScript() { return {block::ConstantKind::Namespace, "lumio:builtin", 0}; }
  [[nodiscard]] bool isPublic() const { return kind == block::ConstantKind::PackageNamespace && uri.empty(); }
  [[nodiscard]] bool isPrivate() const { return kind == block::ConstantKind::PrivateNamespace; }

  auto operator<=>(const NamespaceId& other) const {
    return std::tie(kind, uri, unique) <=> std::tie(other.kind, other.uri, other.unique);
  }
  bool operator==(const NamespaceId& other) const {
    return std::tie(kind, uri, unique) == std::tie(other.kind, other.uri, other.unique);
  }
};

struct QualifiedName {
  NamespaceId ns;
  std::string name;

  // "a.b.C" for a definition of package a.b, else the local name; for messages.
  [[nodiscard]] std::string display() const {
    const bool package = ns.kind == block::ConstantKind::PackageNamespace && !ns.uri.empty();
    return package ? ns.uri + "." + name : name;
  }
  auto operator<=>(const QualifiedName&) const = default;
  bool operator==(const QualifiedName&) const = default;
};

struct ClassSymbol;
struct SourceContext;

// A declared type: a class, or nothing for the any type `*`. Void only appears as a return type.
struct TypeRef {
  ClassSymbol* type = nullptr;
  bool isVoid = false;

  [[nodiscard]] bool isAny() const { return type == nullptr && !isVoid; }
};

enum class MemberKind : std::uint8_t { Var, Const, Method, Getter, Setter, Function, Namespace, Class };

// A property of a class, of its instances or of a script's global object.
struct Member {
  MemberKind kind = MemberKind::Var;
  QualifiedName name;
  bool isStatic = false;
  bool isFinal = false;
  bool isOverride = false;
  bool isNative = false;
  TypeRef type;                         // slot type, or return type of a method or getter
  std::vector<TypeRef> parameterTypes;  // methods and setters
  std::uint32_t requiredParameters = 0;
  bool hasRest = false;
  bool signatureKnown = false;          // the parameters and result above are declared, not defaults
  ClassSymbol* owner = nullptr;       // null for script-level definitions
  ClassSymbol* classValue = nullptr;  // MemberKind::Class: the class
  const Node* node = nullptr;         // the definition in the source, null for -L blocks
  const Node* attributes = nullptr;   // the Attributes node of the definition (its metadata)
  SourceContext* context = nullptr;   // where the definition was written
  std::string namespaceValue;         // MemberKind::Namespace: its URI

  [[nodiscard]] bool isSlot() const {
    return kind == MemberKind::Var || kind == MemberKind::Const || kind == MemberKind::Function ||
           kind == MemberKind::Namespace || kind == MemberKind::Class;
  }
  [[nodiscard]] bool isAccessor() const { return kind == MemberKind::Getter || kind == MemberKind::Setter; }
};

struct ClassSymbol {
  QualifiedName name;
  bool isInterface = false;
  bool isFinal = false;
  bool isDynamic = false;
  bool fromDependency = false;  // declared by a -L block
  bool assumed = false;         // a builtin name known without any declaration
  ClassSymbol* base = nullptr;
  std::vector<ClassSymbol*> interfaces;
  std::vector<Member*> instanceMembers;
  std::vector<Member*> staticMembers;
  const Node* node = nullptr;
  const Node* constructor = nullptr;  // the FunctionDef of the constructor, null when implicit
  // A class of a -L block: its constructor's parameters (a method named as the class), when the
  // block describes them.
  Member* constructorSignature = nullptr;
  SourceContext* context = nullptr;
  NamespaceId privateNs;
  NamespaceId protectedNs;
  NamespaceId staticProtectedNs;
  std::uint32_t classIndex = 0;  // position in the block being built
  std::uint32_t sourceOrder = 0;
  // A vector type Vector.<T>: the generic class applied and the element type. Such a
  // symbol is made by the compiler; its base is the specialisation whose members it shares.
  ClassSymbol* appliedTo = nullptr;
  TypeRef typeArgument;

  // The member named (ns, name) declared by this class itself, or null.
  [[nodiscard]] Member* ownMember(const QualifiedName& qualified, bool isStatic) const;
  // Looks along the base chain (instance members) or this class only (statics); both
  // accessor halves share a name, so the getter or setter is preferred as asked.
  [[nodiscard]] Member* findInstanceMember(const QualifiedName& qualified) const;
  // The first member whose local name is `name` in one of the namespaces, walking the base
  // chain for instance members; static members of this class only.
  [[nodiscard]] Member* findByName(const std::string& name, const std::vector<NamespaceId>& namespaces,
                                   bool isStatic) const;
  [[nodiscard]] bool isSubclassOf(const ClassSymbol* other) const;
};

}  // namespace lsc::compiler
