#include "api/display/LoaderObject.h"

#include <algorithm>
#include <vector>

#include "display/list/ChildList.h"
#include "display/list/SObject.h"
#include "net/security/SecurityContext.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "base/errors/PlayerErrorTable.h"
#include "base/containers/RefCountedBlock.h"
#include "api/events/EventConstruction.h"
#include "player/movie/ImageMovieWriter.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/display/CharacterBitmaps.h"
#include "api/system/ApplicationDomainObject.h"
#include "api/display/BitmapObject.h"
#include "player/vm/ConstantStrings.h"
#include "api/display/LoaderInfoObject.h"
#include "api/display/LoaderMovies.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Multiname.h"
#include "vm/core/ScriptException.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The content the player plays, when it plays a movie (its Loaders' movies live there).
lumio::PlayerMovieContent* movieContentOf(lumio::PlayerVmCore& core) {
    lumio::CorePlayer* player = core.owner().player();
    return player != nullptr ? dynamic_cast<lumio::PlayerMovieContent*>(&player->content()) : nullptr;
}

[[noreturn]] void throwArgumentErrorNaming(Toplevel& toplevel, lumio::PlayerError error, const char* name) {
    toplevel.throwArgumentError(lumio::playerError(error), toplevel.core()->newStringLatin1(name));
}

[[noreturn]] void throwIllegalOperationNaming(Toplevel& toplevel, lumio::PlayerError error, const char* name) {
    toplevel.errorClassById(BuiltinClassId::IllegalOperationError)
        .throwError(lumio::playerError(error), toplevel.core()->newStringLatin1(name));
}

}  // namespace

LoaderObject::~LoaderObject() {
    if (movieHandle_ != nullptr) movieHandle_->release();
}

ScriptObject* LoaderObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) LoaderObject(instances, classObject->prototypePtr());
}

bool LoaderObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        content_.trace(gc);
        contentLoaderInfo_.trace(gc);
        uncaughtErrorEvents_.trace(gc);
        applicationDomain_.trace(gc);
        requestedContentParent_.trace(gc);
    }
    return DisplayObjectObject::trace(gc, cursor);
}

int32_t LoaderObject::playerContentVersion(lumio::PlayerVmCore& core) {
    lumio::CorePlayer* player = core.owner().player();
    return player != nullptr ? player->contentVersion() : core.owner().rootContentVersion();
}

lumio::PlayerVmCore* LoaderObject::playerCore() const { return dynamic_cast<lumio::PlayerVmCore*>(core()); }

LoaderInfoObject* LoaderObject::contentLoaderInfo() {
    // Made with the Loader's first use and attached to no movie, this Loader and no content.
    if (contentLoaderInfo_.get() == nullptr) {
        lumio::PlayerVmCore* core = playerCore();
        if (core == nullptr) return nullptr;
        contentLoaderInfo_ = LoaderInfoObject::create(*core);
        if (contentLoaderInfo_.get() != nullptr) contentLoaderInfo_->attach(nullptr, this, nullptr, nullptr, false);
    }
    return contentLoaderInfo_.get();
}

lumio::ScriptPlayer* LoaderObject::movie() const {
    return movieHandle_ != nullptr ? lumio::ScriptPlayer::fromHandle(*movieHandle_) : nullptr;
}

void LoaderObject::prepareLoad(const LoadContext& context) {
    lumio::PlayerVmCore& core = *playerCore();
    // The load may name only a domain of the caller's own realm; a domain that belongs to no content
    // is not checked.
    auto* domain = dynamic_cast<ApplicationDomainObject*>(context.applicationDomain);
    if (domain != nullptr && domain->owner() != nullptr &&
        domain->owner()->getRealm(lumio::SecurityContext::Realm::kActive) !=
            core.callerSecurityContext().getRealm(lumio::SecurityContext::Realm::kActive)) {
        scriptToplevel().errorClassById(BuiltinClassId::SecurityError)
            .throwError(lumio::playerError(lumio::PlayerError::ProvidedParameterLoaderContextApplicationDomain));
    }
    const bool contextHonoured = playerContentVersion(core) >= LoaderInfoObject::kFirstVersionWithContextParameters;
    // The requested parent may not be a Loader; the parameters must all be texts.
    if (contextHonoured && fromObject(context.requestedContentParent) != nullptr) {
        throwArgumentErrorNaming(scriptToplevel(), lumio::PlayerError::ParameterCannotLoader,
                                 "LoaderContext.requestedContentParent");
    }
    if (contextHonoured && context.parameters != nullptr) {
        for (int32_t index = context.parameters->nextNameIndex(0); index > 0;
             index = context.parameters->nextNameIndex(index)) {
            if (!isStringAtom(context.parameters->nextValue(index))) {
                throwArgumentErrorNaming(scriptToplevel(), lumio::PlayerError::ParameterObjectStringValues,
                                         "LoaderContext.parameters");
            }
        }
    }
    // Unloading resets the info: the new load's parameters go in after it.
    unload(false);
    if (contextHonoured) contentLoaderInfo()->setContextParameters(context.parameters);
}

