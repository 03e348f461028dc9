#include "vm/core/InstructionDecoder.h"

#include "vm/core/InstructionReader.h"

namespace vexcore {

using ReadStatus = InstructionReader::Status;

namespace {

// Folds one read into the decode result: the first hard failure (past the end) wins; an operand over
// its limit is remembered while the rest of the instruction is still read.
struct DecodeProgress {
    bool truncated = false;
    bool tooLarge = false;

    void note(ReadStatus status) {
        if (status == ReadStatus::kPastEnd) truncated = true;
        if (status == ReadStatus::kOutOfRange) tooLarge = true;
    }
    [[nodiscard]] DecodeStatus result() const {
        if (truncated) return DecodeStatus::kTruncated;
        return tooLarge ? DecodeStatus::kOperandTooLarge : DecodeStatus::kOk;
    }
};

}  // namespace

DecodeStatus InstructionDecoder::decode(uint32_t offset, DecodedInstruction& out) const {
    out = DecodedInstruction{};
    out.offset = offset;
    InstructionReader reader(code_, offset);
    const auto finish = [&](DecodeStatus status) {
        out.length = static_cast<uint32_t>(reader.position() - offset);
        return status;
    };

    // 1. The opcode and, when there is one, the byte after it.
    uint8_t byte = 0;
    if (reader.readByte(byte) != ReadStatus::kOk) return finish(DecodeStatus::kTruncated);
    out.opcode = static_cast<Opcode>(byte);
    const OpcodeInfo& info = out.info();
    if (!info.isValid()) return finish(DecodeStatus::kInvalidOpcode);
    if (reader.remaining() > 0) out.firstByte = code_[reader.position()];

    DecodeProgress progress;
    const auto readU30 = [&](uint32_t& value) {
        if (!progress.truncated) progress.note(reader.readU30(value));
    };
    const auto readByte = [&](uint32_t& value) {
        uint8_t raw = 0;
        if (!progress.truncated) progress.note(reader.readByte(raw));
        value = raw;
    };

    switch (out.opcode) {
        case Opcode::PushByte: {
            // 2. One raw byte, read as a signed value by its users.
            uint32_t raw = 0;
            readByte(raw);
            return finish(progress.result());
        }
        case Opcode::PushShort:
            // The immediate keeps the u30 encoding without the u30 limit.
            if (!progress.truncated) progress.note(reader.readU30(out.operand1, InstructionReader::kNoLimit));
            return finish(progress.result());
        case Opcode::Debug: {
            // Kind byte, name index, register byte, extra.
            uint32_t kind = 0;
            readByte(kind);
            readU30(out.operand1);
            readByte(out.operand2);
            readU30(out.operand3);
            return finish(progress.result());
        }
        case Opcode::LookupSwitch: {
            // 3. Default displacement, highest case index, then that many plus one displacements.
            if (!progress.truncated) progress.note(reader.readS24(out.displacement));
            readU30(out.operand2);
            if (progress.truncated) return finish(DecodeStatus::kTruncated);
            out.caseTableOffset = static_cast<uint32_t>(reader.position());
            // The table size in 64 bits: a count near 2^32 must not wrap around to a small table.
            const uint64_t tableBytes = out.caseCount() * 3;
            if (tableBytes > reader.remaining()) return finish(DecodeStatus::kTruncated);
            out.length = static_cast<uint32_t>(reader.position() - offset + tableBytes);
            return progress.result();
        }
        default:
            break;
    }
    // 3.-4. A branch displacement or the first u30, then the second u30.
    if (info.operandCount > 0) {
        if (hasDisplacement(out.opcode)) {
            progress.note(reader.readS24(out.displacement));
        } else {
            readU30(out.operand1);
        }
    }
    if (info.operandCount == 2) readU30(out.operand2);
    return finish(progress.result());
}

int32_t InstructionDecoder::caseDisplacement(const DecodedInstruction& instruction, uint32_t index) const {
    int32_t displacement = 0;
    InstructionReader reader(code_, instruction.caseTableOffset + std::size_t{index} * 3);
    // A lookupswitch decoded whole holds every case; a bad index reads as 0 rather than past the end.
    if (uint64_t{index} >= instruction.caseCount() || reader.readS24(displacement) != ReadStatus::kOk) return 0;
    return displacement;
}

}  // namespace vexcore
