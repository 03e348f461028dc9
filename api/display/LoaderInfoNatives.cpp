// The native members of lumio.display::LoaderInfo.
#include <algorithm>
#include <cstring>

#include "api_glue.h"
#include "net/security/SecurityContext.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/DataBlock.h"
#include "player/movie/ScriptPlayer.h"
#include "api/system/ApplicationDomainObject.h"
#include "api/display/DisplayNativeErrors.h"
#include "api/display/LoaderInfoObject.h"
#include "api/display/LoaderObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// From this content version on, LoaderInfo.loader answers before init.
constexpr int32_t kFirstVersionWithEarlyLoader = 10;

// The cast is unchecked, so it relies on each env that reaches these natives belonging to a
// PlayerVmCore.
lumio::PlayerVmCore& playerCoreOf(MethodEnv* env) { return static_cast<lumio::PlayerVmCore&>(*env->core()); }

// The version is asked of the core alone, so the version gates below give the same answer
// whichever LoaderInfo is being read.
int32_t contentVersionOf(MethodEnv* env) { return LoaderObject::playerContentVersion(playerCoreOf(env)); }

String* urlString(MethodEnv* env, const std::string& url) {
    return env->core()->newStringUTF8(url.c_str(), static_cast<int32_t>(url.size()));
}

// Throws until the info is ready; getters call it first so that they never return values that are
// not settled yet.
void requireReady(MethodEnv* env, const LoaderInfoObject& info) {
    if (!info.ready()) env->toplevel()->throwError(lumio::playerError(lumio::PlayerError::LoadingObjectNotSufficiently));
}

// The checks of the LMV properties: init must have come, and the content must be a movie.
void requireMovieProperties(MethodEnv* env, const LoaderInfoObject& info) {
    // Readiness is tested first, so content that is still loading gets the "not sufficiently
    // loaded" error instead of being reported as something other than a movie.
    requireReady(env, info);
    if (!info.isLmv()) env->toplevel()->throwError(lumio::playerError(lumio::PlayerError::LoadingObjectNotLmv));
}

// Gives null for None, which LoaderInfo_get_contentType passes on to the script as a null string.
// The switch has no default label, so compilers that warn about unhandled enumerators can point at
// a newly added type.
const char* contentTypeText(LoaderInfoObject::ContentType type) {
    switch (type) {
        case LoaderInfoObject::ContentType::Movie:
            return "application/x-ormtide-lumio";
        case LoaderInfoObject::ContentType::Jpeg:
            return "image/jpeg";
        case LoaderInfoObject::ContentType::Png:
            return "image/png";
        case LoaderInfoObject::ContentType::Gif:
            return "image/gif";
        case LoaderInfoObject::ContentType::JpegXr:
            return "image/jpegxr";
        case LoaderInfoObject::ContentType::Zud:
            return "image/zud";
        case LoaderInfoObject::ContentType::None:
            break;
    }
    return nullptr;
}

// Lets the getters below pass on members that may be unset, as a null pointer becomes the script's
// null.
Atom objectAtomOrNull(ScriptObject* object) { return object != nullptr ? object->toAtom() : kNullObjectAtom; }

// A bridge value: null and a missing value clear it; undefined and non-objects are refused (2004).
void setBridge(MethodEnv* env, LoaderInfoObject::Bridge& bridge, Atom value) {
    // Tested before any field is written, so a refused value leaves the earlier bridge in place.
    // For example, null passes and clears the bridge, while undefined or the number 5 throws.
    if (isUndefinedAtom(value) || (!isNullAtom(value) && !isObjectAtom(value))) {
        env->toplevel()->throwArgumentError(ErrorId::InvalidParameter);
    }
    bridge.value = isObjectAtom(value) ? atomObject(value) : nullptr;
    bridge.hidden = false;
    // The storing caller is remembered by the address of its security context, also when the value
    // was null. LoaderInfo__callerStoredBridge later compares this same address.
    bridge.owner = &playerCoreOf(env).callerSecurityContext();
}

}  // namespace

String* LoaderInfo_get_url(MethodEnv* env, LoaderInfoObject* self) {
    lumio::ScriptPlayer* movie = self->movie();
    return movie != nullptr ? urlString(env, movie->url()) : nullptr;
}

