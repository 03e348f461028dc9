#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/net/LocalUrlPaths.h"
#include "api/net/UrlRequestBody.h"

namespace lumio {

class CorePlayer;
class LegacyPendingRequest;
class LegacyRuntime;
class ScriptObject;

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

// The end of a data load for its target: "onData" with the text (none: undefined, the load failed or
// was refused); a target without an "onData" of its own gets the default one, as the class describes.
void deliverLegacyData(LegacyRuntime& runtime, ScriptObject& target, const std::string* text);

}  // namespace lumio
