/*
 * Connects pointer handling to a player's display tree: it answers questions about player and
 * nodes, drives text fields under the pointer and raises mouse, touch and gesture events on script
 * objects. Positions arrive as view pixels and go through localPointOf, with the geometry's root
 * and device matrix, before a field or an event sees them. The three dispatch methods share one
 * path: find the node's dispatcher, compute the local point, dispatch, and return whether the
 * event was dispatched and prevented. A clicked text link either becomes a "link" event or a
 * queued URL request that has passed the security rules.
 */
#include "player/view/ScriptPointerStage.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/list/SObject.h"
#include "platform/os/AsciiCase.h"
#include "net/security/NavigationRules.h"
#include "net/security/SecurityContext.h"
#include "net/url/UrlPrefixes.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerVm.h"
#include "player/core/URLRequest.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/InputRecords.h"
#include "player/legacy/LegacyClipEvents.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/NodeMovie.h"
#include "player/view/NodePointerFlags.h"
#include "player/view/PointerAffine.h"
#include "player/vm/ConstantStrings.h"
#include "api/display/DisplayObjectObject.h"
#include "api/text/TextFieldObject.h"
#include "text/classic/FieldTextInput.h"
#include "vm/core/Atom.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

// The content version of a stage without a player: the latest.
constexpr int32_t kVersionWithoutPlayer = 44;

vexcore::String* pointerTypeString(vexcore::VmCore& core, PointerEventType type) {
    // The names are literals: interning finds them without copying.
    return core.internConstantStringLatin1(pointerEventTypeName(type).data());
}

}  // namespace

vexcore::EventDispatcherObject* ScriptPointerStage::dispatcherOf(const SObject& node) {
    // A node without a script object and one whose script object is no dispatcher both give null,
    // so callers need a single test.
    return dynamic_cast<vexcore::EventDispatcherObject*>(node.scriptObject());
}

bool ScriptPointerStage::paused() { return player_ != nullptr && player_->paused(); }
int32_t ScriptPointerStage::contentVersion() {
    return player_ != nullptr ? player_->contentVersion() : kVersionWithoutPlayer;
}
int32_t ScriptPointerStage::nowMs() { return player_ != nullptr ? player_->getTime() : 0; }
bool ScriptPointerStage::quitPending() { return player_ != nullptr && player_->checkQuit(); }
bool ScriptPointerStage::suspended() { return player_ != nullptr && player_->isSuspended(); }
// Without a player this answers true, unlike paused, quitPending and suspended, so such a stage
// does not look like one still waiting for its root movie.
bool ScriptPointerStage::rootMovieStarted() { return player_ == nullptr || player_->rootMovieStarted(); }

bool ScriptPointerStage::sendLegacyClipEvent(uint32_t event) {
    return player_ != nullptr && broadcastPlayerClipEvent(*player_, event);
}

bool ScriptPointerStage::doubleClickEnabled(SObject& node) {
    vexcore::EventDispatcherObject* dispatcher = dispatcherOf(node);
    if (dispatcher == nullptr) return false;
    vexcore::VmCore& core = *dispatcher->core();
    // Stays false if the property read throws: the handler below swallows the exception, so a
    // failing read means no double click and the error does not reach the pointer code.
    bool enabled = false;
    (void)vexcore::catchScriptException(
        core,
        [&] {
            const vexcore::Atom value = dispatcher->scriptToplevel().getPublicProperty(
                dispatcher->toAtom(), core.internConstantStringLatin1("doubleClickEnabled"));
            // Only the boolean true atom counts; another value, even one that script would convert
            // to true, leaves double clicks off.
            enabled = value == vexcore::kTrueAtom;
        },
        [](vexcore::ScriptException*) {});
    return enabled;
}

bool ScriptPointerStage::actsAsButton(SObject& node) {
    // Checked first because a button character counts even when neither it nor a parent has a
    // script object with the button mode bit.
    if (node.character() != nullptr && node.character()->kind == CharacterKind::Button) return true;
    // A sprite in button mode gives the hand to the nodes inside it too.
    for (const SObject* at = &node; at != nullptr; at = at->parent()) {
        const vexcore::DisplayObjectObject* object = vexcore::DisplayObjectObject::ofNode(at);
        if (object != nullptr && (object->displayFlags() & vexcore::DisplayObjectObject::kButtonMode) != 0) return true;
    }
    return false;
}

bool ScriptPointerStage::useHandCursor(SObject& node) {
    return nodePointerFlag(player_, node, LegacyBoolean::UseHandCursor);
}

bool ScriptPointerStage::isEditText(SObject& node) {
    return node.kind() == static_cast<int32_t>(CharacterKind::EditText);
}

