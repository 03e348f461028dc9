/*
 * Turns textual target paths into display nodes, clips and script objects, and turns nodes back
 * into path text. Lookups by path end in one walk that takes the path segment by segment, standing
 * either on a display node or on a plain object; the clip finders wrap it and narrow its result to
 * a clip, with or without an access check. Frame and variable references first split their text,
 * then use the same finders. Copying and removing clips work on the display list directly,
 * starting from a clip already found.
 */
#include "player/legacy/LegacyTargetPath.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyLevelNames.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyNumberText.h"
#include "player/legacy/LegacyPathSegments.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

bool segmentIs(const std::string& segment, const char* name, bool caseSensitive) {
    return equalsWithCase(segment.c_str(), name, caseSensitive ? 1 : 0);
}

// A walk along a target path: the position is a clip's node or a plain object.
class TargetPathWalk {
public:
    // The case and version rules are read once, so the keyword tests of one walk agree from the
    // first segment to the last.
    TargetPathWalk(LegacyRuntime& runtime, SecurityContext* context)
        : runtime_(runtime),
          context_(context),
          caseSensitive_(runtime.namesCaseSensitive()),
          version4_(runtime.isVersion4Code()),
          version_(lookupVersion(runtime)) {}

    ScriptObject* run(ScriptObject& start, const char* path, uint32_t flags);
    // The display node the walk ended at; null when it ended at a plain object or failed on the way.
    [[nodiscard]] SObject* node() const;

private:
    // What a segment from a clip position did: ended the walk with null, moved, or found no child of
    // that name, leaving the clip's own object as the position for the member lookup.
    enum class ClipStep { kFailed, kMoved, kLookUpMember };
    ClipStep clipStep(const std::string& segment, bool first);
    // One segment looked up as a member of the plain-object position.
    bool memberStep(const std::string& segment, uint32_t flags);

    LegacyRuntime& runtime_;
    SecurityContext* context_;
    bool caseSensitive_;
    bool version4_;
    // Decides only whether "_global" is a keyword; version4_ decides the same for "_root" and
    // "_parent".
    int32_t version_;
    // A non-null node_ is the position, and object_ is then null. Object_ counts only while node_
    // is null, so a step that changes the sort of position has to update both.
    SObject* node_ = nullptr;
    ScriptObject* object_ = nullptr;
};

ScriptObject* TargetPathWalk::run(ScriptObject& start, const char* path, uint32_t flags) {
    if (path == nullptr || *path == '\0') return nullptr;
    if (ScriptThread* clip = start.getClip()) {
        node_ = clipNode(*clip);
        if (node_ == nullptr) return nullptr;
    } else {
        object_ = &start;
    }
    // An absolute path starts at the root of the security context, and reads slashes only.
    const bool absolute = *path == '/';
    // From a plain object a leading '/' moves nothing, since there is no node to take a root from.
    if (absolute && node_ != nullptr) node_ = rootClipOf(runtime_, *node_, context_);
    LegacyPathSegments segments(path, !version4_, (flags & kPathColonIsOrdinary) != 0);
    std::string segment;
    // After a leading '/' no segment counts as the first, so in "/_level1" the name is not read as
    // a level.
    bool first = !absolute;
    while (segments.next(segment)) {
        // Skipped before first is cleared, so an empty segment does not use up the chance of the
        // next one to name a level.
        if (segment.empty()) continue;
        const bool firstSegment = first;
        first = false;
        if (node_ != nullptr) {
            const ClipStep step = clipStep(segment, firstSegment);
            if (step == ClipStep::kFailed) return nullptr;
            if (step == ClipStep::kMoved) continue;
        }
        // Reached from a plain object, and also when a clip had no such child. In the second case
        // clipStep has already made the clip's object the position, and the same segment is tried
        // again as a member.
        if (!memberStep(segment, flags)) return nullptr;
    }
    ScriptObject* result = node_ != nullptr ? clipObjectOfNode(runtime_, *node_) : object_;
    // Access is checked once, on the object the whole path ends at. A refused object gives the
    // same null as a path that names nothing.
    return result != nullptr && canAccessScriptObject(runtime_, *result, false) ? result : nullptr;
}

SObject* TargetPathWalk::node() const { return node_; }

