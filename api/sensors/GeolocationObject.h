#pragma once

#include <string_view>

#include "api/sensors/SensorObject.h"
#include "platform/host/PermissionManager.h"

namespace vexcore {

// The native object of lumio.sensors::Geolocation. While registered with the location source a muted
// state change dispatches "status"; the answer to its permission request dispatches "permissionStatus".
class GeolocationObject final : public SensorObject,
                                public host::LocationNoticeClient,
                                public host::PermissionListener {
public:
    GeolocationObject(DispatchTable* vtable, ScriptObject* delegate);
    ~GeolocationObject() override;

    void listenerAdded(String* type) override;
    void listenerRemoved(String* type) override;
    void requestPermission(int32_t apiVersion);

    void locationStatusNotice(bool muted) override;
    void onPermissionResult(int32_t kind, std::string_view status) override;

protected:
    void dispatchUpdate(const host::SensorReading& reading, double timestamp) override;
};

}  // namespace vexcore
