/*
 * Converts between script values and the display engine's own data for blend modes, tab indices,
 * clips, bitmaps and colour transforms. Path texts take one route: clipNamedByPath does the
 * lookup, targetPathArgToNode and targetPathArgToClip build on it, and resolveBitmapArg reaches
 * bitmap nodes through the former. Setting a blend mode likewise passes through parseBlendMode
 * before the node is touched. Texts obtained from atomToString are owned by the function that
 * asked for them and go back through pelgc::systemFree.
 */
#include "player/legacy/natives/LegacyDisplayUtilities.h"

#include <optional>

#include "base/geom/ColorTransformCombine.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/BlendMode.h"
#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyBitmapHold.h"
#include "player/legacy/natives/LegacyColorTransform.h"
#include "player/legacy/natives/LegacyPendingRequest.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptThread.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

// The header sizes the array with its own number; this stops the build when the display list's
// count drifts from it.
static_assert(kLegacyBlendModeCount == kBlendModeCount);
// An entry's position is its mode number only while the included list keeps the numeric order of
// BlendMode. The shader mode keeps its slot as null, so readers of the table have to expect a null
// entry.
const char* const blendModeNames[kLegacyBlendModeCount] = {
#define BLEND_MODE(identifier, name) BlendMode::identifier == BlendMode::Shader ? nullptr : name,
#include "base/geom/BlendModes.def"
};

namespace {

// Looks through a wrapper first, so callers may pass the value as it came.
bool isPathTextValue(ScriptAtom value) {
    const ScriptAtom::Kind kind = value.unwrapped().kind();
    return kind == ScriptAtom::Kind::kString || kind == ScriptAtom::Kind::kName;
}

}  // namespace

const char* legacyBlendModeName(uint8_t mode) { return mode < kLegacyBlendModeCount ? blendModeNames[mode] : nullptr; }

bool parseBlendMode(LegacyRuntime& runtime, ScriptAtom value, uint8_t* mode) {
    // Empty is the one sign of failure, for an unsupported kind as well as for a number or name
    // that matches nothing. Zero could not serve, since it is a mode itself.
    std::optional<uint8_t> parsed;
    const ScriptAtom held = value.unwrapped();
    switch (held.kind()) {
        case ScriptAtom::Kind::kUndefined:
        case ScriptAtom::Kind::kNull: parsed = static_cast<uint8_t>(BlendMode::Normal); break;
        case ScriptAtom::Kind::kInteger:
        case ScriptAtom::Kind::kNumber: parsed = legacyBlendModeFromNumber(atomToNumber(runtime, held)); break;
        case ScriptAtom::Kind::kString:
        case ScriptAtom::Kind::kName: {
            char* text = atomToString(runtime, held);
            // A null text is compared as the empty string, not passed on as a null pointer.
            parsed = legacyBlendModeFromName(text != nullptr ? text : "");
            pelgc::systemFree(text);
            break;
        }
        default: break;
    }
    if (!parsed) return false;
    *mode = *parsed;
    return true;
}

ScriptAtom legacyBlendModeValue(LegacyRuntime& runtime, const SObject& node) {
    const uint8_t mode = node.auxiliary().blendMode;
    ScriptAtom value;
    // Mode 0 has a name in the table but is kept out here. Mode 15 passes the test with a null
    // name, and makeString settles by the content version what scripts see.
    if (mode >= static_cast<uint8_t>(BlendMode::Normal) && mode < kLegacyBlendModeCount) {
        value.makeString(runtime, legacyBlendModeName(mode), runtime.contentVersion());
    }
    return value;
}

bool setLegacyBlendMode(LegacyRuntime& runtime, SObject& node, ScriptAtom value) {
    uint8_t mode = 0;
    if (!parseBlendMode(runtime, value, &mode)) return false;
    node.setBlendMode(mode);
    return true;
}

ScriptAtom legacyTabIndexValue(LegacyRuntime& runtime, const SObject& node) {
    ScriptAtom value;
    // kNoTabIndex is a reserved stored value, so it must not reach scripts as if it were a number.
    if (node.auxiliary().tabIndex != SObjectAuxiliaryData::kNoTabIndex)
        value.makeInt(node.auxiliary().tabIndex, runtime);
    return value;
}

