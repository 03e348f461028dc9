/*
 * Turns environment variables into defaults for the collector's check switches.
 */
#include "platform/gc/GCConfig.h"

#include <cstdlib>
#include <cstring>

namespace pelgc {

namespace {

// Unset, empty or exactly "0" reads as off; even "false" or "00" reads as on.
bool switchedOn(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

bool GCConfig::stressFromEnvironment() { return switchedOn("PELGC_STRESS"); }

bool GCConfig::verifyFromEnvironment() { return switchedOn("PELGC_VERIFY"); }

}  // namespace pelgc
