/*
 * Turns one function, method or initialiser into a signature and a body in the shared block. begin
 * comes first: it analyses the body, fixes the signature and register layout, opens the scopes and
 * binds the locals. Statements are emitted next, and finish closes the code and adds the body.
 * Names resolve from the inside out: the block scopes here, the generators of enclosing functions
 * linked by parent_, the class, then the script's symbols. scopeStack_ mirrors the scopes open at
 * run time, and closures count their captured scopes from it.
 */
#include "tools/lsc/compiler/MethodGenerator.h"

#include <algorithm>
#include <cmath>

#include "tools/lsc/compiler/ConstantFolder.h"

namespace lsc::compiler {

using block::ConstantKind;
using block::MethodSignature;
using vexcore::Opcode;
namespace method_flags = block::method_flags;

namespace {

// Child 2 is the body, after the parameters and the return type; it is null for a function
// declared without one, so callers must expect null.
const Node* bodyOf(const Node* function) { return function == nullptr ? nullptr : function->child(2); }

}  // namespace

// context_ is read from setup_ because the parameter has been moved from by then. This needs
// setup_ declared before context_ in the class, since members are initialised in declaration
// order.
MethodGenerator::MethodGenerator(GenerationContext& shared, MethodGenerator* parent, MethodSetup setup)
    : shared_(shared), parent_(parent), setup_(std::move(setup)), context_(setup_.context) {}

void MethodGenerator::error(const Node* at, MessageId id, std::initializer_list<std::string_view> arguments) {
  if (at != nullptr) shared_.diagnostics.report(at->location, id, arguments);
}

void MethodGenerator::setContext(SourceContext* context) {
  // Both caches cleared below are built from context_, so they must go when it changes, or names
  // would resolve against the imports of the previous context. publicSet_ stays, as it does not
  // depend on the context.
  if (context == context_) return;
  context_ = context;
  openNamespaces_.clear();
  openSet_.reset();
}

// Builds the signature from the declaration and emits no code. The analysis may be null; then the
// flags for `arguments`, the activation and the default XML namespace stay clear.
MethodSignature MethodGenerator::signatureOf(GenerationContext& shared, const MethodSetup& setup,
                                             const FunctionAnalysis* analysis) {
  MethodSignature signature;
  signature.name = shared.names.pool().stringIndex(setup.name);
  bool hasRest = false;
  if (const Node* function = setup.function) {
    ConstantFolder folder(shared.names);
    if (const Node* params = function->child(0)) {
      for (const Node* param : params->children) {
        if (param == nullptr) continue;
        if (param->has(NodeFlag::Rest)) {
          // The rest parameter gets no entry in parameterTypes, just a flag. begin and
          // declareParameters count on this: for f(a, b, ...more) the list holds two types and the
          // rest array belongs in register 3.
          hasRest = true;
          continue;
        }
        const TypeRef type = shared.types.resolveType(*setup.context, param->child(0));
        signature.parameterTypes.push_back(shared.names.typeName(type));
        if (const Node* value = param->child(1)) {
          block::ConstantValue constant;
          switch (folder.fold(value, type, constant)) {
            case ConstantFolder::Outcome::Folded:
              break;
            case ConstantFolder::Outcome::NotConstant:
              shared.diagnostics.report(value->location, MessageId::DefaultNotConstant, {param->text});
              break;
            case ConstantFolder::Outcome::WrongType:
              shared.diagnostics.report(value->location, MessageId::DefaultWrongType, {param->text});
              break;
          }
          // Pushed even when folding failed, so that the list keeps one entry per default and
          // later defaults keep their places: f(a, b = g(), c = 2) reports b and still has two
          // entries.
          signature.optionalValues.push_back(constant);
        }
      }
    }
    signature.returnType = shared.names.typeName(shared.types.resolveType(*setup.context, function->child(1), true));
    // A class method without a body is taken as native. Interface methods have no body either, but
    // are not native, and a function without an owner is left unflagged too.
    if (function->child(2) == nullptr && setup.owner != nullptr && !setup.owner->isInterface) {
      signature.flags |= method_flags::kNative;
    }
  }
  if (hasRest) signature.flags |= method_flags::kNeedRest;
  if (analysis != nullptr) {
    // The rest array and `arguments` would share the one register after the parameters, so a
    // function with a rest parameter does not ask for `arguments`.
    if (analysis->usesArguments && !hasRest) signature.flags |= method_flags::kNeedArguments;
    if (analysis->needsActivation() && setup.role != MethodRole::ScriptInit) {
      signature.flags |= method_flags::kNeedActivation;
    }
    if (analysis->setsDefaultXmlNamespace) signature.flags |= method_flags::kSetDxns;
  }
  return signature;
}

void MethodGenerator::begin(const std::vector<const Node*>& extraNodes) {
  // Analyse the whole body first: hoisting and the activation decision need all of it.
  analysis_.scan(bodyOf(setup_.function));
  for (const Node* node : extraNodes) analysis_.scan(node);
  // A script initialiser gets no activation even when it creates closures: its variables are slots
  // of the global object, where closures find them by name.
  needsActivation_ = analysis_.needsActivation() && setup_.role != MethodRole::ScriptInit;
  signature_ = signatureOf(shared_, setup_, &analysis_);
  // The index is taken before declareLocals generates nested functions, so a method precedes its
  // closures in the method list, while bodies are added in finish, closures first. The block gets
  // its own copy of the signature: later changes to signature_ would not reach it.
  methodIndex_ = shared_.addMethod(signature_);
  if (setup_.function != nullptr)
    returnType_ = shared_.types.resolveType(*setup_.context, setup_.function->child(1), true);

  // Registers: the receiver, the parameters, then the rest array or `arguments`.
  firstFreeRegister_ = 1 + static_cast<std::uint32_t>(signature_.parameterTypes.size());
  // For f(a, b) the receiver is 0, a is 1 and b is 2, so other locals start at 3, or at 4 with a
  // rest array or `arguments`. One increment serves both flags, since signatureOf does not set
  // them together.
  if ((signature_.flags & (method_flags::kNeedRest | method_flags::kNeedArguments)) != 0) ++firstFreeRegister_;
  emitter_.emplace(shared_.block.pools, firstFreeRegister_);

  // The scope stack: the receiver for methods and initialisers, then the activation.
  if (!setup_.selfName.empty()) {
    // The function's own name gets a block scope outside the one for locals, so that a parameter
    // or variable of the same name hides it.
    BlockScope self;
    // The scope object holding the name is the last scope captured (emitFunctionExpression).
    self.names[setup_.selfName] = Binding{Binding::Kind::SelfName, capturedScopes() - 1, 0, {}, {}};
    scopes_.push_back(std::move(self));
  }
  scopes_.push_back(BlockScope{});
  pushesThis_ = setup_.role != MethodRole::Closure;
  if (pushesThis_) {
    code().emit(Opcode::GetLocal0);
    pushScope(ScopeEntry::Kind::This, 0);
  }
  if (needsActivation_) {
    // The activation is kept in a register besides being pushed, so that repushScopes can push the
    // same object again. Its index is its position among the scopes this method opens: 1 after the
    // receiver, 0 in a closure, which does not push its receiver.
    activationRegister_ = code().allocateLocal();
    code().emit(Opcode::NewActivation);
    code().emit(Opcode::Dup);
    emitSetLocal(activationRegister_);
    pushScope(ScopeEntry::Kind::Activation, activationRegister_);
    activationScopeIndex_ = static_cast<std::uint32_t>(scopeStack_.size() - 1);
  }
  declareParameters();
  declareLocals();
}

MethodGenerator::Binding MethodGenerator::newLocal(const std::string& name, TypeRef type, BlockScope& scope) {
  Binding binding;
  binding.type = type;
  if (inActivation(name)) {
    binding.kind = Binding::Kind::Slot;
    // Slot numbers start at 1. The binding and the trait must carry the same number: this method
    // reaches the slot by number, while closures search for the trait's public name.
    binding.index = ++activationSlots_;
    binding.scopeIndex = activationScopeIndex_;
    // The type enters the pools before the name, in a statement of its own (see PoolNames).
    const std::uint32_t typeIndex = shared_.names.typeName(type);
    activationTraits_.push_back(block::Trait::slot(shared_.names.publicName(name), typeIndex, binding.index));
  } else {
    binding.kind = Binding::Kind::Register;
    binding.index = code().allocateLocal();
    emitDebugRegisterName(name, binding.index);
  }
  scope.names[name] = binding;
  return binding;
}

// Decides where a local lives. declareParameters and newLocal must agree on it, so both ask here.
// When a closure mentions `a` but not `b`, and there is no `with` or filter, `a` becomes a slot
// and `b` keeps a register.
bool MethodGenerator::inActivation(const std::string& name) const {
  return needsActivation_ && analysis_.keepsInActivation(name);
}

void MethodGenerator::declareParameters() {
  const Node* params = setup_.function != nullptr ? setup_.function->child(0) : nullptr;
  BlockScope& scope = scopes_.back();
  std::uint32_t reg = 1;
  // Arguments arrive in registers. A parameter that can stay there is bound in place; one that
  // must be found by name gets a slot, and its value is copied over here, before the body runs.
  // Without the copy the slot would not hold the argument.
  auto bindParameter = [&](const std::string& name, TypeRef type, std::uint32_t fromRegister) {
    if (!inActivation(name)) {
      Binding binding;
      binding.kind = Binding::Kind::Register;
      binding.index = fromRegister;
      binding.type = type;
      scope.names[name] = binding;
      emitDebugRegisterName(name, fromRegister);
      return;
    }
    const Binding binding = newLocal(name, type, scope);
    code().emit(Opcode::GetScopeObject, activationScopeIndex_);
    emitGetLocal(fromRegister);
    code().emit(Opcode::SetSlot, binding.index);
  };
  const Node* rest = nullptr;
  if (params != nullptr) {
    for (const Node* param : params->children) {
      if (param == nullptr) continue;
      if (param->has(NodeFlag::Rest)) {
        rest = param;
        continue;
      }
      bindParameter(param->text, resolveType(param->child(0)), reg++);
    }
  }
  // Bound after the loop, when reg has passed the ordinary parameters: after a and b it is 3, the
  // register that begin set aside.
  if (rest != nullptr) {
    bindParameter(rest->text, TypeRef{builtin("Array"), false}, reg);
  } else if ((signature_.flags & method_flags::kNeedArguments) != 0) {
    bindParameter("arguments", TypeRef{builtin("Array"), false}, reg);
  }
}

void MethodGenerator::declareLocals() {
  BlockScope& scope = scopes_.back();
  if (setup_.role == MethodRole::ScriptInit) {
    // The script's variables and functions are slots of its global object.
    auto bindGlobal = [&](const QualifiedName& qualified, TypeRef type) {
      Binding binding;
      binding.kind = Binding::Kind::Global;
      binding.global = qualified;
      binding.type = type;
      // The first definition stays: try_emplace ignores a repeat under the same qualified name,
      // its type included.
      scope.globals.try_emplace(qualified, binding);
    };
    if (setup_.scriptDefinitions != nullptr) {
      for (const Member* definition : *setup_.scriptDefinitions) {
        if (definition->kind == MemberKind::Var || definition->kind == MemberKind::Const) {
          bindGlobal(definition->name, definition->type);
        }
      }
    }
    for (const FunctionAnalysis::Variable& variable : analysis_.variables) {
      // The match ignores the namespace, so a variable that is already a script definition does
      // not get a second slot in the file's namespace, which would split reads and writes between
      // two places.
      if (findGlobalNamed(scope, variable.name) != nullptr) continue;
      Member* slot = shared_.symbols.newMember();
      slot->kind = MemberKind::Var;
      slot->name = {setup_.context->fileNs, variable.name};
      slot->type = resolveType(variable.binding->child(0));
      if (setup_.scriptSlots != nullptr) setup_.scriptSlots->push_back(slot);
      bindGlobal(slot->name, slot->type);
    }
    // Script functions are methods of the global object; a function declared inside a
    // statement is a slot holding a closure, which exists before the first statement runs.
    for (const Node* function : analysis_.functions) {
      bool declared = false;
      if (setup_.scriptDefinitions != nullptr) {
        // Compared by node, not by name: a function inside a statement may share its name with a
        // script definition and still needs its closure created here.
        for (const Member* definition : *setup_.scriptDefinitions) declared = declared || definition->node == function;
      }
      if (declared) continue;
      QualifiedName qualified{setup_.context->fileNs, function->text};
      // If a variable or definition already has the name, the closure goes into that slot under
      // that slot's namespace. Otherwise a new slot is made, with no static type.
      if (const Binding* existing = findGlobalNamed(scope, function->text)) {
        qualified = existing->global;
      } else {
        Member* slot = shared_.symbols.newMember();
        slot->kind = MemberKind::Function;
        slot->name = qualified;
        if (setup_.scriptSlots != nullptr) setup_.scriptSlots->push_back(slot);
        bindGlobal(qualified, {});
      }
      code().emit(Opcode::GetLocal0);
      emitNewFunction(function->child(1), function->text);
      code().emit(Opcode::InitProperty, shared_.names.qualified(qualified));
    }
    setContext(setup_.context);
    return;
  }
  for (const FunctionAnalysis::Variable& variable : analysis_.variables) {
    // A name the parameters have bound keeps that binding: in f(a), `var a` must neither take a
    // new register nor replace the argument with a default.
    if (scope.names.contains(variable.name)) continue;
    const TypeRef type = resolveType(variable.binding->child(0));
    const Binding binding = newLocal(variable.name, type, scope);
    // Registers start undefined; typed variables start with their type's default.
    if (binding.kind == Binding::Kind::Register && !type.isAny()) {
      emitDefaultValue(type);
      emitSetLocal(binding.index);
    }
  }
  for (const Node* function : analysis_.functions) {
    // Names are bound for the whole list before a body is generated. A nested body resolves names
    // through parent_, so when f calls a g declared further down, g must already have its binding.
    if (!scope.names.contains(function->text)) static_cast<void>(newLocal(function->text, {}, scope));
  }
  // Hoisted function declarations exist before the first statement runs.
  for (const Node* function : analysis_.functions) {
    // Two functions of one name share a binding, and the stores run in source order, so the last
    // declaration is the one the body sees.
    const Binding& binding = scope.names[function->text];
    if (binding.kind == Binding::Kind::Slot) {
      code().emit(Opcode::GetScopeObject, binding.scopeIndex);
      emitNewFunction(function->child(1), function->text);
      code().emit(Opcode::SetSlot, binding.index);
    } else if (binding.kind == Binding::Kind::Register) {
      emitNewFunction(function->child(1), function->text);
      emitSetLocal(binding.index);
    }
  }
}

// Searches from the innermost block outwards, names before globals in each. crossesWith is set
// just when a binding is found: a binding made at `with` depth 0 and used at depth 1 has a `with`
// object in between that may answer first.
const MethodGenerator::Binding* MethodGenerator::findLocal(const std::string& name, bool& crossesWith) const {
  for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
    const Binding* binding = nullptr;
    if (const auto found = scope->names.find(name); found != scope->names.end()) {
      binding = &found->second;
    } else if (!scope->globals.empty()) {
      binding = findGlobal(*scope, name);
    }
    if (binding == nullptr) continue;
    crossesWith = scope->withDepth < withDepth_;
    return binding;
  }
  return nullptr;
}

