#pragma once

// Mesa's software rasteriser (llvmpipe) as an independent decoder of compressed texture blocks: the
// blocks are uploaded to a texture of a desktop OpenGL context on a surfaceless EGL display and read
// back as RGBA bytes. Used only by tests.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdint>
#include <vector>

namespace lumio::codectest {

// The compressed formats the tests read back.
inline constexpr uint32_t kMesaDxt1Rgb = 0x83F0;
inline constexpr uint32_t kMesaDxt5 = 0x83F3;
inline constexpr uint32_t kMesaEtc2Rgb = 0x9274;
inline constexpr uint32_t kMesaEtc2RgbaEac = 0x9278;

class MesaTextureOracle {
public:
    // The shared oracle; available() is false when no context could be made (no Mesa on this machine).
    static MesaTextureOracle& instance() {
        static MesaTextureOracle oracle;
        return oracle;
    }

    [[nodiscard]] bool available() const { return getTexImage_ != nullptr; }

    // Decodes a width x height level of blocks in format into 0xAARRGGBB words; empty on a GL error.
    [[nodiscard]] std::vector<uint32_t> decode(uint32_t format, const std::vector<uint8_t>& blocks, int32_t width,
                                               int32_t height) {
        constexpr uint32_t kTexture2d = 0x0DE1;
        std::vector<uint32_t> words;
        if (!available()) return words;
        uint32_t texture = 0;
        genTextures_(1, &texture);
        bindTexture_(kTexture2d, texture);
        compressedTexImage2d_(kTexture2d, 0, format, width, height, 0, static_cast<int32_t>(blocks.size()), blocks.data());
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        pixelStore_(0x0D05 /* pack alignment */, 1);
        getTexImage_(kTexture2d, 0, 0x1908 /* RGBA */, 0x1401 /* unsigned byte */, rgba.data());
        const bool failed = getError_() != 0;
        deleteTextures_(1, &texture);
        if (failed) return words;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            words.push_back(static_cast<uint32_t>(rgba[i + 3]) << 24 | static_cast<uint32_t>(rgba[i]) << 16 |
                            static_cast<uint32_t>(rgba[i + 1]) << 8 | rgba[i + 2]);
        }
        return words;
    }

private:
    MesaTextureOracle() {
        const auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr) return;
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor) || !eglBindAPI(EGL_OPENGL_API)) return;
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return;
        load(genTextures_, "glGenTextures");
        load(deleteTextures_, "glDeleteTextures");
        load(bindTexture_, "glBindTexture");
        load(compressedTexImage2d_, "glCompressedTexImage2D");
        load(pixelStore_, "glPixelStorei");
        load(getError_, "glGetError");
        if (genTextures_ && deleteTextures_ && bindTexture_ && compressedTexImage2d_ && pixelStore_ && getError_) {
            load(getTexImage_, "glGetTexImage");
        }
    }

    template <typename Function>
    static void load(Function& function, const char* name) {
        function = reinterpret_cast<Function>(eglGetProcAddress(name));
    }

    void (*genTextures_)(int32_t, uint32_t*) = nullptr;
    void (*deleteTextures_)(int32_t, const uint32_t*) = nullptr;
    void (*bindTexture_)(uint32_t, uint32_t) = nullptr;
    void (*compressedTexImage2d_)(uint32_t, int32_t, uint32_t, int32_t, int32_t, int32_t, int32_t, const void*) = nullptr;
    void (*pixelStore_)(uint32_t, int32_t) = nullptr;
    uint32_t (*getError_)() = nullptr;
    void (*getTexImage_)(uint32_t, int32_t, uint32_t, uint32_t, void*) = nullptr;
};

}  // namespace lumio::codectest
