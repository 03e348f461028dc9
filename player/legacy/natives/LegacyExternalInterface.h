#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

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

// The player's external-interface data: whether scripts initialised it, and the callbacks scripts
// offered the container, one per name. Each callback keeps its function alive.
class LegacyExternalCallbacks {
public:
    LegacyExternalCallbacks();
    ~LegacyExternalCallbacks();
    LegacyExternalCallbacks(const LegacyExternalCallbacks&) = delete;
    LegacyExternalCallbacks& operator=(const LegacyExternalCallbacks&) = delete;

    bool initialized = false;

    // Registers the function under the name for the context. A name already taken is replaced only
    // when the context may script the context that registered it; otherwise nothing changes, and
    // false comes back with that context in refusedBy.
    bool add(LegacyRuntime& runtime, const std::string& name, SecurityContext* context, ScriptObject& function,
             SecurityContext** refusedBy);
    // The function registered under the name, or null.
    [[nodiscard]] ScriptObject* find(const std::string& name) const;

private:
    class Callback;
    std::vector<std::unique_ptr<Callback>> callbacks_;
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