const MethodGenerator::Binding* MethodGenerator::findGlobal(const BlockScope& scope, const std::string& name) const {
  // The namespaces in the order the code of the context sees its definitions: its package's
  // internal ones, the package's public ones, the file's own; then, as before the names were
  // qualified, a slot of another package block of the file.
  for (const NamespaceId& ns : {context_->internalNs, context_->publicNs, context_->fileNs}) {
    if (const auto found = scope.globals.find({ns, name}); found != scope.globals.end()) return &found->second;
  }
  // Reached when none of the context's three namespaces has the name. If several other namespaces
  // do, the first in the order of the container is taken.
  for (const auto& [qualified, binding] : scope.globals) {
    if (qualified.name == name) return &binding;
  }
  return nullptr;
}

// Unlike findGlobal this ignores the context and takes the first match in whatever namespace: it
// tells whether a slot of that name exists, not which one some code would see.
MethodGenerator::Binding* MethodGenerator::findGlobalNamed(BlockScope& scope, const std::string& name) {
  for (auto& [qualified, binding] : scope.globals) {
    if (qualified.name == name) return &binding;
  }
  return nullptr;
}

bool MethodGenerator::runsOnInstance() const {
  // A closure is left out even inside an instance method: register 0 is then the closure's own
  // receiver, so members must be found along the scope chain instead.
  return !setup_.isStatic && (setup_.role == MethodRole::Method || setup_.role == MethodRole::InstanceInit);
}

