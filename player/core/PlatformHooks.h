#pragma once

#include <cstdint>

namespace lumio {

// The answers of the platform hooks this platform gives no behaviour of its own: each ignores its
// arguments and gives a fixed result.
struct PlatformHooks {
    // The offset of the stage's first child for display-object containers.
    [[nodiscard]] static constexpr int32_t stageChildOffset() { return 0; }
    // Whether the view's input is blocked.
    [[nodiscard]] static constexpr bool inputBlocked() { return false; }
    // Whether capture (camera, microphone) and sound are muted by the platform.
    [[nodiscard]] static constexpr bool isCaptureMuted() { return false; }
    // The answer of a shared-object settings question: none given.
    static constexpr int32_t kNoSettingsAnswer = -2;
    [[nodiscard]] static constexpr int32_t sharedObjectSettingsAnswer() { return kNoSettingsAnswer; }
    // The sandbox the platform prefers for content, in general and for one security context: none (0).
    [[nodiscard]] static constexpr int32_t sandboxPreference() { return 0; }
    [[nodiscard]] static constexpr int32_t sandboxPreferenceForContext(const void* /*context*/) { return 0; }
    // The view layout's platform transform of a value: the value itself.
    template <typename T>
    [[nodiscard]] static constexpr T identity(T value) {
        return value;
    }
    // Whether peer-assisted networking is allowed for peer groups.
    [[nodiscard]] static constexpr bool peerAssistSetting() { return false; }
};

}  // namespace lumio
