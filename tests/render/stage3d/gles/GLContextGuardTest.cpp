// Whether a guarded scope may trust the GL state its context shadows: the record of the last user
// of the shared context, as draw and resource scopes and the display leave it.
#include <gtest/gtest.h>

#include "render/stage3d/gles/GLContextGuard.h"
#include "render/stage3d/gles/Stage3DHost.h"

namespace lumio {
namespace {

// A host whose context is always there; only the lock record matters here.
class GuardRecordHost final : public Stage3DHost {
public:
    [[nodiscard]] bool hasContext() const override { return true; }
    [[nodiscard]] Stage3DGPULock& gpuLock() override { return lock; }
    [[nodiscard]] bool makeCurrent(bool /*stateChanged*/) override { return true; }
    [[nodiscard]] bool isContextLost() const override { return false; }
    [[nodiscard]] int32_t apiMajor() const override { return 2; }
    [[nodiscard]] bool presentFrame(FramebufferGL& /*backBuffer*/, int32_t /*stage*/) override { return false; }

    Stage3DGPULock lock;
};

enum class GuardScope { Draw, Resource, Display };

bool scopeSeesChange(GuardRecordHost& host, GuardScope scope, const void* context) {
    if (scope == GuardScope::Display) {
        host.lock.lastKind = guardkind::kDisplayRenderer;
        host.lock.lastUser = &host;
        return true;
    }
    const bool draw = scope == GuardScope::Draw;
    const GLContextGuard guard(host, draw ? guardkind::kStage3DDraw : guardkind::kStage3DResource, context,
                               draw ? guardkind::kStage3DResource : guardkind::kStage3DDraw, context);
    return guard.stateChanged();
}

TEST(GLContextGuardTest, ADrawAfterAResourceScopeThatFoundTheStateChangedDistrustsItToo) {
    const int contextA = 0, contextB = 0;
    const struct {
        GuardScope scope;
        const void* context;
        bool changed;
    } steps[] = {
        {GuardScope::Draw, &contextA, true},       // first use
        {GuardScope::Draw, &contextA, false},
        {GuardScope::Resource, &contextA, false},  // a resource operation between draws
        {GuardScope::Draw, &contextA, false},
        {GuardScope::Display, nullptr, true},
        {GuardScope::Resource, &contextA, true},   // the upload after the display drew ...
        {GuardScope::Draw, &contextA, true},       // ... leaves the draw state stale
        {GuardScope::Draw, &contextA, false},
        {GuardScope::Draw, &contextB, true},       // another context
        {GuardScope::Resource, &contextA, true},
        {GuardScope::Resource, &contextA, true},   // until a draw rebuilds the state
        {GuardScope::Draw, &contextA, true},
        {GuardScope::Resource, &contextA, false},
    };
    GuardRecordHost host;
    int index = 0;
    for (const auto& step : steps) {
        EXPECT_EQ(scopeSeesChange(host, step.scope, step.context), step.changed) << "step " << index;
        ++index;
    }
}

}  // namespace
}  // namespace lumio
