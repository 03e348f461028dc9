// The built-in properties of legacy clips over their display nodes (by index and by name, with the
// version rules of reading and writing), the stage's quality by name, and stage points carried into a
// node's coordinates.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/geom/Angles.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/ActionContext.h"
#include "display/list/NodeTransformProperties.h"
#include "display/list/SObject.h"
#include "display/list/TimelineRegistry.h"
#include "net/security/SecurityContext.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyBoundVariables.h"
#include "player/legacy/LegacyNodeObjects.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LegacyTextFieldBinding.h"
#include "player/legacy/LegacyTextVersion.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// The properties by index.
enum ClipProperty : int32_t {
    kX = 0,
    kY = 1,
    kXScale = 2,
    kYScale = 3,
    kCurrentFrame = 4,
    kTotalFrames = 5,
    kAlpha = 6,
    kVisible = 7,
    kWidth = 8,
    kHeight = 9,
    kRotation = 10,
    kTarget = 11,
    kFramesLoaded = 12,
    kName = 13,
    kDropTarget = 14,
    kUrl = 15,
    kHighQuality = 16,
    kFocusRect = 17,
    kSoundBufferTime = 18,
    kQuality = 19,
    kXMouse = 20,
    kYMouse = 21,
    // Numbers past the table that read 0.
    kLastZeroNumber = 25,
};

constexpr double kTwips = 20.0;
constexpr double kFixedOne = 65536.0;
// The longest matrix column version-4 code reads (16.16).
constexpr int32_t kLongestColumn = 21474836;
// From this version a clip's own focus-rectangle setting is read and written.
constexpr int32_t kOwnFocusRectVersion = 6;

// The timeline whose movie the node shows content of: its own (a clip) or its parent's (a button, a
// text field); null for a node outside every movie.
ScriptThread* movieTimelineOf(const SObject& node) { return dynamic_cast<ScriptThread*>(node.timeline()); }

bool isButtonOrTextField(const SObject& node) {
    const auto kind = static_cast<CharacterKind>(node.kind());
    return kind == CharacterKind::Button || kind == CharacterKind::EditText;
}

bool isMovieRootClip(const SObject& node) { return node.kind() == static_cast<int32_t>(CharacterKind::TimelineRoot); }

// The linear part of the node's matrix in 16.16, brought to the fixed form first when asked.
MATRIX::FixedLinear fixedLinearOf(const SObject& node, bool toFixed) {
    MATRIX m = node.matrix;
    if (toFixed && m.isFloat()) m.toFixed();
    if (!m.isFloat()) return m.fixed;
    const MATRIX::FloatLinear f = m.linearAsFloat();
    auto fixed = [](float v) { return saturatingTruncate(v * kFixedOne); };
    return {fixed(f.a), fixed(f.b), fixed(f.c), fixed(f.d)};
}

// A scale as version-4 code reads it: the length of a matrix column in percent.
double columnScale(int32_t x, int32_t y) {
    int32_t length = pointLength(SPOINT{x, y});
    if (length > kLongestColumn) length = kLongestColumn;
    return length * 100.0 / kFixedOne;
}

// A string value of text made for a movie's version; the text is freed.
void putOwnedText(LegacyRuntime& runtime, char* text, int32_t version, ScriptAtom* out) {
    out->makeString(runtime, text != nullptr ? text : "", version);
    pelgc::systemFree(text);
}

}  // namespace

int32_t LegacyRuntime::builtinPropertyIndex(ScriptAtom name) const {
    const ScriptAtom::Kind kind = name.kind();
    if (kind != ScriptAtom::Kind::kString && kind != ScriptAtom::Kind::kName) return -1;
    char* text = name.toCString();
    const int32_t number = text[0] == '_' ? player_.legacyPropertyIndex(text) : 0;
    pelgc::systemFree(text);
    return number - 1;
}

