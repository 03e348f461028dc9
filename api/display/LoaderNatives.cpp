// The native members of lumio.display::Loader: the argument checks of load and loadBytes, over the
// operations of LoaderObject.
#include <string>
#include <utility>

#include "api_constants.h"
#include "api_glue.h"
#include "net/security/SandboxTypes.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/display/LoaderInfoObject.h"
#include "api/display/LoaderObject.h"
#include "api/net/ScriptUrlRequest.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/Traits.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The values of lumio.system::ImageDecodingPolicy.
constexpr const char* kImageDecodingPolicies[] = {api_constants::ImageDecodingPolicy::ON_DEMAND,
                                                  api_constants::ImageDecodingPolicy::ON_LOAD};

ScriptObject* objectOrNull(Atom value) { return isObjectAtom(value) ? atomObject(value) : nullptr; }

std::string loaderArgumentText(String* text) {
    const StringUtf8Buffer utf8(text);
    return {utf8.data(), static_cast<std::size_t>(utf8.length())};
}

// Whether the decoding policy asks for decoding on load (null is the default, on demand).
bool decodesOnLoad(String* policy) {
    return policy != nullptr && loaderArgumentText(policy) == api_constants::ImageDecodingPolicy::ON_LOAD;
}

// ArgumentError 2008 for a decoding policy outside the enumeration (null is no policy).
void checkImageDecodingPolicy(MethodEnv* env, String* policy) {
    if (policy == nullptr) return;
    const std::string text = loaderArgumentText(policy);
    for (const char* accepted : kImageDecodingPolicies) {
        if (text == accepted) return;
    }
    env->toplevel()->throwArgumentError(ErrorId::ParameterNotAccepted, "imageDecodingPolicy");
}

// A public property of a script object, or undefined when the object has none (reading it throws).
Atom propertyOrUndefined(MethodEnv* env, Atom object, const char* name) {
    VmCore& core = *env->core();
    Atom value = kUndefinedAtom;
    (void)catchScriptException(
        core, [&] { value = env->toplevel()->getPublicProperty(object, core.internConstantStringLatin1(name)); },
        [](ScriptException*) {});
    return value;
}

LoaderObject::LoadContext loadContextOf(bool checkPolicyFile, Atom applicationDomain, Atom securityDomain,
                                        Atom requestedContentParent, Atom parameters, double deblockingFilter,
                                        bool allowCodeImport, bool decodeOnLoad = false) {
    LoaderObject::LoadContext context;
    context.checkPolicyFile = checkPolicyFile;
    context.applicationDomain = objectOrNull(applicationDomain);
    context.securityDomain = objectOrNull(securityDomain);
    context.requestedContentParent = objectOrNull(requestedContentParent);
    context.parameters = objectOrNull(parameters);
    context.deblockingFilter = deblockingFilter;
    context.allowCodeImport = allowCodeImport;
    context.decodeOnLoad = decodeOnLoad;
    return context;
}

}  // namespace

Atom Loader_get_content(MethodEnv* /*env*/, LoaderObject* self) {
    return self->content() != nullptr ? self->content()->toAtom() : kNullObjectAtom;
}

Atom Loader_get_contentLoaderInfo(MethodEnv* /*env*/, LoaderObject* self) {
    LoaderInfoObject* info = self->contentLoaderInfo();
    return info != nullptr ? info->toAtom() : kNullObjectAtom;
}

void Loader__load(MethodEnv* env, LoaderObject* self, Atom request, bool checkPolicyFile, Atom applicationDomain,
                  Atom securityDomain, Atom requestedContentParent, Atom parameters, double deblockingFilter,
                  bool allowCodeImport, String* imageDecodingPolicy) {
    Toplevel& toplevel = *env->toplevel();
    if (!isObjectAtom(request)) toplevel.throwTypeErrorNullParameter("request");
    checkImageDecodingPolicy(env, imageDecodingPolicy);
    lumio::refuseRequestDigest(toplevel, request);
    std::optional<lumio::ScriptUrlRequest> read =
        lumio::readPermittedScriptUrlRequest(env, request, lumio::kRequestMovieOrImage, "Loader.load");
    if (!read) return;
    self->loadUrl(read->url,
                  loadContextOf(checkPolicyFile, applicationDomain, securityDomain, requestedContentParent, parameters,
                                deblockingFilter, allowCodeImport, decodesOnLoad(imageDecodingPolicy)),
                  std::move(read->network));
}

