/*
 * Answers script calls on the legacy stage object, plus two small natives for the view host and
 * redraw regions. The method number picks a getter or setter, and answers go into the call
 * record's result, which stays untouched where there is nothing to report. In the main native,
 * text and rectangle arguments are converted first, then the stage is looked up, then setters are
 * checked for permission, and a switch does the work. Scale mode and alignment share one flags
 * word, so their setters rebuild it from a layout read during the same call.
 */
#include "player/legacy/natives/LegacyStageNatives.h"

#include <cctype>
#include <limits>
#include <optional>
#include <string>

#include "api_constants.h"
#include "net/security/SecurityContext.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "player/core/ProcessGlobals.h"
#include "player/core/StageDisplayState.h"
#include "player/core/StageViewService.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

namespace {

// Values are matched against the call's methodIndex. Numbers not listed, such as 6 and 8 beside
// the width and height getters, reach the switch's default and leave the result alone.
enum StageMethod : int64_t {
    kScaleMode = 1,
    kSetScaleMode = 2,
    kAlign = 3,
    kSetAlign = 4,
    kWidth = 5,
    kHeight = 7,
    kShowMenu = 9,
    kSetShowMenu = 10,
    kDisplayState = 11,
    kSetDisplayState = 12,
    kFullScreenSourceRect = 100,
    kSetFullScreenSourceRect = 101,
    kFullScreenHeight = 102,
    kFullScreenWidth = 104,
    kHardwareSurface = 106,
};

// The low four bits are an index into kScaleModeNames; the next four hold one bit per edge, as in
// kAlignLetters.
constexpr uint32_t kScaleModeMask = 0x0f;
constexpr uint32_t kAlignMask = 0xf0;

// Scale modes by the value of the low flag bits; 0 is also what an unknown name selects.
constexpr const char* kScaleModeNames[] = {
    vexcore::api_constants::StageScaleMode::SHOW_ALL, vexcore::api_constants::StageScaleMode::NO_BORDER,
    vexcore::api_constants::StageScaleMode::EXACT_FIT, vexcore::api_constants::StageScaleMode::NO_SCALE};

// Alignment letters in the order the getter writes them.
struct AlignLetter {
    char letter;
    uint32_t bit;
};
// The row order, not the bit order, decides the text read back: flags 0x60 give "TR" although R
// has the lower bit.
constexpr AlignLetter kAlignLetters[] = {{'L', 0x10}, {'T', 0x40}, {'R', 0x20}, {'B', 0x80}};

constexpr const char* kShowMenuCommand = "QSCommand:showmenu";

// The names of the source rectangle's object as the getter makes it.
constexpr const char* kRectangleNames[] = {"xMin", "xMax", "yMin", "yMax"};

// The search starts at 1 because 0 is the fallback: the name in row 0 and an unknown name both end
// there. Case is ignored.
uint32_t scaleModeOfName(const std::string& name) {
    for (uint32_t mode = 1; mode < std::size(kScaleModeNames); ++mode) {
        if (equalsNoCase(name.c_str(), kScaleModeNames[mode])) return mode;
    }
    return 0;
}

// Scans letter by letter, so order, case and repeats don't matter and other characters are
// skipped. "tl" gives 0x40 | 0x10 = 0x50, which reads back as "LT"; a whole word counts too, so
// "right" sets R and T.
uint32_t alignBitsOfText(const std::string& text) {
    uint32_t bits = 0;
    for (const char c : text) {
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values, which a plain char may hold for non-ASCII bytes.
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const AlignLetter& row : kAlignLetters) {
            if (upper == row.letter) bits |= row.bit;
        }
    }
    return bits;
}

// The reverse of alignBitsOfText, in table order; no alignment bits give an empty string.
std::string alignTextOfBits(uint32_t flags) {
    std::string letters;
    for (const AlignLetter& row : kAlignLetters) {
        if ((flags & row.bit) != 0) letters.push_back(row.letter);
    }
    return letters;
}

// The stage the call works on: the player's main stage, unless the calling timeline is gone.
FrameStages* stageOf(const NativeCallRecord& call) {
    // A call without a thread skips the removal test and gets the player's stage.
    if (call.thread != nullptr && call.runtime->clipRemoved(*call.thread)) return nullptr;
    return call.runtime->player().stages();
}

// Whether the running code may change the stage: it runs in a context that may script the root movie.
bool maySetStage(LegacyRuntime& runtime) { return runtime.mayScriptRootMovie(); }

void setText(NativeCallRecord& call, const std::string& text) {
    call.result.makeString(*call.runtime, text.c_str(), call.runtime->contentVersion());
}