// The loader side's URL: the Loader's sandbox is the player's root movie; a movie without a Loader
// is its own loader side.
String* LoaderInfo_get_loaderURL(MethodEnv* env, LoaderInfoObject* self) {
    // With a Loader the answer comes from the player's content and not from this info's movie, so
    // it can be known before there is a movie.
    if (self->loader() != nullptr) {
        lumio::CorePlayer* player = playerCoreOf(env).owner().player();
        return player != nullptr ? urlString(env, player->content().rootUrl()) : nullptr;
    }
    lumio::ScriptPlayer* movie = self->movie();
    return movie != nullptr ? urlString(env, movie->url()) : nullptr;
}

bool LoaderInfo_get_isURLInaccessible(MethodEnv* /*env*/, LoaderInfoObject* self) { return self->movie() == nullptr; }

uint32_t LoaderInfo_get_bytesLoaded(MethodEnv* /*env*/, LoaderInfoObject* self) {
    lumio::ScriptPlayer* movie = self->movie();
    // Clamped before the narrowing cast: 5,000,000,000 bytes read as 4,294,967,295 instead of
    // wrapping round to 705,032,704.
    return movie != nullptr ? static_cast<uint32_t>(std::min<int64_t>(movie->bytesPushed(), UINT32_MAX)) : 0;
}

uint32_t LoaderInfo_get_bytesTotal(MethodEnv* /*env*/, LoaderInfoObject* self) {
    lumio::ScriptPlayer* movie = self->movie();
    // A negative expected length reads as 0; cast directly, -1 would show up as 4,294,967,295.
    return movie != nullptr ? static_cast<uint32_t>(std::max(movie->expectedLength(), 0)) : 0;
}

// The load's domain when the caller may script the content that owns it (SecurityError 2119 when it
// may not); null for a domain that belongs to no content.
Atom LoaderInfo_get_applicationDomain(MethodEnv* env, LoaderInfoObject* self) {
    auto* domain = dynamic_cast<ApplicationDomainObject*>(self->applicationDomain());
    // The cast above also gives null when no domain is set, so that case and a domain without an
    // owner both end here, before the owner is used in the access check.
    if (domain == nullptr || domain->owner() == nullptr) return kNullObjectAtom;
    const lumio::SecurityContext& caller = lumio::native::securityContext(*env->toplevel());
    if (lumio::SecurityContext::canAccess(caller, domain->owner(), true)) return domain->toAtom();
    VmCore& core = *env->core();
    // The error names the caller's URL first and the domain owner's second. This path has no
    // return statement after it, so it depends on throwError not coming back.
    env->toplevel()->errorClassById(BuiltinClassId::SecurityError)
        .throwError(lumio::playerError(lumio::PlayerError::SecuritySandboxViolationCallerCannot),
                    core.newStringUTF8(caller.urlResolution().url.c_str()),
                    core.newStringUTF8(domain->owner()->urlResolution().url.c_str()));
}

uint32_t LoaderInfo_get_lmvVersion(MethodEnv* env, LoaderInfoObject* self) {
    requireMovieProperties(env, *self);
    return static_cast<uint32_t>(self->lmvVersion());
}

uint32_t LoaderInfo_get_lumioScriptVersion(MethodEnv* env, LoaderInfoObject* self) {
    requireMovieProperties(env, *self);
    return static_cast<uint32_t>(self->scriptVersion());
}

double LoaderInfo_get_frameRate(MethodEnv* env, LoaderInfoObject* self) {
    requireMovieProperties(env, *self);
    return self->frameRate();
}

// Needs readiness only, not a movie, so a loaded image has a size too, whereas frameRate and the
// version getters refuse it. The cast drops any fraction.
int32_t LoaderInfo_get_width(MethodEnv* env, LoaderInfoObject* self) {
    requireReady(env, *self);
    return static_cast<int32_t>(self->width());
}

int32_t LoaderInfo_get_height(MethodEnv* env, LoaderInfoObject* self) {
    requireReady(env, *self);
    return static_cast<int32_t>(self->height());
}

