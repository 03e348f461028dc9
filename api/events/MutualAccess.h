#pragma once

#include "net/security/SecurityContext.h"

namespace lumio {

// Whether code of each of two contexts may script the other's content (a null context reaches
// nothing). Event routes stop where this fails, so that neither side sees the other's objects.
[[nodiscard]] inline bool mutuallyAccessible(const SecurityContext* a, const SecurityContext* b) {
    return a != nullptr && b != nullptr && SecurityContext::canAccess(*a, b, false) &&
           SecurityContext::canAccess(*b, a, false);
}

}  // namespace lumio
