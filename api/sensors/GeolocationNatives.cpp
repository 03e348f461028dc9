// The natives of lumio.sensors::Geolocation over the host's location source: the location sensor, its
// muted and permission notices, and the calls that need the location permission.
#include <string>

#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "api/errors/PermissionError.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/sensors/GeolocationObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Content of API version 68 and below always asks to locate always.
constexpr int32_t kLastApiVersionAlwaysLocating = 68;

int32_t locationApiVersion(MethodEnv* env) {
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    lumio::CorePlayer* player = vm != nullptr ? vm->owner().player() : nullptr;
    // Outside a player core, or with no player attached, the initial API version stands in, so
    // callers always get a usable number.
    return player != nullptr ? player->apiVersion : lumio::CorePlayer::kInitialApiVersion;
}

// Version 68 gives true and 69 gives false; from 69 on, the alwaysUse flag decides.
bool locatesAlways(MethodEnv* env) { return locationApiVersion(env) <= kLastApiVersionAlwaysLocating; }

std::string locationPermissionStatus(MethodEnv* env) {
    return host::PermissionManager::instance().status(host::kLocationPermission, locationApiVersion(env));
}

// PermissionError 3800 naming "Geolocation" unless the user allowed the location.
void requireLocationPermission(MethodEnv* env) {
    const std::string status = locationPermissionStatus(env);
    // Permission limited to use in the foreground is enough for these calls, so it is passed on as
    // "granted"; any other status goes through unchanged for requirePermission to judge.
    requirePermission(env, status == "onlyWhenInUse" ? "granted" : status, "Geolocation");
}

}  // namespace

GeolocationObject::GeolocationObject(DispatchTable* vtable, ScriptObject* delegate)
    : SensorObject(vtable, delegate, host::locationSource()) {}

// The location source knows this object by pointer, so it has to be taken off the client list
// before its memory goes.
GeolocationObject::~GeolocationObject() { host::locationSource().removeClient(this); }

void GeolocationObject::listenerAdded(String* type) {
    // The base class runs first because registered() must already reflect the new listener when it
    // is tested.
    SensorObject::listenerAdded(type);
    if (registered()) host::locationSource().addClient(this);
}

void GeolocationObject::listenerRemoved(String* type) {
    SensorObject::listenerRemoved(type);
    // Notices stop only when the base class no longer reports the object as registered, not with
    // each listener removed.
    if (!registered()) host::locationSource().removeClient(this);
}

void GeolocationObject::requestPermission(int32_t apiVersion) {
    host::PermissionManager::instance().requestPermission(*this, host::kLocationPermission, apiVersion);
}

void GeolocationObject::locationStatusNotice(bool muted) {
    // Without a player core there is nothing to dispatch into, so the notice is dropped.
    lumio::PlayerVmCore* vmCore = sensorCore();
    if (vmCore == nullptr) return;
    vmCore->runEngineWork(std::nullopt, ".player.sensor", this, [&] {
        (void)dispatchStatusEvent(vmCore->constantString(lumio::ConstantString::Status), false, false,
                                  core()->newStringLatin1(muted ? "Geolocation.Muted" : "Geolocation.Unmuted"),
                                  vmCore->constantString(lumio::ConstantString::Status));
    });
}

void GeolocationObject::onPermissionResult(int32_t /*kind*/, std::string_view status) {
    lumio::PlayerVmCore* vmCore = sensorCore();
    if (vmCore == nullptr) return;
    // A string_view need not end in a null character, while newStringLatin1 is handed a C string;
    // the copy supplies the terminator.
    const std::string text(status);
    vmCore->runEngineWork(std::nullopt, ".player.sensor", this, [&] {
        (void)dispatchPermissionEvent(vmCore->constantString(lumio::ConstantString::PermissionStatus), false, false,
                                      core()->newStringLatin1(text.c_str()));
    });
}

