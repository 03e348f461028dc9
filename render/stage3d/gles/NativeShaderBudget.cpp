/*
 * Stores a native shader as a growing list of words and measures it against hardware limits.
 * countNativeShader walks the list from header to header, looks up each operation in a cost table
 * built at compile time and marks the registers its operands name in flag arrays, one per bank.
 * Summed costs and marked registers land in the budget, which checkNativeShaderBudget compares
 * with its limits. Counting has to come before checking, since the check reads just the budget and
 * not the list.
 */
#include "render/stage3d/gles/NativeShaderBudget.h"

#include "platform/gc/GCHeap.h"
#include "base/errors/PlayerErrorTable.h"

#include <array>
#include <cstring>

namespace lumio {

namespace {

constexpr uint32_t kNativeInitialCapacity = 16;
// Highest operation number with a table entry; instructions above it are stepped over by their
// length but add no cost and mark no registers.
constexpr uint32_t kNativeHighestCosted = 96;
// Has to stay a power of two: numberOf uses this count minus one as a mask, which keeps the low 11
// bits of an operand word.
constexpr uint32_t kNativeRegisterCount = 2048;

// Which operand words of an instruction name registers in use.
enum class NativeOperandClass : uint8_t {
    None,
    First,            // operand 1
    FirstTwo,         // operands 1 and 2
    FirstThree,       // operands 1, 2 and 3
    UpToFour,         // operands 1 and 2, and 3 and 4 when three or more words follow
    TexkillRead,      // operand 1, with the dependent-read rule of texkill
    SampleRead,       // operands 1, 2 and 3, with the dependent-read rule of the sampling reads
};

// Costs are units, so one instruction can add several to the budget. The defaults leave an
// unlisted operation free and without register operands.
struct NativeOperationCost {
    uint8_t alu = 0;
    uint8_t texture = 0;
    NativeOperandClass operands = NativeOperandClass::None;
};

using NativeCostTable = std::array<NativeOperationCost, kNativeHighestCosted + 1>;

// Evaluated at compile time, so an operation number above 96 in a list below fails the build
// instead of writing past the table. A later list overwrites an earlier one for the same field.
constexpr NativeCostTable makeNativeCostTable() {
    NativeCostTable table{};
    const auto alu = [&table](std::initializer_list<uint32_t> operations, uint8_t cost) {
        for (uint32_t operation : operations) table[operation].alu = cost;
    };
    const auto texture = [&table](std::initializer_list<uint32_t> operations, uint8_t cost) {
        for (uint32_t operation : operations) table[operation].texture = cost;
    };
    const auto operands = [&table](std::initializer_list<uint32_t> operations, NativeOperandClass kind) {
        for (uint32_t operation : operations) table[operation].operands = kind;
    };
    alu({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 28, 34, 35, 42, 43, 44, 46, 78, 79, 80, 88, 94}, 1);
    alu({18, 24, 25, 29, 33, 39, 89, 90, 91, 92}, 2);
    alu({21, 23, 26, 27, 32, 36, 38, 40, 41, 45}, 3);
    alu({20, 22}, 4);
    alu({37}, 8);
    alu({96}, 5);
    texture({64, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 82, 83, 84, 85, 86, 87}, 1);
    texture({65}, 2);
    texture({93}, 3);
    texture({95}, 5);
    operands({1, 6, 7, 14, 15, 19, 26, 34, 35, 36, 41, 45, 46, 91, 92}, NativeOperandClass::FirstTwo);
    operands({2, 3, 5, 8, 9, 10, 11, 12, 13, 20, 21, 22, 23, 24, 32, 33, 94}, NativeOperandClass::FirstThree);
    operands({4, 18, 37, 88, 90}, NativeOperandClass::UpToFour);
    // For operation 81, a literal definition, the words after the register are raw float bits;
    // marking them would count registers the program does not use.
    operands({25, 30, 31, 38, 40, 47, 48, 81, 96}, NativeOperandClass::First);
    operands({65}, NativeOperandClass::TexkillRead);
    operands({66, 95}, NativeOperandClass::SampleRead);
    return table;
}

constexpr NativeCostTable kNativeCosts = makeNativeCostTable();

// Registers in use per bank (0 temporaries, 1 varyings, 2 constants): bit 0 in use, bit 1 sampled.
class NativeRegisterBanks {
public:
    static constexpr uint8_t kInUse = 1;
    static constexpr uint8_t kSampled = 2;

