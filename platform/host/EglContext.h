#pragma once

#include <EGL/egl.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

namespace host {

// The headless host's EGL display: Mesa's surfaceless platform when it is there, else the default
// display; one RGBA8 configuration usable with pbuffers and OpenGL ES 2 and 3. Every owner of the
// process shares one initialised display, kept until the process exits.
class EglDisplay {
public:
    struct OpenResult;
    [[nodiscard]] static OpenResult openHeadless();
    ~EglDisplay();
    EglDisplay(const EglDisplay&) = delete;
    EglDisplay& operator=(const EglDisplay&) = delete;

    [[nodiscard]] EGLDisplay handle() const { return display_; }
    [[nodiscard]] EGLConfig config() const { return config_; }
    [[nodiscard]] bool surfaceless() const { return surfaceless_; }

private:
    [[nodiscard]] static OpenResult initialiseHeadless();
    EglDisplay(EGLDisplay display, EGLConfig config, bool surfaceless)
        : display_(display), config_(config), surfaceless_(surfaceless) {}

    EGLDisplay display_;
    EGLConfig config_;
    bool surfaceless_;
};

struct EglDisplay::OpenResult {
    std::unique_ptr<EglDisplay> display;
    std::string error;  // set when display is null
};

// An OpenGL ES context of the host with a small pbuffer of its own, so that any thread can make it
// current. Contexts made with a share partner are in that partner's share group (textures, buffers and
// shaders of one are the other's).
class EglContext {
public:
    // Tries the major versions in order and keeps the first the driver makes; null when none is made.
    [[nodiscard]] static std::unique_ptr<EglContext> create(EglDisplay& display, std::span<const int> majorVersions,
                                                            const EglContext* shareWith = nullptr);
    // The context a rendering engine draws with: OpenGL ES 3, else 2, for the GPU engines (types 3 and 4);
    // OpenGL ES 2 for the CPU engine (type 1), which only shows finished pictures.
    [[nodiscard]] static std::unique_ptr<EglContext> createForEngine(EglDisplay& display, int renderingEngineType,
                                                                     const EglContext* shareWith = nullptr);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    [[nodiscard]] int majorVersion() const { return majorVersion_; }
    [[nodiscard]] EglDisplay& display() const { return display_; }
    [[nodiscard]] EGLContext handle() const { return context_; }
    // Makes this context current on the calling thread (no driver call when it already is, as far as
    // this class knows: after a context loss, or a context made current other than through here,
    // call releaseCurrent first so that the driver is asked and can refuse).
    [[nodiscard]] bool makeCurrent() const;
    // Leaves the calling thread without a current context.
    static void releaseCurrent(const EglDisplay& display);

private:
    EglContext(EglDisplay& display, EGLContext context, EGLSurface surface, int majorVersion);

    EglDisplay& display_;
    EGLContext context_;
    EGLSurface surface_;
    int majorVersion_;
    uint64_t identity_;
};

}  // namespace host
