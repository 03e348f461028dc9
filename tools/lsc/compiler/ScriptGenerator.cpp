/*
 * Builds one script in two stages. First a single initialiser method is generated, which creates
 * the classes and then runs the statements; then the collected definitions are turned into traits
 * of the global object. Generating the initialiser can add further variables to a list shared with
 * its generator, and these get their slots last. Bodies of script functions are generated during
 * the trait stage, after the initialiser is finished.
 */
#include "tools/lsc/compiler/ScriptGenerator.h"

#include "tools/lsc/compiler/ConstantFolder.h"

#include <algorithm>

#include "tools/lsc/compiler/MethodGenerator.h"

namespace lsc::compiler {

using block::Trait;

// Returns the method index of a script-level function, getter or setter. The function expression
// is the second child of the definition's node, and its own third child is the body. The function
// runs with one outer scope, the global object, and pushes that itself.
std::uint32_t ScriptGenerator::functionOf(Member* function) {
  MethodSetup setup;
  setup.role = MethodRole::Method;
  setup.function = function->node->child(1);
  setup.context = function->context;
  setup.isStatic = true;
  setup.name = function->name.name;
  setup.outerScopeDepth = 1;
  setup.pushesOwnGlobal = true;
  if (setup.function->child(2) == nullptr) {
    // A script function without a body is provided by native code.
    block::MethodSignature signature = MethodGenerator::signatureOf(shared_, setup, nullptr);
    // Only a signature is registered here, with the native flag and no code.
    signature.flags |= block::method_flags::kNative;
    return shared_.addMethod(std::move(signature));
  }
  MethodGenerator generator(shared_, nullptr, setup);
  generator.begin();
  generator.emitStatements(setup.function->child(2)->children);
  return generator.finish();
}

block::ScriptInfo ScriptGenerator::generate(SourceUnit& unit) {
  block::ScriptInfo script;
  std::vector<Member*> extraSlots;
  MethodSetup setup;
  setup.role = MethodRole::ScriptInit;
  setup.context = unit.outside;
  setup.name = "";
  setup.scriptDefinitions = &unit.scriptDefinitions;
  // The generator fills extraSlots through this pointer, so the list must outlive init and is
  // complete only after finish.
  setup.scriptSlots = &extraSlots;
  MethodGenerator init(shared_, nullptr, setup);
  std::vector<const Node*> analysed;
  for (const SourceUnit::Item& item : unit.items) analysed.push_back(item.node);
  init.begin(analysed);
  // Classes first, each after its base.
  std::vector<ClassSymbol*> classes = unit.classes;
  // The order rests on a base class having a lower classIndex than its subclasses. A copy is
  // sorted, which leaves the unit's own list as it was.
  std::sort(classes.begin(), classes.end(),
            [](const ClassSymbol* a, const ClassSymbol* b) { return a->classIndex < b->classIndex; });
  for (ClassSymbol* symbol : classes) init.emitClassCreation(symbol, symbol->classIndex);
  // Then the file's statements in order (the items of package blocks included).
  for (const SourceUnit::Item& item : unit.items) {
    // Names in a statement are resolved by the imports and namespaces of its own package block, so
    // the context is switched before each item.
    init.setContext(item.context);
    init.emitStatement(item.node);
  }
  script.initializer = init.finish();

  // The global object's definitions; slots are numbered in order.
  std::uint32_t slot = 0;
  // Slots start at 1, and methods, getters and setters take none: a class, a function and a
  // variable in that order get slot 1, no slot and slot 2.
  for (Member* definition : unit.scriptDefinitions) {
    const std::size_t before = script.traits.size();
    const std::uint32_t name = shared_.names.qualified(definition->name);
    switch (definition->kind) {
      case MemberKind::Class:
        script.traits.push_back(Trait::classOf(name, definition->classValue->classIndex, ++slot));
        break;
      case MemberKind::Var:
        script.traits.push_back(Trait::slot(name, shared_.names.typeName(definition->type), ++slot));
        break;
      case MemberKind::Const: {
        Trait trait = Trait::constant(name, shared_.names.typeName(definition->type), ++slot);
        ConstantFolder folder(shared_.names, &unit.scriptDefinitions);
        // A constant that can't be folded keeps its trait but carries no value, whatever the
        // folder may have left there.
        if (!folder.foldsScriptConstant(*definition, trait.value)) trait.value = {};
        script.traits.push_back(trait);
        break;
      }
      case MemberKind::Namespace: {
        const std::uint32_t ns =
            shared_.names.namespaceIndex(NamespaceId{block::ConstantKind::Namespace, definition->namespaceValue, 0});
        script.traits.push_back(
            Trait::constant(name, shared_.names.publicName("Namespace"), ++slot, {ns, block::ConstantKind::Namespace}));
        break;
      }
      case MemberKind::Function:
      case MemberKind::Getter:
      case MemberKind::Setter: {
        const block::TraitKind kind = definition->kind == MemberKind::Getter   ? block::TraitKind::Getter
                                      : definition->kind == MemberKind::Setter ? block::TraitKind::Setter
                                                                               : block::TraitKind::Method;
        script.traits.push_back(Trait::methodOf(kind, name, functionOf(definition)));
        break;
      }
      default:
        break;
    }
    // A kind that adds no trait must not put its metadata on the trait of the definition before
    // it, or call back() on an empty list.
    if (script.traits.size() > before) {
      script.traits.back().metadata = shared_.metadataOf(definition->attributes);
    }
  }
  // Numbering carries on from the definitions above. A function in this list becomes a variable
  // slot of type Function, not a method trait.
  for (const Member* extra : extraSlots) {
    const std::uint32_t name = shared_.names.qualified(extra->name);
    const std::uint32_t type = extra->kind == MemberKind::Function ? shared_.names.publicName("Function")
                                                                   : shared_.names.typeName(extra->type);
    script.traits.push_back(Trait::slot(name, type, ++slot));
  }
  return script;
}

}  // namespace lsc::compiler
