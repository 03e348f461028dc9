#pragma once

// Entry points of compiled code for what it cannot resolve at compile time: access by name and by
// run-time name or namespace, indexed access, super access, calls and construction, scope lookup,
// the in / instanceof / is / as tests against run-time classes, for-in stepping, and the method
// environment of a dispatch slot. Conventions as in AotFrames.h.
//
// Names are pointers to multinames the compiled code prepared from its pool; a template with a
// run-time name or namespace is completed on the caller's side of the call (aotMakeRuntimeMultiname)
// or inside the entry point. Call vectors hold the receiver in args[0] and the arguments after it;
// the count passed is argc + 1.

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class CallFrame;
class DispatchTable;
class MethodEnv;
class MethodInfo;
class Multiname;
class ScriptObject;
class Traits;
class VmCore;

// ---- Run-time names ---------------------------------------------------------------------------------------

// The template with its run-time name filled in: a QName supplies its own namespace and local name
// (the template's attribute flag kept); any other value its interned string form.
void aotMakeRuntimeMultiname(VmCore* core, const Multiname* nameTemplate, Atom name, Multiname* out);

// ---- Reads and writes ---------------------------------------------------------------------------------------

// TypeError #1009 / #1010 for a null or undefined receiver in all of these.
[[nodiscard]] Atom aotGetProperty(CallFrame* frame, const Multiname* name, Atom object);
// Object keys of a Dictionary and uint indexes of objects go straight to the object.
[[nodiscard]] Atom aotGetPropertyRuntimeName(CallFrame* frame, const Multiname* nameTemplate, Atom name, Atom object);
// TypeError #1080 when namespaceValue is no Namespace.
[[nodiscard]] Atom aotGetPropertyRuntimeNamespace(CallFrame* frame, const Multiname* nameTemplate, Atom namespaceValue,
                                                  Atom object);
// Objects: non-negative indexes read the element, others the property named by the number's text;
// primitives: that name through their class's prototype chain.
[[nodiscard]] Atom aotGetPropertyInt(CallFrame* frame, int32_t index, Atom object);
[[nodiscard]] Atom aotGetPropertyUint(CallFrame* frame, uint32_t index, Atom object);
[[nodiscard]] Atom aotGetPropertyDouble(CallFrame* frame, Atom object, double index);

void aotSetProperty(CallFrame* frame, const Multiname* name, Atom object, Atom value);
void aotSetPropertyRuntimeName(CallFrame* frame, const Multiname* nameTemplate, Atom name, Atom object, Atom value);
// Primitives: ReferenceError #1056.
void aotSetPropertyInt(CallFrame* frame, int32_t index, Atom object, Atom value);
void aotSetPropertyUint(CallFrame* frame, uint32_t index, Atom object, Atom value);
void aotSetPropertyDouble(CallFrame* frame, Atom object, Atom value, double index);
// A set that may also write a constant from the initialiser of the type that declares it
// (ReferenceError #1074 from any other method).
void aotInitProperty(CallFrame* frame, const Multiname* name, Atom object, Atom value);
void aotInitPropertyRuntimeName(CallFrame* frame, const Multiname* nameTemplate, Atom name, Atom object, Atom value);
// The delete operator: TypeError #1119 for an XMLList name, ReferenceError #1120 for a receiver
// that is no object, false for declared names.
[[nodiscard]] bool aotDeleteProperty(CallFrame* frame, const Multiname* nameTemplate, Atom name, Atom object);
// TypeError #1119 when name is an XMLList.
void aotCheckXmlDelete(CallFrame* frame, Atom name);
// The filter operator's operand test: XML and XMLList pass, TypeError #1123 for anything else.
void aotCheckFilter(CallFrame* frame, Atom value);
// The descendants operator (XML); TypeError #1016 for other values.
[[nodiscard]] Atom aotGetDescendants(CallFrame* frame, const Multiname* name, Atom object);

// ---- Super access (bindings of the running method's base class) ---------------------------------------------

[[nodiscard]] Atom aotGetSuper(CallFrame* frame, const Multiname* name, Atom object);
void aotSetSuper(CallFrame* frame, const Multiname* name, Atom object, Atom value);
[[nodiscard]] Atom aotCallSuper(CallFrame* frame, const Multiname* name, int32_t count, Atom* args);

// ---- Calls and construction ------------------------------------------------------------------------------

