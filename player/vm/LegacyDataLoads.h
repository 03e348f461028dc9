#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "player/vm/LocalUrlPaths.h"
#include "player/vm/UrlRequestBody.h"

namespace lumio {

class CorePlayer;
class LegacyPendingRequest;
class LegacyRuntime;
class ScriptAtom;
class ScriptObject;

// The answer's bytes as the text a data object hears: UTF-16 of either byte order after its mark, the
// text after a UTF-8 mark, and otherwise the bytes as UTF-8, or, with the code-page switch of content
// of version 6 or later, read in the system code page. Content before version 6 keeps its bytes as
// they are (its strings are in the code page already).
[[nodiscard]] std::string decodeLoadedText(std::span<const uint8_t> bytes, int32_t contentVersion, bool useCodePage);

// The data loads of a player's legacy objects (LoadVars.load, XML.load, sendAndLoad): each answer is
// read into its target object through a URL stream of its own. While the bytes arrive the target's
// "_bytesTotal" and "_bytesLoaded" follow them; at the end the target hears "onHTTPStatus" (network
// answers to content of version 8 or later), then "onData" with the text, or undefined when the load
// failed. A target without an "onData" of its own gets the default one: a LoadVars decodes the text
// into its members, an XML object parses it; either is marked loaded and hears "onLoad" with whether
// text arrived. The loads still running are released with the owner.
class LegacyDataLoads {
public:
    LegacyDataLoads(CorePlayer& player, LegacyRuntime& runtime);
    ~LegacyDataLoads();
    LegacyDataLoads(const LegacyDataLoads&) = delete;
    LegacyDataLoads& operator=(const LegacyDataLoads&) = delete;

    // Starts the load of target (sending body) into the request's target object.
    void start(LocalUrlTarget target, UrlRequestBody body, std::unique_ptr<LegacyPendingRequest> request);
    // The loads still running.
    [[nodiscard]] std::size_t size() const { return loads_.size(); }

private:
    class Load;
    // Called by a load whose answer was delivered: it goes.
    void finished(Load& load);

    CorePlayer& player_;
    LegacyRuntime& runtime_;
    std::vector<std::unique_ptr<Load>> loads_;
};

// Calls the object's method of the name with the arguments, as an event; a script abort there is
// handled.
void callLegacyObjectEvent(LegacyRuntime& runtime, ScriptObject& object, const char* name, const ScriptAtom* arguments,
                           int32_t count);

// The end of a data load for its target: "onData" with the text (none: undefined, the load failed or
// was refused); a target without an "onData" of its own gets the default one, as the class describes.
void deliverLegacyData(LegacyRuntime& runtime, ScriptObject& target, const std::string* text);

}  // namespace lumio
