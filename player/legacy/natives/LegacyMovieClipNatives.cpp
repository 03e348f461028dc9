/*
 * Carries out the native methods that script calls on a legacy movie clip. legacyMovieClipNative
 * converts the arguments first, then checks that the clip still exists, and only then runs the
 * method, since conversions can run script that removes the clip. For the same reason swapDepths
 * and setMask fetch their node again after looking up a target. Two numberings meet here: script
 * depths are shifted by 16384 to get child list depths, and readers such as textAt and intAt count
 * arguments from 1 while call.args and call.arg count from 0.
 */
#include "player/legacy/natives/LegacyMovieClipNatives.h"

#include <algorithm>
#include <optional>
#include <string>

#include "display/list/ChildList.h"
#include "display/list/NodeTransformProperties.h"
#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyLevelNames.h"
#include "player/legacy/LegacyNodeObjects.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyAttachedBitmap.h"
#include "player/legacy/natives/LegacyClipCacheProperties.h"
#include "player/legacy/natives/LegacyClipCreation.h"
#include "player/legacy/natives/LegacyClipFilters.h"
#include "player/legacy/natives/LegacyClipGeometry.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "player/legacy/natives/LegacyGeometryObjects.h"
#include "player/legacy/natives/LegacyNativeArgumentReaders.h"
#include "player/legacy/natives/LegacyTransform.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

using ClipMethod = LegacyMovieClipMethod;
using namespace native_arguments;

// Converts the arguments as the method reads them (numbered from 1), running what getters and
// conversions run; the clip is looked up only afterwards.
void convertArguments(NativeCallRecord& call, ClipMethod method) {
    LegacyRuntime& runtime = *call.runtime;
    const auto number = [&](int32_t index) {
        if (index <= call.argc) coerceObjectArgToNumber(runtime, &call.args[index - 1]);
    };
    const auto text = [&](int32_t index) {
        if (index <= call.argc) coerceObjectArgToString(runtime, &call.args[index - 1]);
    };
    const auto name = [&](int32_t index) {
        if (index <= call.argc) call.args[index - 1] = toNameAtom(runtime, call.args[index - 1].unwrapped());
    };
    switch (method) {
        case ClipMethod::kAttachMovie:
            // With too few arguments nothing is converted, matching the same test in the
            // dispatcher, so a call that will do nothing runs no conversions either.
            if (call.argc < 3) return;
            text(1);
            name(2);
            number(3);
            return;
        case ClipMethod::kDuplicateMovieClip:
            if (call.argc < 2) return;
            name(1);
            number(2);
            return;
        case ClipMethod::kHitTest:
            if (call.argc >= 2) {
                number(1);
                number(2);
            } else {
                text(1);
            }
            return;
        case ClipMethod::kStartDrag:
            // The first argument is only read as a truth value later and is left as it is; the
            // four limits become numbers.
            for (int32_t i = 2; i <= 5; ++i) number(i);
            return;
        case ClipMethod::kSwapDepths:
        case ClipMethod::kGetBounds:
        case ClipMethod::kGetRect:
        case ClipMethod::kGotoAndPlay:
        case ClipMethod::kGotoAndStop: text(1); return;
        case ClipMethod::kGetInstanceAtDepth:
        case ClipMethod::kSetTabIndex: number(1); return;
        case ClipMethod::kSetMask:
            // Null and undefined stay as they are, because setMask takes them as a request to
            // remove the mask; as text they would be looked up as a path.
            if (call.argc >= 1 && !isNullOrUndefined(call.args[0])) text(1);
            return;
        default: return;
    }
}

// A new clip as the result, except for version 5 and older code, which gets none.
void answerNewClip(NativeCallRecord& call, ScriptThread* made) {
    if (made != nullptr && !runsVersion5Code(*call.runtime)) call.result.makeMovieClip(*call.runtime, made);
}

// The internal depth of a script depth value (the 32-bit integer conversion plus 16384).
int64_t internalDepthOf(NativeCallRecord& call, int32_t index) {
    // The sum is made in 64 bits because the largest 32-bit depth, 2147483647, plus 16384 no
    // longer fits in 32. Callers compare the result with kHighestLevelWithoutPrivilege before
    // narrowing it. Script depth 10 becomes 16394, and a missing argument counts as 0.
    return static_cast<int64_t>(intAt(call, index, 0)) + kScriptDepthOffset;
}

