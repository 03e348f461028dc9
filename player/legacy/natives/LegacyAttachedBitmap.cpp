/*
 * Puts a bitmap on a legacy clip as a new child at a depth chosen by script. The call's arguments
 * are converted and checked first, then the bitmap is wrapped in a fresh character, any object at
 * that depth is removed, and the child is placed through the clip's thread. Ownership of the
 * character passes to the child at the end, and the bitmap's user, which the character keeps
 * alive, is pointed at that child.
 */
#include "player/legacy/natives/LegacyAttachedBitmap.h"

#include <memory>
#include <string>

#include "display/list/NodeHost.h"
#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyLevelNames.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/natives/LegacyClipCreation.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "player/legacy/natives/LegacyMovieClipNatives.h"
#include "player/legacy/natives/LegacyNativeArgumentReaders.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/display/BitmapNodeUser.h"
#include "player/movie/display/BitmapObjectCharacter.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

namespace {

using namespace native_arguments;

PixelSnapping pixelSnappingNamed(const std::string& name) {
    // The match is exact and case-sensitive, so "Always" or an empty text gives Auto.
    if (name == "always") return PixelSnapping::Always;
    if (name == "never") return PixelSnapping::Never;
    return PixelSnapping::Auto;
}

// A new bitmap-object character of the movie showing bitmap, whose changes its user hears. It is in
// no dictionary: the node that shows it owns it.
std::shared_ptr<CharacterRecord> makeBitmapCharacter(ScriptPlayer& movie, std::shared_ptr<NativeBitmapData> bitmap,
                                                     std::shared_ptr<BitmapNodeUser> user) {
    auto character = std::make_shared<CharacterRecord>();
    character->movie = &movie;
    // The raw user pointer is taken here, before the move below empties the local one.
    showBitmapInCharacter(*character, std::move(bitmap), user.get());
    character->bitmapUser = std::move(user);
    return character;
}

}  // namespace

void attachBitmapToClip(NativeCallRecord& call) {
    if (call.argc < 2) return;
    LegacyRuntime& runtime = *call.runtime;
    // Every argument is read before the clip is looked up: the conversions may run script code.
    const std::shared_ptr<NativeBitmapData> bitmap = resolveBitmapArg(call, call.args[0], true);
    // The sum is made in 64 bits so that an extreme depth from script cannot overflow; it is
    // narrowed only after the range check below.
    const int64_t depth = static_cast<int64_t>(intAt(call, 2, 0)) + kScriptDepthOffset;
    if (call.argc >= 3) coerceObjectArgToString(runtime, &call.args[2]);
    const PixelSnapping snapping = call.argc >= 3 ? pixelSnappingNamed(textAt(call, 3)) : PixelSnapping::Auto;
    const bool smoothing = truthAt(call, 4, false);
    if (bitmap == nullptr || !bitmap->isValid() || depth < 0 || depth > kHighestLevelWithoutPrivilege) return;
    ScriptThread* clip = liveClip(call);
    if (clip == nullptr || call.thread == nullptr) return;
    SObject& node = *clipNode(*clip);
    auto user = std::make_shared<BitmapNodeUser>(node.host().gc());
    // The user is passed as a copy, because it is needed again once the child exists.
    std::shared_ptr<CharacterRecord> character = makeBitmapCharacter(clip->movie(), bitmap, user);
    character->bitmap->pixelSnapping = snapping;
    character->bitmap->smoothing = smoothing;
    const auto kind = static_cast<int32_t>(character->kind);
    PlacementRecord record;
    // The record holds only a raw pointer: the local shared pointer must keep the character alive
    // until the child takes it over.
    record.character = {character.get(), kind, true};
    record.depth = static_cast<int32_t>(depth);
    record.timeline = clip;
    record.set(PlaceFlag::HasCharacter);
    (void)Placement::removeObjectAtDepth(node, record.depth);
    SObject* child = clip->placeForScript(node, record);
    // When placement fails, the new character is freed on return, but the object formerly at this
    // depth is already gone.
    if (child == nullptr) return;
    child->setOwnCharacter(std::move(character), kind);
    // The new child redraws when the bitmap's pixels change.
    user->setNode(child);
}

}  // namespace lumio
