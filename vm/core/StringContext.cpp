#include "vm/core/StringContext.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/gc/GC.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

// The contexts by collector. Looked up by the string operations that have no core argument; a
// process holds a handful (one per VM core).
std::mutex registryLock;
std::vector<std::pair<const pelgc::GC*, StringContext*>>& registry() {
    static std::vector<std::pair<const pelgc::GC*, StringContext*>> contexts;
    return contexts;
}

// The text of the 128 one-unit strings: unit i at index i.
constexpr auto kAsciiUnits = [] {
    std::array<char, 128> units{};
    for (int i = 0; i < 128; ++i) units[i] = static_cast<char>(i);
    return units;
}();

}  // namespace

StringContext::StringContext(pelgc::GC* gc) : gc_(gc), sharedRoot_(gc, &shared_, sizeof(shared_)) {
    std::lock_guard<std::mutex> guard(registryLock);
    registry().emplace_back(gc, this);
}

StringContext::~StringContext() {
    std::lock_guard<std::mutex> guard(registryLock);
    auto& contexts = registry();
    contexts.erase(std::remove(contexts.begin(), contexts.end(), std::pair<const pelgc::GC*, StringContext*>(gc_, this)),
                   contexts.end());
}

StringContext* StringContext::of(const pelgc::GC* gc) {
    std::lock_guard<std::mutex> guard(registryLock);
    for (const auto& [owner, context] : registry()) {
        if (owner == gc) return context;
    }
    return nullptr;
}

void StringContext::makeSharedStrings() {
    if (hasSharedStrings()) return;
    // Sticky: count operations leave them alone and the zero-count reaper passes over them.
    auto makeShared = [this](const char* text, int32_t length) {
        String* shared = new (gc_) String(reinterpret_cast<uintptr_t>(text), nullptr, length,
                                          String::kStaticKind | String::k7BitBit);
        if (shared->isCounted()) shared->stick();
        return shared;
    };
    for (int unit = 0; unit < 128; ++unit) shared_.oneUnit[unit] = makeShared(&kAsciiUnits[unit], 1);
    shared_.empty = makeShared(&kAsciiUnits[0], 0);
}

}  // namespace vexcore