std::vector<NamespaceId> MethodGenerator::collectOpenNamespaces() const {
  std::vector<NamespaceId> open;
  auto add = [&open](const NamespaceId& ns) {
    // Duplicates are dropped because the sources overlap: a wildcard import of the context's own
    // package, for example, would repeat its public namespace.
    if (std::find(open.begin(), open.end(), ns) == open.end()) open.push_back(ns);
  };
  add(NamespaceId::publicNamespace());
  add(context_->publicNs);
  add(context_->internalNs);
  add(context_->fileNs);
  for (const auto& [shortName, qualified] : context_->singleImports) add(qualified.ns);
  for (const std::string& package : context_->wildcardImports) add(NamespaceId::package(package));
  for (const NamespaceId& ns : context_->usedNamespaces) add(ns);
  if (const ClassSymbol* owner = setup_.owner) {
    add(owner->privateNs);
    // Private names come from the owner alone, but protected ones from the whole base chain, since
    // a level declares its protected members under its own namespaces. A level with an empty
    // protected URI has none to add.
    for (const ClassSymbol* level = owner; level != nullptr; level = level->base) {
      if (!level->protectedNs.uri.empty()) {
        add(level->protectedNs);
        add(level->staticProtectedNs);
      }
    }
  }
  return open;
}