namespace {

// The field's engine with a view point in the field's own twips, for the pointer's selection and
// links.
template <typename Action>
void pointOnTextField(SObject& field, PointerGeometry& geometry, int32_t x, int32_t y, Action action) {
    auto* object = dynamic_cast<vexcore::TextFieldObject*>(vexcore::DisplayObjectObject::ofNode(&field));
    if (object == nullptr) return;
    // The geometry is asked on each call, so the current root and matrix apply. The local point is
    // in pixels while the engine works in twips, 20 to a pixel: (3, 2) is handed over as (60, 40).
    const LocalPoint local = localPointOf(field, geometry.root(), geometry.deviceMatrix(), x, y);
    action(object->engine(), pixelsToTwips(local.x), pixelsToTwips(local.y));
    // Runs after every action, whether or not the engine altered anything, so press, drag and
    // release each mark the field as changed.
    object->changed();
}

// Any other link opens its URL in its target window ("_self" without one) as the field's movie
// would navigate there: under that movie's security context, queued for the next frame, when the
// host's URL opener takes it. A level target loads a movie into that level, so the URL rules of a
// movie load apply to it; any other target goes by the navigation rules. Text a movie shows may
// come from its user, so a link never sends the host a command nor calls a script function.
void navigateTextFieldLink(CorePlayer& player, const SObject& field, std::string_view url, const std::string& target) {
    if (isHostCommandURL(url) || hasUrlPrefix(url, "asfunction:")) return;
    ScriptPlayer* movie = movieOfNode(field);
    const SecurityContext* context =
        movie != nullptr && player.vm() != nullptr ? player.vm()->movieSecurityContext(*movie) : nullptr;
    // A link is dropped when its field has no movie, the player has no VM or the movie has no
    // context: the request would have no security context to be judged under.
    if (context == nullptr) return;
    auto request = std::make_unique<URLRequest>();
    request->url = url;
    request->window = target.empty() ? "_self" : target;
    // Read from request->window and not from target, so that an empty target is already replaced
    // by "_self" when the level is worked out.
    request->level = windowLevel(player, request->window);
    request->flags = URLRequest::kMethodGet;
    request->securityContext = context;
    // The context and both user-action values are filled in before the rule checks below, which
    // are given the request and have to judge it complete.
    request->fromUserAction = player.userInitiated;
    request->userInitiated = player.isUserInitiatedContext(context->isPrivileged());
    // Has to come before the sign test below, which knows only two cases and would treat this
    // reserved level as an ordinary target.
    if (request->level == CorePlayer::kFirstRefusedLevel) return;
    // The sign selects the rule set: level 2 has to pass mayLoadIntoLevel, a negative level
    // mayNavigate. A refused request is destroyed on return and never reaches the queue.
    if (request->level >= 0 ? !mayLoadIntoLevel(*request, false) : !mayNavigate(*request, false)) return;
    (void)player.queueURLRequest(std::move(request));
}

// A clicked link, its URL without leading white space: an "event:" URL (in any case) dispatches
// "link" on the field with the text after it; any other navigates.
void activateTextFieldLink(CorePlayer* player, SObject& field, const classic::FieldLink& link) {
    constexpr std::string_view kEventScheme = "event:";
    std::string_view url = link.url;
    // For a URL of nothing but white space the search returns npos; min turns that into the full
    // length, since removing more than the view holds is undefined. "  event:go" loses 2
    // characters here and 6 more below, which leaves "go" as the event's text.
    url.remove_prefix(std::min(url.find_first_not_of(" \t\n\r\f\v"), url.size()));
    if (!platform::asciiStartsWithNoCase(url, kEventScheme)) {
        // Navigation needs a player to queue the request, so without one the link does nothing;
        // the event branch below works without a player.
        if (player != nullptr) navigateTextFieldLink(*player, field, url, link.target);
        return;
    }
    auto* dispatcher = dynamic_cast<vexcore::EventDispatcherObject*>(field.scriptObject());
    if (dispatcher == nullptr) return;
    url.remove_prefix(kEventScheme.size());
    vexcore::VmCore& core = *dispatcher->core();
    (void)dispatcher->dispatchTextEvent(
        core.internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Link)), true, false,
        core.newStringUTF8(url.data(), static_cast<int32_t>(url.size())));
}

}  // namespace

void ScriptPointerStage::pressTextField(SObject& field, int32_t x, int32_t y, int32_t clickCount) {
    pointOnTextField(field, geometry_, x, y, [&](classic::RichEdit& engine, int32_t localX, int32_t localY) {
        engine.pressPointer(localX, localY, clickCount, geometry_.fieldTextInput());
    });
}

void ScriptPointerStage::pressBesideTextField(SObject& field) {
    auto* object = dynamic_cast<vexcore::TextFieldObject*>(vexcore::DisplayObjectObject::ofNode(&field));
    classic::FieldTextInput* input = geometry_.fieldTextInput();
    // finishComposition reports whether it did anything, so the field is marked only then, unlike
    // in pointOnTextField.
    if (object == nullptr || input == nullptr) return;
    // An ignored press (no session, another field's) changed nothing.
    if (input->finishComposition(object->engine())) object->changed();
}

void ScriptPointerStage::dragTextField(SObject& field, int32_t x, int32_t y) {
    pointOnTextField(field, geometry_, x, y, [](classic::RichEdit& engine, int32_t localX, int32_t localY) {
        engine.movePointer(localX, localY);
    });
}

