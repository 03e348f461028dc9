// The natives of the sampling profiler's script interface (package lumio.sampler). Each works only
// when the core has a sampler and otherwise answers its "nothing" result; all but the sample count,
// sizes and the accessor query also need the calling code's toplevel to allow the sampler.
#include "api_glue.h"
#include "platform/gc/GC.h"
#include "vm/builtins/MethodClosure.h"
#include "vm/core/Binding.h"
#include "vm/core/CallFrame.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/DomainManager.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/SampledTypeCodes.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "api/sampler/MemberNameIterator.h"
#include "api/sampler/SampleBufferIterator.h"
#include "vm/sampler/SampledType.h"
#include "vm/sampler/Sampler.h"
#include "vm/sampler/SamplerClassKeys.h"
#include "vm/workers/WrapperTable.h"
#include "vm/xml/QNameObject.h"

namespace vexcore {

namespace {

Sampler* samplerOf(MethodEnv* env) { return env->core()->sampler(); }

// The core's sampler when the calling code's toplevel lets it use the sampler, else null.
Sampler* allowedSampler(MethodEnv* env, ScriptObject* caller) {
    Sampler* sampler = samplerOf(env);
    return sampler != nullptr && static_cast<Toplevel&>(caller->toplevel()).samplerAllowed() ? sampler : nullptr;
}

// The atom of a sampled object: a script object, or a string or namespace by its type code.
Atom sampledAtom(const void* object, uint64_t typeWord) {
    switch (typeWord & kSampledTypeCodeMask) {
        case kSampledStringType:
            return stringAtom(static_cast<const String*>(object));
        case kSampledNamespaceType:
            return namespaceAtom(static_cast<const Namespace*>(object));
        default:
            return static_cast<const ScriptObject*>(object)->toAtom();
    }
}

// A new object of one of the sampler's classes in the calling core; null when the class is missing.
ScriptObject* newObjectOf(MethodEnv* env, const char& key) {
    auto* classObject = static_cast<ClassClosure*>(WrapperTable::find(*env->core(), &key));
    return classObject != nullptr ? classObject->savedCreateInstance()(classObject) : nullptr;
}

// A sample's id as the sampler numbers new objects; false for a number that names none (negative,
// NaN, or past the ids' range), which would not convert.
bool sampledObjectId(double id, uint64_t& value) {
    if (!(id >= 0 && id < 0x1p64)) return false;
    value = static_cast<uint64_t>(id);
    return true;
}

}  // namespace

double Global_lumio_sampler_getSampleCount(MethodEnv* env, ScriptObject* /*global*/) {
    const Sampler* sampler = samplerOf(env);
    return sampler != nullptr ? sampler->sampleCount() : -1;
}

void Global_lumio_sampler_startSampling(MethodEnv* env, ScriptObject* global) {
    if (Sampler* sampler = allowedSampler(env, global)) sampler->startSampling();
}

void Global_lumio_sampler_stopSampling(MethodEnv* env, ScriptObject* global) {
    if (Sampler* sampler = allowedSampler(env, global)) sampler->stopSampling();
}

void Global_lumio_sampler_pauseSampling(MethodEnv* env, ScriptObject* global) {
    if (Sampler* sampler = allowedSampler(env, global)) sampler->pauseSampling();
}

void Global_lumio_sampler_clearSamples(MethodEnv* env, ScriptObject* global) {
    if (Sampler* sampler = allowedSampler(env, global)) sampler->clearSamples();
}

void Global_lumio_sampler_sampleInternalAllocs(MethodEnv* env, ScriptObject* global, bool record) {
    if (Sampler* sampler = allowedSampler(env, global)) sampler->sampleInternalAllocs(record);
}

void Global__setSamplerCallback(MethodEnv* /*env*/, ScriptObject* /*global*/, Atom /*callback*/) {}

double Global_lumio_sampler_getSize(MethodEnv* env, ScriptObject* /*global*/, Atom value) {
    if (samplerOf(env) == nullptr) return 0;
    // Objects, strings and namespaces report what they use; a boxed number 8; anything else a word.
    if (isObjectAtom(value)) return static_cast<double>(atomObject(value)->bytesUsed());
    if (atomTag(value) == kStringTag && value != kNullStringAtom) {
        return static_cast<double>(atomString(value)->bytesUsed());
    }
    if (atomTag(value) == kNamespaceTag && value != kNullNamespaceAtom) {
        return static_cast<double>(atomNamespace(value)->bytesUsed());
    }
    if (atomTag(value) == kDoubleTag) return 8;
    return 4;
}

Atom Global__getSamples(MethodEnv* env, ScriptObject* global, Atom classFactory) {
    const Sampler* sampler = allowedSampler(env, global);
    if (sampler == nullptr || !sampler->isEnabled() || sampler->sampleCount() == 0 || !isObjectAtom(classFactory)) {
        return kUndefinedAtom;
    }
    auto* iterator = static_cast<SampleBufferIterator*>(newObjectOf(env, SamplerClassKeys::kSampleBufferIterator));
    if (iterator == nullptr) return kUndefinedAtom;
    iterator->begin(static_cast<ClassClosure*>(atomObject(classFactory)));
    return iterator->toAtom();
}

Atom Global__sampledType(MethodEnv* env, ScriptObject* global, double id) {
    const Sampler* sampler = allowedSampler(env, global);
    Sampler::NewObjectWords words;
    uint64_t objectId = 0;
    if (sampler == nullptr || !sampledObjectId(id, objectId) || !sampler->newObjectWords(objectId, words)) {
        return kNullObjectAtom;
    }
    // The object is asked only when it is a script object (its type word is its dispatch table).
    auto* object = (words.type & kSampledTypeCodeMask) == 0 ? static_cast<ScriptObject*>(const_cast<void*>(words.object))
                                                            : nullptr;
    ClassClosure* type = sampledType(*env->toplevel(), words.type, object);
    return type != nullptr ? type->toAtom() : kNullObjectAtom;
}

Atom Global__sampledObject(MethodEnv* env, ScriptObject* global, double id) {
    const Sampler* sampler = allowedSampler(env, global);
    Sampler::NewObjectWords words;
    uint64_t objectId = 0;
    if (sampler == nullptr || !sampledObjectId(id, objectId) || !sampler->newObjectWords(objectId, words) ||
        words.object == nullptr) {
        return kUndefinedAtom;
    }
    // Read like a weak reference: a sweep about to start keeps it.
    pelgc::GC::headerOf(words.object)->gc->keepAliveForPresweep(const_cast<void*>(words.object));
    return sampledAtom(words.object, words.type);
}

Atom Global_lumio_sampler_getMemberNames(MethodEnv* env, ScriptObject* global, Atom object, bool instanceNames) {
    if (allowedSampler(env, global) == nullptr || !isObjectAtom(object)) return kUndefinedAtom;
    ScriptObject* target = atomObject(object);
    Traits* traits = target->traits();
    // A class's instances' names when asked for, and the class has instances.
    if (instanceNames) {
        if (auto* classObject = dynamic_cast<ClassClosure*>(target);
            classObject != nullptr && classObject->instanceTraits()) {
            traits = classObject->instanceTraits();
        }
    }
    auto* iterator = static_cast<MemberNameIterator*>(newObjectOf(env, SamplerClassKeys::kMemberNameIterator));
    if (iterator == nullptr) return kUndefinedAtom;
    iterator->begin(traits);
    return iterator->toAtom();
}

Atom Global_lumio_sampler_getLexicalScopes(MethodEnv* env, ScriptObject* global, Atom function) {
    if (allowedSampler(env, global) == nullptr || !isObjectAtom(function)) return kNullObjectAtom;
    MethodEnv* callEnv = atomObject(function)->functionCallEnv();
    ScriptObject* scopes = callEnv != nullptr ? callEnv->lexicalScopes() : nullptr;
    return scopes != nullptr ? scopes->toAtom() : kNullObjectAtom;
}

Atom Global_lumio_sampler_getSavedThis(MethodEnv* env, ScriptObject* global, Atom function) {
    if (allowedSampler(env, global) == nullptr || !isObjectAtom(function)) return kUndefinedAtom;
    MethodClosure* closure = atomObject(function)->asMethodClosure();
    return closure != nullptr ? closure->savedReceiver() : kUndefinedAtom;
}

String* Global_lumio_sampler_getMasterString(MethodEnv* env, ScriptObject* global, String* text) {
    if (allowedSampler(env, global) == nullptr || text == nullptr) return nullptr;
    return text->master();
}

namespace {

// What an invocation count is asked of: a method, a getter or a setter.
enum class InvokedAs : int32_t { kMethod = 0, kGetter = 1, kSetter = 2 };

// The environment whose entries a function value counts, or null for any other value.
MethodEnv* callEnvOf(Atom value) { return isObjectAtom(value) ? atomObject(value)->functionCallEnv() : nullptr; }

// The environment named by a binding of the object's class chain (the traits' bindings include their
// bases'), or by its dynamic property; null when the name counts nothing.
MethodEnv* invokedEnv(Toplevel& toplevel, ScriptObject* object, const Multiname& name, InvokedAs kind) {
    const Binding binding = toplevel.getBinding(object->traits(), &name);
    DispatchTable* table = object->vtable();
    switch (binding == kAmbiguousBinding ? BindingKind::kNone : bindingKind(binding)) {
        case BindingKind::kMethod:
            return table->methodEnv(bindingIndex(binding));
        case BindingKind::kVar:
        case BindingKind::kConst:
            return callEnvOf(object->getSlotAtom(bindingIndex(binding)));
        case BindingKind::kGetter:
        case BindingKind::kSetter:
        case BindingKind::kGetterSetter:
            if (kind == InvokedAs::kGetter && hasGetter(binding)) return table->methodEnv(getterIndex(binding));
            if (kind == InvokedAs::kSetter && hasSetter(binding)) return table->methodEnv(setterIndex(binding));
            return nullptr;
        case BindingKind::kNone:
        case BindingKind::kInert:
            break;
    }
    // A sealed object would throw for a name it does not have.
    return object->hasMultinameProperty(&name) ? callEnvOf(object->getMultinameProperty(&name)) : nullptr;
}

// The block of the code that called into this block's functions: its domain defines the global names
// it asks about. The calling block itself when nothing else runs.
BlockEnv* callerBlock(MethodEnv* env) {
    for (const CallFrame* frame = env->core()->innermostFrame(); frame != nullptr; frame = frame->previous()) {
        const MethodEnv* caller = frame->methodEnv();
        if (caller != nullptr && caller->blockEnv() != env->blockEnv()) return caller->blockEnv();
    }
    return env->blockEnv();
}

}  // namespace

double Global__getInvocationCount(MethodEnv* env, ScriptObject* global, Atom object, Atom qname, int32_t kind) {
    if (allowedSampler(env, global) == nullptr) return -1;
    Toplevel& toplevel = *env->toplevel();
    QNameObject* name = QNameObject::fromAtom(qname);
    // A class and no name: its constructor.
    if (name == nullptr) {
        auto* classObject = isObjectAtom(object) ? dynamic_cast<ClassClosure*>(atomObject(object)) : nullptr;
        MethodEnv* constructor = classObject != nullptr ? classObject->instanceTable()->init() : nullptr;
        return constructor != nullptr ? static_cast<double>(constructor->invocationCount()) : -1;
    }
    Multiname multiname;
    name->toMultiname(multiname);
    ScriptObject* target = nullptr;
    if (isObjectAtom(object)) {
        target = atomObject(object);
    } else {
        // No object: the global object of the script that defines the name for the calling code.
        ScriptEnv* script = DomainManager::lookupScriptDefinition(callerBlock(env), multiname);
        if (script == DomainManager::kAmbiguousScriptEnv) toplevel.throwReferenceError(ErrorId::AmbiguousBinding, &multiname);
        if (script == nullptr) return -1;
        target = script->initGlobal();
    }
    MethodEnv* invoked = invokedEnv(toplevel, target, multiname, static_cast<InvokedAs>(kind));
    return invoked != nullptr ? static_cast<double>(invoked->invocationCount()) : -1;
}

bool Global_lumio_sampler_isGetterSetter(MethodEnv* env, ScriptObject* /*global*/, Atom object, Atom qname) {
    if (samplerOf(env) == nullptr) return false;
    Toplevel& toplevel = *env->toplevel();
    if (!isObjectAtom(object)) toplevel.throwArgumentError(ErrorId::InvalidArgument, "object");
    QNameObject* name = QNameObject::fromAtom(qname);
    if (name == nullptr) toplevel.throwArgumentError(ErrorId::InvalidArgument, "qname");
    Multiname multiname;
    name->toMultiname(multiname);
    // The first binding found along the class chain decides (the traits' bindings include their bases').
    const Binding binding = toplevel.getBinding(atomObject(object)->traits(), &multiname);
    return binding != kAmbiguousBinding && isAccessorBinding(binding);
}

}  // namespace vexcore
