#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace platform {

// The state of one shader run of a background render job, placed by createShaderContexts in memory of
// its own: the program's input records lie just before the context in the same allocation.
class ShaderExecutionContext {
public:
    // A parallel run uses this many contexts; a single run one.
    static constexpr int kParallelContexts = 17;

    ShaderExecutionContext(const void* program, uint32_t inputCount, const void* jobParameters, void* allocation,
                           uint8_t* inputRecords);
    virtual ~ShaderExecutionContext();
    ShaderExecutionContext(const ShaderExecutionContext&) = delete;
    ShaderExecutionContext& operator=(const ShaderExecutionContext&) = delete;

    [[nodiscard]] void* allocation() const { return allocation_; }
    [[nodiscard]] const void* program() const { return program_; }
    [[nodiscard]] const void* jobParameters() const { return jobParameters_; }
    [[nodiscard]] uint32_t inputCount() const { return inputCount_; }
    // (input count + 1) records of 16 bytes.
    [[nodiscard]] uint8_t* inputRecords() const { return inputRecords_; }

    // The first context of a set lists every context of the set; entries beyond the set are null.
    [[nodiscard]] std::array<ShaderExecutionContext*, kParallelContexts>& contexts() { return contexts_; }

    // Contexts constructed and not yet destroyed in the process.
    [[nodiscard]] static int liveContexts() { return liveContexts_.load(); }

private:
    const void* program_;
    const void* jobParameters_;
    void* allocation_;
    uint8_t* inputRecords_;
    uint32_t inputCount_;
    std::array<ShaderExecutionContext*, kParallelContexts> contexts_{};

    static inline std::atomic<int> liveContexts_{0};
};

// Makes the contexts of a run (one, or 17 for a parallel run), each in one engine allocation of
// (input count + 1) x 16 + 2616 bytes, and answers the first. A size beyond 32 bits is the heap's
// too-large-object abort.
[[nodiscard]] ShaderExecutionContext* createShaderContexts(const void* program, uint32_t inputCount,
                                                           const void* jobParameters, bool parallel);
// Destroys every context of the set and frees its allocation; nothing for null.
void destroyShaderContexts(ShaderExecutionContext* first);

}  // namespace platform