bool LegacyRuntime::getClipProperty(SObject& node, int32_t index, ScriptAtom* out) {
    ScriptThread* timeline = movieTimelineOf(node);
    if (timeline == nullptr) return false;
    if (index < 0 || index >= kClipPropertyCount) {
        *out = ScriptAtom::undefined();
        return false;
    }
    const ScriptPlayer& movie = timeline->movie();
    const int32_t version = movie.lmvVersion();
    const bool frameless = isButtonOrTextField(node);
    switch (index) {
        case kCurrentFrame:
        case kTotalFrames:
        case kFramesLoaded:
        case kDropTarget:
            if (frameless) {
                *out = ScriptAtom::undefined();
                return true;
            }
            break;
        default: break;
    }
    switch (index) {
        case kCurrentFrame: out->makeInt(timeline->currentFrame() + 1, *this); return true;
        case kTotalFrames: out->makeInt(timeline->frameCount(), *this); return true;
        case kFramesLoaded: {
            int32_t loaded = timeline->frameCount();
            // A movie's main timeline counts the frames whose bytes are all in.
            if (timeline->isMovieTimeline()) loaded = std::min(loaded, movie.lastCompleteFrame() + 1);
            out->makeInt(loaded, *this);
            return true;
        }
        case kVisible: *out = ScriptAtom::boolean(node.has(SObjectFlag::Visible)); return true;
        case kTarget: {
            // A button or a text field has a path of its own below its parent's timeline.
            const bool version8Form = usesVersion8TargetForm(node);
            putOwnedText(*this,
                         frameless ? slashPathOfNode(*this, node, version8Form)
                                   : slashTargetPathOf(*timeline, version8Form),
                         version, out);
            return true;
        }
        case kName: out->makeString(*this, node.name.c_str(), version); return true;
        case kDropTarget: out->makeString(*this, node.auxiliary().dropTargetName.c_str(), version); return true;
        // The host's URLs are UTF-8 whatever the content's version: movies before version 6 would read
        // other texts in the system code page, which turns every character outside ASCII into others.
        case kUrl: out->makeString(*this, movie.url().c_str(), kUtf8TextVersion); return true;
        case kHighQuality: {
            out->makeInt(player_.bestQuality() ? 2 : player_.highQuality() ? 1 : 0, *this);
            return true;
        }
        case kFocusRect: {
            const FrameStages* stages = player_.stages();
            const bool stageShows = stages == nullptr || stages->showsFocusRects();
            if (version < kOwnFocusRectVersion) {
                out->makeInt(stages != nullptr && stageShows ? 1 : 0, *this);
            } else if (isMovieRootClip(node)) {
                *out = ScriptAtom::boolean(stageShows);
            } else {
                const int32_t own = node.focusRect();
                *out = own < 0 ? ScriptAtom::null() : ScriptAtom::boolean(own != 0);
            }
            return true;
        }
        case kSoundBufferTime: out->makeInt(player_.soundBufferTime(), *this); return true;
        case kQuality: out->makeString(*this, qualityName(), version); return true;
        default: out->makeNumber(*this, getClipNumber(node, index)); return true;
    }
}