const std::vector<NamespaceId>& MethodGenerator::openNamespaces() {
  // Empty means not built yet. The collected list starts with the public namespace, so once built
  // it cannot be empty and is not collected again until setContext clears it.
  if (openNamespaces_.empty()) {
    openNamespaces_ = collectOpenNamespaces();
    const NamespaceId builtinScript = NamespaceId::builtinScript();
    if (shared_.symbols.compilesAgainstBuiltinBlock() &&
        std::find(openNamespaces_.begin(), openNamespaces_.end(), builtinScript) == openNamespaces_.end()) {
      // Added for lookups at compile time. openSet calls collectOpenNamespaces itself, so this
      // addition does not reach the set written to the pools.
      openNamespaces_.push_back(builtinScript);
    }
  }
  return openNamespaces_;
}

std::uint32_t MethodGenerator::openSet() {
  if (!openSet_) openSet_ = shared_.names.namespaceSet(collectOpenNamespaces());
  return *openSet_;
}

std::uint32_t MethodGenerator::publicLateName() {
  if (!publicSet_) publicSet_ = shared_.names.namespaceSet({NamespaceId::publicNamespace()});
  return shared_.names.lateInSet(*publicSet_);
}

// Reading a variable, constant or getter gives a value of its declared type. For the other kinds,
// such as methods and classes, an empty type is returned, so callers treat the value as untyped.
TypeRef MethodGenerator::typeOfMember(const Member* member) const {
  switch (member->kind) {
    case MemberKind::Var:
    case MemberKind::Const:
    case MemberKind::Getter:
      return member->type;
    default:
      return {};
  }
}

