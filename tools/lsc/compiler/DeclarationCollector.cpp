/*
 * Builds the symbols for everything the parsed sources declare, in two passes. declareFile gives
 * each file and each package block a context and enters the script-level definitions in the symbol
 * table. declareMembers then resolves the "use namespace" directives and adds the members of the
 * classes. The second pass looks namespaces up by name, so declareFile must have run for every
 * unit before it starts. Clashes and bad attributes are reported, and the collector carries on, so
 * that one run finds as many errors as possible.
 */
#include "tools/lsc/compiler/DeclarationCollector.h"

#include "tools/lsc/compiler/ApiVersionMarker.h"

namespace lsc::compiler {

using block::ConstantKind;

// The attributes, when a definition has them, are its first child. Null means it has none.
const Node* attributesOf(const Node* definition) {
  const Node* attributes = definition->child(0);
  return attributes != nullptr && attributes->kind == NodeKind::Attributes ? attributes : nullptr;
}

const Node* namespaceAttribute(const Node* definition) {
  const Node* attributes = definition->child(0);
  if (attributes == nullptr || attributes->kind != NodeKind::Attributes) return nullptr;
  for (const Node* attribute : attributes->children) {
    // An attribute that is a plain identifier names a user-defined namespace; the first one
    // counts.
    if (attribute != nullptr && attribute->kind == NodeKind::Identifier) return attribute;
  }
  return nullptr;
}

// Creates one context for the code outside packages and another for each package block, so that
// imports and opened namespaces in one block do not leak into the next.
void DeclarationCollector::declareFile(SourceUnit& unit, std::uint32_t scriptIndex) {
  unit.outside = symbols_.newContext();
  unit.outside->fileId = unit.fileId;
  unit.outside->scriptIndex = scriptIndex;
  unit.outside->outsidePackage = true;
  // Definitions outside a package are visible in their own file only.
  unit.outside->internalNs = symbols_.uniqueNamespace(
      ConstantKind::PrivateNamespace,
      unit.privateNamespace.empty() ? "file" + std::to_string(unit.fileId) : unit.privateNamespace);
  unit.outside->fileNs = unit.outside->internalNs;
  for (const Node* item : unit.program->children) {
    if (item == nullptr) continue;
    if (item->kind != NodeKind::Package) {
      declareItem(unit, item, unit.outside);
      continue;
    }
    SourceContext* context = symbols_.newContext();
    context->fileId = unit.fileId;
    context->scriptIndex = scriptIndex;
    context->packageName = item->text;
    // These two are derived from the package name alone, so blocks of the same package in several
    // files share them. fileNs is the file's own, which lets package code reach the definitions
    // outside it.
    context->publicNs = NamespaceId::package(item->text);
    context->internalNs = NamespaceId::internal(item->text);
    context->fileNs = unit.outside->internalNs;
    symbols_.notePackage(item->text);
    for (const Node* inner : item->children) {
      if (inner != nullptr) declareItem(unit, inner, context);
    }
  }
}

void DeclarationCollector::declareItem(SourceUnit& unit, const Node* item, SourceContext* context) {
  // Every item is kept with its context, including those that declare nothing, because
  // declareMembers finds the contexts through this list.
  unit.items.push_back({item, context});
  switch (item->kind) {
    case NodeKind::Import: {
      const std::string& text = item->text;
      // The last dot splits the path: "a.b.C" imports C from a.b, and "a.b.*" opens the whole
      // package. A name without a dot has no package and is an error.
      const std::size_t dot = text.rfind('.');
      if (dot == std::string::npos) {
        error(item, MessageId::ImportWithoutPackage, {text});
        return;
      }
      const std::string package = text.substr(0, dot);
      symbols_.notePackage(package);
      if (text.substr(dot + 1) == "*") {
        context->wildcardImports.push_back(package);
      } else {
        // A later import of the same short name replaces the earlier one.
        context->singleImports[text.substr(dot + 1)] =
            QualifiedName{NamespaceId::package(package), text.substr(dot + 1)};
      }
      return;
    }
    case NodeKind::UseNamespace:
      // Only remembered here, since the namespace may be defined further down or in another file;
      // declareMembers resolves it.
      context->useNamespaceDirectives.push_back(item);
      return;
    case NodeKind::ClassDef:
    case NodeKind::InterfaceDef:
      declareClass(unit, item, context);
      return;
    case NodeKind::FunctionDef: {
      Member* function = symbols_.newMember();
      function->kind = item->has(NodeFlag::Getter)   ? MemberKind::Getter
                       : item->has(NodeFlag::Setter) ? MemberKind::Setter
                                                     : MemberKind::Function;
      function->name = {scriptNamespace(*context, item), item->text};
      function->context = context;
      function->attributes = attributesOf(item);
      declareScriptDefinition(unit, function, item);
      return;
    }
    case NodeKind::VarDef:
      // Child 0 holds the attributes and the bindings follow, so "var a, b" makes two members with
      // the same attributes. Each member's node is its binding rather than the whole statement,
      // which is where the constant folder looks for the initial value.
      for (std::size_t i = 1; i < item->children.size(); ++i) {
        const Node* binding = item->children[i];
        if (binding == nullptr) continue;
        Member* variable = symbols_.newMember();
        variable->kind = item->has(NodeFlag::Const) ? MemberKind::Const : MemberKind::Var;
        variable->name = {scriptNamespace(*context, item), binding->text};
        variable->context = context;
        variable->attributes = attributesOf(item);
        declareScriptDefinition(unit, variable, binding);
      }
      return;
    case NodeKind::NamespaceDef: {
      Member* ns = symbols_.newMember();
      ns->kind = MemberKind::Namespace;
      ns->name = {scriptNamespace(*context, item), item->text};
      ns->context = context;
      const Node* value = item->child(1);
      if (value != nullptr && value->kind == NodeKind::String) {
        ns->namespaceValue = value->text;
      } else if (value != nullptr) {
        error(value, MessageId::NamespaceValueNotString);
      } else {
        // Without a value the URI is made from the names: NS in package a.b gets "a.b:NS", and
        // outside packages just "NS".
        ns->namespaceValue = context->packageName.empty() ? item->text : context->packageName + ":" + item->text;
      }
      declareScriptDefinition(unit, ns, item);
      return;
    }
    default:
      return;
  }
}

// Enters the member in the symbol table and in the unit's list. A symbol without a node comes from
// a dependency block and is replaced. The second half of a getter and setter pair is listed in the
// unit but not defined again, because define would refuse the name. Any other clash is an error,
// and the member is then left out of the unit's list.
void DeclarationCollector::declareScriptDefinition(SourceUnit& unit, Member* member, const Node* node) {
  member->node = node;
  Member* existing = symbols_.find(member->name);
  const bool accessorPair = existing != nullptr && existing->node != nullptr && existing->isAccessor() &&
                            member->isAccessor() && existing->kind != member->kind;
  if (existing != nullptr && existing->node == nullptr) {
    // A source may define again what a -L block declares (its own previous build).
    symbols_.redefine(member);
  } else if (!accessorPair && !symbols_.define(member)) {
    error(node, MessageId::AlreadyDefined, {member->name.display()});
    return;
  }
  unit.scriptDefinitions.push_back(member);
}

void DeclarationCollector::declareClass(SourceUnit& unit, const Node* node, SourceContext* context) {
  ClassSymbol* symbol = symbols_.newClass();
  symbol->name = {scriptNamespace(*context, node), node->text};
  symbol->isInterface = node->kind == NodeKind::InterfaceDef;
  symbol->isFinal = node->has(NodeFlag::Final);
  symbol->isDynamic = node->has(NodeFlag::Dynamic);
  symbol->node = node;
  symbol->context = context;
  const std::string qualified = context->packageName.empty() ? node->text : context->packageName + ":" + node->text;
  // The private namespace is made unique, while the protected ones are known by the qualified
  // class name, such as "a.b:C", with separate kinds for instance and static members.
  symbol->privateNs = symbols_.uniqueNamespace(ConstantKind::PrivateNamespace, qualified);
  symbol->protectedNs = {ConstantKind::ProtectedNamespace, qualified, 0};
  symbol->staticProtectedNs = {ConstantKind::StaticProtectedNamespace, qualified, 0};
  Member* definition = symbols_.newMember();
  definition->kind = MemberKind::Class;
  definition->name = symbol->name;
  definition->classValue = symbol;
  definition->context = context;
  definition->attributes = attributesOf(node);
  // Added before the name is checked, so a class whose name is already taken still has its members
  // declared and checked.
  unit.classes.push_back(symbol);
  declareScriptDefinition(unit, definition, node);
}

NamespaceId DeclarationCollector::scriptNamespace(const SourceContext& context, const Node* definition) {
  // Outside packages the access attributes make no difference: everything goes into the file's own
  // namespace.
  if (context.outsidePackage) return versioned(context.internalNs, definition);
  if (definition->has(NodeFlag::Public)) return versioned(context.publicNs, definition);
  if (definition->has(NodeFlag::Private) || definition->has(NodeFlag::Protected)) {
    // After the error the definition is treated as internal, so that uses of it can still be
    // resolved.
    error(definition, MessageId::PackageDefinitionAccess);
  }
  return versioned(context.internalNs, definition);
}

// Returns the namespace with the version from an API tag, or unchanged when there is none. ns is a
// copy, so the context's own namespace never takes on a version. A faulty tag is reported and has
// no effect on the result.
NamespaceId DeclarationCollector::versioned(NamespaceId ns, const Node* definition) {
  const Node* attributes = attributesOf(definition);
  if (attributes == nullptr) return ns;
  for (const Node* tag : attributes->children) {
    if (tag == nullptr || tag->kind != NodeKind::Metadata || tag->text != "API") continue;
    const Node* number = tag->child(0);
    const std::optional<int> index = number != nullptr ? apiVersionIndex(number->detail) : std::nullopt;
    // The tag must have exactly one child, with an empty text and a detail that apiVersionIndex
    // accepts.
    if (!index || tag->children.size() != 1 || !number->text.empty()) {
      // A negative apiVersion means that none has been set yet, which is how a second tag is
      // noticed; the first tag's version is then kept.
      error(tag, MessageId::ApiNumberRange, {std::to_string(kFirstApiNumber), std::to_string(kLastApiNumber)});
    } else if (ns.apiVersion >= 0) {
      error(tag, MessageId::ApiVersionTwice);
    } else if (ns.kind != ConstantKind::PackageNamespace && ns.kind != ConstantKind::Namespace) {
      // The engine versions public names only.
      error(tag, MessageId::ApiOutsidePublic);
    } else {
      ns.apiVersion = *index;
    }
  }
  return ns;
}

// Looks for the namespace among the class's own static members first, so that one defined in the
// class hides a script-level one of the same name. On failure the error is reported and result is
// left as it was.
bool DeclarationCollector::userNamespace(const SourceContext& context, const ClassSymbol* owner, const Node* identifier,
                                         NamespaceId& result) {
  const Member* found = nullptr;
  if (owner != nullptr) {
    for (const Member* member : owner->staticMembers) {
      if (member->kind == MemberKind::Namespace && member->name.name == identifier->text) found = member;
    }
  }
  if (found == nullptr) found = symbols_.lookup(context, identifier->text);
  if (found == nullptr || found->kind != MemberKind::Namespace) {
    error(identifier, MessageId::NotANamespace, {identifier->text});
    return false;
  }
  // The namespace is built from the URI, not from the name of its definition.
  result = NamespaceId{ConstantKind::Namespace, found->namespaceValue, 0};
  return true;
}

void DeclarationCollector::declareMembers(SourceUnit& unit) {
  std::vector<SourceContext*> contexts;
  for (const SourceUnit::Item& item : unit.items) {
    // Compares with the last context only, so a file with code before and after a package lists
    // its outside context twice.
    if (contexts.empty() || contexts.back() != item.context) contexts.push_back(item.context);
  }
  for (SourceContext* context : contexts) {
    for (const Node* directive : context->useNamespaceDirectives) {
      for (const Node* name : directive->children) {
        NamespaceId ns;
        // A qualified name is reduced to its second child, the identifier, and looked up by that
        // alone.
        const Node* identifier = name != nullptr && name->kind == NodeKind::QualifiedName ? name->child(1) : name;
        if (identifier == nullptr || identifier->kind != NodeKind::Identifier) continue;
        if (userNamespace(*context, nullptr, identifier, ns)) context->usedNamespaces.push_back(ns);
      }
    }
    // Emptied so that a context listed twice does not open its namespaces a second time or repeat
    // their errors.
    context->useNamespaceDirectives.clear();
  }
  for (ClassSymbol* symbol : unit.classes) {
    // Skips the children that come before the class body. ClassGenerator::firstBodyDirective uses
    // the same numbers, so the two must change together.
    const std::size_t first = symbol->isInterface ? 2 : 3;
    // Namespaces first, so member attributes may name them whatever the order.
    for (std::size_t i = first; i < symbol->node->children.size(); ++i) {
      const Node* member = symbol->node->children[i];
      if (member != nullptr && member->kind == NodeKind::NamespaceDef) declareClassMember(symbol, member);
    }
    for (std::size_t i = first; i < symbol->node->children.size(); ++i) {
      const Node* member = symbol->node->children[i];
      if (member != nullptr && member->kind != NodeKind::NamespaceDef) declareClassMember(symbol, member);
    }
  }
}

// Chooses a member's namespace by precedence: interface members are public whatever they say, then
// comes a user-defined namespace, then the access attributes, and finally the context's internal
// namespace. An unknown user namespace is reported and falls through to the access attributes, so
// the member is still declared.
NamespaceId DeclarationCollector::memberNamespace(const ClassSymbol* owner, const Node* definition, bool isStatic) {
  if (owner->isInterface) return NamespaceId::publicNamespace();
  if (const Node* attribute = namespaceAttribute(definition)) {
    NamespaceId ns;
    if (userNamespace(*owner->context, owner, attribute, ns)) return versioned(ns, definition);
  }
  if (definition->has(NodeFlag::Public)) return versioned(NamespaceId::publicNamespace(), definition);
  if (definition->has(NodeFlag::Private)) return versioned(owner->privateNs, definition);
  if (definition->has(NodeFlag::Protected)) {
    return versioned(isStatic ? owner->staticProtectedNs : owner->protectedNs, definition);
  }
  return versioned(owner->context->internalNs, definition);
}

void DeclarationCollector::declareClassMember(ClassSymbol* owner, const Node* node) {
  const bool isStatic = node->has(NodeFlag::Static);
  switch (node->kind) {
    case NodeKind::FunctionDef: {
      const bool accessor = node->has(NodeFlag::Getter) || node->has(NodeFlag::Setter);
      // A constructor is an instance function with the name of its class. It is kept as a node on
      // the class and never becomes a member, so a static function or an accessor of that name is
      // an ordinary member instead.
      if (!accessor && !isStatic && node->text == owner->name.name) {
        if (owner->isInterface) {
          error(node, MessageId::InterfaceConstructor);
        } else if (owner->constructor != nullptr) {
          error(node, MessageId::TwoConstructors, {owner->name.name});
        }
        // Stored even after an error, so the last constructor written is the one later phases see.
        owner->constructor = node;
        return;
      }
      if (owner->isInterface && isStatic) error(node, MessageId::InterfaceStaticMethod);
      Member* method = symbols_.newMember();
      method->kind = node->has(NodeFlag::Getter)   ? MemberKind::Getter
                     : node->has(NodeFlag::Setter) ? MemberKind::Setter
                                                   : MemberKind::Method;
      method->name = {memberNamespace(owner, node, isStatic), node->text};
      method->isStatic = isStatic;
      method->isFinal = node->has(NodeFlag::Final);
      method->isOverride = node->has(NodeFlag::Override);
      method->isNative = node->has(NodeFlag::Native);
      method->attributes = attributesOf(node);
      if (isStatic && (method->isOverride || method->isFinal)) {
        error(node, MessageId::StaticOverrideOrFinal);
      }
      addMember(owner, method, node);
      return;
    }
    case NodeKind::VarDef:
      // An interface reports one error for the whole statement, and none of its variables is
      // declared.
      if (owner->isInterface) {
        error(node, MessageId::InterfaceOnlyMethods);
        return;
      }
      for (std::size_t i = 1; i < node->children.size(); ++i) {
        const Node* binding = node->children[i];
        if (binding == nullptr) continue;
        Member* variable = symbols_.newMember();
        variable->kind = node->has(NodeFlag::Const) ? MemberKind::Const : MemberKind::Var;
        variable->name = {memberNamespace(owner, node, isStatic), binding->text};
        variable->isStatic = isStatic;
        variable->attributes = attributesOf(node);
        addMember(owner, variable, binding);
      }
      return;
    case NodeKind::NamespaceDef: {
      Member* ns = symbols_.newMember();
      ns->kind = MemberKind::Namespace;
      ns->name = {memberNamespace(owner, node, true), node->text};
      // Namespaces are static whether or not they are marked so, because userNamespace searches
      // the static members.
      ns->isStatic = true;
      const Node* value = node->child(1);
      // Without a string value the URI joins the class's display name and the namespace's name
      // with a slash, so equal names in different classes stay apart.
      ns->namespaceValue =
          value != nullptr && value->kind == NodeKind::String ? value->text : owner->name.display() + "/" + node->text;
      addMember(owner, ns, node);
      return;
    }
    default:
      return;  // statements of the class body run in the class initialiser
  }
}

// Completes the member and adds it to the static or the instance list. A static and an instance
// member may share a name, because the search covers only the member's own side. A refused member
// has its owner and node set but is in neither list.
void DeclarationCollector::addMember(ClassSymbol* owner, Member* member, const Node* node) {
  member->owner = owner;
  member->node = node;
  member->context = owner->context;
  if (Member* existing = owner->ownMember(member->name, member->isStatic)) {
    const bool pair = (existing->kind == MemberKind::Getter && member->kind == MemberKind::Setter) ||
                      (existing->kind == MemberKind::Setter && member->kind == MemberKind::Getter);
    bool duplicate = !pair;
    // A getter and a setter may share a name, but ownMember returns just one of them. After "get
    // x" and "set x", a second "set x" can still be compared with the getter and look like a pair,
    // so the list is searched for a member of the same kind.
    if (pair) {
      // Only one getter and one setter per name.
      int halves = 0;
      for (Member* other : member->isStatic ? owner->staticMembers : owner->instanceMembers) {
        halves += other->name == member->name && other->kind == member->kind ? 1 : 0;
      }
      duplicate = halves > 0;
    }
    if (duplicate) {
      error(node, MessageId::AlreadyDefinedInClass, {member->name.name, owner->name.name});
      return;
    }
  }
  (member->isStatic ? owner->staticMembers : owner->instanceMembers).push_back(member);
}

}  // namespace lsc::compiler
