#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/geom/SRECT.h"
#include "vm/core/Atom.h"

namespace vexcore {
class DisplayObjectObject;
class ScriptObject;
}  // namespace vexcore

namespace lumio {

class PlayerVmCore;
class TextInputService;

// The operations the platform's text-input service calls on an interactive object while an input
// method composes text for it, forwarded to the script object that implements the IME client
// interface. Each does nothing (answering false or -1) when there is no service or the service has no
// client, unless it says otherwise. A script error a client raises is caught and ends the operation
// with its failure answer. The events and values it makes are of the object's toplevel (its security
// domain's classes), as no script runs when the service calls. Main thread only.
class ImeClientBridge {
public:
    // service may be null: the object is on no stage with a text-input service.
    ImeClientBridge(PlayerVmCore& core, vexcore::DisplayObjectObject& object, TextInputService* service)
        : core_(core), object_(object), service_(service) {}

    // A "textInput" event with the text (bubbling, cancelable); answers whether a listener prevented
    // the default. A nested call while one dispatches is dropped.
    bool insertText(std::u16string_view text);
    // The client's updateComposition with the text, the clauses (null when there are none) and the
    // range; without a client the object first asks for one with an "imeStartComposition" event, and
    // ends the composition when none comes.
    void updateComposition(std::u16string_view text, int32_t compositionStart, int32_t compositionEnd);
    // The client's confirmComposition, then a "textInput" event with the text; the service forgets its
    // client.
    void confirmComposition(std::u16string_view text, bool preserveSelection);
    // The client's bounds of a text range, rounded into out (twips).
    bool getTextBounds(int32_t start, int32_t end, SRECT& out);
    // The composition range; true when 0 <= start < end.
    bool getCompositionRange(int32_t& start, int32_t& end);
    // False only when the client answers the boolean false (or fails).
    bool isVerticalLayout();
    // The selection, ordered; hasClient tells whether a client was found (asking for one as
    // updateComposition does).
    bool getSelectionRange(int32_t& start, int32_t& end, bool& hasClient);
    void selectRange(int32_t start, int32_t end);
    // The client's text of a range; a client that answers no string is dropped.
    bool getTextInRange(int32_t start, int32_t end, std::u16string& out);
    // Whether the object, or one on its dispatch chain, listens for "imeStartComposition".
    bool wantsComposition();

private:
    // The service's client, asking for one with the start event when there is none; null when the
    // delegate handles composition itself or no client came.
    vexcore::ScriptObject* findClientWithStart();
    // Runs region inside a native catch frame: a script error it raises is dropped; false then.
    bool guarded(const std::function<void()>& region);
    // A member of the client read or called with arguments; false when the client raised.
    bool readClient(const char* name, vexcore::Atom& value);
    bool callClient(const char* name, int32_t argc, const vexcore::Atom* args, vexcore::Atom* result = nullptr);
    // A member read as an int (through uint32, as the client interface's indices are converted).
    bool readClientIndex(const char* name, int32_t& value);
    [[nodiscard]] vexcore::Atom textAtom(std::u16string_view text);
    [[nodiscard]] vexcore::Atom clauseAttributes();

    PlayerVmCore& core_;
    vexcore::DisplayObjectObject& object_;
    TextInputService* service_;
};

}  // namespace lumio