// Finds what an identifier means and how to reach it, trying the nearest meaning first; the order
// of the steps is what makes a local hide a member and a member hide a script definition. Globals,
// members and definitions become exact names, and plain locals become registers or slots. Where a
// `with` object could answer first, the choice is left to run time.
MethodGenerator::Reference MethodGenerator::resolveIdentifier(const Node* identifier, bool forWrite) {
  const std::string& name = identifier->text;
  Reference reference;
  reference.kind = Reference::Kind::Named;
  // Locals of this function.
  bool crossesWith = false;
  if (const Binding* local = findLocal(name, crossesWith)) {
    reference.type = local->type;
    if (local->kind == Binding::Kind::Global) {
      reference.name = shared_.names.qualified(local->global);
      if (crossesWith) probeWithObjects(reference, local->global);
      return reference;
    }
    if (local->kind == Binding::Kind::SelfName) {
      reference.kind = Reference::Kind::SelfName;
      reference.index = local->index;
      reference.name = shared_.names.publicName(name);
      if (crossesWith) probeWithObjects(reference, {NamespaceId::publicNamespace(), name});
      return reference;
    }
    if (crossesWith) {
      // A register or slot number would bypass the `with` object, so the name is searched at run
      // time instead. That search can reach the local because a body that uses `with` keeps its
      // locals in the activation.
      reference.name = openName(name);
      return reference;
    }
    switch (local->kind) {
      case Binding::Kind::Register:
        reference.kind = Reference::Kind::Register;
        reference.index = local->index;
        return reference;
      case Binding::Kind::Slot:
        reference.kind = Reference::Kind::Slot;
        reference.index = local->index;
        reference.scopeIndex = local->scopeIndex;
        return reference;
      case Binding::Kind::Global:
      case Binding::Kind::SelfName:
        break;
    }
  }
  // Locals of enclosing functions: slots of their activations, found along the scope chain.
  for (MethodGenerator* outer = parent_; outer != nullptr; outer = outer->parent_) {
    bool outerCrossesWith = false;
    const Binding* local = outer->findLocal(name, outerCrossesWith);
    if (local == nullptr) continue;
    reference.type = local->type;
    if (local->kind == Binding::Kind::SelfName) {
      reference.kind = Reference::Kind::SelfName;
      reference.index = local->index;
      reference.name = shared_.names.publicName(name);
      if (insideWith()) probeWithObjects(reference, {NamespaceId::publicNamespace(), name});
    } else if (local->kind == Binding::Kind::Global) {
      reference.name = shared_.names.qualified(local->global);
      if (insideWith()) probeWithObjects(reference, local->global);
    } else if (outerCrossesWith || outer->withDepth_ > 0 || withDepth_ > 0) {
      reference.name = openName(name);
    } else {
      // The enclosing function's registers are out of reach here. Its analysis put the names its
      // nested functions mention into the activation, and newLocal declared them as public, so a
      // public search along the scope chain finds the slot.
      reference.name = shared_.names.publicName(name);
    }
    return reference;
  }
  // Members of the class: instance members through the receiver, statics through the class
  // objects on the scope chain.
  if (const ClassSymbol* owner = setup_.owner) {
    if (!setup_.isStatic) {
      if (Member* member = owner->findByName(name, openNamespaces(), false)) {
        reference.member = member;
        reference.name = shared_.names.qualified(member->name);
        // The receiver is a shortcut for code that runs on the instance outside a `with`. A
        // closure reaches the same member by a scope search with the exact name.
        reference.viaThis = runsOnInstance() && withDepth_ == 0;
        reference.type = typeOfMember(member);
        if (insideWith()) probeWithObjects(reference, member->name);
        return reference;
      }
    }
    for (const ClassSymbol* level = owner; level != nullptr; level = level->base) {
      if (Member* member = level->findByName(name, openNamespaces(), true)) {
        reference.member = member;
        reference.name = shared_.names.qualified(member->name);
        // The receiver of static code is the owner's class object, so the shortcut holds for the
        // owner's statics alone. Inherited statics sit on the base class objects, which
        // emitClassCreation puts on the scope stack.
        reference.viaThis = level == owner && setup_.isStatic && setup_.role != MethodRole::Closure && withDepth_ == 0;
        reference.type = typeOfMember(member);
        if (insideWith()) probeWithObjects(reference, member->name);
        return reference;
      }
    }
    // The class object is an instance of Class: its static code sees Class's instance members
    // (`prototype`) on it.
    const ClassSymbol* classType = builtin("Class");
    Member* member = setup_.isStatic && classType != nullptr ? classType->findByName(name, openNamespaces(), false)
                                                              : nullptr;
    if (member != nullptr) {
      reference.member = member;
      reference.name = shared_.names.qualified(member->name);
      reference.viaThis = setup_.role != MethodRole::Closure && withDepth_ == 0;
      reference.type = typeOfMember(member);
      if (insideWith()) probeWithObjects(reference, member->name);
      return reference;
    }
  }
  // Script-level definitions of this and other files and blocks.
  bool ambiguous = false;
  if (Member* definition = shared_.symbols.lookup(*context_, name, &ambiguous)) {
    if (ambiguous) error(identifier, MessageId::AmbiguousName, {name});
    reference.member = definition;
    if (definition->kind == MemberKind::Class) reference.classObject = definition->classValue;
    reference.name = shared_.names.qualified(definition->name);
    reference.type = typeOfMember(definition);
    if (definition->kind == MemberKind::Class && definition->classValue == setup_.owner &&
        setup_.role == MethodRole::ClassInit && withDepth_ == 0) {
      // The class initialiser runs before the script stores the class: its receiver is
      // the class object.
      reference.kind = Reference::Kind::Register;
      reference.index = 0;
    }
    if (reference.kind == Reference::Kind::Named && insideWith()) probeWithObjects(reference, definition->name);
    return reference;
  }
  // Unknown here: nothing the compile sees declares the name, so it is an error, whichever blocks
  // are given. Inside `with` the object may have the name when the code runs, and `typeof` asks
  // whether a name is defined at all: there the name is looked up when the code runs.
  if (!quietUnknownNames_ && !insideWith()) error(identifier, MessageId::UndefinedName, {name});
  reference.name = openName(name);
  // Reading an unknown name asks for the strict search, while a write does not, so that assigning
  // to a name not found need not fail in the search itself.
  reference.strict = !forWrite;
  return reference;
}