// Full screen, asked for by the running code: only while a user's input is handled for it (or the
// settings stand in for one), and not where the settings disable full screen (they spare privileged
// content).
void enterFullScreen(LegacyRuntime& runtime, StageViewService& view) {
    const SecurityContext* context = runtime.currentSecurityContext();
    // Running code with no security context counts as unprivileged.
    const bool privileged = context != nullptr && context->isPrivileged();
    CorePlayer& player = runtime.player();
    const StageDisplayState::Caller caller{.privileged = privileged, .userInitiated = player.isUserInitiatedContext(false)};
    // Any nonzero refusal drops the request silently; the script is told nothing through the
    // result.
    if (player.stageDisplayState().refusal(&view, StageDisplayState::kFullScreen, caller) != 0) return;
    if (player.globals().isDisabled(&ProcessSettings::fullScreenDisabled, privileged)) return;
    view.setDisplayState(StageDisplayState::kFullScreen, 0);
}

// Going back to "normal" goes straight to the view, while entering full screen must first pass the
// checks in enterFullScreen. Other text changes nothing.
void setDisplayState(LegacyRuntime& runtime, FrameStages& stages, const std::string& state) {
    StageViewService* view = stages.stageView();
    if (view == nullptr) return;
    if (equalsNoCase(state.c_str(), "fullScreen")) {
        enterFullScreen(runtime, *view);
    } else if (equalsNoCase(state.c_str(), "normal")) {
        view->setDisplayState(StageDisplayState::kNormal, 0);
    }
}

// The rectangle an object's "x", "y", "width" and "height" give; none (empty) when one is missing,
// the width or height is negative or the far edges lie past the integer range.
FrameStages::SourceRect sourceRectOf(LegacyRuntime& runtime, ScriptObject& object) {
    // Held in 64 bits so the sums below can't wrap: x 2147483000 with width 1000 gives 2147484000,
    // which is seen to exceed the 32-bit limit and yields the empty rectangle.
    int64_t values[4] = {};
    const char* names[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        ScopedRCScriptAtom value;
        if (!getMemberByMovieCase(runtime, object, runtime.internName(names[i]), value, 0, nullptr)) return {};
        values[i] = atomToInt(runtime, value.unwrapped());
    }
    // Zero sizes pass here, but getSourceRect later reports such a rectangle as null. With x 10, y
    // 20, width 100 and height 50 the edges become left 10, right 110, top 20, bottom 70.
    if (values[2] < 0 || values[3] < 0) return {};
    const int64_t right = values[0] + values[2];
    const int64_t bottom = values[1] + values[3];
    if (right > std::numeric_limits<int32_t>::max() || bottom > std::numeric_limits<int32_t>::max()) return {};
    return {.left = static_cast<int32_t>(values[0]), .right = static_cast<int32_t>(right),
            .top = static_cast<int32_t>(values[1]), .bottom = static_cast<int32_t>(bottom)};
}

// The rectangle a setter's argument asks for: an object's, else none.
FrameStages::SourceRect requestedSourceRect(LegacyRuntime& runtime, ScriptAtom argument) {
    ScriptObject* object = NativeCallRecord::objectOfValue(argument);
    return object != nullptr ? sourceRectOf(runtime, *object) : FrameStages::SourceRect{};
}

// Answers null when no source is set or the rectangle has no area, so storing the empty rectangle
// reads back as null.
void getSourceRect(NativeCallRecord& call, const FrameStages& stages) {
    FrameStages::SourceRect rect;
    if (!stages.fullScreenSource(rect) || rect.left >= rect.right || rect.top >= rect.bottom) {
        call.result = ScriptAtom::null();
        return;
    }
    ScriptObject* object = call.runtime->newPlainObject();
    if (object == nullptr) return;
    // Must stay in the order of kRectangleNames, since the two arrays are paired by index.
    const int32_t values[] = {rect.left, rect.right, rect.top, rect.bottom};
    for (int i = 0; i < 4; ++i) (void)object->setNumberVariable(kRectangleNames[i], values[i]);
    call.result.makeObject(object);
}

// An absent value leaves the result as it was rather than writing 0.
void setNumberResult(NativeCallRecord& call, std::optional<int32_t> value) {
    if (value) call.result.makeInt(*value, *call.runtime);
}

}  // namespace

