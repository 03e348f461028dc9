#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace lumio {

// One enumerator per entry point of GLEntryPoints.def, in table order.
enum class GLCall : uint32_t {
#define LUMIO_GL_ENTRY(ret, name, params, args) name,
#include "platform/gl/GLEntryPoints.def"
#undef LUMIO_GL_ENTRY
    Count
};
inline constexpr size_t kGLCallCount = static_cast<size_t>(GLCall::Count);

// The table every OpenGL ES call of the device goes through. Loaded once by name; each wrapper
// counts its calls. Tests use the same table to make the driver look different: errors injected
// after chosen calls, strings (vendor, renderer, version, extensions) and integer limits replaced,
// so that the capability, quirk and OpenGL ES 2 branches run on the host's driver.
class GLDispatch {
public:
    using ProcLoader = void* (*)(const char* name);

    // Resolves every entry point; false names the first one missing in missingEntryPoint().
    [[nodiscard]] bool load(ProcLoader loader);
    [[nodiscard]] bool loaded() const { return loaded_; }
    [[nodiscard]] const std::string& missingEntryPoint() const { return missing_; }

#define LUMIO_GL_ENTRY(ret, name, params, args) ret name params;
#include "platform/gl/GLEntryPoints.def"
#undef LUMIO_GL_ENTRY

    // Call counts since the last reset.
    [[nodiscard]] uint64_t calls(GLCall call) const {
        return counts_[static_cast<size_t>(call)].load(std::memory_order_relaxed);
    }
    [[nodiscard]] uint64_t totalCalls() const;
    // The indices DrawElements drew since the last reset (three a triangle for triangle lists).
    [[nodiscard]] uint64_t drawnElements() const { return drawnElements_.load(std::memory_order_relaxed); }
    void resetCounts();

    // The next `times` calls of `call` each leave `error` to be read by GetError.
    void injectErrorAfter(GLCall call, GLenum error, uint32_t times = 1);
    // A string query answers `value` (null: the driver has no such string) instead of the driver.
    void overrideString(GLenum name, const char* value);
    // An integer query answers `value` instead of the driver.
    void overrideInteger(GLenum name, GLint value);
    // The next `times` shader or program status queries of `name` (GL_COMPILE_STATUS,
    // GL_LINK_STATUS) answer `value`.
    void overrideStatus(GLenum name, GLint value, uint32_t times = 1);
    // Back to the driver's answers, no injected errors.
    void clearOverrides();

private:
    struct Injection {
        GLCall call;
        GLenum error;
        uint32_t times;
    };
    struct StringOverride {
        bool isNull;
        std::string text;
    };

    template <GLCall kCall, typename Invoke>
    auto counted(Invoke&& invoke) {
        count(kCall);
        if constexpr (std::is_void_v<decltype(invoke())>) {
            invoke();
            if (!injections_.empty()) afterCall(kCall);
        } else {
            auto result = invoke();
            if (!injections_.empty()) afterCall(kCall);
            return result;
        }
    }
    void afterCall(GLCall call);
    // Texture upload workers call through the table from their own threads: the counts are atomic.
    void count(GLCall call) { counts_[static_cast<size_t>(call)].fetch_add(1, std::memory_order_relaxed); }

#define LUMIO_GL_ENTRY(ret, name, params, args) ret(GL_APIENTRY* name##Entry_) params = nullptr;
#include "platform/gl/GLEntryPoints.def"
#undef LUMIO_GL_ENTRY

    bool loaded_ = false;
    std::string missing_;
    std::array<std::atomic<uint64_t>, kGLCallCount> counts_{};
    std::atomic<uint64_t> drawnElements_{0};
    std::vector<Injection> injections_;
    std::vector<GLenum> pendingErrors_;
    std::map<GLenum, StringOverride> strings_;
    std::map<GLenum, GLint> integers_;
    struct StatusOverride {
        GLenum name;
        GLint value;
        uint32_t times;
    };
    std::vector<StatusOverride> statuses_;
    [[nodiscard]] bool takeStatusOverride(GLenum name, GLint* value);
};

// The process's table, loaded through EGL on first use. GL work runs on the main thread, but for
// texture upload workers, which call through it with contexts of their own; the overrides and
// injections are set up on the main thread.
[[nodiscard]] GLDispatch& gl();

// The OpenGL ES constants the device uses that the ES 3 headers do not define.
inline constexpr GLenum kGLBgraExt = 0x80E1;
inline constexpr GLenum kGLCoverageComponentNV = 0x8ED0;
inline constexpr GLenum kGLCoverageAttachmentNV = 0x8ED2;
inline constexpr GLenum kGLMaxMultisampleCoverageModesNV = 0x8E11;
inline constexpr GLenum kGLMultisampleCoverageModesNV = 0x8E12;

}  // namespace lumio