// Makes a non-public binding give way to a `with` object at run time. If `x` resolves to a private
// member and the code says with (o) { x }, a search for the private name would miss o's public
// `x`, so emitWithProbe asks o first.
void MethodGenerator::probeWithObjects(Reference& reference, const QualifiedName& qualified) {
  // A public name is what the objects' own properties have: the scope search by it asks the `with`
  // objects for it before it reaches the binding. A self name's scope object is not searched by name.
  if (qualified.ns.isPublic() && reference.kind != Reference::Kind::SelfName) return;
  reference.probesWith = true;
  reference.viaThis = false;
  // A `with` object may answer with a value of any type: nothing is known of it here.
  reference.type = {};
  reference.member = nullptr;
  reference.classObject = nullptr;
  reference.localName = qualified.name;
  // The exact name and namespace must be saved before reference.name is replaced below;
  // emitWithProbe uses them when no `with` object has the name.
  reference.staticName = reference.name;
  reference.staticNamespace = qualified.ns;
  block::PoolBuilder& pool = shared_.names.pool();
  // The new name takes its namespace from the stack at run time, because that is known only after
  // the probe: public for a `with` object, the saved one for the static binding.
  reference.name = pool.multinameIndex(
      block::Multiname::of(block::ConstantKind::RtQName, 0, pool.stringIndex(qualified.name), 0));
}

// Leaves two values on the stack, the object to use and the namespace to go with reference.name.
// The paths join at `done`, so they must arrive there with the same stack depth.
void MethodGenerator::emitWithProbe(const Reference& reference) {
  // The open `with` objects, innermost first: this method's in their registers, those open around
  // the creation of an enclosing function as captured scopes.
  struct WithObject {
    bool captured;
    std::uint32_t index;  // register, or position in the captured scope chain
  };
  std::vector<WithObject> objects;
  for (auto entry = scopeStack_.rbegin(); entry != scopeStack_.rend(); ++entry) {
    if (entry->kind == ScopeEntry::Kind::With) objects.push_back({false, entry->reg});
  }
  for (const MethodGenerator* level = parent_; level != nullptr; level = level->parent_) {
    // Walked from the top down to keep the innermost-first order across functions. A scope's place
    // in the captured chain is the number its own function captured plus its position there: with
    // 2 captured, a `with` at position 1 is outer scope 3.
    for (std::size_t i = level->scopeStack_.size(); i-- > 0;) {
      if (level->scopeStack_[i].kind != ScopeEntry::Kind::With) continue;
      objects.push_back({true, level->capturedScopes() + static_cast<std::uint32_t>(i)});
    }
  }
  auto pushObject = [&](const WithObject& object) {
    if (object.captured) {
      code().emit(Opcode::GetOuterScope, object.index);
    } else {
      emitGetLocal(object.index);
    }
  };
  const std::uint32_t publicNs = shared_.names.namespaceIndex(NamespaceId::publicNamespace());
  const std::uint32_t staticNs = shared_.names.namespaceIndex(reference.staticNamespace);
  const block::CodeLabel done = code().newLabel();
  std::vector<block::CodeLabel> hits;
  if (reference.kind == Reference::Kind::SelfName) {
    // The binding's place is known: the scope object of the function expression.
    for (const WithObject& object : objects) {
      hits.push_back(code().newLabel());
      emitString(reference.localName);
      pushObject(object);
      code().emit(Opcode::In);
      code().emitBranch(Opcode::IfTrue, hits.back());
    }
    // No object was pushed while testing, so the hits below have nothing to drop, unlike those of
    // the search by name.
    code().emit(Opcode::GetOuterScope, reference.index);
    code().emit(Opcode::PushNamespace, staticNs);
    code().emitBranch(Opcode::Jump, done);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      bindLabel(hits[i]);
      pushObject(objects[i]);
      code().emit(Opcode::PushNamespace, publicNs);
      code().emitBranch(Opcode::Jump, done);
    }
    bindLabel(done);
    return;
  }
  // The place the static binding finds; a `with` object is that place when it has the exact name,
  // and is then the answer at its level.
  const block::CodeLabel home = code().newLabel();
  // This result stays on the stack during the tests. If the search finds o2 while o1 is the inner
  // `with` object, o1 is asked for the public name, then o2 matches and the loop's code jumps to
  // `home` without asking objects further out.
  code().emit(reference.strict ? Opcode::FindPropStrict : Opcode::FindProperty, reference.staticName);
  for (const WithObject& object : objects) {
    hits.push_back(code().newLabel());
    code().emit(Opcode::Dup);
    pushObject(object);
    code().emitBranch(Opcode::IfStrictEq, home);
    emitString(reference.localName);
    pushObject(object);
    code().emit(Opcode::In);
    code().emitBranch(Opcode::IfTrue, hits.back());
  }
  bindLabel(home);
  code().emit(Opcode::PushNamespace, staticNs);
  code().emitBranch(Opcode::Jump, done);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    bindLabel(hits[i]);
    // A hit still has the place the static search found beneath it. It is dropped so that the
    // `with` object takes its position.
    code().emit(Opcode::Pop);
    pushObject(objects[i]);
    code().emit(Opcode::PushNamespace, publicNs);
    code().emitBranch(Opcode::Jump, done);
  }
  bindLabel(done);
}

std::uint32_t MethodGenerator::capturedScopes() const {
  // A closure captures the chain of the function that creates it and that function's open scopes.
  if (parent_ != nullptr) return parent_->capturedScopes() + static_cast<std::uint32_t>(parent_->scopeStack_.size());
  // Where the setup says the method pushes its own global, outerScopeDepth counts a scope that is
  // not captured, so it is taken off again. The depth must be at least 1 in that case, as the
  // subtraction is unsigned.
  return setup_.outerScopeDepth - (setup_.pushesOwnGlobal ? 1 : 0);
}

// Enclosing functions count too: a closure created inside a `with` has that object in its captured
// chain even when its own withDepth_ is 0.
bool MethodGenerator::insideWith() const {
  for (const MethodGenerator* level = this; level != nullptr; level = level->parent_) {
    if (level->withDepth_ > 0) return true;
  }
  return false;
}

