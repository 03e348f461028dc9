/*
 * Turns the type names written in declarations into symbols, filling in the bases, interfaces,
 * slot types and signatures that the declarations leave open. resolveUnit drives the pass: it
 * checks imports, then resolves the unit's classes, then its script definitions, and the
 * annotations it meets go through resolveType. Lookups go to the shared symbol table, so the
 * declarations a unit refers to must be in it beforehand. A type that fails to resolve is reported
 * and becomes `*`, which lets the pass carry on.
 */
#include "tools/lsc/compiler/TypeResolver.h"

namespace lsc::compiler {

// The position alone is the key, not the message: once a place has an error, a different message
// for the same place is dropped as well. resolveType relies on this when one name fails in two
// ways.
void TypeResolver::report(const Node* at, MessageId id, std::initializer_list<std::string_view> arguments) {
  if (reported_.emplace(at->location.file, at->location.line, at->location.column).second) {
    diagnostics_.report(at->location, id, arguments);
  }
}

// Splits at the last dot, so "a.b.C" is looked up as C in package a.b. The package's public
// namespace is tried first; its internal one is tried only when the asking code belongs to that
// same package. A name without a dot gives null.
Member* TypeResolver::findQualified(const SourceContext& context, const std::string& text) {
  const std::size_t dot = text.rfind('.');
  if (dot == std::string::npos) return nullptr;
  const std::string package = text.substr(0, dot);
  const std::string name = text.substr(dot + 1);
  if (Member* found = symbols_.findOrIntrinsic({NamespaceId::package(package), name})) return found;
  if (package == context.packageName) return symbols_.find({context.internalNs, name});
  return nullptr;
}

// A name that means something other than a class gives null, just like an unknown one.
ClassSymbol* TypeResolver::findClass(const SourceContext& context, const std::string& text) {
  Member* found = text.find('.') == std::string::npos ? symbols_.lookup(context, text) : findQualified(context, text);
  return found != nullptr && found->kind == MemberKind::Class ? found->classValue : nullptr;
}

// Without `allowVoid`, a `void` is reported and then treated as `*`, because the result has
// neither a class nor the void flag.
TypeRef TypeResolver::resolveType(const SourceContext& context, const Node* typeName, bool allowVoid) {
  if (typeName == nullptr || typeName->text == "*") return {};
  if (typeName->text == "void") {
    if (!allowVoid) report(typeName, MessageId::MisplacedVoid);
    return TypeRef{nullptr, allowVoid};
  }
  bool ambiguous = false;
  Member* found = typeName->text.find('.') == std::string::npos ? symbols_.lookup(context, typeName->text, &ambiguous)
                                                                : findQualified(context, typeName->text);
  // If an ambiguous lookup also yields null, the UnknownType report below falls on the same
  // position and is swallowed, so the user sees one error.
  if (ambiguous) report(typeName, MessageId::AmbiguousType, {typeName->text});
  if (found == nullptr) {
    report(typeName, MessageId::UnknownType, {typeName->text});
    return {};
  }
  if (found->kind != MemberKind::Class) {
    report(typeName, MessageId::NotAType, {typeName->text});
    return {};
  }
  // A child of the type name is its type parameter, as T in Vector.<T>.
  if (const Node* parameter = typeName->child(0)) return applyType(context, typeName, found->classValue, parameter);
  return TypeRef{found->classValue, false};
}

TypeRef TypeResolver::applyType(const SourceContext& context, const Node* at, ClassSymbol* generic,
                                const Node* parameter) {
  // The parameter is resolved before the generic is checked, so errors inside it are reported even
  // when the outer type takes no parameter. Nesting works by recursion: for Vector.<Vector.<C>>
  // the inner vector type is made first and becomes the element of the outer one. `void` is
  // refused as an element.
  const TypeRef element = resolveType(context, parameter);
  if (generic != symbols_.vectorClass()) {
    report(at, MessageId::TypeNotGeneric, {at->text});
    return {};
  }
  return TypeRef{symbols_.vectorType(element), false};
}

// Null stands both for `*` and for a name that failed to resolve, so callers must check before
// using the result.
ClassSymbol* TypeResolver::resolveClassName(const SourceContext& context, const Node* typeName) {
  return resolveType(context, typeName).type;
}

namespace {

// The body names `arguments` (outside nested functions): the function takes any number of arguments.
bool usesArguments(const Node* node) {
  // Start this at a function's body: given the Function node itself, it answers false at once.
  if (node == nullptr || node->kind == NodeKind::Function) return false;
  if (node->kind == NodeKind::Identifier && node->text == "arguments") return true;
  for (const Node* child : node->children) {
    if (usesArguments(child)) return true;
  }
  return false;
}

}  // namespace

// The Function node holds the parameter list, the return type and the body as children 0, 1 and 2.
// Without such a node the member keeps its defaults and signatureKnown is left as it was.
void TypeResolver::resolveSignature(const SourceContext& context, const Node* function, Member& member) {
  if (function == nullptr) return;
  const Node* params = function->child(0);
  // Resolving the same member again must replace its parameters, not append to them.
  member.parameterTypes.clear();
  member.requiredParameters = 0;
  if (params != nullptr) {
    for (const Node* param : params->children) {
      if (param == nullptr) continue;
      // A rest parameter takes no place in parameterTypes and does not count as required.
      if (param->has(NodeFlag::Rest)) {
        member.hasRest = true;
        continue;
      }
      member.parameterTypes.push_back(resolveType(context, param->child(0)));
      // The count runs up to the last parameter without a default: (a, b = 1) requires 1, while
      // (a, b = 1, c) requires 3, since c can only be passed after b.
      if (param->child(1) == nullptr)
        member.requiredParameters = static_cast<std::uint32_t>(member.parameterTypes.size());
    }
  }
  member.type = resolveType(context, function->child(1), true);
  if (usesArguments(function->child(2))) member.hasRest = true;
  member.signatureKnown = true;
}

// Only the isInterface and isFinal flags of the other classes are consulted, and this pass doesn't
// set them, so a class may be resolved before its base.
void TypeResolver::resolveClass(ClassSymbol* symbol) {
  const SourceContext& context = *symbol->context;
  const Node* node = symbol->node;
  if (symbol->isInterface) {
    if (const Node* extended = node->child(1)) {
      for (const Node* name : extended->children) {
        ClassSymbol* type = resolveClassName(context, name);
        if (type == nullptr) continue;
        if (!type->isInterface) {
          diagnostics_.report(name->location, MessageId::InterfaceExtendsClass, {symbol->name.name});
          continue;
        }
        symbol->interfaces.push_back(type);
      }
    }
  } else {
    if (const Node* extended = node->child(1)) {
      ClassSymbol* base = resolveClassName(context, extended);
      // A refused base is not stored. A null one reaches the last branch, leaving the class
      // without a base instead of falling back to Object.
      if (base != nullptr && base->isInterface) {
        diagnostics_.report(extended->location, MessageId::ClassExtendsInterface, {symbol->name.name, base->name.name});
      } else if (base != nullptr && base->isFinal) {
        diagnostics_.report(extended->location, MessageId::ClassExtendsFinal, {symbol->name.name, base->name.name});
      } else {
        symbol->base = base;
      }
    } else if (!(symbol->name.ns.isPublic() && symbol->name.name == "Object")) {
      // Every class but the root extends Object.
      symbol->base = symbols_.builtinClass("Object");
    }
    if (const Node* implemented = node->child(2)) {
      for (const Node* name : implemented->children) {
        ClassSymbol* type = resolveClassName(context, name);
        if (type == nullptr) continue;
        if (!type->isInterface) {
          diagnostics_.report(name->location, MessageId::NotAnInterface, {type->name.name});
          continue;
        }
        symbol->interfaces.push_back(type);
      }
    }
  }
  for (std::vector<Member*>* members : {&symbol->instanceMembers, &symbol->staticMembers}) {
    for (Member* member : *members) {
      if (member->isSlot()) {
        // A slot's annotation is child 0 of its definition, whereas methods and accessors keep a
        // Function node in child 1. Namespace members carry no type to resolve.
        if (member->kind != MemberKind::Namespace) member->type = resolveType(context, member->node->child(0));
      } else {
        resolveSignature(context, member->node->child(1), *member);
      }
    }
  }
}

void TypeResolver::resolveUnit(SourceUnit& unit) {
  // Single imports must name a definition of a source or a -L block.
  for (const SourceUnit::Item& item : unit.items) {
    // Wildcard imports name a package, not a definition, so they are not checked here.
    if (item.node->kind != NodeKind::Import || item.node->text.ends_with(".*")) continue;
    if (findQualified(*item.context, item.node->text) == nullptr) {
      report(item.node, MessageId::UnknownDefinition, {item.node->text});
    }
  }
  for (ClassSymbol* symbol : unit.classes) resolveClass(symbol);
  // Script definitions are resolved in their own context, as that decides which short names and
  // internal definitions they can see.
  for (Member* definition : unit.scriptDefinitions) {
    switch (definition->kind) {
      case MemberKind::Var:
      case MemberKind::Const:
        definition->type = resolveType(*definition->context, definition->node->child(0));
        break;
      case MemberKind::Function:
      case MemberKind::Getter:
      case MemberKind::Setter:
        resolveSignature(*definition->context, definition->node->child(1), *definition);
        break;
      // Class definitions need nothing here: the loop over unit.classes has dealt with them.
      default:
        break;
    }
  }
}

}  // namespace lsc::compiler
