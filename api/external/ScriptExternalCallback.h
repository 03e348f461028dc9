#pragma once

#include <optional>
#include <string>

#include "player/core/ExternalCallbacks.h"

namespace vexcore {
class ScriptObject;
}

namespace lumio {

// A callback of the newer scripts: the closure the script half hands over, which it keeps no
// reference to, and the flag it gives. The record also counts as a reference to the closure: counts
// record heap references only, so a closure held by a root alone would be reaped once no stack
// points to it.
class ScriptExternalCallback final : public ExternalCallbacks::Record {
public:
    ScriptExternalCallback(pelgc::GC* gc, std::string name, const SecurityContext* owner,
                           vexcore::ScriptObject* closure, bool nullCallback);
    ~ScriptExternalCallback() override;

    [[nodiscard]] bool clearedOnUnload() const override { return nullCallback; }

    // Registers a callback of the caller's content in the list under the sandbox rule's strict form;
    // the answer is the owner of the standing record of the name that refused it, null on success.
    static const SecurityContext* add(ExternalCallbacks& list, pelgc::GC* gc, const SecurityContext& caller,
                                      std::string name, vexcore::ScriptObject* closure, bool nullCallback);

    vexcore::ScriptObject* const closure;
    const bool nullCallback;

protected:
    // The closure is called with no receiver, the request text and no argument list (it reads the
    // request); its result's text is the answer (an XML value's markup), none for null or undefined,
    // or without a closure.
    std::optional<std::string> invoke(const std::string& request) override;
};

}  // namespace lumio
