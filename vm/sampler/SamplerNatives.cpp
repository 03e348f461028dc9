// The natives of the sampling profiler's script interface (package lumio.sampler). Each works only
// when the core has a sampler and otherwise answers its "nothing" result.
#include "api_glue.h"
#include "vm/builtins/FunctionObject.h"
#include "vm/builtins/MethodClosure.h"
#include "vm/builtins/String.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Namespace.h"
#include "vm/core/VmCore.h"
#include "vm/core/Multiname.h"
#include "vm/runtime/Binding.h"
#include "vm/runtime/Toplevel.h"
#include "vm/xml/QNameObject.h"
#include "vm/sampler/MemberNameIterator.h"
#include "vm/sampler/SampleBufferIterator.h"
#include "vm/sampler/Sampler.h"
#include "vm/sampler/SamplerClassKeys.h"
#include "vm/workers/WrapperTable.h"

namespace vexcore {

namespace {

// Null when the core has no sampler, so each caller tests the result before using it.
Sampler* samplerOf(MethodEnv* env) { return env->core()->sampler(); }

// A new object of one of the sampler's classes in the calling core; null when the class is missing.
ScriptObject* newObjectOf(MethodEnv* env, const char& key) {
    // The lookup goes by the key's address, which is why the key comes in by reference. Both keys
    // hold 0, so a copy passed by value would have an address the table does not know.
    auto* classObject = static_cast<ClassClosure*>(WrapperTable::find(*env->core(), &key));
    return classObject != nullptr ? classObject->savedCreateInstance()(classObject) : nullptr;
}

}  // namespace

double Global_lumio_sampler_getSampleCount(MethodEnv* env, ScriptObject* /*global*/) {
    const Sampler* sampler = samplerOf(env);
    // -1 tells a core without a sampler apart from a sampler whose count is 0.
    return sampler != nullptr ? sampler->sampleCount() : -1;
}

void Global_lumio_sampler_startSampling(MethodEnv* env, ScriptObject* /*global*/) {
    // Without a sampler the call does nothing and raises no error; the other control natives below
    // follow the same pattern.
    if (Sampler* sampler = samplerOf(env)) sampler->startSampling();
}

void Global_lumio_sampler_stopSampling(MethodEnv* env, ScriptObject* /*global*/) {
    if (Sampler* sampler = samplerOf(env)) sampler->stopSampling();
}

void Global_lumio_sampler_pauseSampling(MethodEnv* env, ScriptObject* /*global*/) {
    if (Sampler* sampler = samplerOf(env)) sampler->pauseSampling();
}

void Global_lumio_sampler_clearSamples(MethodEnv* env, ScriptObject* /*global*/) {
    if (Sampler* sampler = samplerOf(env)) sampler->clearSamples();
}

void Global_lumio_sampler_sampleInternalAllocs(MethodEnv* env, ScriptObject* /*global*/, bool record) {
    if (Sampler* sampler = samplerOf(env)) sampler->sampleInternalAllocs(record);
}

void Global__setSamplerCallback(MethodEnv* /*env*/, ScriptObject* /*global*/, Atom /*callback*/) {}

double Global_lumio_sampler_getSize(MethodEnv* env, ScriptObject* /*global*/, Atom value) {
    if (samplerOf(env) == nullptr) return 0;
    // Objects, strings and namespaces report what they use; a boxed number 8; anything else a word.
    if (isObjectAtom(value)) return static_cast<double>(atomObject(value)->bytesUsed());
    // The null atom is ruled out before the string is dereferenced. A null string therefore passes
    // the remaining tests and ends at the final 4, as a null namespace does.
    if (atomTag(value) == kStringTag && value != kNullStringAtom) {
        return static_cast<double>(atomString(value)->bytesUsed());
    }
    if (atomTag(value) == kNamespaceTag && value != kNullNamespaceAtom) {
        return static_cast<double>(atomNamespace(value)->bytesUsed());
    }
    if (atomTag(value) == kDoubleTag) return 8;
    return 4;
}

Atom Global__getSamples(MethodEnv* env, ScriptObject* /*global*/, Atom classFactory) {
    const Sampler* sampler = samplerOf(env);
    // Undefined, not an empty iterator, is the answer when nothing has been sampled, so a script
    // must test the result before it iterates. The count is read only after the null test on the
    // sampler.
    if (sampler == nullptr || !sampler->isEnabled() || sampler->sampleCount() == 0 || !isObjectAtom(classFactory)) {
        return kUndefinedAtom;
    }
    auto* iterator = static_cast<SampleBufferIterator*>(newObjectOf(env, SamplerClassKeys::kSampleBufferIterator));
    if (iterator == nullptr) return kUndefinedAtom;
    // Creation passes only the iterator's own class object, so begin has to hand over the script's
    // class factory before the iterator is returned.
    iterator->begin(static_cast<ClassClosure*>(atomObject(classFactory)));
    return iterator->toAtom();
}

Atom Global_lumio_sampler_getMemberNames(MethodEnv* env, ScriptObject* /*global*/, Atom object, bool instanceNames) {
    if (samplerOf(env) == nullptr || !isObjectAtom(object)) return kUndefinedAtom;
    ScriptObject* target = atomObject(object);
    Traits* traits = target->traits();
    // A class's instances' names when asked for, and the class has instances.
    if (instanceNames) {
        // For a class object, target->traits() describes the class itself and instanceTraits() its
        // instances. With instanceNames true, a class yields its instances' names; with false, its
        // own. An object that is not a class, or a class without instance traits, keeps the traits
        // chosen above, so the flag is then ignored without an error.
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

Atom Global_lumio_sampler_getLexicalScopes(MethodEnv* env, ScriptObject* /*global*/, Atom function) {
    if (samplerOf(env) == nullptr || !isObjectAtom(function)) return kNullObjectAtom;
    // An object without a call environment, or an environment without scopes, gives the null
    // object. This native answers null where its neighbours answer undefined.
    MethodEnv* callEnv = atomObject(function)->functionCallEnv();
    ScriptObject* scopes = callEnv != nullptr ? callEnv->lexicalScopes() : nullptr;
    return scopes != nullptr ? scopes->toAtom() : kNullObjectAtom;
}

Atom Global_lumio_sampler_getSavedThis(MethodEnv* env, ScriptObject* /*global*/, Atom function) {
    if (samplerOf(env) == nullptr || !isObjectAtom(function)) return kUndefinedAtom;
    MethodClosure* closure = atomObject(function)->asMethodClosure();
    // Only a method closure carries a saved receiver; another kind of object gives undefined, the
    // same answer as without a sampler.
    return closure != nullptr ? closure->savedReceiver() : kUndefinedAtom;
}

String* Global_lumio_sampler_getMasterString(MethodEnv* env, ScriptObject* /*global*/, String* text) {
    // A null text gets the same null answer as a missing sampler, which keeps master() from being
    // called on null.
    if (samplerOf(env) == nullptr || text == nullptr) return nullptr;
    return text->master();
}

bool Global_lumio_sampler_isGetterSetter(MethodEnv* env, ScriptObject* /*global*/, Atom object, Atom qname) {
    // This test comes before the argument checks, so without a sampler even bad arguments answer
    // false instead of throwing.
    if (samplerOf(env) == nullptr) return false;
    Toplevel& toplevel = *env->toplevel();
    // The code below relies on the throw not returning, since it uses the object and then the name
    // with no further test. When both arguments are bad, the error names "object".
    if (!isObjectAtom(object)) toplevel.throwArgumentError(ErrorId::InvalidArgument, "object");
    QNameObject* name = QNameObject::fromAtom(qname);
    if (name == nullptr) toplevel.throwArgumentError(ErrorId::InvalidArgument, "qname");
    Multiname multiname;
    name->toMultiname(multiname);
    // The first binding found along the class chain decides (the traits' bindings include their bases').
    const Binding binding = toplevel.getBinding(atomObject(object)->traits(), &multiname);
    // An ambiguous name answers false; the marker is tested first so that it is not examined as if
    // it were a real binding.
    return binding != kAmbiguousBinding && isAccessorBinding(binding);
}

}  // namespace vexcore
