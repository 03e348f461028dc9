#include "api/display/LoaderInfoObject.h"

#include "player/core/ApiClassTable.h"
#include "base/containers/RefCountedBlock.h"
#include "player/movie/ScriptPlayer.h"
#include "api/display/BitmapObject.h"
#include "player/vm/ConstantStrings.h"
#include "api/display/LoaderObject.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ClassClosure.h"

namespace vexcore {

namespace {

// The script-version-3 bit of a movie's FileAttributes.
constexpr uint32_t kScriptVersion3Attribute = 0x08;

LoaderInfoObject::ContentType contentTypeOfImage(lumio::ContentKind kind) {
    switch (kind) {
        case lumio::ContentKind::Jpeg:
            return LoaderInfoObject::ContentType::Jpeg;
        case lumio::ContentKind::Png:
            return LoaderInfoObject::ContentType::Png;
        case lumio::ContentKind::Gif:
            return LoaderInfoObject::ContentType::Gif;
        case lumio::ContentKind::JpegXr:
            return LoaderInfoObject::ContentType::JpegXr;
        case lumio::ContentKind::Zud:
            return LoaderInfoObject::ContentType::Zud;
        default:
            return LoaderInfoObject::ContentType::None;
    }
}

// The creation procedure the natives use; the class's own refuses scripts (ArgumentError 2012).
ScriptObject* createLoaderInfoNatively(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) LoaderInfoObject(instances, classObject->prototypePtr());
}

}  // namespace

LoaderInfoObject::~LoaderInfoObject() { releaseMovieHandle(); }

LoaderInfoObject* LoaderInfoObject::create(lumio::PlayerVmCore& core) {
    ClassClosure* classObject = core.apiClasses().get(lumio::ApiClass::LoaderInfo);
    ClassClosure* dispatcherClass = core.apiClasses().get(lumio::ApiClass::EventDispatcher);
    if (classObject == nullptr || dispatcherClass == nullptr) return nullptr;
    Atom argv[1] = {kNullObjectAtom};
    auto* info = fromObject(atomObject(classObject->constructNative(&createLoaderInfoNatively, 0, argv)));
    // The shared-events dispatcher has no target of its own.
    Atom dispatcherArgs[2] = {kNullObjectAtom, kNullObjectAtom};
    info->sharedEvents_ = atomObject(dispatcherClass->construct(1, dispatcherArgs));
    return info;
}

bool LoaderInfoObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        loader_.trace(gc);
        content_.trace(gc);
        applicationDomain_.trace(gc);
        contextParameters_.trace(gc);
        sharedEvents_.trace(gc);
        uncaughtErrorEvents_.trace(gc);
        bytes_.trace(gc);
        parentBridge_.value.trace(gc);
        childBridge_.value.trace(gc);
    }
    return EventDispatcherObject::trace(gc, cursor);
}

void LoaderInfoObject::releaseMovieHandle() {
    if (movieHandle_ == nullptr) return;
    movieHandle_->release();
    movieHandle_ = nullptr;
}

void LoaderInfoObject::reset() {
    width_ = height_ = frameRate_ = 0;
    lmvVersion_ = scriptVersion_ = 0;
    contextParameters_ = nullptr;
    contentType_ = ContentType::None;
    applicationDomain_ = nullptr;
    content_ = nullptr;
    parentBridge_.hidden = false;
    childBridge_.value = nullptr;
    childBridge_.hidden = false;
    bytes_ = nullptr;
    ready_ = false;
    isLmv_ = false;
    releaseMovieHandle();
}

void LoaderInfoObject::attach(lumio::RefCountedBlock* handle, ScriptObject* loader, ScriptObject* content,
                              ScriptObject* domain, bool ready) {
    setMovieHandle(handle);
    loader_ = loader;
    content_ = content;
    applicationDomain_ = domain;
    ready_ = ready;
    uncaughtErrorEvents_ = nullptr;
    for (Bridge* bridge : {&parentBridge_, &childBridge_}) {
        bridge->value = nullptr;
        bridge->hidden = false;
        bridge->owner = nullptr;
    }
    bytes_ = nullptr;
    if (ready) fillProperties();
}

void LoaderInfoObject::setMovieHandle(lumio::RefCountedBlock* handle) {
    if (handle == movieHandle_) return;
    if (handle != nullptr) handle->addRef();
    releaseMovieHandle();
    movieHandle_ = handle;
}

lumio::ScriptPlayer* LoaderInfoObject::movie() {
    if (movieHandle_ == nullptr) return nullptr;
    if (lumio::ScriptPlayer* movie = lumio::ScriptPlayer::fromHandle(*movieHandle_)) return movie;
    // The movie is gone: what the Loader shows is kept, the rest let go.
    releaseMovieHandle();
    if (auto* loader = LoaderObject::fromObject(loader_.get())) content_ = loader->content();
    loader_ = nullptr;
    return nullptr;
}

void LoaderInfoObject::init() {
    ready_ = true;
    if (movie() == nullptr) return;
    fillProperties();
    auto& core = static_cast<lumio::PlayerVmCore&>(*this->core());
    (void)dispatchSimpleEvent(core.constantString(lumio::ConstantString::Init), false, false);
}

void LoaderInfoObject::fillProperties() {
    lumio::ScriptPlayer* described = movie();
    if (described == nullptr) return;
    if (described->contentKind() == lumio::ContentKind::Movie) {
        contentType_ = ContentType::Movie;
        isLmv_ = true;
        lmvVersion_ = described->lmvVersion();
        scriptVersion_ = (described->fileAttributes() & kScriptVersion3Attribute) != 0 ? 3 : 2;
        // The frame's far corner in whole pixels, as the integer division leaves it.
        width_ = described->frameRect().xmax / 20;
        height_ = described->frameRect().ymax / 20;
        frameRate_ = described->frameRate();
        return;
    }
    const ContentType imageType = contentTypeOfImage(described->contentKind());
    auto* loader = LoaderObject::fromObject(loader_.get());
    if (imageType == ContentType::None || loader == nullptr) return;
    content_ = loader->content();
    isLmv_ = false;
    contentType_ = imageType;
    if (auto* bitmap = dynamic_cast<BitmapObject*>(content_.get())) {
        if (BitmapDataObject* pixels = bitmap->bitmapData()) {
            width_ = pixels->width();
            height_ = pixels->height();
        }
    }
}

}  // namespace vexcore
