/*
 * Serves the calls of a script video object by finding the display node behind it and acting on
 * that node. Construction is handled apart; every other method goes through one node lookup and
 * then a switch. Attaching, clearing and the size getters work on the node and its picture, while
 * smoothing and deblocking are packed together in one flags byte of the node's video character. A
 * getter that finds no node, picture or character leaves the result undefined.
 */
#include "player/legacy/natives/LegacyVideoNatives.h"

#include "base/geom/SaturatingConversion.h"
#include "display/list/SObject.h"
#include "display/list/SObjectFlags.h"
#include "player/legacy/LegacyNodeObjects.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyNativeArgumentReaders.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/video/VideoCharacterFlags.h"
#include "player/movie/video/VideoNodePicture.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

namespace {

using VideoMethod = LegacyVideoMethod;
using namespace native_arguments;

// The last content version for which attachVideo passes false as its final argument: version 7
// gives false, version 8 gives true.
constexpr int32_t kLastOlderContentVersion = 7;

// An object argument is a source to show; anything else lets go of the source shown.
void attachVideo(NativeCallRecord& call, SObject& node) {
    // A call with no argument keeps the current source, whereas an explicit undefined or null
    // reads as no object and so passes a null source.
    if (call.argc < 1) return;
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* source = NativeCallRecord::objectOfValue(call.args[0]);
    runtime.attachVideoSource(node, source, runtime.contentVersion() > kLastOlderContentVersion);
}

// The width or height of the picture held (shown or cleared), as an unsigned 32-bit number;
// undefined without one.
void pictureSide(NativeCallRecord& call, const SObject& node, bool width) {
    const BitmapRef* picture = currentVideoPicture(node);
    if (picture == nullptr) return;
    const NativeBitmapData& bitmap = picture->bitmap();
    const int32_t side = width ? bitmap.width() : bitmap.height();
    call.result.makeNumber(*call.runtime, static_cast<double>(static_cast<uint32_t>(side)));
}

// The node's video character, which the flags methods read and write; null without one.
CharacterRecord* videoCharacterOf(const SObject& node) {
    const CharacterRecord* shown = node.character();
    // The kind is tested before the record is handed out, because the flags methods go straight to
    // its video part.
    if (shown == nullptr || shown->kind != CharacterKind::Video) return nullptr;
    return ownCharacterRecord(shown);
}

void setVideoFlags(SObject& node, CharacterRecord& character, uint8_t flags) {
    // Writing the value already held stops here, so a script that sets the same smoothing in every
    // frame does not keep marking the node dirty.
    if (flags == character.video.flags) return;
    character.video.flags = flags;
    node.invalidate(bits(SObjectFlag::Dirty));
}

// The deblocking level from a number truncated toward zero (NaN 0), limited to 0..7.
int32_t deblockingLevelAt(NativeCallRecord& call) { return saturatingTruncate(numberAt(call, 1, 0)); }

}  // namespace

void legacyVideoNative(NativeCallRecord* call) {
    const auto method = static_cast<VideoMethod>(call->methodIndex);
    // The object under construction is not a video yet, so this case has to come before the
    // lookup, which asks for an object of kind kVideo.
    if (method == VideoMethod::kConstructor) {
        constructNodeObject(*call, ScriptObjectKind::kVideo);
        return;
    }
    // Converting an object can run script code that removes the clip. It is therefore done before
    // the node is looked up, so that no node pointer is held across it.
    if (method == VideoMethod::kSetDeblocking && call->argc >= 1)
        coerceObjectArgToNumber(*call->runtime, &call->args[0]);
    SObject* found = liveNodeOfCall(*call, ScriptObjectKind::kVideo);
    if (found == nullptr) return;
    SObject& node = *found;
    // This may be null for a live node. Only the four flags cases depend on it, and each tests it
    // for itself.
    CharacterRecord* character = videoCharacterOf(node);
    switch (method) {
        case VideoMethod::kAttachVideo: attachVideo(*call, node); return;
        case VideoMethod::kClear: (void)clearNodeVideoPicture(node); return;
        case VideoMethod::kGetWidth: pictureSide(*call, node, true); return;
        case VideoMethod::kGetHeight: pictureSide(*call, node, false); return;
        case VideoMethod::kGetSmoothing:
            if (character != nullptr) call->result = ScriptAtom::boolean(videoSmoothing(character->video.flags));
            return;
        case VideoMethod::kSetSmoothing:
            // The argument readers count from 1, so truthAt(*call, 1, false) reads args[0]. The
            // new byte is built from the old one, so the deblocking bits are carried along.
            if (character != nullptr && call->argc >= 1)
                setVideoFlags(node, *character, withVideoSmoothing(character->video.flags, truthAt(*call, 1, false)));
            return;
        case VideoMethod::kGetDeblocking:
            if (character != nullptr) call->result.makeInt(videoDeblocking(character->video.flags), *call->runtime);
            return;
        case VideoMethod::kSetDeblocking:
            // The argument is already a number here if it was an object; a level of 2.9 is passed
            // on as 2.
            if (character != nullptr && call->argc >= 1)
                setVideoFlags(node, *character, withVideoDeblocking(character->video.flags, deblockingLevelAt(*call)));
            return;
        default: return;  // the width and height setters do nothing
    }
}

}  // namespace lumio
