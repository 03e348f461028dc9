#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class ExternalCallbacks;
class ScriptThread;
class SecurityContext;

// The methods of native class 14, the legacy ExternalInterface class.
enum class LegacyExternalMethod : int32_t {
    kInitialize = 0,
    kObjectId = 1,
    kAddCallback = 2,
    kCallContainer = 3,
    kCallContainerScript = 4,
    kEscapeXml = 5,
    kUnescapeXml = 6,
    kQuoteScriptString = 7,
    kAvailable = 8,
    kNetworkingQuery = 100,
};

// The legacy scripts' side of the player's external interface: whether scripts initialised it, and
// their registrations in the player's one callback list, which the newer scripts share. A legacy
// callback keeps its function alive and goes when the movie whose content registered it unloads.
class LegacyExternalCallbacks {
public:
    LegacyExternalCallbacks(LegacyRuntime& runtime, ExternalCallbacks& list) : runtime_(runtime), list_(list) {}
    ~LegacyExternalCallbacks();
    LegacyExternalCallbacks(const LegacyExternalCallbacks&) = delete;
    LegacyExternalCallbacks& operator=(const LegacyExternalCallbacks&) = delete;

    bool initialized = false;

    // Registers the function under the name for the context, from the timeline (may be null). A name
    // already taken, by either script generation, is replaced only when the context may script the
    // context that registered it; otherwise nothing changes, and false comes back with that context
    // in refusedBy.
    bool add(const std::string& name, SecurityContext* context, ScriptObject& function, ScriptThread* timeline,
             const SecurityContext** refusedBy);
    // The legacy function registered under the name, or null (none, or a newer script's callback).
    [[nodiscard]] ScriptObject* find(const std::string& name) const;

private:
    LegacyRuntime& runtime_;
    ExternalCallbacks& list_;
};

// The text conversions of the exchange with a container, on 8-bit text: XML escaping of '"', '&', '\'',
// '<' and '>'; its inverse for exactly those five entities (any other '&' stays as written); and the
// body of a script string literal (backslash, line feed, carriage return and double quote escaped).
[[nodiscard]] std::string escapeExternalXml(std::string_view text);
[[nodiscard]] std::string unescapeExternalXml(std::string_view text);
[[nodiscard]] std::string quoteExternalScriptText(std::string_view text);

// Class 14. Without a container, calls out answer null and the container is never available.
void legacyExternalInterfaceNative(NativeCallRecord* call);

}  // namespace lumio
