/*
 * Opens an EGL library through the dynamic loader and fills a table of function pointers by
 * expanding one list of entry points. egl() does this once and keeps the result, so a failed load
 * is kept too.
 */
#include "platform/gl/EGLLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace lumio {

EGLLibrary loadEGLLibrary(const char* fileName) {
    EGLLibrary library;
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        library.error = std::string("cannot load ") + fileName + (reason != nullptr ? std::string(": ") + reason : "");
        return library;
    }
#define LUMIO_EGL_ENTRY(ret, name, params)                                                       \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "egl" #name));           \
    if (library.name == nullptr && library.error.empty()) library.error = std::string(fileName) + " has no egl" #name;
#include "platform/gl/EGLEntryPoints.def"
#undef LUMIO_EGL_ENTRY
    // Closing the library would leave the pointers already found dangling, so only the error moves
    // into a fresh object.
    if (!library.usable()) {
        dlclose(handle);
        return EGLLibrary{.error = std::move(library.error)};
    }
    // A usable library stays loaded: the driver behind it is in use until the process exits.
    return library;
}

const EGLLibrary& egl() {
    static const EGLLibrary library = loadEGLLibrary("libEGL.so.1");
    return library;
}

}  // namespace lumio