double LegacyRuntime::getClipNumber(SObject& node, int32_t index) {
    const bool version4 = isVersion4Code();
    switch (index) {
        case kX:
        case kY: {
            // A text field reports where its text's bounds begin.
            SPOINT position{node.matrix.tx, node.matrix.ty};
            if (static_cast<CharacterKind>(node.kind()) == CharacterKind::EditText) {
                const SRECT bounds = clipBoundsInParent(node);
                if (!bounds.isEmpty()) position = SPOINT{bounds.xmin, bounds.ymin};
            }
            return (index == kX ? position.x : position.y) / kTwips;
        }
        case kXScale:
        case kYScale: {
            if (!version4) return index == kXScale ? node.xScale : node.yScale;
            const bool toFixed =
                runningCodeVersion() < 8 && !(rootMovie() != nullptr && rootMovie()->lmvVersion() >= 8);
            const MATRIX::FixedLinear m = fixedLinearOf(node, toFixed);
            return index == kXScale ? columnScale(m.a, m.b) : columnScale(m.c, m.d);
        }
        case kAlpha: return node.auxiliary().colorTransform.channels.alpha.multiply * 100.0 / 256.0;
        case kVisible: return node.has(SObjectFlag::Visible) ? 1.0 : 0.0;
        case kWidth:
        case kHeight: {
            const SRECT bounds = clipBoundsInParent(node);
            if (bounds.isEmpty()) return 0.0;
            return (index == kWidth ? static_cast<double>(bounds.xmax) - bounds.xmin
                                    : static_cast<double>(bounds.ymax) - bounds.ymin) /
                   kTwips;
        }
        case kRotation: {
            if (!version4) return legacyRotationDegrees(node.rotation);
            const MATRIX::FixedLinear m = fixedLinearOf(node, true);
            return fixedAtan2Deg(m.b, m.a) / kFixedOne;
        }
        case kXMouse:
        case kYMouse: {
            // The mouse is known in the stage's space already: no device matrix to undo.
            SPOINT point = mouseStagePoint();
            stageToLocal(node, point, false);
            return (index == kXMouse ? point.x : point.y) / kTwips;
        }
        default: return index >= kClipPropertyCount && index <= kLastZeroNumber ? 0.0 : 1.0;
    }
}

void LegacyRuntime::setClipProperty(ScriptObject& clip, int32_t index, ScriptAtom value) {
    // A clip's node, or a button's own: a button has no timeline of its own.
    ScriptThread* timeline = clip.getClip();
    SObject* node = builtinPropertyNode(*this, clip);
    if (node == nullptr) return;
    // The value as the property takes it.
    if (index == kName) {
        (void)coerceObjectArgToName(*this, &value);
    } else if (index == kQuality) {
        coerceObjectArgToString(*this, &value);
    } else if (index != kTarget && index != kDropTarget && index != kUrl && index != kFocusRect) {
        coerceObjectArgToNumber(*this, &value);
    }
    // Privileged content's clips are written only by that content.
    const SecurityContext* owner = clip.getSecurityContext();
    const SecurityContext* current = currentSecurityContext();
    if (current != nullptr && owner != nullptr && owner != current && owner->isPrivileged()) return;

    switch (index) {
        case kTarget:
        case kDropTarget:
        case kUrl: return;  // read-only
        case kName: {
            const ScriptAtom name = toNameAtomStrict(*this, value);
            // Running contexts that target the clip lose their target: it is found by name from now on.
            if (TimelineRegistry* registry = timeline != nullptr ? actionRegistry() : nullptr) {
                for (ActionContext* context = registry->currentActionContext(); context != nullptr;
                     context = context->previous.get()) {
                    if (context->target.get() == timeline) context->target = nullptr;
                }
            }
            // Without the player's name table the value's text names the clip.
            char* text = name.kind() == ScriptAtom::Kind::kName ? name.toUTF8() : atomToString(*this, value);
            node->name = text;
            pelgc::systemFree(text);
            // The variable paths under the clip changed with its name: their text fields let go and
            // register again under the new paths.
            unbindVariables(*this, *node);
            rebindTextFields(*this, *node);
            return;
        }
        case kFocusRect: {
            const ScriptThread* movieOf = movieTimelineOf(*node);
            if (movieOf != nullptr && movieOf->movie().lmvVersion() >= kOwnFocusRectVersion && !isMovieRootClip(*node)) {
                node->setFocusRect(value.isNull() || value.isUndefined() ? -1 : value.toBoolean(*this) ? 1 : 0);
                node->invalidate(bits(SObjectFlag::Dirty));
                return;
            }
            break;
        }
        case kQuality: {
            char* text = atomToString(*this, value);
            setQualityByName(text);
            pelgc::systemFree(text);
            return;
        }
        default: break;
    }
    const double number = toNumberArg(*this, value, true);
    if (!std::isnan(number)) setClipNumber(*node, index, number);
}