void LoaderObject::checkBytesContext(const LoadContext& context) {
    Toplevel& toplevel = scriptToplevel();
    if (context.securityDomain != nullptr) {
        throwIllegalOperationNaming(toplevel, lumio::PlayerError::ParameterNull, "LoaderContext.securityDomain");
    }
    if (context.checkPolicyFile) {
        throwIllegalOperationNaming(toplevel, lumio::PlayerError::ParameterFalse, "LoaderContext.checkPolicyFile");
    }
    if (context.applicationDomain == nullptr) toplevel.throwArgumentError(ErrorId::NullArgument);
}

bool LoaderObject::createMovie(std::string url, const LoadContext& context) {
    lumio::PlayerMovieContent* content = movieContentOf(*playerCore());
    if (content == nullptr || node() == nullptr) return false;
    allowCodeImport_ = context.allowCodeImport;
    deblockingFilter_ = context.deblockingFilter;
    decodeOnLoad_ = context.decodeOnLoad;
    applicationDomain_ = context.applicationDomain;
    const bool contextHonoured =
        playerContentVersion(*playerCore()) >= LoaderInfoObject::kFirstVersionWithContextParameters;
    requestedContentParent_ = contextHonoured ? context.requestedContentParent : nullptr;
    contentLoaderInfo()->setApplicationDomain(context.applicationDomain);
    url_ = std::move(url);
    lumio::PlayerVmCore& core = *playerCore();
    lumio::ScriptPlayer& loaded = content->loaderMovies().create(core, *this, *node(), url_,
                                                                 core.callerSecurityContext(), core.callingMovie());
    movieHandle_ = loaded.getHandle();
    movieHandle_->addRef();
    contentLoaderInfo()->setMovieHandle(movieHandle_);
    state_ = State::Loading;
    return !content->loaderMovies().refused(loaded);
}

void LoaderObject::loadBytes(std::span<const uint8_t> bytes, const LoadContext& context) {
    lumio::PlayerVmCore& core = *playerCore();
    if (bytes.empty()) {
        scriptToplevel().throwArgumentError(
            lumio::playerError(lumio::PlayerError::ByteArrayParameterLoaderLoadBytes));
    }
    // Bytes carry no security domain and no policy file; they load into a given application domain.
    checkBytesContext(context);
    prepareLoad(context);
    fromBytes_ = true;
    if (!createMovie(lumio::requestingMovieUrl(core), context)) return;
    // The bytes go in at once, as one stream that ends with them.
    lumio::ScriptPlayer& loaded = *movie();
    const auto length = static_cast<int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX));
    loaded.setExpectedLength(length);
    loaded.pushData(bytes.data(), length);
    loaded.streamDone(true);
}

void LoaderObject::loadUrl(std::string_view url, const LoadContext& context, lumio::UrlRequestBody request) {
    prepareLoad(context);
    fromBytes_ = false;
    lumio::PlayerVmCore& core = *playerCore();
    lumio::CorePlayer* player = core.owner().player();
    if (player == nullptr) return;
    lumio::LocalUrlTarget target =
        lumio::resolveLocalUrl(url, lumio::requestingMovieUrl(core), player->masterPlayer().application());
    if (!createMovie(target.url, context)) return;
    urlFeed_ =
        std::make_unique<LoaderUrlFeed>(*player, *movie(), *contentLoaderInfo(), std::move(target), std::move(request));
}

void LoaderObject::startPromiseLoad(const LoadContext& context) {
    lumio::PlayerVmCore& core = *playerCore();
    checkBytesContext(context);
    prepareLoad(context);
    fromBytes_ = true;
    if (!createMovie(lumio::requestingMovieUrl(core), context)) return;
    promiseLoading_ = true;
    (void)contentLoaderInfo()->dispatchSimpleEvent(core.constantString(lumio::ConstantString::Open), false, false);
}

