#include "text/classic/Varnel.h"

#include <atomic>

namespace lumio::classic {

namespace {

std::atomic<Varnel*> madeVarnelContext{nullptr};

}  // namespace

Varnel& Varnel::instance() {
    // Lives for the process: workers may still paint at exit.
    static Varnel* context = [] {
        auto* made = new Varnel();
        madeVarnelContext.store(made, std::memory_order_release);
        return made;
    }();
    return *context;
}

Varnel* Varnel::existing() { return madeVarnelContext.load(std::memory_order_acquire); }

void Varnel::expireGlyphCaches(int32_t nowMilliseconds) {
    platform::SpinLock::Guard guard(glyphLock_);
    caches_.expire(nowMilliseconds);
}

}  // namespace lumio::classic