// The order of the tests sets which meaning wins: level, root, parent, global, child clip, then
// member. A child clip that is named like a keyword in force is therefore not reached by that
// name, and a child clip hides a member of the same name.
TargetPathWalk::ClipStep TargetPathWalk::clipStep(const std::string& segment, bool first) {
    const auto moved = [](bool ok) { return ok ? ClipStep::kMoved : ClipStep::kFailed; };
    if (first) {
        // A level without a movie fails the walk here; the name is not tried again as a child.
        if (const std::optional<int32_t> level = levelNumber(segment.c_str(), true, runtime_)) {
            node_ = levelMovieNode(runtime_, *level);
            return moved(node_ != nullptr);
        }
    }
    if (!version4_ && segmentIs(segment, "_root", caseSensitive_)) {
        node_ = rootClipOf(runtime_, *node_, context_);
        return ClipStep::kMoved;
    }
    // ".." means the parent in every version, while "_parent" is an ordinary name in version-4
    // code. Going above the topmost clip fails the walk when parentClipOf gives null.
    if (segment == ".." || (!version4_ && segmentIs(segment, "_parent", caseSensitive_))) {
        node_ = parentClipOf(runtime_, *node_, context_);
        return moved(node_ != nullptr);
    }
    // Recognised only from a clip position. On a plain object "_global" is looked up like any
    // other member.
    if (version_ > 5 && segmentIs(segment, "_global", caseSensitive_)) {
        node_ = nullptr;
        object_ = runtime_.getGlobalObject(false);
        return moved(object_ != nullptr);
    }
    if (SObject* child = childClipNamed(runtime_, *node_, segment.c_str())) {
        node_ = child;
        return ClipStep::kMoved;
    }
    // Not a child: the name may be a member of the clip's own object.
    object_ = clipObjectOfNode(runtime_, *node_);
    // Cleared only after the clip's object has been taken from it. Left set, it would make run()
    // treat the walk as still standing on the clip.
    node_ = nullptr;
    return object_ != nullptr ? ClipStep::kLookUpMember : ClipStep::kFailed;
}

bool TargetPathWalk::memberStep(const std::string& segment, uint32_t flags) {
    // Refused before any lookup, so with this flag even a member that holds a clip does not lead
    // on, and no getter runs.
    if ((flags & kPathClipsOnly) != 0) return false;
    RCScriptAtom value;
    const ScriptAtom name = runtime_.internName(segment.c_str());
    if (!getMemberByMovieCase(runtime_, *object_, name, value, 0, nullptr)) return false;
    ScriptObject* next = toObjectArg(runtime_, value);
    if (next == nullptr) return false;
    // A member holding a clip becomes a node position again, so the next segment can name its
    // children or parent. The global object stays a plain position even if it has a clip.
    if (next->getClip() != nullptr && next != runtime_.getGlobalObject(false)) {
        node_ = clipNode(*next->getClip());
        object_ = nullptr;
        return node_ != nullptr;
    }
    object_ = next;
    return true;
}

bool clipAccessible(LegacyRuntime& runtime, ScriptThread& clip, bool report) {
    ScriptObject* object = runtime.legacyObjectOf(clip);
    return object != nullptr && canAccessScriptObject(runtime, *object, report);
}

}  // namespace

ScriptThread* startingClip(LegacyRuntime& runtime, ScriptThread* clip) {
    if (clip != nullptr) return clip;
    SObject* root = levelMovieNode(runtime, 0);
    return root != nullptr ? nodeTimeline(*root) : nullptr;
}

ScriptObject* resolveTargetPath(LegacyRuntime& runtime, ScriptObject& start, const char* path, uint32_t flags,
                                SecurityContext* context, SObject** nodeOut) {
    TargetPathWalk walk(runtime, context);
    ScriptObject* found = walk.run(start, path, flags);
    // A refused result leaves the walk's node set, so the node is handed out only together with an
    // object.
    if (nodeOut != nullptr) *nodeOut = found != nullptr ? walk.node() : nullptr;
    return found;
}

ScriptThread* findClipFromNode(LegacyRuntime& runtime, SObject* node, const char* path, SecurityContext* context) {
    if (node == nullptr) node = securityRootAndContainer(runtime, context).root;
    ScriptThread* start = node != nullptr ? nodeTimeline(*node) : nullptr;
    if (start == nullptr) return nullptr;
    ScriptObject* startObject = runtime.legacyObjectOf(*start);
    if (startObject == nullptr) return nullptr;
    const uint32_t flags = runtime.isVersion4Code() ? kPathColonIsOrdinary : 0;
    ScriptObject* found = resolveTargetPath(runtime, *startObject, path, flags, context);
    // The start is tested after the walk because reading members on the way may run script code
    // that tears it down. A path ending at a plain object is no clip and gives null too.
    if (found == nullptr || found->getClip() == nullptr || start->isTornDown()) return nullptr;
    return found->getClip();
}

