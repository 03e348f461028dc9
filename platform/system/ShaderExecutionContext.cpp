#include "platform/system/ShaderExecutionContext.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

#include <limits>
#include <new>

namespace platform {

namespace {

constexpr uint64_t kContextBytes = 2616;
constexpr uint64_t kInputRecordBytes = 16;

// The context goes 8 bytes short of a 16-byte boundary, so the word after its first lies on one.
static_assert(alignof(ShaderExecutionContext) <= 8);
static_assert(sizeof(ShaderExecutionContext) + 15 <= kContextBytes);

}  // namespace

ShaderExecutionContext::ShaderExecutionContext(const void* program, uint32_t inputCount, const void* jobParameters,
                                               void* allocation, uint8_t* inputRecords)
    : program_(program),
      jobParameters_(jobParameters),
      allocation_(allocation),
      inputRecords_(inputRecords),
      inputCount_(inputCount) {
    ++liveContexts_;
}

ShaderExecutionContext::~ShaderExecutionContext() { --liveContexts_; }

ShaderExecutionContext* createShaderContexts(const void* program, uint32_t inputCount, const void* jobParameters,
                                             bool parallel) {
    const uint64_t recordBytes = (uint64_t{inputCount} + 1) * kInputRecordBytes;
    const uint64_t size = recordBytes + kContextBytes;
    if (size > std::numeric_limits<uint32_t>::max()) pelgc::GCHeap::abortObjectTooLarge();
    const int count = parallel ? ShaderExecutionContext::kParallelContexts : 1;
    ShaderExecutionContext* first = nullptr;
    for (int i = 0; i < count; ++i) {
        // One allocation: the input records, then the context, moved so that its second word is aligned.
        auto* allocation = static_cast<uint8_t*>(pelgc::systemAlloc(size));
        uint8_t* place = allocation + recordBytes;
        place += (16 - (reinterpret_cast<uintptr_t>(place) + 8) % 16) % 16;
        auto* context = new (place) ShaderExecutionContext(program, inputCount, jobParameters, allocation, allocation);
        if (!first) first = context;
        first->contexts()[i] = context;
    }
    return first;
}

void destroyShaderContexts(ShaderExecutionContext* first) {
    if (!first) return;
    // The first context holds the list, so it goes last.
    for (int i = ShaderExecutionContext::kParallelContexts - 1; i >= 0; --i) {
        ShaderExecutionContext* context = first->contexts()[i];
        if (!context) continue;
        void* allocation = context->allocation();
        context->~ShaderExecutionContext();
        pelgc::systemFree(allocation);
    }
}

}  // namespace platform
