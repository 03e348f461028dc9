#include "player/legacy/ActionConstantPool.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/gc/GC.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/RCScriptAtom.h"

namespace lumio {

namespace {

constexpr uint32_t kCountBytes = 2;

}  // namespace

ActionConstantPool* ActionConstantPool::create(LegacyRuntime& runtime, const uint8_t* body, uint32_t length) {
    if (body == nullptr || length < kCountBytes) return nullptr;
    const uint32_t declared = body[0] | (uint32_t{body[1]} << 8);
    // Each text's offset, as far as the body holds whole texts.
    std::vector<int32_t> offsets;
    uint32_t at = kCountBytes;
    while (offsets.size() < declared && at < length) {
        const void* end = std::memchr(body + at, 0, length - at);
        if (end == nullptr) break;
        offsets.push_back(static_cast<int32_t>(at));
        at = static_cast<uint32_t>(static_cast<const uint8_t*>(end) - body) + 1;
    }
    const auto count = static_cast<uint32_t>(offsets.size());
    // The texts end at the last whole one; only that much of the body is kept.
    const uint32_t kept = at;
    void* memory = pelgc::GCObject::operator new(sizeof(ActionConstantPool) + count * sizeof(ScriptAtom) + kept,
                                                 &runtime.gc());
    auto* pool = ::new (memory) ActionConstantPool(runtime, count);
    std::memcpy(pool->body(), body, kept);
    for (uint32_t i = 0; i < count; ++i) {
        ::new (&pool->entries()[i]) ScriptAtom();
        pool->entries()[i].makeInt(offsets[i], runtime);
    }
    return pool;
}

bool ActionConstantPool::trace(pelgc::GC* gc, std::size_t) {
    for (uint32_t i = 0; i < count_; ++i) entries()[i].trace(gc);
    return false;
}

bool ActionConstantPool::getEntry(uint32_t index, ScriptAtom* out) {
    if (index >= count_) {
        *out = ScriptAtom::undefined();
        return false;
    }
    ScriptAtom& entry = entries()[index];
    if (entry.kind() == ScriptAtom::Kind::kInteger) {
        // Every offset points at a text that ends inside the body (create checked it).
        const auto* text = reinterpret_cast<const char*>(body() + entry.integerValue());
        RCScriptAtom::storeWithBarrier(gc(), this, &entry, runtime_.internName(text));
    }
    *out = entry;
    return true;
}

void ActionConstantPool::resolveAll() {
    ScriptAtom ignored;
    for (uint32_t i = 0; i < count_; ++i) (void)getEntry(i, &ignored);
}

}  // namespace lumio