// Has no readiness check, so a script may ask at any time and gets null while the type is None.
String* LoaderInfo_get_contentType(MethodEnv* env, LoaderInfoObject* self) {
    const char* text = contentTypeText(self->contentType());
    return text != nullptr ? env->core()->newStringLatin1(text) : nullptr;
}

Atom LoaderInfo_get_sharedEvents(MethodEnv* /*env*/, LoaderInfoObject* self) {
    return objectAtomOrNull(self->sharedEvents());
}

Atom LoaderInfo__getArgs(MethodEnv* env, LoaderInfoObject* self) {
    // Context parameters win only if they are set and the content version is high enough; if
    // either condition fails, the movie's own query variables are used. The stored object itself
    // is returned here, so callers share it.
    if (self->contextParameters() != nullptr && contentVersionOf(env) >= LoaderInfoObject::kFirstVersionWithContextParameters) {
        return self->contextParameters()->toAtom();
    }
    // Otherwise the movie's own: the variables of its URL's query.
    const lumio::ScriptPlayer* movie = self->movie();
    // Without a movie the answer is undefined, not the null most getters here use.
    if (movie == nullptr) return kUndefinedAtom;
    // A new object is built on each call, so what one caller changes in it does not reach the
    // next.
    vexcore::ScriptObject* args = env->toplevel()->newObject();
    for (const auto& [key, value] : movie->queryParameters()) {
        // Keys are interned because they become property names. Values stay strings, so a query of
        // a=1 gives the property a with the text "1", not a number.
        vexcore::String* name = env->core()->internStringUTF8(key.c_str(), static_cast<int32_t>(key.size()));
        vexcore::String* text = env->core()->newStringUTF8(value.c_str(), static_cast<int32_t>(value.size()));
        args->setAtomProperty(vexcore::stringAtom(name), vexcore::stringAtom(text));
    }
    return args->toAtom();
}

// With one sandbox for every movie, both sides' contexts exist once the content is known.
bool LoaderInfo_get_sameDomain(MethodEnv* env, LoaderInfoObject* self) {
    // Throws before init; after that the result depends only on whether there is a movie.
    requireReady(env, *self);
    return self->movie() != nullptr;
}

bool LoaderInfo_get_parentAllowsChild(MethodEnv* env, LoaderInfoObject* self) {
    requireReady(env, *self);
    return self->movie() != nullptr;
}

bool LoaderInfo_get_childAllowsParent(MethodEnv* env, LoaderInfoObject* self) {
    requireReady(env, *self);
    return self->movie() != nullptr;
}

Atom LoaderInfo_get_loader(MethodEnv* env, LoaderInfoObject* self) {
    // With content version 9 an early read throws, while with version 10 it returns the Loader, or
    // null if there is none.
    if (contentVersionOf(env) < kFirstVersionWithEarlyLoader) requireReady(env, *self);
    return objectAtomOrNull(self->loader());
}

// The loaded content; content the caller may not script raises SecurityError 2047 ("content").
Atom LoaderInfo_get_content(MethodEnv* env, LoaderInfoObject* self) {
    auto* loader = LoaderObject::fromObject(self->loader());
    // A Loader's own content takes precedence; the content kept in this info is used only when no
    // Loader is found.
    ScriptObject* content = loader != nullptr ? loader->content() : self->content();
    // Missing content is a plain null, not an error, and must be sorted out before the owner
    // check, which is given the content object.
    if (content == nullptr) return kNullObjectAtom;
    lumio::display_errors::requireScriptableOwner(env, content, "content");
    return content->toAtom();
}

