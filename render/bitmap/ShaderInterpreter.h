#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumio {

// The record of one kernel input image: a format word and a pixel pointer.
struct ShaderInputRecord {
    uint32_t format = 0;
    uint32_t reserved = 0;
    const uint8_t* pixels = nullptr;
};
static_assert(sizeof(ShaderInputRecord) == 16);

// One input sampler of the interpreter; the run set-up fills it, construction leaves only the
// sampling origin (-0.5, -0.5).
struct ShaderSamplerRecord {
    const uint8_t* pixels = nullptr;
    int32_t rowBytes = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t flags = 0;
    std::array<float, 4> scale{};
    std::array<float, 2> origin{-0.5f, -0.5f};
    std::array<uint8_t, 72> reserved{};
};
static_assert(sizeof(ShaderSamplerRecord) == 120);

// The shader kernel interpreter's object: made and freed as a kernel run needs, never run here
// (no kernel is ever compiled). Its register file (registers of four floats) lies in front of it, in
// the block the factory allocates: the n * 16 bytes that end 8 bytes before the object.
class ShaderInterpreter {
public:
    static constexpr int32_t kInputCount = 16;
    static constexpr int32_t kWorkerCount = 17;
    static constexpr uint8_t kProgramTag = 0x81;
    static constexpr size_t kRecordBytes = 20;
    // Bytes a factory block needs beyond the registers and one spare register.
    static constexpr size_t kBlockOverhead = 2616;

    // Makes one interpreter (with `copies`, seventeen, the first listing them all) for a program of
    // `programSize` bytes and an input table of 16 records. Null when the block cannot be had.
    [[nodiscard]] static ShaderInterpreter* create(const uint8_t* program, size_t programSize,
                                                   const ShaderInputRecord* inputTable, bool copies);
    // Destroys an interpreter of create and the copies it lists, freeing their blocks.
    static void destroy(ShaderInterpreter* interpreter);

    [[nodiscard]] bool hasProgram() const { return program_ != nullptr; }
    [[nodiscard]] const uint8_t* program() const { return program_; }
    [[nodiscard]] uint32_t registerBase() const { return registerBase_; }
    [[nodiscard]] uint32_t inputCount() const { return inputCount_; }
    [[nodiscard]] bool headerFlag() const { return headerFlag_ != 0; }
    [[nodiscard]] const std::array<std::array<float, 4>, 8>& constants() const { return constants_; }
    [[nodiscard]] const ShaderSamplerRecord& sampler(int32_t index) const { return samplers_[static_cast<size_t>(index)]; }
    [[nodiscard]] const ShaderInputRecord& input(int32_t index) const { return inputs_[static_cast<size_t>(index)]; }
    [[nodiscard]] ShaderInterpreter* worker(int32_t index) const { return workers_[static_cast<size_t>(index)]; }
    [[nodiscard]] void* allocation() const { return allocation_; }
    [[nodiscard]] const void* workTable() const { return workTable_; }
    [[nodiscard]] uint32_t workTableCapacity() const { return workTableCapacity_; }
    // The first byte of the register file.
    [[nodiscard]] const uint8_t* registers() const;

    virtual ~ShaderInterpreter();
    ShaderInterpreter(const ShaderInterpreter&) = delete;
    ShaderInterpreter& operator=(const ShaderInterpreter&) = delete;

private:
    ShaderInterpreter(const uint8_t* program, size_t programSize, const ShaderInputRecord* inputTable,
                      uint8_t* registerFile, uint32_t registerCount);
    // The register count of a well-formed header, else 0.
    [[nodiscard]] static uint32_t headerRegisterCount(const uint8_t* program, size_t programSize);

    std::array<ShaderSamplerRecord, kInputCount> samplers_{};
    std::array<std::array<float, 4>, 8> constants_{};
    std::array<ShaderInputRecord, kInputCount> inputs_{};
    uint8_t* program_ = nullptr;
    void* allocation_ = nullptr;
    uint32_t registerBase_ = 0;
    uint32_t inputCount_ = kInputCount;
    uint8_t headerFlag_ = 0;
    std::array<ShaderInterpreter*, kWorkerCount> workers_{};
    void* workTable_ = nullptr;
    uint32_t workTableCapacity_ = 0;
};

}  // namespace lumio
