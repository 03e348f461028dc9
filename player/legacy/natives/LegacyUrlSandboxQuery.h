#pragma once

namespace lumio {

struct NativeCallRecord;

// The dispatcher of the URL sandbox query (any method index): url puts the URL through the player's
// sandbox check for this, an object with a security context, and once it is decided broadcasts the
// URL to this's listeners as "onResolveSuccess" or "onResolveFailure", inside this's context. Nothing
// is answered; a call without a URL, or on a this without a context, does nothing, and a this collected
// meanwhile hears nothing.
void legacyUrlSandboxQueryNative(NativeCallRecord* call);

}  // namespace lumio
