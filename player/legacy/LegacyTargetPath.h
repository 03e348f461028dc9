#pragma once

#include <cstdint>
#include <string>

#include "player/legacy/ScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class ScriptThread;
class SecurityContext;
class SObject;

// Target paths of legacy code: clips named in dot syntax (from "_root", "_parent", a level or
// "_global") or slash syntax (absolute from '/', ".." for the parent), frame references
// ("path:frame"), and the clip duplication and removal of the natives that name clips by path.

// Flags of resolveTargetPath.
inline constexpr uint32_t kPathColonIsOrdinary = 1;  // ':' is part of a name, not a separator
inline constexpr uint32_t kPathClipsOnly = 2;        // the path may not pass through plain objects

// The object the path names from start (a clip, or a plain object); null for an empty path, a level
// without a movie, a missing child or member, a primitive met on the way (with its warning), or a
// result the running script may not access. context is the security context whose root "_root" and
// '/' lead to (null: the current one). The display node the path ends at (a button or text field
// names its own node, though its object is its clip's) goes to nodeOut when given; null for a plain
// object or a failure.
[[nodiscard]] ScriptObject* resolveTargetPath(LegacyRuntime& runtime, ScriptObject& start, const char* path,
                                              uint32_t flags, SecurityContext* context,
                                              SObject** nodeOut = nullptr);
// The timeline of the clip the path names from node (null: the security root), without the access
// check; ':' is ordinary exactly in version-4 code. Null when the path names no clip.
[[nodiscard]] ScriptThread* findClipFromNode(LegacyRuntime& runtime, SObject* node, const char* path,
                                             SecurityContext* context);
// The node a failed load into a clip left where the path ends from node (null: the security root):
// the path's last name under the clip the segments before it name, from node as every relative path
// starts (isFailedMovieNode). Null when the path ends elsewhere.
[[nodiscard]] SObject* findFailedMovieNode(LegacyRuntime& runtime, SObject* node, const std::string& path,
                                           SecurityContext* context);
// The same from a timeline, and only when the running script may access the clip (a refusal is
// reported when report is set).
[[nodiscard]] ScriptThread* findClip(LegacyRuntime& runtime, ScriptThread& start, const char* path, bool report,
                                     SecurityContext* context);
// The dot-syntax path of a clip's node ("_level0.a.b"); empty when it is under no level.
[[nodiscard]] std::string dotTargetPath(LegacyRuntime& runtime, SObject& node);
// A node's slash-syntax target path, newly allocated (null for a node off the display list). In the
// form of version 8 and later the walk up ends at a lock root below the level's root clip, and the path
// is then relative to it ("/" for the lock root itself).
[[nodiscard]] char* slashPathOfNode(LegacyRuntime& runtime, SObject& node, bool version8Form);

// The timeline paths spoken from clip start at: the clip itself, else the root movie's (null when
// no movie plays at level 0).
[[nodiscard]] ScriptThread* startingClip(LegacyRuntime& runtime, ScriptThread* clip);
// A text with a variable separator: the clip the part before it names from clip (null: the root
// movie), found with the access check, and the text after it in rest. Without a separator, clip
// itself and the whole text. Null when the part before names no accessible clip.
[[nodiscard]] ScriptThread* splitTargetPath(LegacyRuntime& runtime, const char* text, ScriptThread* clip,
                                            const char** rest);
// The canonical variable path ("_level0/clip:var", see LegacyVariablePath) of a name held in a string
// or name value, spoken from clip (null: the root movie): a clip the name's path part finds and its
// variable part make the path; otherwise the name is normalised as text from that clip. Empty when
// the value holds no text.
[[nodiscard]] std::string variablePathOfAtom(LegacyRuntime& runtime, ScriptThread* clip, ScriptAtom name);
// A target value made a clip value: a clip value stays; a number names the level "_levelN"; a string
// or name is a target path, searched from context (null: the root movie). The clip found replaces the
// value, null when none is found or the value names no target.
void targetValueToClip(LegacyRuntime& runtime, ScriptThread* context, ScriptAtom* value);
// A frame reference: a number is a frame (from 1) of clip (null: the root movie); else "path:frame"
// where frame is a number or a frame label. The clip, with the frame from 0 in frame; null when the
// clip is not found or the frame is before the first.
[[nodiscard]] ScriptThread* resolveFrameReference(LegacyRuntime& runtime, const char* text, ScriptThread* clip,
                                                  int32_t* frame);

// A copy of a clip under the same parent at depth, named name, with the init object's properties
// copied onto its object; null for a depth above the highest a level may have, a movie's main
// timeline, or a refused placement.
ScriptThread* duplicateClip(LegacyRuntime& runtime, ScriptThread& clip, const char* name, int32_t depth,
                            ScriptObject* initObject);
// Removes a clip: the main clip of a level unloads its level; any other clip with a parent leaves it;
// a clip without node or parent is left alone.
void removeClip(LegacyRuntime& runtime, ScriptThread& clip);

}  // namespace lumio
