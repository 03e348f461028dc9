#include "platform/host/EglContext.h"

#include "platform/gl/EGLLibrary.h"

#include <EGL/eglext.h>

#include <array>
#include <atomic>
#include <cstring>

namespace host {

namespace {

// The context this thread last made current through this file (0: none, or not known). Every
// change of a thread's current context goes through here, so a context made current again costs
// no driver call (the driver's current-context query alone is a system call per use). Identities
// are never reused, so a destroyed context's record cannot stand for a new one. Code that makes a
// context current with EGL directly, or that sees EGL report a lost context, must clear this record
// (releaseCurrent does), so that the next makeCurrent asks the driver again.
thread_local uint64_t eglContextCurrentOnThread = 0;
std::atomic<uint64_t> eglContextIdentities{0};

bool hasExtension(const char* extensions, const char* name) {
    if (extensions == nullptr) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

// The surfaceless platform needs no window system at all; the default display may need one.
EGLDisplay surfacelessDisplay() {
    if (!hasExtension(lumio::egl().QueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
        return EGL_NO_DISPLAY;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(lumio::egl().GetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

std::string eglErrorText(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", lumio::egl().GetError());
    return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

// Opens and initialises the display, with the configuration every context uses.
EglDisplay::OpenResult EglDisplay::initialiseHeadless() {
    // The system's EGL library is loaded here, on the first display asked for.
    if (const lumio::EGLLibrary& library = lumio::egl(); !library.usable()) return {nullptr, library.error};
    EGLDisplay display = surfacelessDisplay();
    const bool surfaceless = display != EGL_NO_DISPLAY;
    EGLint major = 0;
    EGLint minor = 0;
    if (!surfaceless || !lumio::egl().Initialize(display, &major, &minor)) {
        display = lumio::egl().GetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !lumio::egl().Initialize(display, &major, &minor)) {
            return {nullptr, eglErrorText("eglInitialize")};
        }
    }
    const std::array<EGLint, 15> attributes{EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                            EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!lumio::egl().ChooseConfig(display, attributes.data(), &config, 1, &count) || count == 0) {
        std::string error = eglErrorText("eglChooseConfig");
        lumio::egl().Terminate(display);
        return {nullptr, error};
    }
    if (!lumio::egl().BindAPI(EGL_OPENGL_ES_API)) {
        std::string error = eglErrorText("eglBindAPI");
        lumio::egl().Terminate(display);
        return {nullptr, error};
    }
    return {std::unique_ptr<EglDisplay>(new EglDisplay(display, config, surfaceless)), {}};
}

// EGL hands every caller of the process the same display, so it is initialised once and never
// terminated: terminating it for one owner would end the contexts of every other (a test's shared
// display beside a host's, two players). The driver stays loaded until the process exits.
EglDisplay::OpenResult EglDisplay::openHeadless() {
    // Never destroyed: at exit the driver may be torn down before static destructors run.
    static const OpenResult* const opened = new OpenResult(initialiseHeadless());
    if (opened->display == nullptr) return {nullptr, opened->error};
    const EglDisplay& shared = *opened->display;
    return {std::unique_ptr<EglDisplay>(new EglDisplay(shared.display_, shared.config_, shared.surfaceless_)), {}};
}

// The display stays initialised for the other owners; only this thread lets go of its context.
EglDisplay::~EglDisplay() {
    lumio::egl().MakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglContextCurrentOnThread = 0;
}

std::unique_ptr<EglContext> EglContext::create(EglDisplay& display, std::span<const int> majorVersions,
                                               const EglContext* shareWith) {
    lumio::egl().BindAPI(EGL_OPENGL_ES_API);
    for (int major : majorVersions) {
        const std::array<EGLint, 3> attributes{EGL_CONTEXT_MAJOR_VERSION, major, EGL_NONE};
        EGLContext context = lumio::egl().CreateContext(display.handle(), display.config(),
                                              shareWith != nullptr ? shareWith->handle() : EGL_NO_CONTEXT,
                                              attributes.data());
        if (context == EGL_NO_CONTEXT) continue;
        const std::array<EGLint, 5> size{EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = lumio::egl().CreatePbufferSurface(display.handle(), display.config(), size.data());
        if (surface == EGL_NO_SURFACE) {
            lumio::egl().DestroyContext(display.handle(), context);
            return nullptr;
        }
        return std::unique_ptr<EglContext>(new EglContext(display, context, surface, major));
    }
    return nullptr;
}

std::unique_ptr<EglContext> EglContext::createForEngine(EglDisplay& display, int renderingEngineType,
                                                        const EglContext* shareWith) {
    constexpr std::array kGpuVersions{3, 2};
    constexpr std::array kCpuVersions{2};
    const bool gpu = renderingEngineType == 3 || renderingEngineType == 4;
    return gpu ? create(display, kGpuVersions, shareWith) : create(display, kCpuVersions, shareWith);
}

EglContext::EglContext(EglDisplay& display, EGLContext context, EGLSurface surface, int majorVersion)
    : display_(display), context_(context), surface_(surface), majorVersion_(majorVersion),
      identity_(++eglContextIdentities) {}

EglContext::~EglContext() {
    if (eglContextCurrentOnThread == identity_ || lumio::egl().GetCurrentContext() == context_) releaseCurrent(display_);
    lumio::egl().DestroySurface(display_.handle(), surface_);
    lumio::egl().DestroyContext(display_.handle(), context_);
}

bool EglContext::makeCurrent() const {
    if (eglContextCurrentOnThread == identity_) return true;
    const bool made = lumio::egl().MakeCurrent(display_.handle(), surface_, surface_, context_) == EGL_TRUE;
    eglContextCurrentOnThread = made ? identity_ : 0;
    return made;
}

void EglContext::releaseCurrent(const EglDisplay& display) {
    lumio::egl().MakeCurrent(display.handle(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglContextCurrentOnThread = 0;
}

}  // namespace host
