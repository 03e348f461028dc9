/*
 * Turns the constant pools and traits of compiled blocks into symbols in the shared symbol table,
 * in two stages. declare() takes one block at a time and enters its classes and script definitions
 * by name; complete() then runs once, when all blocks are in, and fills in bases, interfaces,
 * class members and script variable types by looking those names up. Pool indices mean something
 * only within their own block, so the helpers take the Loaded entry along with the index. A bad
 * index yields a fallback value or a skipped entry, not an error.
 */
#include "tools/lsc/compiler/DependencyLoader.h"

#include "tools/lsc/compiler/ApiVersionMarker.h"

namespace lsc::compiler {

using block::ConstantKind;
using block::TraitKind;

// Index 0 and an index past the pool both give the public namespace, and a bad string index gives
// an empty URI, so callers need no range check of their own.
NamespaceId DependencyLoader::namespaceOf(Loaded& loaded, std::uint32_t index) {
  const block::ConstantPools& pools = loaded.block.pools;
  if (index == 0 || index >= pools.namespaces.size()) return NamespaceId::publicNamespace();
  const block::NamespaceEntry& entry = pools.namespaces[index];
  std::string uri = entry.name < pools.strings.size() ? pools.strings[entry.name] : std::string();
  switch (entry.kind) {
    case ConstantKind::PrivateNamespace: {
      // Private to the block: nothing outside it can name it.
      auto [found, added] = loaded.privateNamespaces.try_emplace(index);
      // The first request for an index makes the namespace and later ones reuse it, so two names
      // that share a private index stay in one namespace. The map belongs to one block, so equal
      // indices in two blocks stay apart.
      if (added) found->second = symbols_.uniqueNamespace(ConstantKind::PrivateNamespace, uri);
      return found->second;
    }
    case ConstantKind::Namespace:
    // An empty URI takes the package kind whichever of the two kinds the pool holds, so the
    // unnamed namespace has a single form.
    case ConstantKind::PackageNamespace:
      // Both kinds make the same namespace; packages are written with the package kind.
      return NamespaceId{uri.empty() ? ConstantKind::PackageNamespace : entry.kind, uri, 0};
    default:
      return NamespaceId{entry.kind, uri, 0};
  }
}

NamespaceId DependencyLoader::versionedNamespaceOf(Loaded& loaded, std::uint32_t index) {
  NamespaceId ns = namespaceOf(loaded, index);
  if (!ns.isPrivate()) {
    // A versioned definition: the marker is no part of the URI that code names it by.
    ns.apiVersion = stripVersionMarker(ns.uri);
    // namespaceOf() chose the kind while the marker was still on the URI. If the URI was nothing
    // but a marker it is empty only now, so the empty-URI rule has to be applied again.
    if (ns.uri.empty()) ns.kind = ConstantKind::PackageNamespace;
  }
  return ns;
}

// A QName has one namespace; a Multiname has a set, of which the first entry is taken, so a set of
// a and b gives the name in a. On false, `result` is left as it was.
bool DependencyLoader::nameOf(Loaded& loaded, std::uint32_t index, QualifiedName& result) {
  const block::ConstantPools& pools = loaded.block.pools;
  if (index == 0 || index >= pools.multinames.size()) return false;
  const block::Multiname& name = pools.multinames[index];
  if (name.name >= pools.strings.size()) return false;
  if (name.kind == ConstantKind::QName) {
    result = {versionedNamespaceOf(loaded, name.ns), pools.strings[name.name]};
    return true;
  }
  if (name.kind == ConstantKind::Multiname && name.namespaceSet < pools.namespaceSets.size() &&
      !pools.namespaceSets[name.namespaceSet].namespaces.empty()) {
    result = {versionedNamespaceOf(loaded, pools.namespaceSets[name.namespaceSet].namespaces.front()),
              pools.strings[name.name]};
    return true;
  }
  return false;
}

// An empty TypeRef means no known class: index 0, a run-time name, an undeclared name outside the
// public namespace, or a name that is not a class. `void` is told apart by the flag in its
// TypeRef. Lookups see only what is declared so far.
TypeRef DependencyLoader::typeOf(Loaded& loaded, std::uint32_t index) {
  const block::ConstantPools& pools = loaded.block.pools;
  if (index != 0 && index < pools.multinames.size() && pools.multinames[index].kind == ConstantKind::TypeName) {
    // A vector type: the block's type names only ever apply the generic vector class.
    const block::Multiname& application = pools.multinames[index];
    // Nested vectors resolve from the inside out: for a vector of vectors of T, the call for T
    // returns first, then the inner vector type is made, then the outer. An application without
    // parameters gets an empty element type.
    const TypeRef element = application.parameters.empty() ? TypeRef{} : typeOf(loaded, application.parameters[0]);
    return TypeRef{symbols_.vectorType(element), false};
  }
  QualifiedName name;
  if (!nameOf(loaded, index, name)) return {};
  if (name.ns.isPublic() && name.name == "void") return TypeRef{nullptr, true};
  Member* definition = symbols_.find(name);
  if (definition == nullptr && name.ns.isPublic()) {
    // A builtin type that no block given declares: the same stand-in the sources see.
    return TypeRef{symbols_.builtinClass(name.name), false};
  }
  if (definition == nullptr || definition->kind != MemberKind::Class) return {};
  return TypeRef{definition->classValue, false};
}

// Tells a namespace constant from an ordinary one by the kind of its value. `uri` is written only
// when the result is true, so callers can pass a member's field directly.
bool DependencyLoader::namespaceValueOf(const Loaded& loaded, const block::Trait& trait, std::string& uri) {
  // `namespace N = "uri"` is a constant whose value is a namespace of the pool.
  const block::ConstantPools& pools = loaded.block.pools;
  if (trait.kind != TraitKind::Const || !block::isNamespaceKind(static_cast<std::uint8_t>(trait.value.kind)) ||
      trait.value.index == 0 || trait.value.index >= pools.namespaces.size()) {
    return false;
  }
  const std::uint32_t name = pools.namespaces[trait.value.index].name;
  uri = name < pools.strings.size() ? pools.strings[name] : std::string();
  return true;
}

// The first declaration of a name wins: a class or script definition whose name is already in the
// table is skipped, so the order of calls matters when blocks overlap.
void DependencyLoader::declare(block::Block block) {
  Loaded& loaded = loaded_.emplace_back();
  loaded.block = std::move(block);
  for (const block::InstanceInfo& instance : loaded.block.instances) {
    QualifiedName name;
    ClassSymbol* symbol = nullptr;
    if (nameOf(loaded, instance.name, name) && symbols_.find(name) == nullptr) {
      symbol = symbols_.newClass();
      symbol->name = name;
      symbol->fromDependency = true;
      symbol->isInterface = (instance.flags & block::instance_flags::kInterface) != 0;
      symbol->isFinal = (instance.flags & block::instance_flags::kFinal) != 0;
      // The block stores the opposite flag: a class is dynamic when the sealed bit is absent.
      symbol->isDynamic = (instance.flags & block::instance_flags::kSealed) == 0;
      symbol->protectedNs = namespaceOf(loaded, instance.protectedNamespace);
      // Static protected members get a namespace of their own kind with the same URI as the
      // instance one.
      symbol->staticProtectedNs = {ConstantKind::StaticProtectedNamespace, symbol->protectedNs.uri, 0};
      Member* definition = symbols_.newMember();
      definition->kind = MemberKind::Class;
      definition->name = name;
      definition->classValue = symbol;
      static_cast<void>(symbols_.define(definition));
    }
    // A skipped class still takes a place, as null, because complete() and class traits use the
    // position in this list as the block's class index.
    loaded.classes.push_back(symbol);
  }
  // Script definitions other than classes.
  for (const block::ScriptInfo& script : loaded.block.scripts) {
    for (const block::Trait& trait : script.traits) {
      // Classes were entered from the instance table above.
      if (trait.kind == TraitKind::Class) continue;
      QualifiedName name;
      if (!nameOf(loaded, trait.name, name) || symbols_.find(name) != nullptr) continue;
      Member* definition = symbols_.newMember();
      definition->kind = trait.kind == TraitKind::Slot    ? MemberKind::Var
                         : trait.kind == TraitKind::Const ? MemberKind::Const
                                                          : MemberKind::Function;
      if (namespaceValueOf(loaded, trait, definition->namespaceValue)) definition->kind = MemberKind::Namespace;
      // A function's signature serves strict mode's checks of its calls.
      if (definition->kind == MemberKind::Function && trait.kind == TraitKind::Method) {
        readSignature(loaded, trait.method, *definition);
      }
      definition->name = name;
      static_cast<void>(symbols_.define(definition));
    }
  }
}

// Builds a member without entering it in the symbol table; addMembers() sets its owner and static
// flag. Null means the trait has no name that can be resolved at compile time.
Member* DependencyLoader::memberOf(Loaded& loaded, const block::Trait& trait) {
  QualifiedName name;
  if (!nameOf(loaded, trait.name, name)) return nullptr;
  Member* member = symbols_.newMember();
  member->name = name;
  member->isFinal = trait.isFinal;
  member->isOverride = trait.isOverride;
  switch (trait.kind) {
    case TraitKind::Slot:
    case TraitKind::Const:
      member->kind = trait.kind == TraitKind::Slot ? MemberKind::Var : MemberKind::Const;
      if (namespaceValueOf(loaded, trait, member->namespaceValue)) {
        member->kind = MemberKind::Namespace;
        return member;
      }
      member->type = typeOf(loaded, trait.typeName);
      return member;
    case TraitKind::Class:
      member->kind = MemberKind::Class;
      // Stays null when the class itself was skipped in declare().
      if (trait.classIndex < loaded.classes.size()) member->classValue = loaded.classes[trait.classIndex];
      return member;
    default:
      break;
  }
  member->kind = trait.kind == TraitKind::Method   ? MemberKind::Method
                 : trait.kind == TraitKind::Getter ? MemberKind::Getter
                                                   : MemberKind::Setter;
  readSignature(loaded, trait.method, *member);
  return member;
}

// An index past the method table returns early, before signatureKnown is set, so the member does
// not pass for one with a known empty signature.
void DependencyLoader::readSignature(Loaded& loaded, std::uint32_t method, Member& member) {
  if (method >= loaded.block.methods.size()) return;
  const block::MethodSignature& signature = loaded.block.methods[method];
  member.type = typeOf(loaded, signature.returnType);
  for (std::uint32_t parameter : signature.parameterTypes) member.parameterTypes.push_back(typeOf(loaded, parameter));
  // Optional values belong to the last parameters: three parameters with one default leave two
  // required. The min keeps the unsigned subtraction from wrapping, so one parameter with two
  // defaults gives 0.
  member.requiredParameters = static_cast<std::uint32_t>(
      signature.parameterTypes.size() - std::min(signature.parameterTypes.size(), signature.optionalValues.size()));
  member.hasRest = (signature.flags & (block::method_flags::kNeedRest | block::method_flags::kNeedArguments |
                                       block::method_flags::kIgnoreRest)) != 0;
  member.signatureKnown = true;
}

void DependencyLoader::addMembers(Loaded& loaded, ClassSymbol* owner, const std::vector<block::Trait>& traits,
                                  bool isStatic) {
  for (const block::Trait& trait : traits) {
    Member* member = memberOf(loaded, trait);
    if (member == nullptr) continue;
    member->owner = owner;
    member->isStatic = isStatic;
    (isStatic ? owner->staticMembers : owner->instanceMembers).push_back(member);
  }
}

// Must follow the last declare(), since a base or member type may be declared in a later block
// than its user.
void DependencyLoader::complete() {
  for (Loaded& loaded : loaded_) {
    for (std::size_t i = 0; i < loaded.classes.size(); ++i) {
      ClassSymbol* symbol = loaded.classes[i];
      // The name was already taken, so this block's members must not be added to the class that
      // holds it.
      if (symbol == nullptr) continue;
      const block::InstanceInfo& instance = loaded.block.instances[i];
      symbol->base = typeOf(loaded, instance.superName).type;
      for (std::uint32_t implemented : instance.interfaces) {
        // An interface that does not resolve to a class is dropped from the list.
        if (ClassSymbol* type = typeOf(loaded, implemented).type) symbol->interfaces.push_back(type);
      }
      addMembers(loaded, symbol, instance.traits, false);
      if (!symbol->isInterface) {
        // The constructor's parameters, for strict mode's checks of `new`.
        Member* constructor = symbols_.newMember();
        // Reached only through constructorSignature; it is not put among the instance members.
        constructor->kind = MemberKind::Method;
        constructor->name = symbol->name;
        constructor->owner = symbol;
        readSignature(loaded, instance.initializer, *constructor);
        symbol->constructorSignature = constructor;
      }
      addMembers(loaded, symbol, loaded.block.classes[i].traits, true);
    }
    for (const block::ScriptInfo& script : loaded.block.scripts) {
      for (const block::Trait& trait : script.traits) {
        QualifiedName name;
        if (!nameOf(loaded, trait.name, name)) continue;
        Member* definition = symbols_.find(name);
        // This loader never sets `node`, so a definition that has one came from elsewhere and
        // keeps its own type. Classes and namespaces have no variable type to fill in.
        if (definition == nullptr || definition->node != nullptr || definition->kind == MemberKind::Class ||
            definition->kind == MemberKind::Namespace) {
          continue;
        }
        if (trait.isSlotLike()) definition->type = typeOf(loaded, trait.typeName);
      }
    }
  }
  // Releases the blocks and their private namespace maps; the symbols stay in the table.
  loaded_.clear();
}

}  // namespace lsc::compiler
