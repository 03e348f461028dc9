/*
 * Turns a VORE program back into text by checking the header, then decoding one fixed-size token
 * at a time into one line. A token is built in a local string and joins the result only once all
 * of it has a spelling. Bits the syntax has no place for are reported as errors instead of being
 * dropped, since the text has to assemble back to the same bytes. The lookup helpers signal an
 * unnamed value with an empty string; the class turns that into an error message and a false
 * return, which ends the loop.
 */
#include "tools/voreasm/VoreDisassembler.h"

#include "render/stage3d/VoreProgram.h"
#include "tools/voreasm/VoreRegisterNames.h"

#include <cstdio>

namespace lumio::voreasm {

namespace {

constexpr char kDisasmComponents[] = "xyzw";

// The name an operand of `code` takes in a program of the given type, or empty when none does.
std::string_view disasmRegisterName(uint8_t code, bool fragment) {
    // Code 4 is written with the alias "v" in both program types, though its table entry is named
    // "vi".
    if (code == 4) return "v";
    for (const RegisterName& entry : kRegisterNames) {
        if (entry.code != code || entry.name == "vi") continue;
        // Vertex and fragment registers share codes, so the program type decides: code 1 is "vc"
        // in a vertex program and "fc" in a fragment one. Code 5 exists for fragment programs
        // alone and gets no name in a vertex program.
        const uint32_t side = fragment ? RegisterFlag::Fragment : RegisterFlag::Vertex;
        if ((entry.flags & side) != 0) return entry.name;
    }
    return {};
}

// Bit 0 is x and bit 3 is w, so mask 5 gives ".xz". Mask 0 would leave a bare dot and higher bits
// would vanish, which is why token() refuses both before calling this.
std::string disasmMask(uint8_t mask) {
    std::string text = ".";
    for (uint32_t component = 0; component < 4; ++component) {
        if ((mask >> component) & 1) text += kDisasmComponents[component];
    }
    return text;
}

// Two bits per slot, lowest bits first: 0xE4 gives ".xyzw" and 0x1B gives ".wzyx".
std::string disasmSwizzle(uint8_t swizzle) {
    std::string text = ".";
    for (uint32_t slot = 0; slot < 4; ++slot) text += kDisasmComponents[(swizzle >> (2 * slot)) & 3];
    return text;
}

std::string disasmOptionName(uint32_t shift, uint32_t value) {
    // Table order settles synonyms: wrap value 1 comes out as "repeat", not "wrap".
    for (const SamplerOption& option : kSamplerOptions) {
        if (option.shift == shift && option.value == value) return std::string(option.name);
    }
    return {};
}

class Disassembly {
public:
    Disassembly(bool fragment, DisassembleResult& result) : fragment_(fragment), result_(result) {}
    bool token(const VoreToken& token, uint32_t number);

private:
    bool fail(uint32_t number, const std::string& what) {
        result_.error = "token " + std::to_string(number) + ": " + what;
        return false;
    }
    bool registerText(uint8_t code, uint32_t number, uint32_t tokenNumber, std::string& out);
    bool sampler(uint64_t bits, uint32_t tokenNumber, std::string& out);

