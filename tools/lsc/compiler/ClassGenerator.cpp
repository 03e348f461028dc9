/*
 * Fills the instance and class records of one class. The entry point is generate, which writes the
 * name, base, flags and interfaces and then turns members into traits, compiling method bodies
 * through MethodGenerator on the way. While doing so memberTrait collects the variables whose
 * values do not fold into their traits, in one list for instance members and one for static
 * members. The two initialisers are generated last because they emit the stores for exactly those
 * lists.
 */
#include "tools/lsc/compiler/ClassGenerator.h"

#include <algorithm>

#include "tools/lsc/compiler/ConstantFolder.h"

namespace lsc::compiler {

using block::Trait;
using block::TraitKind;

// Searches depth first for a `super(...)` call and stops at nested functions, whose calls are not
// part of the constructor's own run. Pass the body, not the function node, which would give false
// at once. A call inside a branch counts too, so the implicit call is then left out whether or not
// the branch is taken.
bool callsSuper(const Node* node) {
  if (node == nullptr || node->kind == NodeKind::Function) return false;
  if (node->kind == NodeKind::Call && node->child(0) != nullptr && node->child(0)->kind == NodeKind::Super) return true;
  for (const Node* child : node->children) {
    if (callsSuper(child)) return true;
  }
  return false;
}

bool ClassGenerator::isDeclarationOnly(const Node* directive) {
  switch (directive->kind) {
    case NodeKind::FunctionDef:
    case NodeKind::NamespaceDef:
    case NodeKind::Metadata:
    case NodeKind::Import:
    case NodeKind::UseNamespace:
      return true;
    default:
      return false;
  }
}

std::uint32_t ClassGenerator::methodScopeDepth(const ClassSymbol* symbol) {
  // A class with two ancestors gets 2 + 2 = 4; its static methods and class initialiser use one
  // less, 3.
  std::uint32_t depth = 2;  // the global object and the class object
  for (const ClassSymbol* level = symbol->base; level != nullptr; level = level->base) ++depth;
  return depth;
}

std::uint32_t ClassGenerator::methodOf(ClassSymbol* symbol, Member* member) {
  MethodSetup setup;
  setup.role = MethodRole::Method;
  setup.function = member->node->child(1);
  setup.context = symbol->context;
  setup.owner = symbol;
  setup.isStatic = member->isStatic;
  setup.name = member->name.name;
  // Static methods run in the class's scope, instance methods also see the class object.
  setup.outerScopeDepth = methodScopeDepth(symbol) - (member->isStatic ? 1 : 0);
  // Without a body only a signature is added. That also happens after the missing-body error, so
  // the trait still gets a method index and generation goes on to find further errors.
  if (symbol->isInterface || setup.function->child(2) == nullptr) {
    if (!symbol->isInterface && !member->isNative) {
      shared_.diagnostics.report(member->node->location, MessageId::MethodWithoutBody, {member->name.name});
    }
    return shared_.addMethod(MethodGenerator::signatureOf(shared_, setup, nullptr));
  }
  // The error does not stop generation: the body is compiled like any other.
  if (member->isNative) shared_.diagnostics.report(member->node->location, MessageId::NativeMethodBody);
  MethodGenerator generator(shared_, nullptr, setup);
  generator.begin();
  generator.emitStatements(setup.function->child(2)->children);
  return generator.finish();
}

Trait ClassGenerator::memberTrait(ClassSymbol* symbol, Member* member, std::vector<const Node*>& initialisers) {
  const std::uint32_t name = shared_.names.qualified(member->name);
  switch (member->kind) {
    case MemberKind::Var:
    case MemberKind::Const: {
      Trait trait = member->kind == MemberKind::Var ? Trait::slot(name, shared_.names.typeName(member->type))
                                                    : Trait::constant(name, shared_.names.typeName(member->type));
      if (const Node* value = member->node->child(1)) {
        ConstantFolder folder(shared_.names);
        if (folder.fold(value, member->type, trait.value) != ConstantFolder::Outcome::Folded) {
          // The fold writes straight into the trait, so its value is cleared when the store is
          // left to an initialiser.
          trait.value = {};
          // The binding node itself is recorded, since the initialisers later find the member
          // again by comparing node pointers.
          initialisers.push_back(member->node);
        }
      }
      return trait;
    }
    case MemberKind::Namespace: {
      // The value is the namespace's pool index and needs no folding, so a namespace member never
      // adds to `initialisers`.
      const std::uint32_t ns =
          shared_.names.namespaceIndex(NamespaceId{block::ConstantKind::Namespace, member->namespaceValue, 0});
      return Trait::constant(name, shared_.names.publicName("Namespace"), 0, {ns, block::ConstantKind::Namespace});
    }
    default:
      break;
  }
  // Getters and setters keep their kind; whatever else reaches this point becomes a plain method.
  const TraitKind kind = member->kind == MemberKind::Getter   ? TraitKind::Getter
                         : member->kind == MemberKind::Setter ? TraitKind::Setter
                                                              : TraitKind::Method;
  Trait trait = Trait::methodOf(kind, name, methodOf(symbol, member));
  trait.isFinal = member->isFinal;
  // The attribute marks exactly the members that replace a base member of the same kind.
  trait.isOverride = member->isOverride;
  return trait;
}

std::uint32_t ClassGenerator::instanceInitialiser(ClassSymbol* symbol, const std::vector<const Node*>& initialisers) {
  MethodSetup setup;
  setup.role = MethodRole::InstanceInit;
  // A class without a written constructor still gets an initialiser, with a null function, to run
  // field stores and the base constructor.
  setup.function = symbol->constructor != nullptr ? symbol->constructor->child(1) : nullptr;
  setup.context = symbol->context;
  setup.owner = symbol;
  setup.name = symbol->name.name;
  setup.outerScopeDepth = methodScopeDepth(symbol);
  if (symbol->isInterface) return shared_.addMethod(MethodGenerator::signatureOf(shared_, setup, nullptr));
  if (symbol->constructor != nullptr && symbol->constructor->has(NodeFlag::Native)) {
    // Native code constructs the instance: the method has no body, so nothing can run the
    // variables' initialisers.
    for (const Node* binding : initialisers) {
      shared_.diagnostics.report(binding->location, MessageId::InitialiserOfNativeClass, {binding->text});
    }
    return shared_.addMethod(MethodGenerator::signatureOf(shared_, setup, nullptr));
  }
  // The values are gathered first because begin takes them all before any code is emitted.
  std::vector<const Node*> values;
  for (const Node* binding : initialisers) values.push_back(binding->child(1));
  MethodGenerator generator(shared_, nullptr, setup);
  generator.begin(values);
  // Field initialisers run first, then the base constructor unless the body calls it.
  for (const Node* binding : initialisers) {
    const Member* member = nullptr;
    // Finds the member declared by this binding, which supplies the qualified name to store to.
    for (const Member* candidate : symbol->instanceMembers) member = candidate->node == binding ? candidate : member;
    if (member != nullptr) generator.emitInitialiser(member->name, binding->child(1));
  }
  const Node* body = setup.function != nullptr ? setup.function->child(2) : nullptr;
  // A missing body counts as not calling super, so a class that has a base but no constructor gets
  // the implicit call.
  if (symbol->base != nullptr && !callsSuper(body)) generator.emitImplicitSuperCall();
  if (body != nullptr) generator.emitStatements(body->children);
  return generator.finish();
}

std::uint32_t ClassGenerator::classInitialiser(ClassSymbol* symbol, const std::vector<const Node*>& initialisers) {
  MethodSetup setup;
  setup.role = MethodRole::ClassInit;
  setup.context = symbol->context;
  setup.owner = symbol;
  setup.isStatic = true;
  setup.name = symbol->name.name + "$cinit";
  setup.outerScopeDepth = methodScopeDepth(symbol) - 1;
  // The class body's statements and the static initialisers run in source order.
  std::vector<const Node*> steps;
  // Walks the source tree rather than `initialisers`, so that stores and statements interleave as
  // written: in `static var a = f(); g(); static var b = h();` the call g() runs between the two
  // stores.
  for (std::size_t i = firstBodyDirective(symbol); i < symbol->node->children.size(); ++i) {
    const Node* node = symbol->node->children[i];
    if (node == nullptr || isDeclarationOnly(node)) continue;
    if (node->kind != NodeKind::VarDef) {
      steps.push_back(node);
      continue;
    }
    for (std::size_t j = 1; j < node->children.size(); ++j) {
      const Node* binding = node->children[j];
      // Only bindings listed by memberTrait are kept. Values already folded into a trait are not
      // stored again, and instance variables are absent because they went into the other list.
      if (std::find(initialisers.begin(), initialisers.end(), binding) != initialisers.end()) steps.push_back(binding);
    }
  }
  std::vector<const Node*> analysed;
  // A binding contributes only its value here, while a statement is passed whole.
  for (const Node* step : steps) analysed.push_back(step->kind == NodeKind::Binding ? step->child(1) : step);
  MethodGenerator generator(shared_, nullptr, setup);
  generator.begin(analysed);
  for (const Node* step : steps) {
    if (step->kind != NodeKind::Binding) {
      generator.emitStatement(step);
      continue;
    }
    // Matching by node gives the member's qualified name; the bare text of the binding would not
    // carry its namespace.
    for (const Member* member : symbol->staticMembers) {
      if (member->node == step) generator.emitInitialiser(member->name, step->child(1));
    }
  }
  return generator.finish();
}

void ClassGenerator::generate(ClassSymbol* symbol) {
  // One class index selects both records, so the two tables have to stay parallel.
  block::InstanceInfo& instance = shared_.block.instances[symbol->classIndex];
  block::ClassInfo& info = shared_.block.classes[symbol->classIndex];
  instance.name = shared_.names.qualified(symbol->name);
  // Index 0 stands for having no base class.
  instance.superName = symbol->base != nullptr ? shared_.names.qualified(symbol->base->name) : 0;
  instance.flags = 0;
  // The flag is the reverse of the source attribute: a class is sealed unless it is declared
  // dynamic.
  if (!symbol->isDynamic) instance.flags |= block::instance_flags::kSealed;
  if (symbol->isFinal) instance.flags |= block::instance_flags::kFinal;
  if (symbol->isInterface) {
    instance.flags |= block::instance_flags::kInterface;
  } else {
    instance.protectedNamespace = shared_.names.namespaceIndex(symbol->protectedNs);
  }
  for (const ClassSymbol* implemented : symbol->interfaces) {
    instance.interfaces.push_back(shared_.names.qualified(implemented->name));
  }
  std::vector<const Node*> instanceInitialisers;
  for (Member* member : symbol->instanceMembers) {
    instance.traits.push_back(memberTrait(symbol, member, instanceInitialisers));
    // Has to follow the push directly, as back() is the trait just added; memberTrait leaves
    // metadata empty.
    instance.traits.back().metadata = shared_.metadataOf(member->attributes);
  }
  std::vector<const Node*> staticInitialisers;
  for (Member* member : symbol->staticMembers) {
    info.traits.push_back(memberTrait(symbol, member, staticInitialisers));
    info.traits.back().metadata = shared_.metadataOf(member->attributes);
  }
  // Both calls need their lists complete, so they come after the trait loops; moved earlier, they
  // would emit no stores for the values that did not fold.
  instance.initializer = instanceInitialiser(symbol, instanceInitialisers);
  info.initializer = classInitialiser(symbol, staticInitialisers);
}

}  // namespace lsc::compiler