// Exchanges this clip's depth with a given depth or with that of a sibling. A clip with no parent,
// a target under another parent, and a depth above the limit on either side all leave the child
// list unchanged.
void swapDepths(NativeCallRecord& call, SObject& given) {
    SObject* node = &given;
    if (node->parent() == nullptr || call.argc < 1) return;
    int64_t target = 0;
    if (NativeCallRecord::isNumberValue(call.args[0])) {
        target = internalDepthOf(call, 1);
    } else {
        SObject* sibling = targetPathArgToNode(call, call.args[0]);
        node = liveClipNode(call);  // the lookup may run getters that remove the clip
        if (sibling == nullptr || node == nullptr || sibling->parent() != node->parent()) return;
        target = sibling->depth;
    }
    // The node may have been fetched again above, so its parent is read afresh rather than kept
    // from the first test.
    SObject* parent = node->parent();
    if (parent == nullptr || target > kHighestLevelWithoutPrivilege || node->depth > kHighestLevelWithoutPrivilege)
        return;
    ChildList::swapDepths(parent, node->depth, parent, static_cast<int32_t>(target));
}

void nextHighestDepth(NativeCallRecord& call, SObject& node) {
    // Starting at -1 makes a clip without children, or with children only at negative script
    // depths, answer 0. Children at internal depths 1 and 16389 have script depths -16383 and 5,
    // so the answer is 6.
    int32_t highest = -1;
    // A child parked for its unload holds no depth.
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling())
        if (child->depth <= kHighestLevelWithoutPrivilege && !child->has(SObjectFlag::ParkedForUnload))
            highest = std::max(highest, child->depth - kScriptDepthOffset);
    call.result.makeInt(std::max(highest + 1, 0), *call.runtime);
}

void instanceAtDepth(NativeCallRecord& call, SObject& node) {
    if (call.argc < 1 || call.args[0].unwrapped().kind() == ScriptAtom::Kind::kUndefined) return;
    const int64_t depth = internalDepthOf(call, 1);
    if (depth > kHighestLevelWithoutPrivilege) return;
    SObject* child = ChildList::atDepth(node, static_cast<int32_t>(depth));
    ScriptObject* object = child != nullptr ? clipObjectOfNode(*call.runtime, *child) : nullptr;
    // A non-null object implies a non-null child, which the code below relies on when it
    // dereferences the child. An object the caller may not access is answered like an empty depth.
    if (object == nullptr || !call.runtime->canAccessScriptObject(*object, false)) return;
    // A button or a video answers its own object, not the timeline it shows.
    ScriptThread* timeline = hasOwnNodeObject(*child) ? nullptr : nodeTimeline(*child);
    if (timeline != nullptr) {
        call.result.makeMovieClip(*call.runtime, timeline);
    } else {
        call.result.makeObject(object);
    }
}

void gotoFrame(NativeCallRecord& call, ScriptThread& clip, bool play) {
    if (call.argc < 1) return;
    const std::string text = textAt(call, 1);
    int32_t frame = 0;
    // The text may lead to another clip than the one called, so both the jump and the play go to
    // the resolved target. An unresolved reference moves nothing.
    ScriptThread* target = resolveFrameReference(*call.runtime, text.c_str(), &clip, &frame);
    if (target == nullptr) return;
    target->gotoFrame(frame);
    if (play) target->play(false);
}

void stepFrame(ScriptThread& clip, int32_t step) {
    // Frames count from 0 here. Taking at least 0 as the last frame keeps the clamp's bounds in
    // order when a clip has no frames; in a clip of 10 frames, a step forward from 9 stays at 9.
    const int32_t last = std::max(clip.frameCount() - 1, 0);
    clip.gotoFrame(std::clamp(clip.currentFrame() + step, 0, last));
}

void removeByScript(NativeCallRecord& call, ScriptThread& clip, SObject& node) {
    if (isScriptRemovableDepth(*call.runtime, node.depth)) removeClip(*call.runtime, clip);
}

void startDrag(NativeCallRecord& call, SObject& node) {
    std::optional<LegacyRuntime::ClipDragLimits> limits;
    // The second argument alone decides whether there are limits, and those missing after it count
    // as 0: startDrag(true, 10) passes the limits 10, 0, 0, 0, while startDrag(true) passes none.
    if (call.argc >= 2 && call.args[1].unwrapped().kind() != ScriptAtom::Kind::kUndefined)
        limits = LegacyRuntime::ClipDragLimits{intAt(call, 2, 0), intAt(call, 3, 0), intAt(call, 4, 0), intAt(call, 5, 0)};
    call.runtime->startClipDrag(node, truthAt(call, 1, false), limits);
}