SObject* findFailedMovieNode(LegacyRuntime& runtime, SObject* node, const std::string& path, SecurityContext* context) {
    if (node == nullptr) node = securityRootAndContainer(runtime, context).root;
    if (node == nullptr || path.empty()) return nullptr;
    // The segments before the last one, in slash form, name the clip the node is under.
    const bool absolute = path.front() == '/';
    LegacyPathSegments segments(path, !runtime.isVersion4Code(), runtime.isVersion4Code());
    std::string parentPath = absolute ? "/" : "";
    std::string name;
    for (std::string segment; segments.next(segment);) {
        if (segment.empty()) continue;
        // Each name is added one round late, so the last one stays out of the parent path. "a.b.c"
        // ends with parentPath "a/b" and name "c"; "/a" ends with "/" and "a".
        if (!name.empty()) parentPath += (parentPath.empty() || parentPath.back() == '/' ? "" : "/") + name;
        name = segment;
    }
    // A last segment ".." names a parent, not a child that could be looked up by name.
    if (name.empty() || name == "..") return nullptr;
    SObject* parentNode = node;
    if (parentPath.empty()) {
        // A single name from a torn-down clip names nothing, as every other path from it.
        ScriptThread* start = nodeTimeline(*node);
        if (start == nullptr || start->isTornDown()) return nullptr;
    } else {
        ScriptThread* parent = findClipFromNode(runtime, node, parentPath.c_str(), context);
        parentNode = parent != nullptr ? clipNode(*parent) : nullptr;
    }
    SObject* child = parentNode != nullptr ? childClipNamed(runtime, *parentNode, name.c_str()) : nullptr;
    // A child that loaded normally gives null; only the node of a failed load is returned.
    return child != nullptr && isFailedMovieNode(*child) ? child : nullptr;
}

ScriptThread* findClip(LegacyRuntime& runtime, ScriptThread& start, const char* path, bool report,
                       SecurityContext* context) {
    SObject* node = clipNode(start);
    if (node == nullptr) return nullptr;
    ScriptThread* found = findClipFromNode(runtime, node, path, context);
    return found != nullptr && clipAccessible(runtime, *found, report) ? found : nullptr;
}

std::string dotTargetPath(LegacyRuntime& runtime, SObject& node) {
    SObject* list = runtime.displayListRoot();
    std::string names;
    const SObject* at = &node;
    // Climbs to the level's root clip, putting each name in front: for b inside a, names grows
    // from ".b" to ".a.b". The root clip's own name is left out, as its depth supplies the level
    // name.
    for (; at->parent() != nullptr && at->parent() != list; at = at->parent()) names.insert(0, "." + at->name);
    // A climb that ends without a parent never met the display list, so the node has no path. When
    // there is no list at all, the topmost node stands for the level.
    if (at->parent() == nullptr && list != nullptr && at != list) return {};
    std::string path;
    appendLevelName(path, at->depth);
    return path + names;
}

char* slashPathOfNode(LegacyRuntime& runtime, SObject& node, bool version8Form) {
    if (version8Form) {
        const SObject* list = runtime.displayListRoot();
        std::string below;
        for (const SObject* at = &node; at->parent() != nullptr && at->parent() != list; at = at->parent()) {
            // Tested before the name is added, so the boundary's own name stays out: for c in b in
            // boundary a the result is "/b/c". If no boundary is met below the level's root clip,
            // the full path is built further down.
            if (at->has(SObjectFlag::RootBoundary)) return stringDuplicate(below.empty() ? "/" : below.c_str());
            below.insert(0, "/" + at->name);
        }
    }
    const std::string dotted = dotTargetPath(runtime, node);
    if (dotted.empty()) return nullptr;
    // "_level0.a.b" is "/a/b" and "_level0" is "/"; another level keeps its name: "_level2/a".
    const std::size_t levelEnd = std::min(dotted.find('.'), dotted.size());
    const std::string level = dotted.substr(0, levelEnd);
    std::string slashed = level == "_level0" ? std::string() : level;
    // Copying starts at the first dot, which becomes the leading '/'. For a bare level name
    // levelEnd is the text's length and nothing is copied.
    for (std::size_t at = levelEnd; at < dotted.size(); ++at) slashed.push_back(dotted[at] == '.' ? '/' : dotted[at]);
    if (slashed.empty()) slashed = "/";
    return stringDuplicate(slashed.c_str());
}