bool LoaderObject::pushPromiseBytes(std::span<const uint8_t> bytes) {
    lumio::ScriptPlayer* loaded = movie();
    if (!promiseLoading_ || bytes.empty() || loaded == nullptr) return false;
    loaded->pushData(bytes.data(), static_cast<int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    return true;
}

void LoaderObject::finishPromiseLoad() {
    lumio::ScriptPlayer* loaded = movie();
    if (!promiseLoading_) return;
    promiseLoading_ = false;
    if (loaded == nullptr) return;
    loaded->setExpectedLength(static_cast<int32_t>(std::min<int64_t>(loaded->bytesPushed(), INT32_MAX)));
    loaded->streamDone(true);
}

void LoaderObject::failPromiseLoad(int32_t errorId) {
    promiseLoading_ = false;
    lumio::PlayerVmCore& core = *playerCore();
    (void)contentLoaderInfo()->dispatchIOErrorEvent(core.constantString(lumio::ConstantString::IoError), false, false,
                                                    errorId, nullptr);
}

void LoaderObject::dropMovie() {
    urlFeed_.reset();
    lumio::ScriptPlayer* loaded = movie();
    lumio::PlayerVmCore* core = playerCore();
    lumio::PlayerMovieContent* content = core != nullptr ? movieContentOf(*core) : nullptr;
    if (loaded != nullptr && content != nullptr) content->loaderMovies().release(*core, *loaded);
    if (movieHandle_ != nullptr) {
        movieHandle_->release();
        movieHandle_ = nullptr;
    }
}

void LoaderObject::unload(bool /*stop*/) {
    // The timelines of the movie stop with it: its entry is retired either way.
    LoaderInfoObject* info = contentLoaderInfo();
    info->reset();
    if (ScriptObject* old = content_.get()) {
        content_ = nullptr;
        lumio::PlayerVmCore& core = *playerCore();
        (void)info->dispatchSimpleEvent(core.constantString(lumio::ConstantString::Unload), false, false);
        auto* shown = DisplayObjectObject::fromObject(old);
        lumio::SObject* oldNode = shown != nullptr ? shown->node() : nullptr;
        if (oldNode != nullptr && oldNode->parent() == node()) lumio::ChildList::removeChild(*oldNode, true);
    }
    state_ = State::Idle;
    applicationDomain_ = nullptr;
    promiseLoading_ = false;
    dropMovie();
}

void LoaderObject::close() {
    // Bytes load at once: only a URL's stream and a file promise's load can be closed.
    if (urlFeed_ != nullptr) {
        urlFeed_.reset();
        return;
    }
    if (!promiseLoading_) {
        scriptToplevel().throwIOError(lumio::playerError(lumio::PlayerError::URLStreamObjectDoesNot));
    }
    promiseLoading_ = false;
}

void LoaderObject::attachContent(ScriptObject* content) {
    content_ = content;
    if (content == nullptr) return;
    if (ScriptObject* parent = requestedContentParent_.get()) {
        addToRequestedParent(*parent, *content);
        return;
    }
    addUnderLoader(*content);
}

void LoaderObject::addUnderLoader(ScriptObject& content) {
    auto* shown = DisplayObjectObject::fromObject(&content);
    lumio::SObject* contentNode = shown != nullptr ? shown->node() : nullptr;
    if (contentNode == nullptr || node() == nullptr || contentNode->parent() == node()) return;
    lumio::ChildList::addChildAt(*contentNode, *node(), 0, true);
}

void LoaderObject::addToRequestedParent(ScriptObject& parent, ScriptObject& content) {
    lumio::PlayerVmCore& core = *playerCore();
    Atom thrown = kUndefinedAtom;
    const bool added = catchScriptException(
        core,
        [&] {
            Toplevel& toplevel = scriptToplevel();
            const Multiname addChild = toplevel.publicName(core.internConstantStringLatin1("addChild"));
            Atom argv[2] = {parent.toAtom(), content.toAtom()};
            (void)toplevel.callproperty(parent.toAtom(), &addChild, 1, argv, toplevel.toVTable(parent.toAtom()));
        },
        [&](ScriptException* exception) { thrown = exception->value(); });
    if (added) return;
    addUnderLoader(content);
    (void)contentLoaderInfo()->dispatchAsyncErrorEvent(core.constantString(lumio::ConstantString::AsyncError), false,
                                                       false,
                                                       static_cast<int32_t>(lumio::PlayerError::ErrorThrownLoaderCalled),
                                                       core.newStringLatin1("addChild"), &thrown);
}

ScriptObject* LoaderObject::decodeImageContent(lumio::ScriptPlayer& loaded) {
    lumio::PlayerVmCore& core = *playerCore();
    // The image of the movie written around the loaded file.
    const lumio::CharacterRecord* image = loaded.dictionary().find(lumio::kWrappedImageId);
    const std::optional<lumio::ImageRecord> record =
        image != nullptr ? lumio::characterImageRecord(*image) : std::nullopt;
    if (!record) return nullptr;
    // The content is of the Loader's own toplevel, as its errors are.
    const lumio::ApiClassTable& classes = lumio::apiClassesFor(*this);
    ClassClosure* bitmapDataClass = classes.get(lumio::ApiClass::BitmapData);
    ClassClosure* bitmapClass = classes.get(lumio::ApiClass::Bitmap);
    if (bitmapDataClass == nullptr || bitmapClass == nullptr) return nullptr;
    // The store comes from the image, not from the constructor's size and fill.
    auto* pixels = BitmapDataObject::fromObject(BitmapDataObject::createInstance(bitmapDataClass));
    if (pixels == nullptr || !pixels->decodeImageRecord(*record, playerContentVersion(core), decodeOnLoad_)) {
        return nullptr;
    }
    Atom bitmapArguments[2] = {kNullObjectAtom, pixels->toAtom()};
    return atomObject(bitmapClass->construct(1, bitmapArguments));
}

void LoaderObject::onComplete() {
    if (state_ == State::Initialised) {
        sendComplete();
        return;
    }
    if (state_ == State::Loading || (state_ == State::Idle && fromBytes_)) state_ = State::CompletedBeforeInit;
}

bool LoaderObject::onInit(ScriptObject* root) {
    // An image becomes its Bitmap now; one that does not decode ends the load instead.
    lumio::ScriptPlayer* loaded = movie();
    if (root == nullptr && loaded != nullptr && loaded->contentKind() != lumio::ContentKind::Movie) {
        root = decodeImageContent(*loaded);
        if (root == nullptr) {
            const int32_t id = static_cast<int32_t>(lumio::PlayerError::LoadedFileUnknownType);
            onLoadError(id, "Error #" + std::to_string(id) + ": " + lumio::playerErrorTable().text(id));
            return false;
        }
    }
    if (root != nullptr) attachContent(root);
    LoaderInfoObject* info = contentLoaderInfo();
    info->setContent(content_.get());
    info->init();
    // The Loader's parent hears of the content (an inline image's field lays its text out around it);
    // init's listeners may have moved the Loader.
    lumio::SObject* parent = node() != nullptr ? node()->parent() : nullptr;
    if (DisplayObjectObject* owner = DisplayObjectObject::ofNode(parent)) {
        owner->childContentArrived(*this, info->width(), info->height());
    }
    if (state_ == State::CompletedBeforeInit) {
        state_ = State::Initialised;
        sendComplete();
    } else if (state_ == State::Loading) {
        state_ = State::Initialised;
    }
    return true;
}

void LoaderObject::nameMovieDomain(lumio::ScriptPlayer& loaded) {
    auto* named = dynamic_cast<ApplicationDomainObject*>(applicationDomain_.get());
    lumio::PlayerVmCore& core = *playerCore();
    const lumio::SecurityContext* owner = core.decidedSecurityContext(loaded);
    lumio::PlayerToplevel* toplevel = core.toplevelForPlayer(&loaded);
    if (named == nullptr || owner == nullptr || toplevel == nullptr) return;
    // The caller's object keeps its owner (script may hold it or name it for other loads): the movie's
    // content gets an object of its own over the same domain (over one of its own sandbox when it runs
    // in another toplevel), of the movie's toplevel, which its LoaderInfo answers.
    ApplicationDomainObject* own =
        ApplicationDomainObject::wrapIn(*toplevel, core.domainEnvForLoad(loaded, named->domainEnv()), owner);
    if (own == nullptr) return;
    contentLoaderInfo()->setApplicationDomain(own);
    core.setMovieDomain(loaded, *own);
}

void LoaderObject::sendComplete() {
    state_ = State::Idle;
    requestedContentParent_ = nullptr;
    lumio::PlayerVmCore& core = *playerCore();
    (void)contentLoaderInfo()->dispatchSimpleEvent(core.constantString(lumio::ConstantString::Complete), false, false);
}

LoaderInfoObject* LoaderObject::endFailedLoad() {
    state_ = State::Idle;
    requestedContentParent_ = nullptr;
    LoaderInfoObject* info = contentLoaderInfo();
    info->attach(movieHandle_, this, nullptr, applicationDomain_.get(), false);
    dropMovie();
    return info;
}

void LoaderObject::onLoadError(int32_t errorId, std::string_view text) {
    LoaderInfoObject* info = endFailedLoad();
    lumio::PlayerVmCore& core = *playerCore();
    String* message = core.newStringUTF8(text.data(), static_cast<int32_t>(text.size()));
    (void)info->dispatchIOErrorEventWithText(core.constantString(lumio::ConstantString::IoError), message, errorId);
}

void LoaderObject::onLoadRefused(int32_t errorId, std::string_view requesterUrl, std::string_view movieUrl) {
    LoaderInfoObject* info = endFailedLoad();
    lumio::PlayerVmCore& core = *playerCore();
    String* requester = core.newStringUTF8(requesterUrl.data(), static_cast<int32_t>(requesterUrl.size()));
    String* movie = core.newStringUTF8(movieUrl.data(), static_cast<int32_t>(movieUrl.size()));
    (void)info->dispatchSecurityErrorEvent(errorId, requester, movie);
}

}  // namespace vexcore
