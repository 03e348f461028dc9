#pragma once

// Work lists of compiled code: a vector that a site of a method makes by `new Vector.<T>()` and that
// the translator proved never leaves the call (tools/lsaotc/translator/WorkLists.h) is made once and
// reused. The method's environment keeps the site's vector for good (MethodEnv::keptWorkList, one
// counted reference); a call takes it at the site, marking it taken, and every normal exit empties
// it and frees it again, with no store of a reference on either side. A call re-entered while the
// outer call holds the vector, or a second run of the site in one call, makes a vector of its own.
// A call that throws leaves the vector marked as left by a throw (the unwinding does nothing that
// may allocate or throw), and the next take empties it first.
//
// What a site takes is what a fresh vector is: empty, not fixed (only its `fixed` property sets
// that, which no work list's use is) and of the site's class (a kept vector of another class is
// replaced). The proof covers what the method and its callees do with the vector; a vector that
// something else came to hold while a call had it is let go, and the site makes another one next
// time: a heap reference besides the environment's (an observer that stored it), a taken identity (a
// weak key), or a call observer watching (a debugger sees vectors made as the code says).

#include <cstdint>

#include "vm/aot/AotOps.h"
#include "vm/builtins/TypedVectorClass.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"

namespace vexcore::aot::typed {

// The most elements a kept vector's storage holds on between calls: a list that grew larger in a
// call is given a small block when it is emptied.
inline constexpr uint32_t kKeptWorkListCapacity = 64;

// Whether the kept vector may serve the site's next call: it is the environment's alone (its one
// counted reference is the environment's, nothing took its identity) and no call observer watches.
[[nodiscard]] inline bool staysKept(const ObjectVectorObject* kept, VmCore& core) {
    return kept->hasOneCountedReference() && kept->identitySerialIfTaken() == 0 && core.callObserver() == nullptr;
}

// The site's take when the kept vector is not free or not of the site's class vectorClass, or none
// is kept yet: the vector the environment keeps from now on, taken, or null when the call must make
// one of its own (the vector is taken, or a call observer watches).
[[nodiscard]] ObjectVectorObject* takeWorkListRarely(MethodEnv* env, uint32_t index, VmCore& core,
                                                     ObjectVectorClass* vectors);
// A normal exit's give-back of the taken vector that still holds elements, or larger storage, or
// that something else came to hold: emptied, or let go (the site makes another one next time).
void giveBackWorkListRarely(MethodEnv* env, uint32_t index, VmCore& core, ObjectVectorObject* taken);

// A call's hold on the vector of work-list site Index, declared at the body's entry. Its destructor
// runs past a normal exit's giveBack only when a script exception unwinds the call.
template <uint32_t Index>
class WorkListHold {
public:
    explicit WorkListHold(MethodEnv* env) : env_(env) {}
    WorkListHold(const WorkListHold&) = delete;
    WorkListHold& operator=(const WorkListHold&) = delete;
    ~WorkListHold() {
        if (taken_ != nullptr) [[unlikely]] env_->setWorkListState(Index, WorkListState::LeftByThrow);
    }

    // The site's empty vector of the noted class vectorClass (an object specialisation): the kept one
    // when it is free, else as takeWorkListRarely says.
    [[nodiscard]] Atom take(MethodState& st, Atom vectorClass) {
        auto* vectors = static_cast<ObjectVectorClass*>(atomObject(vectorClass));
        auto* kept = static_cast<ObjectVectorObject*>(env_->keptWorkList(Index));
        if (env_->workListState(Index) == WorkListState::Free && kept != nullptr && kept->madeBy(vectors) &&
            st.core->callObserver() == nullptr) [[likely]] {
            env_->setWorkListState(Index, WorkListState::Taken);
            taken_ = kept;
            return kept->toAtom();
        }
        if (ObjectVectorObject* taken = takeWorkListRarely(env_, Index, *st.core, vectors)) {
            taken_ = taken;
            return taken->toAtom();
        }
        return vectors->newEmptyVector()->toAtom();
    }

    // On a normal exit: the vector taken, if any, emptied and free for the site's next run, unless
    // something else came to hold it. Inline for a list that the call drained.
    [[gnu::always_inline]] void giveBack(VmCore& core) {
        if (taken_ == nullptr) return;
        if (taken_->isEmptyWithin(kKeptWorkListCapacity) && staysKept(taken_, core)) [[likely]] {
            env_->setWorkListState(Index, WorkListState::Free);
        } else {
            giveBackWorkListRarely(env_, Index, core, taken_);
        }
        taken_ = nullptr;
    }

private:
    MethodEnv* env_;
    ObjectVectorObject* taken_ = nullptr;
};

}  // namespace vexcore::aot::typed