// The reading holds latitude, longitude, altitude, horizontal and vertical accuracy, speed and heading.
void GeolocationObject::dispatchUpdate(const host::SensorReading& reading, double timestamp) {
    // Guards the fixed indexes 0 to 6 below: a shorter reading is dropped without an event, and
    // values past the seventh are ignored. The timestamp takes the eighth place.
    if (reading.values.size() < 7) return;
    const double values[8] = {reading.values[0], reading.values[1], reading.values[2], reading.values[3],
                              reading.values[4], reading.values[5], reading.values[6], timestamp};
    (void)dispatchGeolocationEvent(sensorCore()->constantString(lumio::ConstantString::Update), false, false, values);
}

ClassClosure* Geolocation_createClass(DispatchTable* classTable) {
    return createSensorClass<GeolocationObject>(classTable);
}

bool Geolocation_static_get_isSupported(MethodEnv* /*env*/, ClassClosure* /*cls*/) { return true; }

// Scripts see the unmapped status here, so "onlyWhenInUse" stays distinct from "granted", unlike
// in requireLocationPermission. No permission is needed to ask.
String* Geolocation_static_get_permissionStatus(MethodEnv* env, ClassClosure* /*cls*/) {
    return env->core()->internStringLatin1(locationPermissionStatus(env).c_str());
}

void Geolocation_ctor(MethodEnv* env, GeolocationObject* /*self*/) {
    lumio::native::checkApplicationContent(*env->toplevel());
}

bool Geolocation_get_muted(MethodEnv* /*env*/, GeolocationObject* self) { return self->muted(); }

void Geolocation_setRequestedUpdateInterval(MethodEnv* env, GeolocationObject* self, double interval) {
    // The check comes first so that a refused caller leaves the interval untouched. The interval
    // belongs to this object, whereas the settings further down are kept on the location source.
    requireLocationPermission(env);
    self->setRequestedUpdateInterval(interval);
}

void Geolocation_requestPermission(MethodEnv* env, GeolocationObject* self) {
    // Set before the request goes out, so the flag is already in place while permission is being
    // asked for. Newer content keeps whatever value the flag had.
    if (locatesAlways(env)) host::locationSource().alwaysUse = true;
    self->requestPermission(locationApiVersion(env));
}

bool Geolocation_get_locationAlwaysUsePermission(MethodEnv* env, GeolocationObject* /*self*/) {
    // For old content the answer is true even before anything has set the flag.
    return locatesAlways(env) || host::locationSource().alwaysUse;
}

void Geolocation_set_locationAlwaysUsePermission(MethodEnv* env, GeolocationObject* /*self*/, bool value) {
    // Old content cannot switch this off: at version 68, writing false still stores true, while at
    // 69 it stores false. The flag lives on the location source, so it is shared by the
    // Geolocation objects using that source.
    host::locationSource().alwaysUse = value || locatesAlways(env);
}

bool Geolocation_get_pausesLocationUpdatesAutomatically(MethodEnv* env, GeolocationObject* /*self*/) {
    // Even reading this setting needs the permission, unlike the always-use flag above, which can
    // be read and written without it.
    requireLocationPermission(env);
    return host::locationSource().pausesUpdates;
}

void Geolocation_set_pausesLocationUpdatesAutomatically(MethodEnv* env, GeolocationObject* /*self*/, bool value) {
    requireLocationPermission(env);
    host::locationSource().pausesUpdates = value;
}

int32_t Geolocation_getDesiredAccuracyIndex(MethodEnv* env, GeolocationObject* /*self*/) {
    requireLocationPermission(env);
    return host::locationSource().desiredAccuracy;
}

void Geolocation_setDesiredAccuracyIndex(MethodEnv* env, GeolocationObject* /*self*/, int32_t index) {
    requireLocationPermission(env);
    // Stored on the shared source rather than on self, so a later read through another Geolocation
    // object sees this index.
    host::locationSource().desiredAccuracy = index;
}

}  // namespace vexcore
