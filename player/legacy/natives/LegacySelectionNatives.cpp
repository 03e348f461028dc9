/*
 * Serves the script Selection object from the player's single keyboard focus. Each call first
 * converts its object arguments, then reads the focused node and its text selection, and then
 * answers or changes them by method index. Reading the focus turns a node into a path, and setting
 * it turns a path back into a node, with rules that depend on movie versions. Focus changes go
 * through the runtime's moveFocus, whose answer becomes the script's result.
 */
#include "player/legacy/natives/LegacySelectionNatives.h"

#include <algorithm>
#include <string>

#include "display/list/SObject.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyFocusEvents.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LegacyPointerFlags.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

enum SelectionMethod : int64_t {
    kBeginIndex = 0,
    kEndIndex = 1,
    kCaretIndex = 2,
    kGetFocus = 3,
    kSetFocus = 4,
    kSetSelection = 5,
};

// The key-dispatch flags: a legacy key-down pass runs, and script moved the focus during it.
constexpr int32_t kLegacyKeyDownPass = 1;
constexpr int32_t kFocusSetDuringKeyDown = 2;

bool isKind(const SObject& node, CharacterKind kind) { return node.kind() == static_cast<int32_t>(kind); }

// The LMV version of the calling timeline's movie.
int32_t callerVersion(const NativeCallRecord& call) { return call.thread->movie().lmvVersion(); }

void setTextResult(NativeCallRecord& call, const std::string& text, int32_t version) {
    call.result.makeString(*call.runtime, text.c_str(), version);
}


// The dot path of a button: the path of the clip it sits in and its instance name.
std::string buttonPath(LegacyRuntime& runtime, SObject& button) {
    // Climbs from the button to the nearest holder that is the root of a timeline, as that clip
    // supplies the path. A button "ok" in a clip at "_level0.menu" gives "_level0.menu.ok";
    // without a name it gives the clip's own path. An empty clip path stays empty, so no result
    // starts with a dot.
    for (SObject* holder = button.parent(); holder != nullptr; holder = holder->parent()) {
        if (ScriptThread* clip = timelineRootedAt(*holder)) {
            std::string path = takeSystemText(runtime.targetPathOf(*clip));
            if (path.empty()) return path;
            return button.name.empty() ? path : path + "." + button.name;
        }
    }
    return {};
}

void getFocus(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    // Set first, so that each early return below answers null.
    call.result = ScriptAtom::null();
    SObject* focus = runtime.focusedNode();
    if (focus == nullptr) return;
    if (ScriptThread* clip = timelineRootedAt(*focus)) {
        const int32_t version = clip->movie().lmvVersion();
        // An unnamed clip, or one whose movie is version 5 or lower, holds the focus but is
        // answered as null. The clip's own version counts here, not the caller's.
        if (!focus->name.empty() && version > 5) {
            const std::string path = takeSystemText(runtime.targetPathOf(*clip));
            if (!path.empty()) setTextResult(call, path, version);
        }
        return;
    }
    if (isKind(*focus, CharacterKind::EditText)) {
        const std::string path = takeSystemText(runtime.textFieldVariablePath(*focus));
        // Fields and buttons take the calling movie's version for the string. callerVersion
        // dereferences call.thread, which is why the dispatcher tests it before calling getFocus.
        if (!path.empty()) setTextResult(call, path, callerVersion(call));
        return;
    }
    if (isKind(*focus, CharacterKind::Button)) {
        const std::string path = buttonPath(runtime, *focus);
        if (!path.empty()) setTextResult(call, path, callerVersion(call));
    }
}

// Whether a clip's "focusEnabled" property is true.
bool focusEnabled(LegacyRuntime& runtime, SObject& node) {
    ScriptThread* clip = timelineRootedAt(node);
    ScriptObject* object = clip != nullptr ? runtime.legacyObjectOf(*clip) : nullptr;
    if (object == nullptr) return false;
    // A clip that lacks the property counts as not enabled.
    return legacyBooleanMember(runtime, *object, "focusEnabled").value_or(false);
}

// The object a found target gives the focus to, or null when it takes none.
SObject* focusTargetOf(LegacyRuntime& runtime, SObject& node, int32_t version) {
    // For callers up to version 5 the focus goes to text fields alone: a path to a clip selects
    // the first field inside it, and a path to a button, the first field below the button, if
    // there is one.
    if (version <= 5) return firstTextFieldIn(node);
    if (isKind(node, CharacterKind::Button) || isKind(node, CharacterKind::EditText)) return &node;
    if (isKind(node, CharacterKind::Sprite) || isKind(node, CharacterKind::LoadedMovieRoot)) {
        return runtime.passesFocusTest(node) || focusEnabled(runtime, node) ? &node : nullptr;
    }
    return nullptr;
}