void Loader__loadBytes(MethodEnv* env, LoaderObject* self, Atom bytes, bool checkPolicyFile, Atom applicationDomain,
                       Atom securityDomain, Atom requestedContentParent, Atom parameters, double deblockingFilter,
                       bool allowCodeImport, String* imageDecodingPolicy) {
    ByteArrayObject* array = ByteArrayObject::fromAtom(bytes);
    if (array == nullptr) env->toplevel()->throwTypeErrorNullParameter("bytes");
    checkImageDecodingPolicy(env, imageDecodingPolicy);
    // The bytes are copied: a listener may change the array while the load reports.
    const ByteArray& data = array->array();
    const std::vector<uint8_t> copy(data.data(), data.data() + data.length());
    self->loadBytes(
        copy, loadContextOf(checkPolicyFile, applicationDomain, securityDomain, requestedContentParent, parameters,
                            deblockingFilter, allowCodeImport, decodesOnLoad(imageDecodingPolicy)));
}

void Loader__loadFilePromiseStart(MethodEnv* /*env*/, LoaderObject* self, bool checkPolicyFile,
                                  Atom applicationDomain, Atom securityDomain, Atom requestedContentParent,
                                  Atom parameters, double deblockingFilter, bool allowCodeImport) {
    self->startPromiseLoad(loadContextOf(checkPolicyFile, applicationDomain, securityDomain, requestedContentParent,
                                         parameters, deblockingFilter, allowCodeImport));
}

void Loader__promiseLoadProgress(MethodEnv* env, LoaderObject* self, Atom bytes) {
    ByteArrayObject* array = ByteArrayObject::fromAtom(bytes);
    if (array == nullptr) env->toplevel()->throwTypeErrorNullParameter("bytes");
    ByteArray& data = array->array();
    // A chunk the movie took is the movie's: the array is emptied for the next one.
    if (self->pushPromiseBytes({data.data(), data.length()})) data.setLength(0);
}

void Loader__promiseLoadCompleted(MethodEnv* /*env*/, LoaderObject* self) { self->finishPromiseLoad(); }

void Loader__promiseLoadClose(MethodEnv* /*env*/, LoaderObject* self) { self->finishPromiseLoad(); }

void Loader__dispatchIOErrorEvent(MethodEnv* /*env*/, LoaderObject* self, int32_t errorId) {
    self->failPromiseLoad(errorId);
}

void Loader__unload(MethodEnv* /*env*/, LoaderObject* self, bool stopExecution, bool /*gc*/) {
    self->unload(stopExecution);
}

void Loader__close(MethodEnv* /*env*/, LoaderObject* self) { self->close(); }

// The deblocking strength of a JPEGLoaderContext (content version 10 and later); 0 for any other
// context and when reading it throws.
double Loader__getJPEGLoaderContextdeblockingfilter(MethodEnv* env, LoaderObject* /*self*/, Atom context) {
    ScriptObject* object = objectOrNull(context);
    if (object == nullptr || object->traits() == nullptr || object->traits()->name() == nullptr) return 0;
    if (loaderArgumentText(object->traits()->name()) != "JPEGLoaderContext") return 0;
    const Atom strength = propertyOrUndefined(env, context, "deblockingFilter");
    return isUndefinedAtom(strength) ? 0 : env->core()->atomToNumber(strength);
}

Atom Loader__getUncaughtErrorEvents(MethodEnv* /*env*/, LoaderObject* self) {
    return self->uncaughtErrorEvents() != nullptr ? self->uncaughtErrorEvents()->toAtom() : kNullObjectAtom;
}

void Loader__setUncaughtErrorEvents(MethodEnv* /*env*/, LoaderObject* self, Atom events) {
    self->setUncaughtErrorEvents(objectOrNull(events));
}

}  // namespace vexcore
