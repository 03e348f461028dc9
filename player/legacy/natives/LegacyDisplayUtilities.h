#pragma once

#include <cstdint>
#include <memory>

#include "base/geom/ColorTransform.h"
#include "base/text/LumioString.h"
#include "player/legacy/ScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class LoadListenerRecord;
class NativeBitmapData;
class SObject;
class ScriptThread;
struct LegacyColorTransformRecord;
struct NativeCallRecord;

// What the legacy natives of display objects, bitmaps and filters share: blend modes read from and
// written back to script values, the bitmap or display node an argument stands for, and the legacy
// colour transform in the engine's fixed-point form. None of them raises a script error: each answers
// with a result the caller tests.

// The legacy names of the blend modes by the engine's number, made from the display list's table:
// "opaque" (0) to "hardlight" (14); the shader mode (15) has no legacy name (null).
inline constexpr int kLegacyBlendModeCount = 16;
extern const char* const blendModeNames[kLegacyBlendModeCount];
// The table entry; null for 15 and for numbers past the table.
[[nodiscard]] const char* legacyBlendModeName(uint8_t mode);
// The mode a value names: undefined and null are "normal" (1); a number truncated toward zero (NaN 0)
// is taken in 1..15; a string or name is one of the names 0..14 compared with its case. False, mode
// untouched, for anything else.
[[nodiscard]] bool parseBlendMode(LegacyRuntime& runtime, ScriptAtom value, uint8_t* mode);
// A clip's "blendMode" as scripts read it: the name of modes 1..15 as a string (the nameless shader
// mode reads as a missing text does: undefined before LMV 6, the empty string after), undefined for 0.
[[nodiscard]] ScriptAtom legacyBlendModeValue(LegacyRuntime& runtime, const SObject& node);
// Sets the node's blend mode from a value parseBlendMode accepts; false, nothing changed, otherwise.
bool setLegacyBlendMode(LegacyRuntime& runtime, SObject& node, ScriptAtom value);
// A node's "tabIndex" as scripts read it (undefined while it has none), and the setting from a value:
// undefined and null clear it, anything else stores its number truncated toward zero (saturating, NaN
// 0).
[[nodiscard]] ScriptAtom legacyTabIndexValue(LegacyRuntime& runtime, const SObject& node);
void setLegacyTabIndex(LegacyRuntime& runtime, SObject& node, ScriptAtom value);

// The clip a path text names from the calling timeline (from the security root without one), when
// the running script may access it; no errors are reported. Null when it names none.
[[nodiscard]] ScriptThread* clipNamedByPath(NativeCallRecord& call, const char* path);
// The display node a native argument names: a path string or name looked up from the calling
// timeline (from the security root without one), without error reports; a clip value's own node.
// Null for other values and for paths that name no clip.
[[nodiscard]] SObject* targetPathArgToNode(NativeCallRecord& call, ScriptAtom value);
// A path string or name argument becomes the clip value it names, or null when it names none;
// values of other kinds stay as they are.
void targetPathArgToClip(NativeCallRecord& call, ScriptAtom* value);
// The engine bitmap an argument stands for: a legacy BitmapData object's (kind 27), or the bitmap a
// bitmap-object node shows that targetPathArgToNode finds; null for anything else. With refresh, the
// bitmap makes its pixels its own first. The pointer is a reference to the bitmap alone: it keeps
// neither the node's picture nor the node listening.
[[nodiscard]] std::shared_ptr<NativeBitmapData> resolveBitmapArg(NativeCallRecord& call, ScriptAtom value, bool refresh);

// The legacy colour transform in the engine's form: multipliers times 256, offsets as they are, each
// truncated toward zero (saturating, NaN 0) to its low 16 bits; the flags word recomputed. Answers out.
ColorTransform& toEngineColorTransform(const LegacyColorTransformRecord& record, ColorTransform& out);

// A copy of the target a movie-clip loader's load goes to (a slash-syntax clip path or level name).
[[nodiscard]] LumioString copyLoadTarget(const LoadListenerRecord& load);

}  // namespace lumio
