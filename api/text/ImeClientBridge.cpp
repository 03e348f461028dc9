/*
 * Carries text input and composition between the host's input method and the script object acting
 * as IME client, which the text input service holds. Reads and calls on the client go through
 * guarded(), so a script exception becomes a false result instead of unwinding into the caller. A
 * composition first obtains a client, if need be from the start event's handlers, then sends it
 * updates, and on confirmation hands over the text and lets the client go. The remaining queries
 * turn the client's answers into native ranges, bounds and text.
 */
#include "api/text/ImeClientBridge.h"

#include <algorithm>
#include <cmath>

#include "base/geom/SaturatingConversion.h"
#include "player/core/ApiClassTable.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventObject.h"
#include "api/display/DisplayObjectObject.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "api/text/TextInputService.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/String.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"

namespace lumio {

namespace {

// The re-entrancy guards of the two text-input dispatches (main thread only): a dispatch while its
// guard is set is dropped.
bool imePlainInputDispatching = false;
bool imeConfirmDispatching = false;

// Sets a flag for the lifetime of the scope, also when a script error unwinds.
class ImeFlagScope {
public:
    explicit ImeFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag outright instead of restoring its earlier value, so a scope may only be
    // opened while the flag is clear; both users test it first.
    ~ImeFlagScope() { flag_ = false; }
    ImeFlagScope(const ImeFlagScope&) = delete;
    ImeFlagScope& operator=(const ImeFlagScope&) = delete;

private:
    bool& flag_;
};

constexpr double kImeTwipsPerPixel = 20.0;

}  // namespace

// The exception is dropped here, and callers read the result as whether the region ran to its end.
// Values assigned inside the region are therefore only meaningful after true.
bool ImeClientBridge::guarded(const std::function<void()>& region) {
    return vexcore::catchScriptException(core_, region, [](vexcore::ScriptException* /*exception*/) {});
}

vexcore::Atom ImeClientBridge::textAtom(std::u16string_view text) {
    return vexcore::stringAtom(core_.newStringUTF16(text.data(), static_cast<int32_t>(text.size())));
}

// False without a service or client, or if the property's getter throws; value then keeps what the
// caller put in it.
bool ImeClientBridge::readClient(const char* name, vexcore::Atom& value) {
    vexcore::ScriptObject* client = service_ != nullptr ? service_->imeClient() : nullptr;
    if (client == nullptr) return false;
    vexcore::Toplevel& toplevel = object_.scriptToplevel();
    return guarded([&] { value = toplevel.getPublicProperty(client->toAtom(), core_.internStringLatin1(name)); });
}

// Looks the method up by its public name on each call and invokes it with the client as receiver.
// A missing method and one that throws both end as false, with result unwritten.
bool ImeClientBridge::callClient(const char* name, int32_t argc, const vexcore::Atom* args, vexcore::Atom* result) {
    vexcore::ScriptObject* client = service_ != nullptr ? service_->imeClient() : nullptr;
    if (client == nullptr) return false;
    vexcore::Toplevel& toplevel = object_.scriptToplevel();
    return guarded([&] {
        const vexcore::Atom function = toplevel.getPublicProperty(client->toAtom(), core_.internStringLatin1(name));
        const vexcore::Atom answer = toplevel.callFunctionAtom(function, client->toAtom(), argc, args);
        if (result != nullptr) *result = answer;
    });
}

bool ImeClientBridge::readClientIndex(const char* name, int32_t& value) {
    vexcore::Atom atom = vexcore::kUndefinedAtom;
    if (!readClient(name, atom)) return false;
    // Converting an object can run its valueOf, so this step needs a guard of its own. Going
    // through uint32 keeps negative indices: -1 becomes 4294967295 and is cast back to -1, while
    // undefined becomes 0.
    return guarded([&] { value = static_cast<int32_t>(core_.toUInt32(atom)); });
}

// Returns the current client or, if there is none, dispatches the start event to ask for one.
// Script may therefore run during this call, and null remains a normal answer.
vexcore::ScriptObject* ImeClientBridge::findClientWithStart() {
    if (service_ == nullptr || service_->delegateHandlesComposition()) return nullptr;
    if (service_->imeClient() == nullptr) {
        // The start event's handler may give the event a client.
        vexcore::ClassClosure* eventClass = apiClassesFor(object_).get(ApiClass::IMEEvent);
        vexcore::String* type = core_.constantString(ConstantString::ImeStartComposition);
        if (eventClass != nullptr && object_.hasListenerInChain(type, false)) {
            (void)guarded([&] {
                vexcore::Atom arguments[] = {eventClass->toAtom(), vexcore::stringAtom(type), vexcore::kTrueAtom,
                                             vexcore::kFalseAtom};
                // The count of 3 leaves out the first slot, which holds the class; the event's own
                // arguments are the type and the two booleans.
                auto* event =
                    dynamic_cast<vexcore::EventObject*>(vexcore::atomObject(eventClass->construct(3, arguments)));
                if (event == nullptr) return;
                (void)object_.dispatchEventFunction(*event);
                // Read only after the dispatch, since the handlers assign the property during it.
                // A value that is not an object leaves the service without a client.
                const vexcore::Atom client = object_.scriptToplevel().getPublicProperty(
                    event->toAtom(), core_.internStringLatin1("imeClient"));
                if (vexcore::isObjectAtom(client)) service_->setImeClient(vexcore::atomObject(client));
            });
        }
    }
    return service_->imeClient();
}

bool ImeClientBridge::insertText(std::u16string_view text) {
    // Text inserted by a handler of the text input event still being dispatched is refused with
    // false, which keeps such a handler from recursing.
    if (imePlainInputDispatching) return false;
    const ImeFlagScope dispatching(imePlainInputDispatching);
    return object_.dispatchTextInput(text);
}

// Uses service_ unchecked, so the caller must have tested it, as updateComposition does. Without
// clauses the client is given null rather than an empty vector.
vexcore::Atom ImeClientBridge::clauseAttributes() {
    const std::vector<CompositionClause>& clauses = service_->compositionClauses();
    vexcore::ClassClosure* rangeClass = apiClassesFor(object_).get(ApiClass::CompositionAttributeRange);
    if (clauses.empty() || rangeClass == nullptr) return vexcore::kNullObjectAtom;
    vexcore::Toplevel& toplevel = object_.scriptToplevel();
    auto* vectors = static_cast<vexcore::VectorClass*>(toplevel.builtinClass(vexcore::BuiltinClassId::Vector));
    vexcore::ScriptObject* vector = vectors->newVectorOf(rangeClass, static_cast<uint32_t>(clauses.size()));
    for (std::size_t i = 0; i < clauses.size(); ++i) {
        const CompositionClause& clause = clauses[i];
        vexcore::Atom element = vexcore::kNullObjectAtom;
        // An element whose construction raises stays null.
        (void)guarded([&] {
            vexcore::Atom arguments[] = {rangeClass->toAtom(), core_.uintToAtom(clause.relativeStart),
                                         core_.uintToAtom(clause.relativeEnd), vexcore::atomFromBool(clause.selected),
                                         vexcore::atomFromBool(clause.converted)};
            element = rangeClass->construct(4, arguments);
        });
        vector->setUintProperty(static_cast<uint32_t>(i), element);
    }
    return vector->toAtom();
}

void ImeClientBridge::updateComposition(std::u16string_view text, int32_t compositionStart, int32_t compositionEnd) {
    if (service_ == nullptr || service_->delegateHandlesComposition()) return;
    if (findClientWithStart() == nullptr) {
        // With nobody to show the composition, it is ended at once instead of running on unseen.
        service_->endComposition();
        return;
    }
    const vexcore::Atom arguments[] = {textAtom(text), clauseAttributes(), core_.intToAtom(compositionStart),
                                       core_.intToAtom(compositionEnd)};
    // Marks the time spent inside the client's code. Clearing it by plain assignment suffices for
    // script errors, because callClient catches them and returns here.
    service_->callingClient = true;
    (void)callClient("updateComposition", 4, arguments);
    service_->callingClient = false;
}

// The client hears of the confirmation first, then the text goes out as ordinary text input, even
// if the client's method failed. Dropping the client last makes the next composition look for one
// again.
void ImeClientBridge::confirmComposition(std::u16string_view text, bool preserveSelection) {
    if (imeConfirmDispatching || service_ == nullptr || service_->imeClient() == nullptr) return;
    const vexcore::Atom arguments[] = {textAtom(text), vexcore::atomFromBool(preserveSelection)};
    (void)callClient("confirmComposition", 2, arguments);
    {
        const ImeFlagScope dispatching(imeConfirmDispatching);
        (void)object_.dispatchTextInput(text);
    }
    service_->setImeClient(nullptr);
}

bool ImeClientBridge::getTextBounds(int32_t start, int32_t end, SRECT& out) {
    const vexcore::Atom arguments[] = {core_.intToAtom(start), core_.intToAtom(end)};
    vexcore::Atom bounds = vexcore::kUndefinedAtom;
    // An answer that is not an object, such as null or undefined, counts as no bounds.
    if (!callClient("getTextBounds", 2, arguments, &bounds) || !vexcore::isObjectAtom(bounds)) return false;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    const bool read = guarded([&] {
        vexcore::Toplevel& toplevel = object_.scriptToplevel();
        const auto number = [&](const char* name) {
            return core_.atomToNumber(toplevel.getPublicProperty(bounds, core_.internStringLatin1(name)));
        };
        x = number("x");
        y = number("y");
        width = number("width");
        height = number("height");
    });
    if (!read) return false;
    // Written only once all four numbers are read, so a failure leaves out untouched. The far
    // edges are rounded from the sum, not from a rounded width: x 10 and width 2.5 give xmin 200
    // and xmax 250.
    out.xmin = saturatingRound(x * kImeTwipsPerPixel);
    out.ymin = saturatingRound(y * kImeTwipsPerPixel);
    out.xmax = saturatingRound((x + width) * kImeTwipsPerPixel);
    out.ymax = saturatingRound((y + height) * kImeTwipsPerPixel);
    return true;
}

bool ImeClientBridge::getCompositionRange(int32_t& start, int32_t& end) {
    start = -1;
    end = -1;
    if (!readClientIndex("compositionStartIndex", start) || !readClientIndex("compositionEndIndex", end)) {
        // The first read may have succeeded before the second failed, so both are reset to avoid a
        // half-filled range.
        start = -1;
        end = -1;
        return false;
    }
    // An empty range is reported as no composition, though the outputs keep its values: 5 and 5
    // return false with both set to 5.
    return start >= 0 && start < end;
}

bool ImeClientBridge::isVerticalLayout() {
    vexcore::Atom value = vexcore::kUndefinedAtom;
    if (!readClient("verticalTextLayout", value)) return false;
    // Compared with the false atom itself, without conversion to a boolean, so any other value the
    // client returns means vertical.
    return value != vexcore::kFalseAtom;
}

bool ImeClientBridge::getSelectionRange(int32_t& start, int32_t& end, bool& hasClient) {
    start = -1;
    end = -1;
    hasClient = false;
    if (findClientWithStart() == nullptr) return false;
    hasClient = true;
    int32_t anchor = -1;
    int32_t active = -1;
    if (!readClientIndex("selectionAnchorIndex", anchor) || !readClientIndex("selectionActiveIndex", active)) {
        // A client that cannot answer for its selection is reported as no client at all.
        hasClient = false;
        return false;
    }
    // The anchor may lie after the active end when selecting backwards: anchor 7 and active 3 give
    // 3 to 7. A bare caret, such as 4 and 4, is a valid result here, unlike in
    // getCompositionRange.
    start = std::min(anchor, active);
    end = std::max(anchor, active);
    return end >= start && start >= 0;
}

void ImeClientBridge::selectRange(int32_t start, int32_t end) {
    const vexcore::Atom arguments[] = {core_.intToAtom(start), core_.intToAtom(end)};
    (void)callClient("selectRange", 2, arguments);
}

bool ImeClientBridge::getTextInRange(int32_t start, int32_t end, std::u16string& out) {
    if (service_ == nullptr || service_->imeClient() == nullptr) return false;
    const vexcore::Atom arguments[] = {core_.intToAtom(start), core_.intToAtom(end)};
    vexcore::Atom text = vexcore::kUndefinedAtom;
    if (!callClient("getTextInRange", 2, arguments, &text) || !vexcore::isStringAtom(text)) {
        // A client that throws or answers with something other than a string is let go, so
        // findClientWithStart will ask for a new one.
        service_->setImeClient(nullptr);
        return false;
    }
    const vexcore::String* string = vexcore::atomString(text);
    out.clear();
    for (int32_t i = 0; i < string->length(); ++i) out.push_back(static_cast<char16_t>(string->codeUnitAt(i)));
    return true;
}

// Asks only whether a listener for the start event exists; a client already set does not count,
// and no event is dispatched.
bool ImeClientBridge::wantsComposition() {
    return service_ != nullptr &&
           object_.hasListenerInChain(core_.constantString(ConstantString::ImeStartComposition), false);
}

}  // namespace lumio
