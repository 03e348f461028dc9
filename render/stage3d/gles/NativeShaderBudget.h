#pragma once

#include "render/stage3d/VoreErrorSink.h"

#include <cstdint>
#include <memory>

namespace lumio {

// A native instruction list: 32-bit words (a version token, then instruction tokens whose header
// gives the operation in bits 0-15 and the operand-word count in bits 24-27). It is only counted,
// never handed to a driver.
class NativeShaderCode {
public:
    NativeShaderCode();

    // Makes room for `words` more words: the capacity grows to (words + capacity + 32) rounded down
    // to a multiple of 32; a list of 2^32 - 2 words or more ends in the heap's too-large abort.
    void reserve(uint32_t words);
    void append(uint32_t word) {
        reserve(1);
        words_[count_++] = word;
    }

    [[nodiscard]] const uint32_t* words() const { return words_.get(); }
    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] uint32_t capacity() const { return capacity_; }
    uint32_t& operator[](uint32_t index) { return words_[index]; }

private:
    std::unique_ptr<uint32_t[]> words_;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
};

// What a native program uses against what the baseline hardware class allows.
struct NativeShaderBudget {
    int32_t instructions = 0;
    int32_t fragmentInstructionLimit = 0;
    int32_t vertexInstructionLimit = 0;
    int32_t alu = 0;
    int32_t aluLimit = 0;
    int32_t textures = 0;
    int32_t textureLimit = 0;
    int32_t constants = 0;
    int32_t fragmentConstantLimit = 0;
    int32_t vertexConstantLimit = 0;
    int32_t temporaries = 0;
    int32_t temporaryLimit = 0;
    int32_t varyings = 0;
    int32_t varyingLimit = 0;
    int32_t dependentReads = 0;
    int32_t dependentReadLimit = 0;
};

// Counts instructions by cost, the registers in use per bank and the dependent texture reads of a
// list, into the budget's detected fields (its limits are left alone). The version word is skipped.
void countNativeShader(const NativeShaderCode& code, NativeShaderBudget& budget);

// True when every count is within its limit; otherwise the first failure (errors 3715 to 3721)
// goes to `sink` and false is returned.
[[nodiscard]] bool checkNativeShaderBudget(const NativeShaderBudget& budget, VoreErrorSink& sink, bool vertex);

}  // namespace lumio
