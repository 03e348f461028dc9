/*
 * The capability table is built on the first request and the same table is returned from then on.
 * Screen defaults go in first, then the player's fixed flags and configured switches, then the
 * platform's values, and last the server string, which is made from the table itself. Later
 * changes to the settings therefore do not reach a table already built.
 */
#include <memory>

#include "player/core/CapabilityTable.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"

namespace lumio {

const CapabilityTable& CorePlayer::capabilities() {
    if (capabilities_) return *capabilities_;
    auto table = std::make_unique<CapabilityTable>();
    // The screen defaults the platform replaces.
    table->set("screenResolutionX", 800.0);
    table->set("screenResolutionY", 600.0);
    table->set("screenDPI", 72.0);
    // The explicit std::string matters for text values: C++ prefers converting a bare literal to
    // bool over converting it to std::string.
    table->set("screenColor", std::string("color"));
    table->set("pixelAspectRatio", 1.0);
    // The player's own record, with the administrator's switches for camera and microphone and for
    // local file reading as configured (whoever asks).
    for (const char* key : {"hasAudio", "hasStreamingAudio", "hasStreamingVideo", "hasEmbeddedVideo", "hasMP3",
                            "hasAudioEncoder", "hasVideoEncoder"}) {
        table->set(key, true);
    }
    for (const char* key : {"hasAccessibility", "hasPrinting", "hasScreenPlayback", "hasScreenBroadcast", "isDebugger",
                            "isEmbeddedInPallix"}) {
        table->set(key, false);
    }
    table->set("avHardwareDisable", globals().settings().avHardwareDisabled);
    table->set("localFileReadDisable", globals().settings().localFileReadDisabled);
    table->set("playerType", std::string("Desktop"));
    table->set("windowlessDisable", true);
    table->set("hasTLS", true);
    table->set("maxLevelIDC", std::string("5.1"));
    // Runs after the defaults so that the platform's values win, and before the server string so
    // that the string can include them.
    const std::string platformPart = addPlatformCapabilities(*table);
    table->set("serverString", table->serverString(platformPart));
    capabilities_ = std::move(table);
    return *capabilities_;
}

}  // namespace lumio
