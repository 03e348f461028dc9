/*
 * Builds and frees interpreters whose zeroed register file sits in front of the object inside one
 * system block. The register count read from the program header sizes that block, and the
 * constructor then validates the program and keeps its own copy. A refused program still yields an
 * object, one without a program, so a non-null result from create does not prove that the bytes
 * were accepted. Teardown has to run the destructor and then free the block, because the object
 * does not start where its block does.
 */
#include "render/bitmap/ShaderInterpreter.h"

#include <cstring>
#include <new>

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

namespace lumio {

// The block holds 8 bytes, up to 15 of alignment, the registers, 8 bytes of gap and the object.
static_assert(8 + 15 + 8 + sizeof(ShaderInterpreter) <= 16 + ShaderInterpreter::kBlockOverhead);

namespace {

// Copies through memcpy because the program bytes may not be aligned for a 32-bit read; the word
// comes out in host byte order.
uint32_t shaderHeaderWord(const uint8_t* program, size_t offset) {
    uint32_t v;
    std::memcpy(&v, program + offset, sizeof v);
    return v;
}

}  // namespace

uint32_t ShaderInterpreter::headerRegisterCount(const uint8_t* program, size_t programSize) {
    if (program == nullptr || programSize < kRecordBytes || program[0] != kProgramTag) return 0;
    return shaderHeaderWord(program, 12);
}

ShaderInterpreter* ShaderInterpreter::create(const uint8_t* program, size_t programSize,
                                             const ShaderInputRecord* inputTable, bool copies) {
    const uint64_t registers = headerRegisterCount(program, programSize);
    // Computed in 64 bits so that a huge register count cannot wrap: 4 registers give 5 * 16 +
    // 2616 = 2696 bytes.
    const uint64_t blockSize = (registers + 1) * 16 + kBlockOverhead;
    if (blockSize >= 0xffffffffu) pelgc::GCHeap::abortObjectTooLarge();
    const int32_t count = copies ? kWorkerCount : 1;
    ShaderInterpreter* made[kWorkerCount] = {};
    for (int32_t i = 0; i < count; ++i) {
        auto* block = static_cast<uint8_t*>(pelgc::systemAlloc(static_cast<size_t>(blockSize), pelgc::kSystemAllocCanFail));
        if (block == nullptr) {
            for (int32_t j = 0; j < i; ++j) {
                // The block pointer is stored in the object itself, so it is read before the
                // destructor runs.
                void* own = made[j]->allocation_;
                made[j]->~ShaderInterpreter();
                pelgc::systemFree(own);
            }
            return nullptr;
        }
        // The registers, 8 bytes of gap, then the object on a 16-byte boundary.
        uint8_t* registerFile = block + 8;
        uint8_t* at = registerFile + registers * 16 + 8;
        // Registers and object shift together, which keeps the distance that registers() relies
        // on. If the address ends in 8, both move up by 8.
        const uintptr_t misaligned = reinterpret_cast<uintptr_t>(at) & 15;
        if (misaligned != 0) {
            registerFile += 16 - misaligned;
            at += 16 - misaligned;
        }
        made[i] = new (at) ShaderInterpreter(program, programSize, inputTable, registerFile, static_cast<uint32_t>(registers));
        // Set only after construction, since the member initializer would reset it to null.
        made[i]->allocation_ = block;
    }
    if (copies) {
        for (int32_t i = 0; i < kWorkerCount; ++i) made[0]->workers_[static_cast<size_t>(i)] = made[i];
    }
    return made[0];
}

void ShaderInterpreter::destroy(ShaderInterpreter* interpreter) {
    if (interpreter == nullptr) return;
    // Copied out first, because the first entry is the interpreter itself and its block is freed
    // before the others are visited.
    std::array<ShaderInterpreter*, kWorkerCount> listed = interpreter->workers_;
    if (listed[0] == nullptr) listed[0] = interpreter;
    for (ShaderInterpreter* one : listed) {
        if (one == nullptr) continue;
        void* block = one->allocation_;
        one->~ShaderInterpreter();
        pelgc::systemFree(block);
    }
}

ShaderInterpreter::ShaderInterpreter(const uint8_t* program, size_t programSize, const ShaderInputRecord* inputTable,
                                     uint8_t* registerFile, uint32_t registerCount) {
    // Reads all 16 records, and does so before the program checks, so a refused program still
    // leaves the inputs filled.
    if (inputTable != nullptr) std::memcpy(inputs_.data(), inputTable, sizeof inputs_);
    // A program needs its tag and at least its header record; a table longer than the bytes given
    // is refused rather than read past.
    if (program == nullptr || programSize < kRecordBytes || program[0] != kProgramTag) return;
    const uint32_t records = shaderHeaderWord(program, 4);
    if (records == 0) return;
    if (records == 0xffffffffu || uint64_t{records} * kRecordBytes > 0xffffffffu) pelgc::GCHeap::abortObjectTooLarge();
    const size_t bytes = size_t{records} * kRecordBytes;
    if (bytes > programSize) return;
    program_ = static_cast<uint8_t*>(pelgc::systemAlloc(bytes));
    std::memcpy(program_, program, bytes);
    // One above the count, so 0 is left to mean that no program was taken, even for a program with
    // zero registers.
    registerBase_ = registerCount + 1;
    std::memset(registerFile, 0, size_t{registerCount} * 16);
    headerFlag_ = program[1] != 0 ? 1 : 0;
    static constexpr float kConstants[8] = {1.0f / 255.0f, 256.0f, 255.0f, 1.0f, -1.0f, 0.5f, 3.0f, 8388608.0f};
    for (size_t i = 0; i < 8; ++i) constants_[i].fill(kConstants[i]);
}

ShaderInterpreter::~ShaderInterpreter() {
    if (workTable_ != nullptr) pelgc::systemFree(workTable_);
    if (program_ != nullptr) pelgc::systemFree(program_);
    workTable_ = nullptr;
    workTableCapacity_ = 0;
    program_ = nullptr;
}

// Works back from the object's address: with 4 registers the file starts 8 + 64 = 72 bytes before
// it.
const uint8_t* ShaderInterpreter::registers() const {
    const uint32_t count = registerBase_ == 0 ? 0 : registerBase_ - 1;
    return reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(this) - 8 - uintptr_t{count} * 16);
}

}  // namespace lumio