// The receiver's binding of name, called by its kind (method, slot or getter value, dynamic).
[[nodiscard]] Atom aotCallProperty(CallFrame* frame, const Multiname* name, int32_t count, Atom* args);
// The function found as args[0]'s property, called with a null receiver.
[[nodiscard]] Atom aotCallPropLex(CallFrame* frame, const Multiname* name, int32_t count, Atom* args);
// A function value called with args[0] as receiver; TypeError #1006 when it is no object.
[[nodiscard]] Atom aotCallValue(CallFrame* frame, Atom function, int32_t count, Atom* args);
// new on a value; TypeError #1007 when it is no object.
[[nodiscard]] Atom aotConstruct(CallFrame* frame, Atom constructor, int32_t count, Atom* args);
// new on args[0]'s property name; the new object also replaces args[0].
[[nodiscard]] Atom aotConstructProperty(CallFrame* frame, const Multiname* name, int32_t count, Atom* args);
// The base class's constructor run on args[0] (a constructor's super() call).
void aotConstructSuper(CallFrame* frame, int32_t count, Atom* args);

// ---- Scope lookup -------------------------------------------------------------------------------------------

// The object that holds name: the frame's scope stack scopes[0 .. scopeDepth) (with scopes from
// withBase up searched dynamically; -1: none), then the method's captured scopes, then the global
// definitions. ReferenceError #1065 when nothing holds it.
[[nodiscard]] Atom aotFindPropertyStrict(void* ignored, const Multiname* name, MethodEnv* env, int32_t withBase,
                                         int32_t scopeDepth, Atom* scopes);
// The same, answering the global object when nothing holds the name.
[[nodiscard]] Atom aotFindProperty(void* ignored, const Multiname* name, MethodEnv* env, int32_t withBase,
                                   int32_t scopeDepth, Atom* scopes);

// ---- Tests against run-time types -------------------------------------------------------------------------

[[nodiscard]] bool aotIn(CallFrame* frame, Atom name, Atom object);
// TypeError #1040 when type is no class.
[[nodiscard]] bool aotInstanceOf(CallFrame* frame, Atom value, Atom type);
// TypeError #1009 / #1010 for a null or undefined class, #1041 for another value that is no class.
[[nodiscard]] bool aotIsTypeLate(CallFrame* frame, Atom value, Atom type);
[[nodiscard]] Atom aotAsTypeLate(CallFrame* frame, Atom value, Atom type);
// value when it is of type, else null.
[[nodiscard]] Atom aotAsType(void* ignored, Traits* type, Atom value);

// ---- for-in ------------------------------------------------------------------------------------------------

// Index 0 is before the first property; index < 1 answers the null String (names) or undefined
// (values) without touching the object.
[[nodiscard]] Atom aotNextName(CallFrame* frame, Atom object, int32_t index);
[[nodiscard]] Atom aotNextValue(CallFrame* frame, Atom object, int32_t index);
// The next index after index with an enumerable property on object itself (0: none).
[[nodiscard]] int32_t aotHasNext(CallFrame* frame, Atom object, int32_t index);
// Steps *object / *index along the delegate chain; false at the end.
[[nodiscard]] bool aotHasNext2(CallFrame* frame, Atom* object, int32_t* index);

// ---- Method environments by dispatch slot -------------------------------------------------------------------

// The environment at slot of the receiver's dispatch table (primitives: their class's instance
// table); TypeError #1009 / #1010 for null and undefined.
[[nodiscard]] MethodEnv* aotMethodEnvOf(CallFrame* frame, int32_t slot, Atom receiver);
// The environment at slot of an object's own table, out of line and declared const: an object keeps
// its table, and a linked table's slots never change, so the result depends on the arguments alone.
// The C++ compiler then moves the call into the rare paths that alone use the environment, past
// stores it cannot tell apart from the table (compiled code is built without points-to analysis),
// where it would keep a load of the slot on the common path. site, which the function ignores, tells
// calls apart: calls from different sites (of one receiver and slot) are not merged into one, which
// would stay where the common path still leads to all their rare paths.
[[nodiscard, gnu::const]] MethodEnv* aotObjectMethodEnv(Atom receiver, uint32_t slot, uint32_t site) noexcept;
// The dispatch table aotMethodEnvOf reads the slot from (the same TypeError for null and undefined).
[[nodiscard]] DispatchTable* aotDispatchTableOf(CallFrame* frame, Atom receiver);
// The slot of the builtin String, Number or Namespace instance table (primitive receivers).
[[nodiscard]] MethodEnv* aotStringMethodEnv(CallFrame* frame, int32_t slot);
[[nodiscard]] MethodEnv* aotNumberMethodEnv(CallFrame* frame, int32_t slot);
[[nodiscard]] MethodEnv* aotNamespaceMethodEnv(CallFrame* frame, int32_t slot);
// The environment of receiver's class that implements interface method (the MethodInfo an
// interface declares): the receiver's binding of the same name and namespace, the setter's slot for
// a setter. ReferenceError #1070 when the receiver's class has none.
[[nodiscard]] MethodEnv* aotResolveInterfaceMethod(void* ignored, MethodInfo* method, ScriptObject* receiver);

}  // namespace vexcore