void LegacyRuntime::setClipNumber(SObject& node, int32_t index, double value) {
    player_.setDisplayProperty(&node, index, value);
}

const char* LegacyRuntime::qualityName() const { return player_.qualityName(); }

void LegacyRuntime::setQualityByName(const char* name) { (void)player_.setQualityByName(name); }

void LegacyRuntime::stageToLocal(SObject& node, SPOINT& point, bool useDeviceMatrix) {
    // The node's matrix, then each ancestor's, up to the stage's root node or to a node drawn through a
    // projected cache (a 3D node), which maps stage points onto its plane itself.
    MATRIX path;
    SObject* each = &node;
    for (; each != nullptr && each->parent() != nullptr && !each->is3D(); each = each->parent()) {
        MATRIX own = each->matrix;
        MATRIX::concat(path, own, path);
    }
    const bool projected = each != nullptr && each->parent() != nullptr;
    MATRIX device;
    const bool hasDevice = useDeviceMatrix && deviceMatrixOf(node, &device);
    // Worked on a copy: a point that cannot be mapped stays as it was.
    SPOINT mapped = point;
    if (projected) {
        // The device matrix is undone first, then the point goes onto the cached node's plane.
        MATRIX deviceInverse;
        if (hasDevice && MATRIX::invert(device, deviceInverse, nullptr)) mapped = deviceInverse.transformPoint(mapped);
        if (!projectStagePoint(*each, mapped)) return;
    } else if (hasDevice) {
        MATRIX::concat(path, device, path);
    }
    MATRIX inverse;
    if (!MATRIX::invert(path, inverse, nullptr)) return;
    point = inverse.transformPoint(mapped);
}

bool LegacyRuntime::projectStagePoint(SObject&, SPOINT&) { return false; }

SRECT LegacyRuntime::clipBoundsInParent(SObject&) { return SRECT{}; }

bool LegacyRuntime::deviceMatrixOf(SObject&, MATRIX*) { return false; }

char* LegacyRuntime::slashTargetPathOf(ScriptThread& timeline, bool version8Form) {
    SObject* node = timeline.rootObject();
    return node != nullptr ? slashPathOfNode(*this, *node, version8Form) : nullptr;
}

bool LegacyRuntime::usesVersion8TargetForm(const SObject& clipNode) {
    constexpr int32_t kVersion8 = 8;
    // Up to the first lock root, or to a movie's root clip (whose parent is the movie's container).
    const SObject* reached = &clipNode;
    while (!reached->has(SObjectFlag::RootBoundary) && !isMovieRootClip(*reached) && reached->parent() != nullptr &&
           reached->parent()->parent() != nullptr) {
        reached = reached->parent();
    }
    const ScriptThread* own = movieTimelineOf(*reached);
    if (own != nullptr && own->movie().lmvVersion() >= kVersion8) return true;
    const ScriptThread* parent = reached->parent() != nullptr ? movieTimelineOf(*reached->parent()) : nullptr;
    return parent != nullptr && parent->movie().lmvVersion() >= kVersion8;
}

bool LegacyRuntime::getClipProperty(ScriptThread& clip, int32_t property, RCScriptAtom* value) {
    SObject* node = clip.rootObject();
    ScriptAtom read;
    if (node == nullptr || !getClipProperty(*node, property, &read)) return false;
    value->assign(read);
    return true;
}

bool LegacyRuntime::setClipProperty(ScriptThread& clip, int32_t property, ScriptAtom value) {
    ScriptObject* object = legacyObjectOf(clip);
    if (object == nullptr || clip.rootObject() == nullptr) return false;
    setClipProperty(*object, property, value);
    return true;
}

}  // namespace lumio