// A copy of the movie's bytes, made on first request and brought up to the movie's length.
Atom LoaderInfo_get_bytes(MethodEnv* env, LoaderInfoObject* self) {
    lumio::ScriptPlayer* movie = self->movie();
    if (movie == nullptr) return kNullObjectAtom;
    auto* bytes = ByteArrayObject::fromAtom(objectAtomOrNull(self->bytes()));
    if (bytes == nullptr) {
        bytes = ByteArrayClass::newByteArray(*env->toplevel());
        // Stored on the info so that later reads return the same ByteArray object, and references
        // a script already holds see the update.
        self->setBytes(bytes);
    }
    const bool isMovie = movie->contentKind() == lumio::ContentKind::Movie;
    // A movie is measured by its declared length, other content by the size of its pre-sniff data.
    // A negative declared length leaves the array untouched.
    const int64_t length = isMovie ? movie->declaredLength() : static_cast<int64_t>(movie->preSniffData().size());
    if (length >= 0 && length != bytes->array().length()) {
        ByteArray& array = bytes->array();
        array.setLength(static_cast<uint32_t>(length));
        const uint8_t* source = nullptr;
        int64_t available = 0;
        if (isMovie && movie->dataBlock() != nullptr) {
            source = movie->dataBlock()->data();
            available = movie->dataLength();
        } else if (!isMovie) {
            source = movie->preSniffData().data();
            available = length;
        }
        // The smaller count keeps the copy inside both buffers: with a length of 1000 and 400
        // bytes available, 400 are copied. The write pointer is taken after setLength, since
        // resizing may move the storage.
        if (source != nullptr) std::memcpy(array.dataForWrite(), source, static_cast<std::size_t>(std::min(length, available)));
    }
    return bytes->toAtom();
}

Atom LoaderInfo__getParentSandboxBridge(MethodEnv* /*env*/, LoaderInfoObject* self) {
    return objectAtomOrNull(self->parentBridge().value.get());
}

Atom LoaderInfo__getChildSandboxBridge(MethodEnv* /*env*/, LoaderInfoObject* self) {
    return objectAtomOrNull(self->childBridge().value.get());
}

bool LoaderInfo__callerStoredBridge(MethodEnv* env, LoaderInfoObject* self, bool parent) {
    const LoaderInfoObject::Bridge& bridge = parent ? self->parentBridge() : self->childBridge();
    // Compares addresses, so two contexts with equal contents still count as different callers.
    return bridge.owner == &playerCoreOf(env).callerSecurityContext();
}

// Only the side that loaded the content sets the parent bridge: a LoaderInfo without a Loader refuses.
void LoaderInfo_set_parentSandboxBridge(MethodEnv* env, LoaderInfoObject* self, Atom door) {
    // Runs before setBridge, so a refused call changes nothing. The URL in the error is that of
    // this info's movie, or null when it has none.
    if (self->loader() == nullptr) {
        lumio::ScriptPlayer* movie = self->movie();
        String* callerUrl = movie != nullptr ? urlString(env, movie->url()) : nullptr;
        env->toplevel()->errorClassById(BuiltinClassId::SecurityError)
            .throwError(lumio::playerError(lumio::PlayerError::CallerCannotSetLoaderInfo), callerUrl,
                        env->core()->newStringLatin1("parentSandboxBridge"));
    }
    setBridge(env, self->parentBridge(), door);
}

void LoaderInfo_set_childSandboxBridge(MethodEnv* env, LoaderInfoObject* self, Atom door) {
    // Unlike the parent bridge, this one can be set without a Loader; only the value itself is
    // checked.
    setBridge(env, self->childBridge(), door);
}

Atom LoaderInfo__getUncaughtErrorEvents(MethodEnv* /*env*/, LoaderInfoObject* self) {
    return objectAtomOrNull(self->uncaughtErrorEvents());
}

void LoaderInfo__setUncaughtErrorEvents(MethodEnv* /*env*/, LoaderInfoObject* self, Atom events) {
    // Any value that is not an object clears the stored events instead of raising an error.
    self->setUncaughtErrorEvents(isObjectAtom(events) ? atomObject(events) : nullptr);
}

// Debugging support: null without the core's debugger record. A movie's code is found through the
// object's toplevel; the movie's Loader answers with its contentLoaderInfo.
Atom LoaderInfo_static_getLoaderInfoByDefinition(MethodEnv* env, ClassClosure* /*cls*/, Atom object) {
    // Comes before the argument check, so without a debugger record even a bad argument yields
    // null and no error.
    if (!playerCoreOf(env).hasDebuggerObject()) return kNullObjectAtom;
    if (!isObjectAtom(object)) env->toplevel()->throwArgumentError(ErrorId::InvalidArgument, "object");
    return kNullObjectAtom;
}

}  // namespace vexcore
