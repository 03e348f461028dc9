#pragma once

#include <cstdint>
#include <string>

namespace lumio {

class SettingsManager;

// Where the remote debugging tool is found: the debugger keys of the local settings store.
struct DebuggerConnectSettings {
    // The port the tool listens on when the player connects out.
    static constexpr uint16_t kToolPort = 7935;

    // Connect to "localhost" rather than machine.
    bool localhost = true;
    std::string machine;
    bool dontShow = true;
    // Wait on this machine for the tool to connect, on port (0: the default listening port).
    bool listenForConnection = false;
    int32_t port = 0;

    [[nodiscard]] static DebuggerConnectSettings read(SettingsManager& store);
    void write(SettingsManager& store) const;
};

}  // namespace lumio
