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

void DebuggerConnectSettings::write(SettingsManager& store) const {
    store.setBool(SettingsKeys::debuggerLocalhost, localhost);
    store.setString(SettingsKeys::debuggerMachine, machine);
    store.setBool(SettingsKeys::debuggerDontShow, dontShow);
    store.setBool(SettingsKeys::debuggerListenForConnection, listenForConnection);
    store.setInt(SettingsKeys::debuggerPort, port);
}

}  // namespace lumio