void setLegacyTabIndex(LegacyRuntime& runtime, SObject& node, ScriptAtom value) {
    const ScriptAtom::Kind kind = value.unwrapped().kind();
    if (kind == ScriptAtom::Kind::kUndefined || kind == ScriptAtom::Kind::kNull) {
        node.clearTabIndex();
    } else {
        // 2.9 is stored as 2 and -2.9 as -2.
        node.setTabIndex(saturatingTruncate(atomToNumber(runtime, value)));
    }
}

// The path stays the caller's: both callers below free it as soon as the lookup has returned.
ScriptThread* clipNamedByPath(NativeCallRecord& call, const char* path) {
    LegacyRuntime& runtime = *call.runtime;
    if (call.thread != nullptr) return findClip(runtime, *call.thread, path, false, nullptr);
    // Without a calling timeline the path starts at the security root; the access rule still holds.
    ScriptThread* clip = findClipFromNode(runtime, nullptr, path, nullptr);
    const ScriptObject* object = clip != nullptr ? runtime.legacyObjectOf(*clip) : nullptr;
    return object == nullptr || canAccessScriptObject(runtime, *object, false) ? clip : nullptr;
}

SObject* targetPathArgToNode(NativeCallRecord& call, ScriptAtom value) {
    const ScriptAtom held = value.unwrapped();
    ScriptThread* clip = nullptr;
    if (isPathTextValue(held)) {
        char* path = atomToString(*call.runtime, held);
        clip = clipNamedByPath(call, path);
        pelgc::systemFree(path);
    } else if (held.kind() == ScriptAtom::Kind::kMovieClip) {
        clip = held.toScriptThread();
    }
    return clip != nullptr ? clip->rootObject() : nullptr;
}

// Rewrites the argument in place, so later readers meet a clip value or null and need not look the
// path up again.
void targetPathArgToClip(NativeCallRecord& call, ScriptAtom* value) {
    if (!isPathTextValue(*value)) return;
    char* path = atomToString(*call.runtime, value->unwrapped());
    ScriptThread* clip = clipNamedByPath(call, path);
    pelgc::systemFree(path);
    if (clip == nullptr) {
        *value = ScriptAtom::null();
        return;
    }
    value->makeMovieClip(*call.runtime, clip);
}

std::shared_ptr<NativeBitmapData> resolveBitmapArg(NativeCallRecord& call, ScriptAtom value, bool refresh) {
    std::shared_ptr<NativeBitmapData> bitmap;
    // An object is settled by this branch alone: when it holds no bitmap the answer is null, and
    // it is not tried as a path or clip.
    if (value.unwrapped().kind() == ScriptAtom::Kind::kObject) {
        bitmap = legacyBitmapOf(toScriptObject(*call.runtime, value));
    } else if (const SObject* node = targetPathArgToNode(call, value)) {
        const CharacterRecord* character = node->character();
        if (character != nullptr && character->kind == CharacterKind::BitmapObject && character->bitmap != nullptr) {
            bitmap = character->bitmap->sharedBitmap();
        }
    }
    if (bitmap != nullptr && refresh) (void)bitmap->refresh();
    return bitmap;
}

// A multiplier of 1.0 becomes 256 and 0.5 becomes 128, while an offset of -20 stays -20.
ColorTransform& toEngineColorTransform(const LegacyColorTransformRecord& record, ColorTransform& out) {
    const auto channel = [](double multiplier, double offset) {
        return ColorTransform::Channel{colorTransformField(multiplier * 256), colorTransformField(offset)};
    };
    out.channels.red = channel(record.redMultiplier, record.redOffset);
    out.channels.green = channel(record.greenMultiplier, record.greenOffset);
    out.channels.blue = channel(record.blueMultiplier, record.blueOffset);
    out.channels.alpha = channel(record.alphaMultiplier, record.alphaOffset);
    // The flags are derived from the channels, so this has to follow all four assignments.
    refreshColorTransformFlags(out);
    return out;
}

LumioString copyLoadTarget(const LoadListenerRecord& load) { return LumioString(load.targetPath.c_str()); }

}  // namespace lumio
