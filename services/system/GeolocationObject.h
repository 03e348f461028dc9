#pragma once

#include <string_view>

#include "services/system/SensorObject.h"

namespace vexcore {

// The native object of lumio.sensors::Geolocation. While registered with the location source it hears
// the source's notices: a muted state change dispatches "status", and a permission answer dispatches
// "permissionStatus" when this object asked for permission since the last answer.
class GeolocationObject final : public SensorObject, public host::LocationNoticeClient {
public:
    GeolocationObject(DispatchTable* vtable, ScriptObject* delegate);
    ~GeolocationObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);

    void listenerAdded(String* type) override;
    void listenerRemoved(String* type) override;
    void requestPermission();

    void locationStatusNotice(bool muted) override;
    void locationPermissionNotice(std::string_view status) override;

protected:
    void dispatchUpdate(const host::SensorReading& reading, double timestamp) override;

private:
    bool permissionRequested_ = false;
};

}  // namespace vexcore