void setMask(NativeCallRecord& call, SObject& given) {
    if (call.argc < 1) return;
    SObject* node = &given;
    // The mask stays null for a null or undefined argument, which removes the clip's present mask.
    // A target that is given but not found returns early, keeping that mask and the false result
    // set by the dispatcher.
    SObject* mask = nullptr;
    if (!isNullOrUndefined(call.args[0])) {
        mask = targetPathArgToNode(call, call.args[0]);
        node = liveClipNode(call);  // the lookup may run getters that remove the clip
        if (mask == nullptr || node == nullptr) return;
    }
    call.result.makeBoolean(node->setMask(mask));
}

// A movie's root timeline answers its file's declared and received lengths; a sprite inside a movie
// answers its definition's length for both, its tags being whole once it is defined.
void byteCount(NativeCallRecord& call, ScriptThread& clip, bool total) {
    const ScriptPlayer& movie = clip.movie();
    SObject* node = clipNode(clip);
    const CharacterRecord* sprite = node != nullptr ? node->character() : nullptr;
    double bytes = 0;
    // A clip that is neither a movie timeline nor backed by a character answers 0, and the max
    // below turns a negative length into 0 too.
    if (clip.isMovieTimeline()) {
        bytes = total ? movie.declaredLength() : movie.dataLength();
    } else if (sprite != nullptr) {
        bytes = sprite->span.length;
    }
    call.result.makeNumber(*call.runtime, std::max(bytes, 0.0));
}

// This clip takes the matrix and colour transform of the clip a Transform object shows.
void setTransform(NativeCallRecord& call, SObject& node) {
    const SObject* source = transformClipNode(NativeCallRecord::objectOfValue(call.arg(0)));
    if (source == nullptr) return;
    // Both values are copied before the first write, so a Transform that shows this very clip
    // still supplies its state from before the call.
    const MATRIX matrix = source->matrix;
    const ColorTransform colour = source->auxiliary().colorTransform;
    setNodeMatrix(node, matrix);
    node.setColorTransform(colour);
    markScriptChanged(node);
}

void movieVersion(NativeCallRecord& call, ScriptThread& clip) {
    const ScriptPlayer& movie = clip.movie();
    // Until the movie's header is parsed there is no version to tell, and the answer is -1.
    call.result.makeInt(movie.movieHeaderParsed() ? movie.lmvVersion() : -1, *call.runtime);
}

}  // namespace

// Gives the clip a method works on, or null when the calling timeline or the clip itself has been
// removed, or when the clip has no node. Callers may therefore dereference clipNode of a non-null
// answer, but have to ask again after anything that can run script.
ScriptThread* liveClip(NativeCallRecord& call) {
    if (call.thread != nullptr && call.runtime->clipRemoved(*call.thread)) return nullptr;
    ScriptThread* clip = call.thisValue.toScriptThread();
    if (clip == nullptr || call.runtime->clipRemoved(*clip) || clipNode(*clip) == nullptr) return nullptr;
    return clip;
}

SObject* liveClipNode(NativeCallRecord& call) {
    ScriptThread* clip = liveClip(call);
    return clip != nullptr ? clipNode(*clip) : nullptr;
}

