#pragma once

#include <cstdint>
#include <vector>

namespace vexcore {
class ScriptObject;
}

namespace lumio {

// One clause of the text an input method is composing, relative to the composition's start.
struct CompositionClause {
    uint32_t relativeStart = 0;
    uint32_t relativeEnd = 0;
    bool selected = false;
    bool converted = false;
};

// The platform's text-input service of a stage (soft keyboard and input method), as the IME client
// bridge uses it. The player's view implements it and keeps the client alive while it holds it.
class TextInputService {
public:
    virtual ~TextInputService() = default;

    // The script object implementing lumio.text.ime::IIMEClient, or null.
    [[nodiscard]] virtual vexcore::ScriptObject* imeClient() const = 0;
    virtual void setImeClient(vexcore::ScriptObject* client) = 0;
    // The clauses of the text being composed.
    [[nodiscard]] virtual const std::vector<CompositionClause>& compositionClauses() const = 0;
    // The keyboard delegate's test: true when it handles composition updates itself, so nothing is
    // forwarded to a client.
    [[nodiscard]] virtual bool delegateHandlesComposition() const = 0;
    // Ends the composition (the input method drops what it composed).
    virtual void endComposition() = 0;

    // Set while a client method runs.
    bool callingClient = false;
};

}  // namespace lumio
