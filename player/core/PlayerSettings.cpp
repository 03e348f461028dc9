/*
 * Holds the player's limits and switches that depend on content version, configuration or host:
 * script timeout, bitmap sizes, API level, timer jitter, modal pauses and the cursor. Most methods
 * combine a stored value with the process settings, and configuration overrides what content asks
 * for in the script timeout.
 */
#include <algorithm>

#include "player/core/CorePlayer.h"
#include "player/core/DoActionsManager.h"
#include "player/core/ProcessGlobals.h"

namespace lumio {

namespace {

// Bitmap limits by content version: the classic limit, then the 8192-pixel era, then the large limit.
struct BitmapLimit {
    int32_t fromVersion;
    // Both "below" limits are exclusive, and a bitmap has to meet the two of them.
    int64_t sideBelow;
    int64_t areaBelow;
    int32_t maxSide;
};
// Ordered from newest to oldest, since the first row that fits wins: version 12 fails 13 and takes
// the row for 10. A new row must keep this order.
constexpr BitmapLimit kBitmapLimits[] = {
    {13, 107374183, 536870912, 107374182},
    {10, 8192, 16777216, 8192},
    {0, 2881, int64_t{2881} * 2881, 2880},
};

const BitmapLimit& bitmapLimitFor(int32_t contentVersion) {
    for (const BitmapLimit& limit : kBitmapLimits) {
        if (contentVersion >= limit.fromVersion) return limit;
    }
    // Reached for a negative version, which gets the oldest limits.
    return kBitmapLimits[std::size(kBitmapLimits) - 1];
}

}  // namespace

int32_t CorePlayer::scriptTimeout() {
    // Zero means no timeout has been chosen yet, so the first read settles on the default or the
    // configured value.
    if (scriptTimeoutMs_ == 0) setScriptTimeout(0);
    return scriptTimeoutMs_;
}

void CorePlayer::setScriptTimeout(int32_t ms) {
    setScriptTimeoutUncapped(std::min(ms, kMaxScriptTimeoutMs));
}

void CorePlayer::setScriptTimeoutUncapped(int32_t ms) {
    // Zero or less asks for the default, which is capped here even though the caller's own value
    // is not.
    if (ms <= 0) ms = std::min(defaultScriptTimeout(), kMaxScriptTimeoutMs);
    // The configuration's "ScriptStuckTimeout" wins over content and host.
    const int32_t configuredSeconds = globals_.settings().scriptStuckTimeoutSeconds;
    // The configured value is not held to kMaxScriptTimeoutMs. The product is made in 64 bits:
    // 3,000,000 seconds would be 3,000,000,000 ms and is cut to 2,147,483,647.
    if (configuredSeconds >= 1) ms = static_cast<int32_t>(std::min<int64_t>(int64_t{configuredSeconds} * 1000, INT32_MAX));
    scriptTimeoutMs_ = ms;
}

bool CorePlayer::isBitmapSizeAllowed(int32_t width, int32_t height) const {
    if (width < 0 || height < 0) return false;
    const BitmapLimit& limit = bitmapLimitFor(contentVersion());
    // The area is multiplied in 64 bits to avoid overflow. For version 10, 5000 by 4000 passes
    // both side checks but its 20,000,000 pixels exceed the area limit. A zero side is allowed.
    return width < limit.sideBelow && height < limit.sideBelow && int64_t{width} * height < limit.areaBelow;
}

int32_t CorePlayer::maxBitmapWidth() const {
    return bitmapLimitFor(contentVersion()).maxSide;
}

int32_t CorePlayer::apiLevelOfContentVersion(int32_t lmvVersion) {
    if (lmvVersion <= 9) return 1;
    if (lmvVersion == 10) return 9;
    // Two levels per version: 11 gives 11 and 43 gives 75. Versions from 44 up all get 77.
    if (lmvVersion <= 43) return 2 * lmvVersion - 11;
    return 77;
}

void CorePlayer::applyContentApiLevel(int32_t lmvVersion) {
    // The level can only go down here, so applying several contents leaves the lowest.
    apiVersion = std::min(apiVersion, std::min(apiLevelOfContentVersion(lmvVersion), namespaceApiVersion));
}

void CorePlayer::initJitter() {
    if (jitterRead_) return;
    jitterRead_ = true;
    timerJitter_ = globals_.timerJitterFor(nullptr);
    eventJitter_ = globals_.eventJitterFor(nullptr);
}

void CorePlayer::beginModalPause() {
    // Pauses nest: only the outermost one holds the clock and stops the timer.
    if (modalPauseDepth_++ != 0) return;
    holdScriptTimeoutClock(modalPauseHoldsClock_, true);
    stopFrameTimer();
}

void CorePlayer::endModalPause() {
    // An end without a begin is ignored, and inner ends just lower the depth. With two pauses
    // open, the timer restarts at the second end.
    if (modalPauseDepth_ == 0 || --modalPauseDepth_ != 0) return;
    (void)startFrameTimer();
    holdScriptTimeoutClock(modalPauseHoldsClock_, false);
}

bool CorePlayer::isUserInitiatedContext(bool privilegedCaller) const {
    return privilegedCaller || userInitiated || globals_.settings().overrideUserInvokedActions;
}

bool CorePlayer::deviceFontsHidden(bool privilegedCaller) const {
    return !privilegedCaller && globals_.settings().deviceFontEnumerationDisabled;
}

bool CorePlayer::showMouse(bool show) {
    const bool wasShown = mouseShown_;
    mouseShown_ = show;
    showHostCursor(show);
    return wasShown;
}

int32_t CorePlayer::checkModalDialog() {
    if (modalDialog_ != nullptr) (void)modalDialog_->isOnManagerThread();
    return 0;
}

}  // namespace lumio
