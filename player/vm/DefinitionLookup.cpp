// Definitions and classes by their qualified names ("pkg.Name", "pkg::Name", "Vector.<T>") in a
// domain environment, for the natives that look definitions up and for the engine's own lookups.

#include "base/errors/PlayerErrorTable.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/DomainManager.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/Multiname.h"
#include "vm/core/NameTable.h"
#include "vm/core/Namespace.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"

namespace lumio {

namespace {

// "Vector.<" and the shortest name that can hold a type argument ("Vector.<T>" is 10 long).
constexpr char kVectorPrefix[] = "Vector.<";
constexpr int32_t kVectorPrefixLength = 8;
constexpr int32_t kVectorBaseLength = 6;
constexpr int32_t kShortestVectorName = 10;

// Where "Vector.<" starts when name has the form of a vector type name, else -1.
int32_t vectorNameStart(const vexcore::String* name) {
    const int32_t length = name->length();
    if (length < kShortestVectorName || name->codeUnitAt(length - 1) != u'>') return -1;
    return name->indexOfLatin1(kVectorPrefix, kVectorPrefixLength, 0, length);
}

}  // namespace

void PlayerToplevel::multinameFromQualifiedName(vexcore::VmCore& core, vexcore::String* name, vexcore::Multiname& out) {
    const int32_t length = name->length();
    // The last "::" splits the name; without one, the last '.'.
    int32_t split = -1;
    int32_t separatorLength = 2;
    for (int32_t i = length - 2; i >= 0 && split < 0; --i) {
        if (name->codeUnitAt(i) == u':' && name->codeUnitAt(i + 1) == u':') split = i;
    }
    if (split < 0) {
        separatorLength = 1;
        for (int32_t i = length - 1; i >= 0 && split < 0; --i) {
            if (name->codeUnitAt(i) == u'.') split = i;
        }
    }
    // Without a separator the name is in the public namespace of the empty URI.
    vexcore::String* uri = split < 0 ? core.constant(vexcore::CoreString::kEmpty) : core.internString(name->substring(0, split));
    vexcore::String* local = split < 0 ? name : name->substring(split + separatorLength, length);
    vexcore::Namespace* ns = core.internNamespace(core.newNamespaceFromString(uri, vexcore::Namespace::kPublic));
    out = vexcore::Multiname(ns, core.internString(local));
}

// The code context whose domain the running code means: the innermost movie code's, past the
// engine's own API code acting for it (the Loader's script half asks for the current domain on its
// caller's behalf), else the innermost code's; null with no code running.
PlayerCodeContext* PlayerToplevel::definingCodeContext() {
    if (auto* player = dynamic_cast<PlayerVmCore*>(core())) {
        if (PlayerCodeContext* movieCode = player->callingMovieCodeContext()) return movieCode;
    }
    // Every code context of a player's core is a PlayerCodeContext.
    return static_cast<PlayerCodeContext*>(core()->codeContext());
}

vexcore::DomainEnv* PlayerToplevel::currentDomainEnv() {
    PlayerCodeContext* context = definingCodeContext();
    if (context == nullptr) {
        errorClassById(vexcore::BuiltinClassId::SecurityError)
            .throwError(playerError(PlayerError::NoActiveSecurityContext));
    }
    return context->domainEnv();
}

vexcore::Atom PlayerToplevel::getDefinitionByName(vexcore::String* name) {
    PlayerCodeContext* context = definingCodeContext();
    if (context == nullptr) return vexcore::kNullObjectAtom;
    return getDefinitionByNameIn(context->domainEnv(), name);
}

vexcore::Atom PlayerToplevel::definitionByNameIn(vexcore::Toplevel& toplevel, vexcore::DomainEnv* env,
                                                vexcore::String* name) {
    if (name == nullptr) toplevel.throwArgumentError(vexcore::ErrorId::NullArgument, "name");
    // Vector.<T>: the base (the builtin Vector when the name starts with it) applied to T.
    if (const int32_t start = vectorNameStart(name); start >= 0) {
        vexcore::Atom base = start == 0 ? toplevel.builtinClass(vexcore::BuiltinClassId::Vector)->toAtom()
                                        : definitionByNameIn(toplevel, env, name->substring(0, start + kVectorBaseLength));
        vexcore::Atom element =
            definitionByNameIn(toplevel, env, name->substring(start + kVectorPrefixLength, name->length() - 1));
        vexcore::Atom typeArguments[] = {element};
        return vexcore::atomObject(base)->applyTypeArgs(1, typeArguments);
    }
    vexcore::Multiname qualified;
    multinameFromQualifiedName(*toplevel.core(), name, qualified);
    vexcore::ScriptObject* global = findDefinitionScript(toplevel, qualified, env);
    return toplevel.getproperty(global->toAtom(), &qualified, global->vtable());
}

vexcore::ScriptObject* PlayerToplevel::findDefinitionScript(vexcore::Toplevel& toplevel, const vexcore::Multiname& name,
                                                            vexcore::DomainEnv* env) {
    if (env == nullptr) {
        const vexcore::String* printed = name.name();
        toplevel.throwReferenceError(playerError(PlayerError::DefinitionCannotFound), printed, nullptr, nullptr);
    }
    vexcore::ScriptEnv* script = vexcore::DomainManager::lookupScriptDefinition(env, name);
    if (script == vexcore::DomainManager::kAmbiguousScriptEnv) {
        toplevel.throwReferenceError(vexcore::ErrorId::AmbiguousBinding, &name);
    }
    if (script == nullptr) toplevel.throwReferenceError(vexcore::ErrorId::UndefinedVariable, &name);
    // A script that has not run yet runs now.
    return script->initGlobal();
}

bool PlayerToplevel::hasDefinitionIn(vexcore::DomainEnv* env, vexcore::String* name) {
    bool found = false;
    (void)vexcore::catchScriptException(
        *core(),
        [&] {
            if (name == nullptr || env == nullptr) return;
            if (const int32_t start = vectorNameStart(name); start >= 0) {
                // Both parts must exist (the base only when it is not the builtin Vector).
                found = (start == 0 || hasDefinitionIn(env, name->substring(0, start + kVectorBaseLength))) &&
                        hasDefinitionIn(env, name->substring(start + kVectorPrefixLength, name->length() - 1));
                return;
            }
            vexcore::Multiname qualified;
            multinameFromQualifiedName(*core(), name, qualified);
            vexcore::ScriptEnv* script = vexcore::DomainManager::lookupScriptDefinition(env, qualified);
            found = script != nullptr && script != vexcore::DomainManager::kAmbiguousScriptEnv;
        },
        [](vexcore::ScriptException*) {});
    return found;
}

vexcore::ClassClosure* PlayerToplevel::getClassByName(vexcore::String* name) {
    vexcore::CodeContext* context = core()->codeContext();
    vexcore::Atom value = context != nullptr ? getDefinitionByName(name) : vexcore::kNullObjectAtom;
    return classOrNotFound(value, name);
}

vexcore::ClassClosure* PlayerToplevel::getClassByNameIn(vexcore::DomainEnv* env, vexcore::String* name) {
    return classOrNotFound(getDefinitionByNameIn(env, name), name);
}

vexcore::ClassClosure* PlayerToplevel::classOrNotFound(vexcore::Atom value, vexcore::String* name) {
    // Functions are class closures too, but no classes.
    vexcore::ScriptObject* object = vexcore::isObjectAtom(value) ? vexcore::atomObject(value) : nullptr;
    auto* type = dynamic_cast<vexcore::ClassClosure*>(object);
    if (type == nullptr || dynamic_cast<vexcore::FunctionObject*>(object) != nullptr) throwReferenceError(vexcore::ErrorId::ClassNotFound, name, nullptr, nullptr);
    return type;
}

vexcore::ScriptObject* PlayerToplevel::qualifiedDefinitionNames(vexcore::DomainEnv* env) {
    vexcore::Atom stringClass[] = {builtinClass(vexcore::BuiltinClassId::String)->toAtom()};
    vexcore::ClassClosure* vectorOfString = static_cast<vexcore::ClassClosure*>(
        vexcore::atomObject(builtinClass(vexcore::BuiltinClassId::Vector)->applyTypeArgs(1, stringClass)));
    vexcore::Atom receiver[] = {vectorOfString->toAtom()};
    vexcore::ScriptObject* names = vexcore::atomObject(vectorOfString->construct(0, receiver));
    // The domain's own definitions (not its bases'), in its table's order; the toplevel's own base
    // domain (the engine's) lists none.
    if (env == domainEnv()) return names;
    vexcore::NameTable* table = env->domain()->namedScripts();
    uint32_t written = 0;
    for (int32_t index = table->nextIndex(0); index != 0; index = table->nextIndex(index)) {
        const vexcore::NameTable::Entry& entry = table->entryAt(index);
        vexcore::String* uri = entry.ns->uri();
        vexcore::String* text = entry.name.get();
        if (uri != nullptr && uri->length() > 0) {
            text = core()->concatStrings(core()->concatStrings(uri, core()->internStringLatin1("::")), text);
        }
        names->setUintProperty(written++, vexcore::stringAtom(text));
    }
    return names;
}

}  // namespace lumio
