/*
 * Handles the less common takes and give-backs of a site's kept vector, replacing or emptying it
 * before the state changes.
 */
#include "vm/aot/AotWorkLists.h"

namespace vexcore::aot::typed {

ObjectVectorObject* takeWorkListRarely(MethodEnv* env, uint32_t index, VmCore& core, ObjectVectorClass* vectors) {
    if (env->workListState(index) == WorkListState::Taken || core.callObserver() != nullptr) return nullptr;
    auto* kept = static_cast<ObjectVectorObject*>(env->keptWorkList(index));
    // Tested before the throw state, so a vector held elsewhere is replaced with its elements left
    // intact.
    if (kept == nullptr || !kept->madeBy(vectors) || !staysKept(kept, core)) {
        kept = vectors->newEmptyVector();
        env->keepWorkList(index, kept);
    } else if (env->workListState(index) == WorkListState::LeftByThrow) {
        kept->clear(kKeptWorkListCapacity);
    }
    env->setWorkListState(index, WorkListState::Taken);
    return kept;
}

void giveBackWorkListRarely(MethodEnv* env, uint32_t index, VmCore& core, ObjectVectorObject* taken) {
    if (staysKept(taken, core)) {
        taken->clear(kKeptWorkListCapacity);
    } else {
        env->keepWorkList(index, nullptr);
    }
    // Free even with null kept: left Taken, the site would get null on every later take.
    env->setWorkListState(index, WorkListState::Free);
}

}  // namespace vexcore::aot::typed