void MethodGenerator::pushScope(ScopeEntry::Kind kind, std::uint32_t reg) {
  code().emit(kind == ScopeEntry::Kind::With ? Opcode::PushWith : Opcode::PushScope);
  // The emitted code and scopeStack_ must change together. Scope indices, captured depths and the
  // `with` objects to probe are read from this list, so a push emitted without an entry would
  // shift them.
  scopeStack_.push_back({kind, reg});
}

void MethodGenerator::popScope() {
  code().emit(Opcode::PopScope);
  scopeStack_.pop_back();
}

// Emits pushes for scopes scopeStack_ already lists in [from, to) and leaves the list unchanged.
// The objects come from their registers, which must still hold them; the receiver comes from
// register 0.
void MethodGenerator::repushScopes(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const ScopeEntry& entry = scopeStack_[i];
    emitGetLocal(entry.kind == ScopeEntry::Kind::This ? 0 : entry.reg);
    code().emit(entry.kind == ScopeEntry::Kind::With ? Opcode::PushWith : Opcode::PushScope);
  }
}

// Registers are reused last released first, and a new one is allocated when none is free. This
// keeps the frame from growing with the number of statements.
std::uint32_t MethodGenerator::takeTemporary() {
  if (freeTemporaries_.empty()) return code().allocateLocal();
  const std::uint32_t reg = freeTemporaries_.back();
  freeTemporaries_.pop_back();
  return reg;
}

void MethodGenerator::releaseTemporary(std::uint32_t reg) {
  // Killed before it goes on the free list, so that the register does not hold on to its former
  // value. The caller must be done with the value by now.
  emitKill(reg);
  freeTemporaries_.push_back(reg);
}

void MethodGenerator::emitGetLocal(std::uint32_t reg) {
  if (reg < 4) {
    // Relies on the opcodes for registers 0 to 3 being numbered consecutively: register 2 gives
    // GetLocal0 + 2, and register 4 takes the form with an operand. emitSetLocal relies on the
    // same for SetLocal0.
    code().emit(static_cast<Opcode>(static_cast<std::uint8_t>(Opcode::GetLocal0) + reg));
  } else {
    code().emit(Opcode::GetLocal, reg);
  }
}

void MethodGenerator::emitSetLocal(std::uint32_t reg) {
  if (reg < 4) {
    code().emit(static_cast<Opcode>(static_cast<std::uint8_t>(Opcode::SetLocal0) + reg));
  } else {
    code().emit(Opcode::SetLocal, reg);
  }
}

void MethodGenerator::emitCoerce(const TypeRef& type) {
  const ClassSymbol* symbol = type.type;
  if (symbol == nullptr) return;
  // The short coercions are for builtin types, so their names count just in the public namespace.
  // A class called `int` in another namespace takes the general Coerce below.
  if (symbol->name.ns.isPublic()) {
    const std::string& name = symbol->name.name;
    if (name == "int") return code().emit(Opcode::CoerceI);
    if (name == "uint") return code().emit(Opcode::CoerceU);
    if (name == "Number") return code().emit(Opcode::CoerceD);
    if (name == "Boolean") return code().emit(Opcode::CoerceB);
    if (name == "String") return code().emit(Opcode::CoerceS);
    if (name == "Object") return;
  }
  code().emit(Opcode::Coerce, shared_.names.typeName(type));
}

void MethodGenerator::emitDefaultValue(const TypeRef& type) {
  const ClassSymbol* symbol = type.type;
  const std::string name = symbol != nullptr && symbol->name.ns.isPublic() ? symbol->name.name : "";
  // Tested before the names, since an untyped value and a class outside the public namespace both
  // have an empty name here, yet the first starts undefined and the second null.
  if (symbol == nullptr) {
    code().emit(Opcode::PushUndefined);
  } else if (name == "int") {
    emitInt(0);
  } else if (name == "uint") {
    emitInt(0);
    // emitInt pushes a signed zero, so it is converted to match the declared type.
    code().emit(Opcode::CoerceU);
  } else if (name == "Number") {
    code().emit(Opcode::PushNaN);
  } else if (name == "Boolean") {
    code().emit(Opcode::PushFalse);
  } else {
    code().emit(Opcode::PushNull);
  }
}

void MethodGenerator::emitInt(std::int32_t value) {
  // Picks the shortest form that holds the value: 100 goes in a byte, 300 in a short, and 40000
  // into the constant pool.
  if (value >= -128 && value <= 127) {
    code().emitPushByte(static_cast<std::int8_t>(value));
  } else if (value >= -32768 && value <= 32767) {
    code().emitPushShort(static_cast<std::int16_t>(value));
  } else {
    code().emit(Opcode::PushInt, shared_.names.pool().intIndex(value));
  }
}

void MethodGenerator::emitNumber(double value) {
  if (std::isnan(value)) return code().emit(Opcode::PushNaN);
  // Negative zero equals 0 but has no integer form, so it must stay a double or its sign would be
  // lost. Infinity passes as integral but fails both range tests, so it ends as a double too.
  const bool integral = std::trunc(value) == value && !(value == 0 && std::signbit(value));
  // Integral values take the integer forms where they fit: 5.0 becomes a byte and 3000000000 an
  // unsigned constant, while 1.5 and 5000000000 stay doubles.
  if (integral && value >= -2147483648.0 && value <= 2147483647.0) return emitInt(static_cast<std::int32_t>(value));
  if (integral && value >= 0 && value <= 4294967295.0) {
    return code().emit(Opcode::PushUint, shared_.names.pool().uintIndex(static_cast<std::uint32_t>(value)));
  }
  code().emit(Opcode::PushDouble, shared_.names.pool().doubleIndex(value));
}

