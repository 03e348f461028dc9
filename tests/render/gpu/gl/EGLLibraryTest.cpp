#include "platform/gl/EGLLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace lumio {
namespace {

// The library is opened by name at run time: a missing library or one without the EGL functions gives
// an error saying which and leaves every function null; the system's library gives every function.
TEST(EGLLibraryTest, LoadsTheNamedLibraryOrSaysWhatIsWrong) {
    struct Case {
        const char* fileName;
        std::string errorStart;  // empty: usable
    };
    for (const Case& c : {Case{"libEGL.so.1", ""}, Case{"libLumioAbsentEGL.so.1", "cannot load libLumioAbsentEGL.so.1: "},
                          Case{"libm.so.6", "libm.so.6 has no eglGetError"}}) {
        const EGLLibrary library = loadEGLLibrary(c.fileName);
        EXPECT_EQ(library.error.rfind(c.errorStart, 0), 0u) << c.fileName << ": " << library.error;
        EXPECT_EQ(library.usable(), c.errorStart.empty()) << c.fileName;
#define LUMIO_EGL_ENTRY(ret, name, params) EXPECT_EQ(library.name != nullptr, library.usable()) << c.fileName << " egl" #name;
#include "platform/gl/EGLEntryPoints.def"
#undef LUMIO_EGL_ENTRY
        // The GL functions are found through it.
        if (library.usable()) {
            EXPECT_NE(library.GetProcAddress("glClear"), nullptr);
        }
    }
}

}  // namespace
}  // namespace lumio
