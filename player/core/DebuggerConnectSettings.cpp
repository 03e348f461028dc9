#include "player/core/DebuggerConnectSettings.h"

#include "player/core/SettingsManager.h"

namespace lumio {

DebuggerConnectSettings DebuggerConnectSettings::read(SettingsManager& store) {
    DebuggerConnectSettings settings;
    settings.localhost = store.getBool(SettingsKeys::debuggerLocalhost);
    settings.machine = store.getString(SettingsKeys::debuggerMachine);
    settings.dontShow = store.getBool(SettingsKeys::debuggerDontShow);
    settings.listenForConnection = store.getBool(SettingsKeys::debuggerListenForConnection);
    settings.port = store.getInt(SettingsKeys::debuggerPort);
    return settings;
}

}  // namespace lumio
