#include "render/stage3d/gles/GLContextGuard.h"

#include "render/stage3d/gles/Stage3DHost.h"

namespace lumio {

GLContextGuard::GLContextGuard(Stage3DHost& host, int32_t kind, const void* user, int32_t compatibleKind,
                               const void* compatibleUser, bool forceDirty)
    : host_(host) {
    // In the background no GL call is allowed: fail without the lock and tell a running script.
    if (!host.applicationActive()) {
        failed_ = true;
        unavailable_ = true;
        host.raiseBackgroundError();
        return;
    }
    unavailable_ = !host.hasContext();
    Stage3DGPULock& lock = host.gpuLock();
    lock.mutex.lock();
    locked_ = true;

    // The last-user record: a compatible user leaves it as it is, so that a resource operation
    // between two draws of the same context does not make the next draw distrust its shadow.
    const int32_t oldKind = lock.lastKind;
    const void* oldUser = lock.lastUser;
    const bool recordable = kind != guardkind::kDoNotRecord;
    if (compatibleKind == guardkind::kNoCompatibleKind || oldKind != compatibleKind) {
        if (recordable) {
            lock.lastKind = kind;
            lock.lastUser = user;
        }
    } else if (recordable && oldUser != compatibleUser) {
        lock.lastKind = kind;
        lock.lastUser = user;
    }
    // The state is this user's when the last user was this one or its compatible partner (a
    // resource operation of the same context leaves the draw state as the draws left it).
    const bool sameUser = oldKind == kind && oldUser == user;
    const bool compatibleUserWasLast = oldKind == compatibleKind && oldUser == compatibleUser;
    stateChanged_ = forceDirty || !(sameUser || compatibleUserWasLast);
    // Only a draw scope rebuilds the shadowed state when it finds it changed. Any other scope that
    // does records no user, so that the next scope of its context (the draw after a resource
    // operation above all) distrusts the state as well.
    if (stateChanged_ && recordable && kind != guardkind::kStage3DDraw) lock.lastUser = nullptr;

    failed_ = unavailable_ || !host.makeCurrent(stateChanged_);
}

GLContextGuard::~GLContextGuard() {
    if (!failed_) host_.endScope();
    if (locked_) host_.gpuLock().mutex.unlock();
    if (!unavailable_) host_.releaseCurrent();
}

}  // namespace lumio
