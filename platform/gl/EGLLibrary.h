#pragma once

#include <EGL/egl.h>

#include <string>

namespace lumio {

// The EGL functions of the system's EGL library, looked up by name once it is loaded. The process
// loads the library only when it first needs it (a GPU engine, a GL context), so a run on the CPU
// engine never maps it, and a host without it gets a clear error rather than failing to start.
struct EGLLibrary {
#define LUMIO_EGL_ENTRY(ret, name, params) ret(EGLAPIENTRY* name) params = nullptr;
#include "platform/gl/EGLEntryPoints.def"
#undef LUMIO_EGL_ENTRY

    // Empty when every function was found; else what went wrong (the library missing, or the first
    // function it lacks), and every function is null.
    std::string error;

    [[nodiscard]] bool usable() const { return error.empty(); }
};

// Loads the library of that file name (searched for as the dynamic loader does) and looks up every
// function; the library stays loaded until the process exits.
[[nodiscard]] EGLLibrary loadEGLLibrary(const char* fileName);

// The process's EGL library, libEGL.so.1, loaded on first use.
[[nodiscard]] const EGLLibrary& egl();

}  // namespace lumio