    bool fragment_;
    DisassembleResult& result_;
};

bool Disassembly::registerText(uint8_t code, uint32_t number, uint32_t tokenNumber, std::string& out) {
    const std::string_view name = disasmRegisterName(code, fragment_);
    if (name.empty()) return fail(tokenNumber, "register type " + std::to_string(code) + " has no name");
    out += name;
    out += std::to_string(number);
    return true;
}

bool Disassembly::sampler(uint64_t bits, uint32_t tokenNumber, std::string& out) {
    const VoreSampler sampler{bits};
    // The low nibble of the upper word must be 5, the register code of "fs", and bits 24 to 31
    // must be clear; the text could not carry any other value.
    if ((bits & 0xFF000000ull) != 0 || ((bits >> 32) & 0xF) != 5) return fail(tokenNumber, "sampler operand with reserved bits");
    out += "fs" + std::to_string(sampler.number()) + " <";
    const uint32_t fields[][2] = {{kSamplerFormatShift, sampler.format()},  {kSamplerDimensionShift, sampler.dimension()},
                                  {kSamplerFilterShift, sampler.filter()},  {kSamplerMipmapShift, sampler.mipFilter()},
                                  {kSamplerWrapShift, sampler.wrap()}};
    for (const auto& field : fields) {
        const std::string name = disasmOptionName(field[0], field[1]);
        if (name.empty()) return fail(tokenNumber, "sampler field value " + std::to_string(field[1]) + " has no option name");
        out += name + ",";
    }
    // These are independent flags, not one value, so each bit is looked up alone: 5 writes
    // "centroid,ignoresampler,". Flag 8 has no table entry and fails.
    for (uint32_t flag = 1; flag <= 8; flag <<= 1) {
        if ((sampler.special() & flag) == 0) continue;
        const std::string name = disasmOptionName(kSamplerSpecialShift, flag);
        if (name.empty()) return fail(tokenNumber, "special flag " + std::to_string(flag) + " has no option name");
        out += name + ",";
    }
    // The bias byte holds eighths of a level; written as a decimal the assembler reads back.
    const int32_t eighths = sampler.lodBias();
    char bias[32];
    std::snprintf(bias, sizeof bias, "%g", eighths / 8.0);
    out += bias;
    out += ">";
    return true;
}

bool Disassembly::token(const VoreToken& token, uint32_t number) {
    // The range test has to come first, because the opcode then indexes the table.
    if (token.opcode >= kVoreOpcodeCount || std::string_view(kVoreOpcodes[token.opcode].mnemonic) == "___")
        return fail(number, "opcode " + std::to_string(token.opcode) + " has no mnemonic");
    const VoreOpcodeInfo& info = kVoreOpcodes[token.opcode];
    std::string line = info.mnemonic;
    // A space goes before the first operand and a comma before later ones, so an opcode without a
    // destination still starts its sources correctly.
    std::string separator = " ";
    if (!info.has(VoreRule::NoDestination)) {
        line += separator;
        if (!registerText(token.destination.type, token.destination.number, number, line)) return false;
        if (token.destination.mask == 0 || token.destination.mask > 15) return fail(number, "destination mask has no text");
        line += disasmMask(token.destination.mask);
        separator = ", ";
    } else if (token.destinationBits() != 0) {
        return fail(number, "destination of " + line + " is not zero");
    }
    const VoreUse uses[2] = {info.source1, info.source2};
    for (int index = 0; index < 2; ++index) {
        if (uses[index] == VoreUse::None) {
            if (token.sourceBits[index] != 0) return fail(number, "unused operand is not zero");
            continue;
        }
        line += separator;
        separator = ", ";
        if (uses[index] == VoreUse::Sampler) {
            if (!sampler(token.sourceBits[index], number, line)) return false;
            continue;
        }
        const VoreSource& source = token.sources[index];
        if (source.indirect()) {
            // The select is bounded here because it indexes the component letters below. In a
            // vertex program, index type 0, number 0, select 0 and offset 4 give "vc[va0.x+4]",
            // followed by the swizzle.
            if (source.type != 1 || source.flags != vore::kIndirectBit || source.indexSelect > 3) return fail(number, "indirect operand has no text");
            line += "vc[";
            if (!registerText(source.indexType, source.number, number, line)) return false;
            line += std::string(".") + kDisasmComponents[source.indexSelect] + "+" + std::to_string(source.indirectOffset) + "]";
        } else {
            if (source.indirectOffset != 0 || source.indexType != 0 || source.indexSelect != 0 || source.flags != 0)
                return fail(number, "direct operand with indirect fields");
            if (!registerText(source.type, source.number, number, line)) return false;
        }
        line += disasmSwizzle(source.swizzle);
    }
    result_.text += line + "\n";
    return true;
}

}  // namespace

DisassembleResult disassembleVore(const uint8_t* bytes, std::size_t length) {
    DisassembleResult result;
    // The null and length tests must stay ahead of the byte reads, which rely on short-circuiting.
    // Byte 6 is the program type: 0 for vertex, 1 for fragment.
    if (bytes == nullptr || length < vore::kHeaderSize || bytes[0] != vore::kMagic || bytes[5] != vore::kTypeMarker || bytes[6] > 1) {
        result.error = "not a VORE program header";
        return result;
    }
    result.fragment = bytes[6] == 1;
    result.version = vore::readU32LE(bytes + 1);
    result.text = std::string("// ") + (result.fragment ? "fragment" : "vertex") + " program, version " + std::to_string(result.version) + "\n";
    // The object writes into `result` through a reference, but copies the program type, so that
    // must be set before this point.
    Disassembly disassembly(result.fragment, result);
    uint32_t number = 1;
    // Tokens are counted from 1 in error messages. The first failure stops the loop and keeps the
    // lines already written.
    for (std::size_t offset = vore::kHeaderSize; offset + vore::kTokenSize <= length; offset += vore::kTokenSize, ++number) {
        if (!disassembly.token(VoreToken::read(bytes + offset), number)) break;
    }
    return result;
}

}  // namespace lumio::voreasm