void MethodGenerator::emitString(const std::string& text) {
  code().emit(Opcode::PushString, shared_.names.pool().stringIndex(text));
}

void MethodGenerator::emitNewFunction(const Node* function, const std::string& name, const std::string& selfName) {
  MethodSetup setup;
  setup.role = MethodRole::Closure;
  setup.function = function;
  setup.context = context_;
  setup.owner = setup_.owner;
  setup.isStatic = setup_.isStatic;
  setup.name = name;
  setup.selfName = selfName;
  // The scopes open at this point become part of the closure's outer chain, so the function must
  // be generated while they are still open. With an outer depth of 2 and two scopes open here, the
  // closure's is 4.
  setup.outerScopeDepth = setup_.outerScopeDepth + static_cast<std::uint32_t>(scopeStack_.size());
  MethodGenerator inner(shared_, this, setup);
  inner.begin();
  if (const Node* body = bodyOf(function)) inner.emitStatements(body->children);
  // finish has added the closure's body and returns its method index. The inner generator points
  // back to this one through parent_ and ends with this call.
  code().emit(Opcode::NewFunction, inner.finish());
}

void MethodGenerator::emitDebugPosition(SourceLocation location) {
  if (shared_.debugFiles == nullptr || location.line == 0) return;
  const std::uint32_t file = location.file + 1;
  if (file != lastDebugFile_) {
    code().emit(Opcode::DebugFile, shared_.names.pool().stringIndex(shared_.debugFiles->name(location.file)));
    lastDebugFile_ = file;
    lastDebugLine_ = 0;
  }
  if (location.line != lastDebugLine_) {
    code().emit(Opcode::DebugLine, location.line);
    lastDebugLine_ = location.line;
  }
}

void MethodGenerator::emitDebugRegisterName(const std::string& name, std::uint32_t reg) {
  // The kind of a debug instruction that names a register.
  constexpr std::uint8_t kRegisterName = 1;
  // The instruction holds the register in one byte. Register 256 would be cut to 0 and put the
  // name on the receiver, so higher registers go unnamed.
  if (shared_.debugFiles == nullptr || reg > 0xFF) return;
  code().emitDebug(kRegisterName, shared_.names.pool().stringIndex(name), static_cast<std::uint8_t>(reg), 0);
}

void MethodGenerator::emitStatements(const std::vector<Node*>& statements) {
  for (const Node* statement : statements) emitStatement(statement);
}

// Stores a field's or variable's initial value on the receiver. The receiver is pushed first
// because InitProperty takes the object beneath the value.
void MethodGenerator::emitInitialiser(const QualifiedName& name, const Node* value) {
  code().emit(Opcode::GetLocal0);
  emitExpression(value);
  code().emit(Opcode::InitProperty, shared_.names.qualified(name));
}

void MethodGenerator::emitImplicitSuperCall() {
  code().emit(Opcode::GetLocal0);
  code().emit(Opcode::ConstructSuper, 0);
}

void MethodGenerator::emitClassCreation(ClassSymbol* symbol, std::uint32_t classIndex) {
  // The object that receives the class, then the ancestors on the scope stack (root first),
  // so that the class's methods find their statics, then the base class itself.
  code().emit(Opcode::GetLocal0);
  // Collected from the base upwards and pushed in reverse: for C extends B extends A the list is
  // B, A and the pushes are A, then B, so that B's statics are found before A's.
  std::vector<const ClassSymbol*> ancestors;
  for (const ClassSymbol* level = symbol->base; level != nullptr; level = level->base) ancestors.push_back(level);
  for (auto ancestor = ancestors.rbegin(); ancestor != ancestors.rend(); ++ancestor) {
    code().emit(Opcode::GetLex, shared_.names.qualified((*ancestor)->name));
    pushScope(ScopeEntry::Kind::Temporary, 0);
  }
  if (symbol->base == nullptr) {
    code().emit(Opcode::PushNull);
  } else {
    code().emit(Opcode::GetLex, shared_.names.qualified(symbol->base->name));
  }
  code().emit(Opcode::NewClass, classIndex);
  // The ancestors stay open until NewClass has run, since the class takes its scope chain from the
  // stack at that moment. Then they are popped, leaving the receiver and the new class for
  // InitProperty.
  for (std::size_t i = 0; i < ancestors.size(); ++i) popScope();
  code().emit(Opcode::InitProperty, shared_.names.qualified(symbol->name));
}

std::uint32_t MethodGenerator::finish() {
  checkFallsOffEnd();
  checkUnassignedReads();
  // A return is added only where control can reach the end; a body whose paths have returned or
  // thrown gets none.
  if (code().isReachable()) code().emit(Opcode::ReturnVoid);
  block::MethodBody body = code().finish(methodIndex_, setup_.outerScopeDepth);
  // The activation's traits are moved out and the emitter is finished, so the generator must not
  // emit after this; what remains useful to the caller is the method index.
  body.traits = std::move(activationTraits_);
  shared_.addBody(std::move(body));
  return methodIndex_;
}

}  // namespace lsc::compiler
