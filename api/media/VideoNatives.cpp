// The natives of lumio.media::Video: its construction (the size check, the video character its node
// shows), the drawing flags of that character, and the camera or stream it shows.
#include "api_glue.h"
#include "display/list/SObject.h"
#include "display/list/SObjectFlags.h"
#include "api/media/CameraObject.h"
#include "api/media/CameraPermission.h"
#include "api/media/VideoObject.h"
#include "platform/os/Clocks.h"
#include "player/core/CorePlayer.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/video/VideoCharacterFlags.h"
#include "player/movie/video/VideoNodePicture.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The id video objects made by script take in their movie's dictionary.
constexpr uint16_t kScriptVideoCharacterId = 65527;
constexpr int32_t kDefaultVideoWidth = 320;
constexpr int32_t kDefaultVideoHeight = 240;
constexpr int32_t kTwipsPerPixel = 20;
// Content up to this version shares one video character among all its script-made videos.
constexpr int32_t kLastSharedVideoCharacterVersion = 9;

// A new video character of the movie for a width x height video. Content of version 9 and below
// shares one under the reserved id; later content gets one of its own per video, moved at once to
// the freed records so that no lookup finds it and the id stays free.
lumio::CharacterRecord* makeVideoCharacter(lumio::ScriptPlayer& movie, int32_t contentVersion, int32_t width,
                                           int32_t height) {
    lumio::CharacterDictionary& dictionary = movie.dictionary();
    const bool shared = contentVersion <= kLastSharedVideoCharacterVersion;
    lumio::CharacterRecord* character = shared ? dictionary.findOwn(kScriptVideoCharacterId) : nullptr;
    if (character != nullptr) return character->kind == lumio::CharacterKind::Video ? character : nullptr;
    character = dictionary.create(kScriptVideoCharacterId);
    if (character == nullptr) return nullptr;
    character->kind = lumio::CharacterKind::Video;
    character->bounds = lumio::SRECT{0, width * kTwipsPerPixel, 0, height * kTwipsPerPixel};
    character->edgeBounds = character->bounds;
    if (!shared) dictionary.remove(kScriptVideoCharacterId, false);
    return character;
}

}  // namespace

lumio::StreamVideoSource* netStreamVideoSource(ScriptObject* object) {
    auto* core = dynamic_cast<lumio::NetStreamCore*>(object);
    return core != nullptr ? core->videoSource() : nullptr;
}

ScriptObject* VideoObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) VideoObject(instances, classObject->prototypePtr());
}

void Video_ctor(MethodEnv* env, VideoObject* self, int32_t width, int32_t height) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    Toplevel& toplevel = *env->toplevel();
    const lumio::CorePlayer* player = core.owner().player();
    const bool allowed = player != nullptr ? player->isBitmapSizeAllowed(width, height) : width >= 0 && height >= 0;
    if (!allowed) toplevel.rangeErrorClass().throwError(ErrorId::IndexOutOfBounds);

    lumio::SObject* node = self->node();
    const lumio::CharacterRecord* shown = node != nullptr ? node->character() : nullptr;
    if (width == 0 || height == 0) {
        if (shown != nullptr) {
            width = shown->bounds.xmax / kTwipsPerPixel;
            height = shown->bounds.ymax / kTwipsPerPixel;
        } else {
            if (width == 0) width = kDefaultVideoWidth;
            if (height == 0) height = kDefaultVideoHeight;
        }
    }
    self->setSize(width, height);

    if (shown == nullptr) {
        // The running code's movie; engine code's is the toplevel's.
        lumio::ScriptPlayer* movie = lumio::native::scriptPlayer(toplevel);
        if (movie == nullptr) movie = lumio::native::playerToplevel(toplevel).movie();
        lumio::CharacterRecord* character =
            movie != nullptr ? makeVideoCharacter(*movie, lumio::native::callerContentVersion(toplevel), width, height)
                             : nullptr;
        // Without a character the object draws nothing.
        if (character == nullptr) return;
        if (node == nullptr) node = core.createNativeDisplayObject(*self, character, nullptr, lumio::CharacterKind::Sprite);
        else node->setCharacter(character, static_cast<int32_t>(lumio::CharacterKind::Video));
        self->setVideoCharacter(character);
        return;
    }
    if (shown->kind != lumio::CharacterKind::Video) {
        // A timeline object of another kind bound to a Video class: its character is left as it is.
        self->unbindNode();
        lumio::display_errors::invalidMovie(core, shown->movie != nullptr ? shown->movie->url() : std::string());
    }
    self->setVideoCharacter(lumio::ownCharacterRecord(shown));
}

void Video_clear(MethodEnv* /*env*/, VideoObject* self) { self->clearPicture(); }

// The size of the frames of the source shown: a camera's or a stream's last frame; 0 before one.
int32_t Video_get_videoWidth(MethodEnv* /*env*/, VideoObject* self) { return self->frameWidth(); }
int32_t Video_get_videoHeight(MethodEnv* /*env*/, VideoObject* self) { return self->frameHeight(); }

void Video_attachCamera(MethodEnv* env, VideoObject* self, Atom camera) {
    requireCameraPermission(env);
    self->attachCamera(isObjectAtom(camera) ? atomObject(camera) : nullptr, playerCameraInstance(env, camera),
                       platform::getTimerMillis());
}

void Video_attachNetStream(MethodEnv* /*env*/, VideoObject* self, Atom stream) {
    ScriptObject* streamObject = isObjectAtom(stream) ? atomObject(stream) : nullptr;
    self->attachNetStream(streamObject, netStreamVideoSource(streamObject), platform::getTimerMillis());
}

int32_t Video_get_deblocking(MethodEnv* /*env*/, VideoObject* self) {
    const lumio::CharacterRecord* character = self->videoCharacter();
    if (character == nullptr) return 0;
    return lumio::videoDeblocking(character->video.flags);
}

void Video_set_deblocking(MethodEnv* /*env*/, VideoObject* self, int32_t value) {
    lumio::CharacterRecord* character = self->videoCharacter();
    if (character == nullptr) return;
    const uint8_t flags = lumio::withVideoDeblocking(character->video.flags, value);
    if (flags == character->video.flags) return;
    character->video.flags = flags;
    self->redraw();
}

bool Video_get_smoothing(MethodEnv* /*env*/, VideoObject* self) {
    const lumio::CharacterRecord* character = self->videoCharacter();
    return character != nullptr && lumio::videoSmoothing(character->video.flags);
}

// Sets the flag as well as clearing it.
void Video_set_smoothing(MethodEnv* /*env*/, VideoObject* self, bool value) {
    lumio::CharacterRecord* character = self->videoCharacter();
    if (character == nullptr) return;
    const uint8_t flags = lumio::withVideoSmoothing(character->video.flags, value);
    if (flags == character->video.flags) return;
    character->video.flags = flags;
    self->redraw();
}

}  // namespace vexcore