ScriptThread* splitTargetPath(LegacyRuntime& runtime, const char* text, ScriptThread* clip, const char** rest) {
    ScriptThread* start = startingClip(runtime, clip);
    *rest = text;
    // From here rest points into text, so it is usable only as long as the caller keeps text
    // alive.
    const char* separator = findVariableSeparator(runtime, text);
    if (separator == nullptr || start == nullptr) return start;
    *rest = separator + 1;
    // With nothing before the separator the clip itself is meant. This needs its own case because
    // a walk along an empty path gives null.
    if (separator == text) return start;
    const std::string clipPath(text, separator);
    return findClip(runtime, *start, clipPath.c_str(), true, nullptr);
}

ScriptThread* resolveFrameReference(LegacyRuntime& runtime, const char* text, ScriptThread* clip, int32_t* frame) {
    double number = 0;
    const char* rest = text;
    ScriptThread* target = nullptr;
    // A text that is a number as a whole names a frame of the clip itself.
    if (parseNumber(text, &number, true)) {
        target = startingClip(runtime, clip);
    } else {
        target = splitTargetPath(runtime, text, clip, &rest);
    }
    // The check is needed here although findClip makes one: a plain number, or a text without
    // separator, yields the starting clip unchecked.
    if (target == nullptr || !clipAccessible(runtime, *target, false)) return nullptr;
    int32_t value = 0;
    if (parseIntRadix(rest, &value, 10, true)) {
        // Frames count from 1 in references: 0 and below name none.
        value = value > 0 ? value - 1 : -1;
    } else {
        // What is not a whole number is taken as a label: "a:5" gives frame 4 of a, while
        // "a:intro" searches a for "intro". A negative result means no frame, and the caller's
        // frame is then left untouched.
        value = target->findFrameLabel(rest, 0, runtime.namesCaseSensitive());
    }
    if (value < 0) return nullptr;
    *frame = value;
    return target;
}

ScriptThread* duplicateClip(LegacyRuntime& runtime, ScriptThread& clip, const char* name, int32_t depth,
                            ScriptObject* initObject) {
    SObject* node = clipNode(clip);
    // Everything that can refuse the copy from the clip alone is tested before anything is placed.
    if (depth > kHighestLevelWithoutPrivilege || node == nullptr || clip.isMovieTimeline()) return nullptr;
    SObject* parent = node->parent();
    ScriptThread* parentTimeline = parent != nullptr ? nodeTimeline(*parent) : nullptr;
    if (parentTimeline == nullptr) return nullptr;
    // The copy shows the same character with the same placement, under the new name and depth.
    PlacementRecord record;
    record.character = {node->character(), node->kind(), false};
    record.matrix = node->matrix;
    record.colorTransform = node->auxiliary().colorTransform;
    record.depth = depth;
    // A null name becomes an empty one, since a std::string cannot be assigned from a null
    // pointer.
    record.name = name != nullptr ? name : "";
    record.timeline = parentTimeline;
    record.flags = static_cast<uint32_t>(PlaceFlag::HasCharacter) | static_cast<uint32_t>(PlaceFlag::HasMatrix) |
                   static_cast<uint32_t>(PlaceFlag::HasName) | static_cast<uint32_t>(PlaceFlag::DuplicateMovie);
    SObject* copy = parentTimeline->placeForScript(*parent, record);
    ScriptThread* copyTimeline = copy != nullptr ? nodeTimeline(*copy) : nullptr;
    if (copyTimeline == nullptr) return nullptr;
    // The record carries no clip actions, so they are copied once the new timeline exists, and
    // before the init properties, whose setters may run script code.
    copyTimeline->copyClipActions(clip);
    if (initObject != nullptr) runtime.applyInitProperties(*initObject, *copyTimeline);
    if (runtime.clipRemoved(*copyTimeline)) return nullptr;  // removed by an init setter
    return copyTimeline;
}

void removeClip(LegacyRuntime& runtime, ScriptThread& clip) {
    SObject* node = clipNode(clip);
    if (node == nullptr || node->parent() == nullptr) return;
    // A clip directly under the display list root is a level, and its depth is the level number.
    if (node->parent() == runtime.displayListRoot()) {
        runtime.unloadLevel(node->depth);
        return;
    }
    // The objects of the clip and its children let go of them as their timelines end.
    (void)Placement::removeObjectAtDepth(*node->parent(), node->depth, &clip);
}

}  // namespace lumio