void ScriptPointerStage::releaseTextField(SObject& field, int32_t x, int32_t y) {
    // Carries the link out of the action, so that it is followed only after pointOnTextField has
    // returned. By then the engine has finished its release and the field is marked, before a
    // "link" handler can run script. It stays empty if the node has no text field object or the
    // release hit no link.
    std::optional<classic::FieldLink> link;
    pointOnTextField(field, geometry_, x, y, [&](classic::RichEdit& engine, int32_t localX, int32_t localY) {
        link = engine.releasePointer(localX, localY);
    });
    if (link) activateTextFieldLink(player_, field, *link);
}

void ScriptPointerStage::autoScrollTextField(SObject& field) {
    auto* object = dynamic_cast<vexcore::TextFieldObject*>(vexcore::DisplayObjectObject::ofNode(&field));
    // The step is timed by the stage's clock, which stands at 0 without a player. The field is
    // marked only when the engine reports a step.
    if (object != nullptr && object->engine().autoScrollStep(nowMs())) object->changed();
}

void ScriptPointerStage::styleTextFieldLink(SObject& field, bool over, int32_t x, int32_t y, bool pressed) {
    auto* object = dynamic_cast<vexcore::TextFieldObject*>(vexcore::DisplayObjectObject::ofNode(&field));
    if (object == nullptr) return;
    // A point left of and above the text stands for a pointer that left the field.
    LocalPoint local{-1, -1};
    // x and y count only while the pointer is over the field; otherwise they are ignored and the
    // outside point stays.
    if (over) local = localPointOf(field, geometry_.root(), geometry_.deviceMatrix(), x, y);
    if (object->engine().updateLinkStyle(local.x, local.y, pressed)) object->changed();
}

DispatchOutcome ScriptPointerStage::dispatchMouse(SObject& target, const MouseEventRequest& request) {
    vexcore::EventDispatcherObject* dispatcher = dispatcherOf(target);
    // The default outcome tells the caller that nothing ran; dispatchTouch and dispatchGesture
    // answer the same way for a node without a dispatcher.
    if (dispatcher == nullptr) return {};
    const LocalPoint local = localPointOf(target, geometry_.root(), geometry_.deviceMatrix(), request.x, request.y);
    MouseEventValues values;
    values.localX = local.x;
    values.localY = local.y;
    values.rawX = request.x;
    values.rawY = request.y;
    values.clickCount = request.clickCount;
    // Read from the player at dispatch time and not from the request, so the event carries the
    // button state current at this moment; without a player it is false.
    values.buttonDown = player_ != nullptr && player_->pointerState == 1;
    values.movement = request.movement;
    // A related node without a dispatcher is passed as null, and the event still goes out.
    vexcore::EventDispatcherObject* related = request.related != nullptr ? dispatcherOf(*request.related) : nullptr;
    DispatchOutcome outcome;
    // The call yields two results: its return value says whether the event was prevented, and the
    // last argument receives whether it was dispatched.
    outcome.prevented = dispatcher->dispatchMouseEvent(pointerTypeString(*dispatcher->core(), request.type),
                                                       request.bubbles, false, related, values, &outcome.dispatched);
    return outcome;
}

DispatchOutcome ScriptPointerStage::dispatchTouch(SObject& target, PointerEventType type, bool bubbles,
                                                  TouchRecord& record, SObject* related) {
    vexcore::EventDispatcherObject* dispatcher = dispatcherOf(target);
    if (dispatcher == nullptr) return {};
    // The record's stageX and stageY take the place of the mouse request's x and y, so they go
    // through the same conversion from view to local coordinates.
    const LocalPoint local = localPointOf(target, geometry_.root(), geometry_.deviceMatrix(), record.stageX,
                                          record.stageY);
    vexcore::EventDispatcherObject* relatedObject = related != nullptr ? dispatcherOf(*related) : nullptr;
    DispatchOutcome outcome;
    outcome.prevented = dispatcher->dispatchTouchEvent(pointerTypeString(*dispatcher->core(), type), bubbles, false,
                                                       record, local, relatedObject, &outcome.dispatched);
    return outcome;
}

DispatchOutcome ScriptPointerStage::dispatchGesture(SObject& target, const GestureRecord& record) {
    vexcore::EventDispatcherObject* dispatcher = dispatcherOf(target);
    // A gesture record brings its own event name, where mouse and touch events get theirs from
    // pointerTypeString. Without a name there is nothing to raise, so this ends like a missing
    // dispatcher.
    if (dispatcher == nullptr || record.type == nullptr) return {};
    const LocalPoint local = localPointOf(target, geometry_.root(), geometry_.deviceMatrix(), record.stageX,
                                          record.stageY);
    DispatchOutcome outcome;
    outcome.prevented = dispatcher->dispatchGestureEvent(record.type, true, false, record, local, &outcome.dispatched);
    return outcome;
}

}  // namespace lumio