bool setFocus(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptThread* caller = call.thread;
    if (caller == nullptr || call.argc != 1) return false;
    const ScriptAtom target = call.args[0].unwrapped();
    // Null and undefined clear the focus. They are tested before the text conversion, which would
    // turn them into an ordinary path.
    if (target.isNull() || target.isUndefined()) return runtime.moveFocus(nullptr);

    const std::string path = takeSystemText(atomToString(runtime, target));
    ScriptObject* start = runtime.legacyObjectOf(*caller);
    // The node the path names itself: a button or text field, not the clip it sits in.
    SObject* foundNode = nullptr;
    ScriptObject* found =
        start != nullptr ? resolveTargetPath(runtime, *start, path.c_str(), 0, nullptr, &foundNode) : nullptr;
    SObject* focus = nullptr;
    if (foundNode != nullptr) {
        focus = focusTargetOf(runtime, *foundNode, callerVersion(call));
    } else if (found == nullptr) {
        // Tried only when the path resolves to nothing: it may then be the variable that a text
        // field is bound to. A path that finds an object without a display node skips this and
        // moves no focus.
        focus = runtime.textFieldBoundTo(path.c_str());
    }
    if (focus == nullptr || focus->finalized()) return false;
    // The caller's clip may have left while the path was resolved.
    SObject* callerNode = caller->rootObject();
    if (callerNode == nullptr || callerNode->finalized()) return false;
    return runtime.moveFocus(focus);
}

}  // namespace

// Recursion goes down into a child before moving on to its sibling, so a field nested in the first
// child wins over a field that is the second child.
SObject* firstTextFieldIn(SObject& node) {
    if (isKind(node, CharacterKind::EditText)) return &node;
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (SObject* field = firstTextFieldIn(*child)) return field;
    }
    return nullptr;
}

void legacySelectionNative(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    const int64_t method = call->methodIndex;
    // Conversion comes before the focus is read below, so a focus change made during it is taken
    // into account. The getter ignores its argument, but one passed to it is converted all the
    // same.
    if ((method == kGetFocus || method == kSetFocus) && call->argc == 1) {
        const ScriptAtom argument = call->args[0].unwrapped();
        // Null and undefined stay as they are, because setFocus must still recognise them as the
        // request to clear the focus.
        if (!argument.isNull() && !argument.isUndefined()) coerceObjectArgToString(runtime, &call->args[0]);
    }
    if (method == kSetSelection && call->argc == 2) {
        // Converted one after the other here, since C++ does not fix the order in which the two
        // atomToInt calls further down are evaluated.
        coerceObjectArgToNumber(runtime, &call->args[0]);
        coerceObjectArgToNumber(runtime, &call->args[1]);
    }

    SObject* focus = runtime.focusedNode();
    int32_t caret = -1;
    int32_t otherEnd = -1;
    const bool hasField = focus != nullptr && runtime.textFieldSelection(*focus, &caret, &otherEnd);
    switch (method) {
        // The caret can stand at either end of the selection. With the caret at 2 and the other
        // end at 7, begin is 2, end is 7 and the caret index is 2; with the ends swapped, only the
        // caret index changes, to 7.
        case kBeginIndex: call->result.makeInt(hasField ? std::min(caret, otherEnd) : -1, runtime); break;
        case kEndIndex: call->result.makeInt(hasField ? std::max(caret, otherEnd) : -1, runtime); break;
        case kCaretIndex: call->result.makeInt(hasField ? caret : -1, runtime); break;
        case kGetFocus:
            if (call->thread != nullptr)
                getFocus(*call);
            else
                call->result = ScriptAtom::null();
            break;
        case kSetFocus: {
            const bool moved = setFocus(*call);
            // Recorded only for a move that succeeded while the key-down pass runs; a refused move
            // leaves the flags alone.
            if (moved && (runtime.player().keyDispatchFlags & kLegacyKeyDownPass) != 0) {
                runtime.player().keyDispatchFlags |= kFocusSetDuringKeyDown;
            }
            call->result.makeBoolean(moved);
            break;
        }
        case kSetSelection:
            // Without a focused text field, or with other than two arguments, the call changes
            // nothing.
            if (hasField && call->argc == 2) {
                runtime.setTextFieldSelection(*focus, atomToInt(runtime, call->args[0]),
                                              atomToInt(runtime, call->args[1]));
            }
            break;
        default: break;
    }
}

}  // namespace lumio