void legacyMovieClipNative(NativeCallRecord* call) {
    const auto method = static_cast<ClipMethod>(call->methodIndex);
    // Set before anything can return early, so these two methods answer false when the clip is
    // gone or an argument is missing.
    if (method == ClipMethod::kHitTest || method == ClipMethod::kSetMask) call->result.makeBoolean(false);
    convertArguments(*call, method);
    ScriptThread* clip = liveClip(*call);
    if (clip == nullptr) return;
    SObject& node = *clipNode(*clip);
    LegacyRuntime& runtime = *call->runtime;
    switch (method) {
        case ClipMethod::kAttachMovie: {
            if (call->argc < 3) return;
            const std::string symbol = textAt(*call, 1);
            const std::string name = textAt(*call, 2);
            ScriptObject* init = NativeCallRecord::objectOfValue(call->arg(3));
            // attachLibraryClip receives the script depth as given, whereas duplicateClip below
            // receives the internal depth, already shifted and checked.
            answerNewClip(*call, attachLibraryClip(runtime, *clip, symbol.c_str(), name.c_str(), intAt(*call, 3, 0), init));
            return;
        }
        case ClipMethod::kDuplicateMovieClip: {
            if (call->argc < 2) return;
            const std::string name = textAt(*call, 1);
            const int64_t depth = internalDepthOf(*call, 2);
            if (depth > kHighestLevelWithoutPrivilege) return;
            // Index 2 is the third argument here, since arg counts from 0, while the 2 given to
            // internalDepthOf above means the second.
            ScriptObject* init = NativeCallRecord::objectOfValue(call->arg(2));
            answerNewClip(*call, duplicateClip(runtime, *clip, name.c_str(), static_cast<int32_t>(depth), init));
            return;
        }
        case ClipMethod::kAttachBitmap: attachBitmapToClip(*call); return;
        case ClipMethod::kRemoveMovieClip: removeByScript(*call, *clip, node); return;
        case ClipMethod::kSwapDepths: swapDepths(*call, node); return;
        // Undoes the shift: internal depth 16384 reads as 0, and internal depth 1 as -16383.
        case ClipMethod::kGetDepth: call->result.makeInt(node.depth - kScriptDepthOffset, runtime); return;
        case ClipMethod::kGetNextHighestDepth: nextHighestDepth(*call, node); return;
        case ClipMethod::kGetInstanceAtDepth: instanceAtDepth(*call, node); return;
        case ClipMethod::kGetMovieVersion: movieVersion(*call, *clip); return;
        case ClipMethod::kGetBytesTotal: byteCount(*call, *clip, true); return;
        case ClipMethod::kGetBytesLoaded: byteCount(*call, *clip, false); return;
        case ClipMethod::kPlay: clip->play(true); return;
        case ClipMethod::kStop: clip->stop(); return;
        case ClipMethod::kNextFrame: stepFrame(*clip, 1); return;
        case ClipMethod::kPrevFrame: stepFrame(*clip, -1); return;
        case ClipMethod::kGotoAndPlay: gotoFrame(*call, *clip, true); return;
        case ClipMethod::kGotoAndStop: gotoFrame(*call, *clip, false); return;
        case ClipMethod::kLocalToGlobal: convertClipPoint(*call, node, true); return;
        case ClipMethod::kGlobalToLocal: convertClipPoint(*call, node, false); return;
        case ClipMethod::kHitTest: call->result.makeBoolean(clipHitTest(*call, node)); return;
        case ClipMethod::kGetBounds:
        case ClipMethod::kGetRect: clipBoundsObject(*call, node); return;
        case ClipMethod::kStartDrag: startDrag(*call, node); return;
        case ClipMethod::kStopDrag: runtime.stopClipDrag(); return;
        case ClipMethod::kGetTabIndex: call->result = legacyTabIndexValue(runtime, node); return;
        case ClipMethod::kSetTabIndex: setLegacyTabIndex(runtime, node, call->arg(0)); return;
        case ClipMethod::kGetBlendMode: call->result = legacyBlendModeValue(runtime, node); return;
        case ClipMethod::kGetCacheAsBitmap: getCacheAsBitmap(*call, node); return;
        case ClipMethod::kSetCacheAsBitmap: setCacheAsBitmap(*call, node); return;
        case ClipMethod::kGetOpaqueBackground: getOpaqueBackground(*call, node); return;
        case ClipMethod::kSetOpaqueBackground: setOpaqueBackground(*call, node); return;
        case ClipMethod::kGetScrollRect: getScrollRect(*call, node); return;
        case ClipMethod::kSetScrollRect: setScrollRect(*call, node); return;
        case ClipMethod::kSetMask: setMask(*call, node); return;
        case ClipMethod::kGetFilters: getClipFilters(*call, node); return;
        case ClipMethod::kSetFilters: setClipFilters(*call, node); return;
        // The clip itself is passed as the argument for the object constructed here, which is how
        // that object comes to refer to it.
        case ClipMethod::kGetTransform: constructGlobalObject(*call, kTransformClassPath, call->thisValue); return;
        case ClipMethod::kSetTransform: setTransform(*call, node); return;
        case ClipMethod::kSetBlendMode:
            // The clip is marked as changed only when the blend mode setter returns true.
            if (call->argc >= 1 && setLegacyBlendMode(runtime, node, call->args[0])) markScriptChanged(node);
            return;
        default: return;
    }
}

}  // namespace lumio
