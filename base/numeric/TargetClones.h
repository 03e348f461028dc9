#pragma once

// LUMIO_TARGET_CLONES("avx2", "default") before a function: the function is compiled also for the
// named instruction sets, and the copy for the running processor is picked at load time. The
// function's inlined helpers are compiled into every copy. Not under the thread sanitizer: the pick
// runs before the sanitizer's run time is set up.
#if defined(__SANITIZE_THREAD__)
#define LUMIO_TARGET_CLONES(...)
#else
#define LUMIO_TARGET_CLONES(...) __attribute__((target_clones(__VA_ARGS__)))
#endif