    // Reassembles the five-bit register type split over bits 28-30 and 11-12. For 0xB00F1000 the
    // low part is 3 and the high part 2, giving 3 | 16 = 19, which is no counted bank.
    [[nodiscard]] static uint32_t bankOf(uint32_t operand) { return ((operand >> 28) & 7) | (((operand >> 11) & 3) << 3); }
    [[nodiscard]] static uint32_t numberOf(uint32_t operand) { return operand & (kNativeRegisterCount - 1); }

    void mark(uint32_t operand) {
        const uint32_t bank = bankOf(operand);
        // Samplers, outputs, the address register and the predicate have types above 2 and are not
        // counted.
        if (bank > 2) return;
        const uint32_t number = numberOf(operand);
        flags_[bank][number] |= kInUse;
        if (number + 1 > bound_[bank]) bound_[bank] = number + 1;
    }
    uint8_t& temporaryFlags(uint32_t number) { return flags_[0][number]; }

    // Counts distinct registers, not the highest number: a program using temporaries 0 and 9 gets
    // 2.
    [[nodiscard]] int32_t countInUse(uint32_t bank) const {
        int32_t count = 0;
        for (uint32_t number = 0; number < bound_[bank]; ++number) count += flags_[bank][number] != 0 ? 1 : 0;
        return count;
    }

private:
    std::array<std::array<uint8_t, kNativeRegisterCount>, 3> flags_{};
    std::array<uint32_t, 3> bound_{};
};

}  // namespace

NativeShaderCode::NativeShaderCode() : words_(new uint32_t[kNativeInitialCapacity]), capacity_(kNativeInitialCapacity) {}

// Pointers from words() and references from operator[] dangle once this reallocates.
void NativeShaderCode::reserve(uint32_t words) {
    if (uint64_t{count_} + words <= capacity_) return;
    // Adding 32 before rounding down keeps the result above capacity plus words. Appending one
    // word to a full list of 16 gives 49, rounded down to 32; the next growths give 64 and 96.
    const uint64_t grown = (uint64_t{words} + capacity_ + 32) & ~uint64_t{31};
    if (grown >= (uint64_t{1} << 32) - 2 || grown * sizeof(uint32_t) > UINT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
    auto larger = std::make_unique<uint32_t[]>(static_cast<std::size_t>(grown));
    std::memcpy(larger.get(), words_.get(), count_ * sizeof(uint32_t));
    words_ = std::move(larger);
    capacity_ = static_cast<uint32_t>(grown);
}

void countNativeShader(const NativeShaderCode& code, NativeShaderBudget& budget) {
    budget.instructions = budget.alu = budget.textures = 0;
    budget.constants = budget.temporaries = budget.varyings = budget.dependentReads = 0;
    if (code.count() < 2) return;
    auto banks = std::make_unique<NativeRegisterBanks>();
    const uint32_t* words = code.words();
    const auto isTemporary = [](uint32_t operand) { return NativeRegisterBanks::bankOf(operand) == 0; };
    uint32_t at = 1;
    while (at < code.count()) {
        const uint32_t header = words[at];
        const uint32_t operation = header & 0xFFFF;
        // The mask drops bit 28, which predicated instructions set, so it does not disturb the
        // length.
        const uint32_t length = (header >> 24) & 0xF;
        // Operand words past the end of the list are not read.
        const auto operand = [&](uint32_t index) { return at + index < code.count() ? words[at + index] : 0u; };
        const auto markFirst = [&](uint32_t count) {
            for (uint32_t index = 1; index <= count && index <= length; ++index) banks->mark(operand(index));
        };
        if (operation <= kNativeHighestCosted) {
            const NativeOperationCost& cost = kNativeCosts[operation];
            budget.instructions += cost.alu + cost.texture;
            budget.alu += cost.alu;
            budget.textures += cost.texture;
            switch (cost.operands) {
            case NativeOperandClass::None: break;
            case NativeOperandClass::First: markFirst(1); break;
            case NativeOperandClass::FirstTwo: markFirst(2); break;
            case NativeOperandClass::FirstThree: markFirst(3); break;
            // A sincos with two operands marks two registers, one with four marks all four. An
            // address word after four operands lies past the fourth and is not marked.
            case NativeOperandClass::UpToFour: markFirst(length >= 3 ? 4 : 2); break;
            case NativeOperandClass::TexkillRead: {
                markFirst(1);
                const uint32_t first = operand(1);
                if (isTemporary(first)) ++budget.dependentReads;
                banks->temporaryFlags(NativeRegisterBanks::numberOf(first)) |= NativeRegisterBanks::kSampled;
                break;
            }
            case NativeOperandClass::SampleRead: {
                markFirst(3);
                const uint32_t first = operand(1);
                // The first operand is the destination. Sampling into temporary 0 twice counts one
                // dependent read, at the second write, because the first one left the sampled
                // flag.
                if (isTemporary(first)) {
                    uint8_t& flags = banks->temporaryFlags(NativeRegisterBanks::numberOf(first));
                    if ((flags & NativeRegisterBanks::kSampled) != 0) ++budget.dependentReads;
                    else flags |= NativeRegisterBanks::kSampled;
                }
                // Coordinates taken from a temporary make the read dependent too, so one
                // instruction can add two.
                if (isTemporary(operand(2))) ++budget.dependentReads;
                break;
            }
            }
        }
        at += 1 + length;
    }
    budget.temporaries = banks->countInUse(0);
    budget.varyings = banks->countInUse(1);
    budget.constants = banks->countInUse(2);
}

// Reports the first failure in a fixed order and stops. The limits must be set beforehand: with
// all of them zero even an empty program fails the dependent-read test, as 0 >= 0.
bool checkNativeShaderBudget(const NativeShaderBudget& budget, VoreErrorSink& sink, bool vertex) {
    const auto fail = [&sink, vertex](PlayerError error, int32_t limit, int32_t detected) {
        return sink.failLimit(static_cast<int32_t>(error), static_cast<uint32_t>(limit), static_cast<uint32_t>(detected), vertex);
    };
    if (vertex) {
        if (budget.instructions > budget.vertexInstructionLimit)
            return fail(PlayerError::TooManyInstructionsUsed, budget.vertexInstructionLimit, budget.instructions);
        if (budget.constants > budget.vertexConstantLimit)
            return fail(PlayerError::TooManyConstantsUsed, budget.vertexConstantLimit, budget.constants);
    } else {
        if (budget.instructions > budget.fragmentInstructionLimit)
            return fail(PlayerError::TooManyInstructionsUsed, budget.fragmentInstructionLimit, budget.instructions);
        if (budget.alu > budget.aluLimit) return fail(PlayerError::TooManyALUInstructions, budget.aluLimit, budget.alu);
        if (budget.textures > budget.textureLimit)
            return fail(PlayerError::TooManyTextureInstructions, budget.textureLimit, budget.textures);
        if (budget.constants > budget.fragmentConstantLimit)
            return fail(PlayerError::TooManyConstantsUsed, budget.fragmentConstantLimit, budget.constants);
    }
    if (budget.varyings > budget.varyingLimit)
        return fail(PlayerError::TooManyVaryingRegisters, budget.varyingLimit, budget.varyings);
    if (budget.temporaries > budget.temporaryLimit)
        return fail(PlayerError::TooManyTemporaryRegisters, budget.temporaryLimit, budget.temporaries);
    // This limit is exclusive, unlike the others: a limit of 4 lets three reads pass and rejects
    // four, so the reported limit is 3.
    if (budget.dependentReads >= budget.dependentReadLimit)
        return fail(PlayerError::TooManyIndirectTexture, budget.dependentReadLimit - 1, budget.dependentReads);
    return true;
}

}  // namespace lumio
