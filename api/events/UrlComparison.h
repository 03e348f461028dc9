#pragma once

namespace lumio {

// Whether two URLs differ before their queries: each is cut at its first "?" and the rest compared
// byte by byte. False when either is absent.
[[nodiscard]] bool urlsDiffer(const char* a, const char* b);

}  // namespace lumio