void legacyStageNative(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    const int64_t method = call->methodIndex;
    // Arguments are read before anything is checked: their conversions may run script.
    if (call->argc > 0 && (method == kSetScaleMode || method == kSetAlign || method == kSetDisplayState)) {
        // Converts the argument in place, so the later atomToText calls find text instead of an
        // object whose conversion could run script while the stage pointer and layout are in use.
        coerceObjectArgToString(runtime, &call->args[0]);
    }
    const FrameStages::SourceRect requestedSource =
        call->argc > 0 && method == kSetFullScreenSourceRect ? requestedSourceRect(runtime, call->args[0])
                                                             : FrameStages::SourceRect{};
    // Looked up after the conversions because script run by them may have removed the calling
    // clip.
    FrameStages* stages = stageOf(*call);
    if (stages == nullptr) return;
    const bool setter = method == kSetScaleMode || method == kSetAlign || method == kSetShowMenu ||
                        method == kSetDisplayState || method == kSetFullScreenSourceRect;
    // Getters need no permission; a refused setter returns without a result.
    if (setter && !maySetStage(runtime)) return;
    FrameStages::StageLayout layout;
    // A snapshot for this call. When it can't be had, the scale mode, alignment, width and height
    // cases do nothing.
    const bool laidOut = stages->stageLayout(layout);
    StageViewService* view = stages->stageView();
    switch (method) {
        case kScaleMode: {
            if (!laidOut) return;
            const uint32_t mode = layout.flags & kScaleModeMask;
            // The mask lets through 0 to 15 but the table has four names, so 4 and above give
            // empty text instead of reading past its end.
            setText(*call, mode < std::size(kScaleModeNames) ? kScaleModeNames[mode] : "");
            break;
        }
        case kSetScaleMode: {
            if (!laidOut || call->argc < 1) return;
            const uint32_t mode = scaleModeOfName(atomToText(runtime, call->args[0]));
            // Swaps the low four bits and keeps the rest: flags 0x52 with mode 3 become 0x53. An
            // unchanged mode leaves the stage alone.
            if (mode != (layout.flags & kScaleModeMask)) stages->setStageLayoutFlags((layout.flags & ~kScaleModeMask) | mode);
            break;
        }
        case kAlign:
            if (laidOut) setText(*call, alignTextOfBits(layout.flags));
            break;
        case kSetAlign: {
            if (!laidOut || call->argc < 1) return;
            // Text with none of the four letters gives 0, which clears the alignment.
            const uint32_t bits = alignBitsOfText(atomToText(runtime, call->args[0]));
            if (bits != (layout.flags & kAlignMask)) stages->setStageLayoutFlags((layout.flags & kScaleModeMask) | bits);
            break;
        }
        case kWidth:
            if (laidOut) call->result.makeInt(layout.width, runtime);
            break;
        case kHeight:
            if (laidOut) call->result.makeInt(layout.height, runtime);
            break;
        case kShowMenu: call->result.makeBoolean(stages->showsDefaultContextMenu()); break;
        case kSetShowMenu: {
            if (call->argc < 1) return;
            const bool shown = call->args[0].toBoolean(runtime);
            // Setting the value it already has ends here, so the command below goes out just on a
            // change, after the stage holds the new value.
            if (shown == stages->showsDefaultContextMenu()) return;
            stages->setShowsDefaultContextMenu(shown);
            runtime.player().handleCommand(kShowMenuCommand, shown ? "true" : "false");
            break;
        }
        case kDisplayState:
            if (view != nullptr) setText(*call, view->isFullScreen() ? "fullScreen" : "normal");
            break;
        case kSetDisplayState:
            if (call->argc >= 1) setDisplayState(runtime, *stages, atomToText(runtime, call->args[0]));
            break;
        case kFullScreenSourceRect: getSourceRect(*call, *stages); break;
        case kSetFullScreenSourceRect: {
            // A request made during full screen is dropped, though its argument has already been
            // read. Otherwise a non-object argument stores the empty rectangle.
            if (call->argc < 1 || (view != nullptr && view->isFullScreen())) return;
            stages->setFullScreenSource(requestedSource);
            break;
        }
        case kFullScreenHeight: setNumberResult(*call, runtime.player().stageDisplayState().fullScreenHeight()); break;
        case kFullScreenWidth: setNumberResult(*call, runtime.player().stageDisplayState().fullScreenWidth()); break;
        case kHardwareSurface: call->result.makeBoolean(runtime.hardwareSurfaceAvailable()); break;
        default: break;
    }
}

// Answers false when the stage has a view, and leaves the result alone otherwise. Unlike the stage
// native, it ignores calls without a thread.
void legacyViewHostNative(NativeCallRecord* call) {
    if (call->methodIndex != 0 || call->thread == nullptr) return;
    FrameStages* stages = stageOf(*call);
    if (stages != nullptr && stages->stageView() != nullptr) call->result.makeBoolean(false);
}

void legacyRedrawRegionsNative(NativeCallRecord* call) {
    constexpr uint32_t kOutlineRed = 0xFFFF0000u;
    LegacyRuntime& runtime = *call->runtime;
    // Permission is tested before the arguments are converted, so a disallowed call converts
    // nothing.
    if (call->methodIndex != 1 || call->argc < 1 || !runtime.redrawRegionsAllowed()) return;
    const bool on = call->args[0].toBoolean(runtime);
    // The cast keeps the bit pattern, so a negative script number works as a colour: -65536
    // becomes 0xFFFF0000, the same as the default.
    const uint32_t color = call->argc >= 2 ? static_cast<uint32_t>(atomToInt(runtime, call->args[1])) : kOutlineRed;
    runtime.player().showRedrawRegions(on, color);
}

}  // namespace lumio
