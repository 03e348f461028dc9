/*
 * Keeps the badge number in one atomic, so threads may set and read it without a lock.
 */
#include "platform/host/ApplicationIconBadge.h"

#include <atomic>

namespace host {

namespace {

std::atomic<int32_t> badgeNumber{0};

}  // namespace

void setApplicationIconBadgeNumber(int32_t number) { badgeNumber = number; }

int32_t applicationIconBadgeNumber() { return badgeNumber; }

}  // namespace host
