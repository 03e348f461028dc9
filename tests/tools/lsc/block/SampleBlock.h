/*
 * Builds one block by hand, from the pools up. The pool builder hands out indices, the records for
 * metadata, methods, instances, classes and scripts store them, and the code emitters then write
 * bodies that refer to the same pools and to methods by position. The sequence of pool calls
 * matters, because it decides the numbering that a dump shows; moving or adding one can change the
 * golden text even when the block means the same.
 */
#pragma once

// A small block that uses every pool, multiname, namespace, trait and value kind: a class
// pkg::Greeter with slots, a constant, methods and accessors, a script that defines it,
// and bodies emitted through the code emitter.

#include "tools/lsc/block/Block.h"
#include "tools/lsc/block/CodeEmitter.h"
#include "tools/lsc/block/PoolBuilder.h"

namespace lsc::block::testing {

inline Block makeSampleBlock() {
  using vexcore::Opcode;
  Block block;
  PoolBuilder pool(block.pools);

  // Namespaces of every kind and a set.
  const std::uint32_t publicNs = pool.publicNamespace();
  const std::uint32_t packageNs = pool.namespaceIndex(ConstantKind::PackageNamespace, "pkg");
  // The text equals that of the package namespace above, but the kind differs, so these are two
  // namespaces and pkg names in one are not found in the other.
  const std::uint32_t internalNs = pool.namespaceIndex(ConstantKind::PackageInternalNamespace, "pkg");
  // Private namespaces with equal text are still different namespaces, so this one goes through a
  // call of its own instead of the lookup by kind and text.
  const std::uint32_t privateNs = pool.uniqueNamespaceIndex(ConstantKind::PrivateNamespace, "Greeter");
  const std::uint32_t protectedNs = pool.namespaceIndex(ConstantKind::ProtectedNamespace, "pkg:Greeter");
  const std::uint32_t staticProtectedNs = pool.namespaceIndex(ConstantKind::StaticProtectedNamespace, "pkg:Greeter$");
  const std::uint32_t explicitNs = pool.namespaceIndex(ConstantKind::ExplicitNamespace, "urn:explicit");
  const std::uint32_t plainNs = pool.namespaceIndex(ConstantKind::Namespace, "urn:plain");
  const std::uint32_t openSet = pool.namespaceSetIndex({publicNs, packageNs, internalNs});
  (void)staticProtectedNs;
  (void)explicitNs;

  // Multinames of every kind.
  const std::uint32_t objectName = pool.publicName("Object");
  const std::uint32_t intName = pool.publicName("int");
  const std::uint32_t stringName = pool.publicName("String");
  const std::uint32_t errorName = pool.publicName("Error");
  // This name has no single namespace: it is looked up in the three members of the set, unlike the
  // qualified names below.
  const std::uint32_t traceName = pool.multinameIndex(Multiname::inSet(pool.stringIndex("trace"), openSet));
  const std::uint32_t greeterName = pool.qualifiedName(packageNs, "Greeter");
  const std::uint32_t greetingName = pool.qualifiedName(privateNs, "greeting");
  const std::uint32_t countName = pool.qualifiedName(publicNs, "count");
  const std::uint32_t limitName = pool.qualifiedName(packageNs, "LIMIT");
  const std::uint32_t greetName = pool.qualifiedName(publicNs, "greet");
  const std::uint32_t nameName = pool.qualifiedName(protectedNs, "name");
  const std::uint32_t eName = pool.qualifiedName(publicNs, "e");
  const std::uint32_t vectorName = pool.qualifiedName(pool.namespaceIndex(ConstantKind::PackageNamespace, "__LS3__.vec"), "Vector");
  // The generic name comes first and its argument second, giving Vector of int. It serves as a
  // slot type further down.
  const std::uint32_t vectorOfInt = pool.multinameIndex(Multiname::typeApplication(vectorName, intName));
  const std::uint32_t attributeName =
      pool.multinameIndex({ConstantKind::QNameAttribute, plainNs, pool.stringIndex("id"), 0, 0, {}});
  // The returned index is dropped here and in the other bare calls, since no record or instruction
  // uses these names; they only have to be in the pool.
  pool.multinameIndex({ConstantKind::MultinameAttribute, 0, pool.stringIndex("lang"), openSet, 0, {}});
  pool.multinameIndex({ConstantKind::RtQName, 0, pool.stringIndex("late"), 0, 0, {}});
  pool.multinameIndex({ConstantKind::RtQNameAttribute, 0, pool.stringIndex("late"), 0, 0, {}});
  pool.multinameIndex({ConstantKind::RtQNameLate, 0, 0, 0, 0, {}});
  pool.multinameIndex({ConstantKind::RtQNameLateAttribute, 0, 0, 0, 0, {}});
  // The name part is missing here and comes from the operand stack when the instruction runs, so
  // an instruction using this index pops one value more.
  const std::uint32_t lateInSet = pool.multinameIndex({ConstantKind::MultinameLate, 0, 0, openSet, 0, {}});
  pool.multinameIndex({ConstantKind::MultinameLateAttribute, 0, 0, openSet, 0, {}});

  // Numbers.
  const std::uint32_t bigInt = pool.intIndex(-100000);
  // Above the largest signed 32-bit value, 2147483647, so it survives only if it is kept and
  // printed as unsigned.
  const std::uint32_t bigUint = pool.uintIndex(4000000000u);
  const std::uint32_t half = pool.doubleIndex(0.5);
  const std::uint32_t hello = pool.stringIndex("hello");

  // Metadata.
  block.metadata.push_back({pool.stringIndex("Event"), {{pool.stringIndex("name"), pool.stringIndex("greeted")},
                                                        {0, pool.stringIndex("flag")}}});

  // Methods: 0 constructor, 1 greet(who:String = "hello", times:int = 1):String, 2 get count,
  // 3 set count, 4 class initialiser, 5 script initialiser, 6 an anonymous function.
  block.methods.resize(7);
  block.methods[1].parameterTypes = {stringName, intName};
  block.methods[1].returnType = stringName;
  block.methods[1].name = pool.stringIndex("greet");
  // Values are pool indices paired with the pool's kind, not the numbers themselves. There are as
  // many values as parameters, so both parameters are optional.
  block.methods[1].optionalValues = {{hello, ConstantKind::Utf8}, {pool.intIndex(1), ConstantKind::Int}};
  block.methods[1].parameterNames = {pool.stringIndex("who"), pool.stringIndex("times")};
  block.methods[2].returnType = intName;
  block.methods[3].parameterTypes = {intName};
  block.methods[3].returnType = pool.publicName("void");
  // Matches the newactivation instruction in this method's body below.
  block.methods[6].flags = method_flags::kNeedActivation;

  InstanceInfo instance;
  instance.name = greeterName;
  instance.superName = objectName;
  instance.flags = instance_flags::kSealed;
  instance.protectedNamespace = protectedNs;
  instance.initializer = 0;
  instance.traits.push_back(Trait::slot(greetingName, stringName, 1, {hello, ConstantKind::Utf8}));
  instance.traits.push_back(Trait::slot(nameName, vectorOfInt));
  instance.traits.push_back(Trait::methodOf(TraitKind::Method, greetName, 1));
  // back() is the greet trait just added. Pushing another trait before these two lines would make
  // that one final and give it the tag.
  instance.traits.back().isFinal = true;
  // The 0 is an index into block.metadata, the Event entry, not a count or an empty mark.
  instance.traits.back().metadata = {0};
  // Getter and setter share one name, and only the trait kind tells them apart.
  instance.traits.push_back(Trait::methodOf(TraitKind::Getter, countName, 2));
  instance.traits.push_back(Trait::methodOf(TraitKind::Setter, countName, 3));
  instance.traits.back().isOverride = true;
  block.instances.push_back(instance);

  ClassInfo info;
  info.initializer = 4;
  // The five constants take slots 1 to 5, one each, so that none shares a place in the class.
  info.traits.push_back(Trait::constant(limitName, intName, 1, {bigInt, ConstantKind::Int}));
  // Each constant's type name enters the pools before its own name. They are named apart, since
  // the order in which a call's arguments run is left to the compiler, and the dump shows the pools.
  const std::uint32_t uintName = pool.publicName("uint");
  info.traits.push_back(
      Trait::constant(pool.qualifiedName(packageNs, "HUGE"), uintName, 2, {bigUint, ConstantKind::Uint}));
  const std::uint32_t numberName = pool.publicName("Number");
  info.traits.push_back(
      Trait::constant(pool.qualifiedName(packageNs, "HALF"), numberName, 3, {half, ConstantKind::Double}));
  const std::uint32_t booleanName = pool.publicName("Boolean");
  // A true value has no pool of its own; the kind carries it.
  info.traits.push_back(
      Trait::constant(pool.qualifiedName(packageNs, "YES"), booleanName, 4, {1, ConstantKind::True}));
  const std::uint32_t namespaceName = pool.publicName("Namespace");
  info.traits.push_back(
      Trait::constant(pool.qualifiedName(packageNs, "NS"), namespaceName, 5, {plainNs, ConstantKind::Namespace}));
  block.classes.push_back(info);

  ScriptInfo script;
  script.initializer = 5;
  // Class 0 means position 0 in both instances and classes, so the two lists must stay in step.
  // The newclass instruction in the script body uses the same number.
  script.traits.push_back(Trait::classOf(greeterName, 0, 1));
  block.scripts.push_back(script);

  // Bodies.
  {
    CodeEmitter code(block.pools, 1);
    code.emit(Opcode::GetLocal0);
    code.emit(Opcode::PushScope);
    code.emit(Opcode::GetLocal0);
    code.emit(Opcode::ConstructSuper, 0);
    code.emit(Opcode::ReturnVoid);
    // The first argument is the method index, the second the scope depth on entry. The script
    // initialiser starts at 1 and makes the class under two pushed scopes, so the class
    // initialiser starts at 3; the class itself adds one for instance methods, 4; and greet's own
    // pushscope gives 5 for the function created inside it.
    block.bodies.push_back(code.finish(0, 4));
  }
  {
    // The 3 is the receiver plus the two parameters of greet, in registers 0 to 2. The setter,
    // with one parameter, passes 2.
    CodeEmitter code(block.pools, 3);
    const CodeLabel tryStart = code.newLabel();
    const CodeLabel tryEnd = code.newLabel();
    const CodeLabel handler = code.newLabel();
    const CodeLabel done = code.newLabel();
    const CodeLabel small = code.newLabel();
    const CodeLabel large = code.newLabel();
    code.emit(Opcode::GetLocal0);
    code.emit(Opcode::PushScope);
    code.bind(tryStart);
    code.emit(Opcode::FindPropStrict, traceName);
    code.emit(Opcode::GetLocal1);
    code.emit(Opcode::PushString, hello);
    code.emit(Opcode::Add);
    code.emit(Opcode::CallPropVoid, traceName, 1);
    // The call has used up its receiver and argument, so the stack is empty at the end of the
    // guarded range, as it was at the start.
    code.bind(tryEnd);
    code.emit(Opcode::GetLocal2);
    // The default comes first, then the cases: 0 goes to small, 1 to large, and any other value to
    // large as well.
    code.emitLookupSwitch(large, {small, large});
    code.bind(small);
    code.emitPushByte(-1);
    code.emit(Opcode::PushDouble, half);
    // Takes both numbers off the stack, so done is reached with an empty stack, and the
    // fall-through path starts empty too.
    code.emitBranch(Opcode::IfLt, done);
    code.emit(Opcode::PushInt, bigInt);
    code.emit(Opcode::PushUint, bigUint);
    code.emit(Opcode::Pop);
    code.emit(Opcode::ReturnValue);
    code.bind(large);
    code.emit(Opcode::GetLocal0);
    code.emit(Opcode::GetLex, errorName);
    code.emit(Opcode::AsTypeLate);
    code.emit(Opcode::GetProperty, attributeName);
    code.emit(Opcode::PushNamespace, plainNs);
    // The value pushed just before is the runtime name. It is popped together with the object
    // below it, leaving one result to return.
    code.emit(Opcode::GetProperty, lateInSet);
    code.emit(Opcode::ReturnValue);
    code.bind(done);
    code.emit(Opcode::NewFunction, 6);
    code.emit(Opcode::Pop);
    code.emitPushShort(-2);
    code.emit(Opcode::ReturnValue);
    // A handler is entered with the thrown value on the stack, not with the depth left by the code
    // above, so it needs its own kind of bind. The pop discards that value.
    code.bindCatchTarget(handler);
    code.emit(Opcode::Pop);
    code.emit(Opcode::PushNull);
    code.emit(Opcode::ReturnValue);
    (void)code.addExceptionHandler(tryStart, tryEnd, handler, errorName, eName);
    block.bodies.push_back(code.finish(1, 4));
  }
  {
    CodeEmitter code(block.pools, 1);
    code.emit(Opcode::GetLocal0);
    code.emit(Opcode::GetProperty, countName);
    code.emit(Opcode::ReturnValue);
    block.bodies.push_back(code.finish(2, 4));
  }
  {
    CodeEmitter code(block.pools, 2);
    code.emit(Opcode::ReturnVoid);
    block.bodies.push_back(code.finish(3, 4));
  }
  {
    CodeEmitter code(block.pools, 1);
    code.emit(Opcode::ReturnVoid);
    block.bodies.push_back(code.finish(4, 3));
  }
  {
    CodeEmitter code(block.pools, 1);
    code.emit(Opcode::GetLocal0);
    code.emit(Opcode::PushScope);
    // Leaves the script's global object under the values that follow; initproperty at the end
    // stores the new class into it.
    code.emit(Opcode::GetScopeObject, 0);
    code.emit(Opcode::GetLex, objectName);
    code.emit(Opcode::PushScope);
    code.emit(Opcode::GetLex, objectName);
    code.emit(Opcode::NewClass, 0);
    code.emit(Opcode::PopScope);
    code.emit(Opcode::InitProperty, greeterName);
    code.emit(Opcode::ReturnVoid);
    block.bodies.push_back(code.finish(5, 1));
  }
  {
    CodeEmitter code(block.pools, 1);
    code.emit(Opcode::NewActivation);
    code.emit(Opcode::Dup);
    code.emit(Opcode::PushScope);
    code.emit(Opcode::DebugLine, 12);
    code.emitDebug(1, hello, 1, 0);
    code.emit(Opcode::ReturnValue);
    // The body is kept in a variable because its activation slot is added after the code is
    // finished. Its name is the last one to enter the pools.
    MethodBody body = code.finish(6, 5);
    body.traits.push_back(Trait::slot(pool.qualifiedName(publicNs, "local"), intName, 1));
    block.bodies.push_back(body);
  }
  return block;
}

}  // namespace lsc::block::testing
