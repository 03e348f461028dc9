#pragma once

#include <cstdint>

namespace lumio {

class Stage3DHost;

// The users of the shared GL context a guard records.
namespace guardkind {
inline constexpr int32_t kDisplayRenderer = 4;
inline constexpr int32_t kStage3DDraw = 5;
inline constexpr int32_t kStage3DResource = 6;
inline constexpr int32_t kStage3DDestruction = 10;
inline constexpr int32_t kDoNotRecord = 21;
inline constexpr int32_t kNoCompatibleKind = 22;
}  // namespace guardkind

// The scope of every Stage3D GL call: checks that the application may use GL, holds the shared
// GPU lock, records the last user and makes the host's context current. `failed` says the scope
// must issue no GL call; `stateChanged` that another user (or kind of use) had the context since
// this one, so shadowed GL state cannot be trusted.
class GLContextGuard {
public:
    GLContextGuard(Stage3DHost& host, int32_t kind, const void* user, int32_t compatibleKind,
                   const void* compatibleUser, bool forceDirty = false);
    ~GLContextGuard();
    GLContextGuard(const GLContextGuard&) = delete;
    GLContextGuard& operator=(const GLContextGuard&) = delete;

    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] bool unavailable() const { return unavailable_; }
    [[nodiscard]] bool stateChanged() const { return stateChanged_; }

private:
    Stage3DHost& host_;
    bool failed_ = false;
    bool unavailable_ = false;
    bool stateChanged_ = false;
    bool locked_ = false;
};

}  // namespace lumio
