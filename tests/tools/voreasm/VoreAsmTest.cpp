// voreasm: the assembly syntax byte for byte, its error messages with their lines, and the
// round trip text -> bytes -> text over every opcode and operand form.
#include "render/stage3d/VoreProgram.h"
#include "tools/voreasm/VoreAssembler.h"
#include "tools/voreasm/VoreDisassembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumio::voreasm {
namespace {

// Checks the assembler and disassembler against hand-written bytes, exact error texts and each
// other. Expected programs are put together from a 7-byte header, holding the version low byte
// first and a program kind of 1 for fragment or 0 for vertex, and 24-byte tokens, one per
// instruction. The table-driven tests assemble one source per row and compare the result. The
// round trip test instead generates its source from the opcode table, so a new row there is tested
// without an edit here. No state is shared between tests.
std::vector<uint8_t> header(uint32_t version, bool fragment) {
    return {0xA0, static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8), static_cast<uint8_t>(version >> 16),
            static_cast<uint8_t>(version >> 24), 0xA1, static_cast<uint8_t>(fragment ? 1 : 0)};
}

// Rows list bytes only up to the last one that matters; zeros fill the rest of the 24. A mov row
// gives 16 bytes, and its unused second source becomes eight zeros.
std::vector<uint8_t> token(std::vector<uint8_t> bytes) {
    bytes.resize(24, 0);
    return bytes;
}

std::vector<uint8_t> concat(std::vector<uint8_t> first, const std::vector<uint8_t>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Each case compares the header and one chosen token, so a source may contain earlier lines that
// only set the scene.
TEST(VoreAsmTest, EncodesTokensByteForByte) {
    struct EncodeCase {
        const char* name;
        const char* mode;
        uint32_t version;
        const char* source;
        // The expected bytes of the token at tokenIndex, which is the second instruction when that
        // index is 1.
        std::vector<uint8_t> firstToken;
        std::size_t tokenIndex;
    };
    // A token holds the opcode (4 bytes), the destination (register number in 2, mask, register
    // type) and two sources of 8 bytes. A swizzle packs four 2-bit components, first letter
    // lowest: .xyzw is 0 + 1*4 + 2*16 + 3*64 = 0xE4, and .xy becomes x, y, y, y = 0x54. A mask has
    // one bit per component, so .xw is 1 + 8 = 0x09. A sampler's bias is a signed byte in eighths:
    // -1 is -8, stored as 0xF8, and 5 is 0x28.
    const EncodeCase cases[] = {
        {"mov from a fragment constant", "fragment", 1, "mov oc, fc0",
         token({0, 0, 0, 0, /*dest*/ 0, 0, 0x0F, 3, /*src1*/ 0, 0, 0, 0xE4, 1, 0, 0, 0}), 0},
        {"m44 to the vertex output", "vertex", 1, "m44 op, va0, vc0",
         token({0x18, 0, 0, 0, 0, 0, 0x0F, 3, 0, 0, 0, 0xE4, 0, 0, 0, 0, 0, 0, 0, 0xE4, 1, 0, 0, 0}), 0},
        {"tex with linear filtering", "fragment", 1, "tex ft0, v0, fs0 <2d, linear, mipnone, clamp>",
         token({0x28, 0, 0, 0, 0, 0, 0x0F, 2, 0, 0, 0, 0xE4, 4, 0, 0, 0, /*sampler*/ 0, 0, 0, 0, 0x05, 0, 0, 0x10}), 0},
        {"negative bias", "fragment", 1, "tex ft0, v0, fs0 <2d, linear, -1>",
         token({0x28, 0, 0, 0, 0, 0, 0x0F, 2, 0, 0, 0, 0xE4, 4, 0, 0, 0, 0, 0, 0xF8, 0, 0x05, 0, 0, 0x10}), 0},
        // The bias reads as a script number: an exponent without digits is left out, a bare "e-" is NaN.
        {"bias with an empty exponent", "fragment", 1, "tex ft0, v0, fs0 <2d, linear, 5e+>",
         token({0x28, 0, 0, 0, 0, 0, 0x0F, 2, 0, 0, 0, 0xE4, 4, 0, 0, 0, 0, 0, 0x28, 0, 0x05, 0, 0, 0x10}), 0},
        {"bias ending in e-", "fragment", 1, "tex ft0, v0, fs0 <2d, linear, 5e->",
         token({0x28, 0, 0, 0, 0, 0, 0x0F, 2, 0, 0, 0, 0xE4, 4, 0, 0, 0, 0, 0, 0, 0, 0x05, 0, 0, 0x10}), 0},
        {"options stay in force", "fragment", 1, "tex ft0, v0, fs0 <2d, linear, -1>\ntex ft1, v0, fs1",
         token({0x28, 0, 0, 0, 1, 0, 0x0F, 2, 0, 0, 0, 0xE4, 4, 0, 0, 0, 1, 0, 0xF8, 0, 0x05, 0, 0, 0x10}), 1},
        {"special flags accumulate, fields take the last", "fragment", 1, "tex ft0, v0, fs2 <cube, 2d, single, ignoresampler, repeat, miplinear, dxt1>",
         token({0x28, 0, 0, 0, 0, 0, 0x0F, 2, 0, 0, 0, 0xE4, 4, 0, 0, 0, 2, 0, 0, 0, 0x05, 0x01, 0x16, 0x02}), 0},
        {"relative constant read", "vertex", 1, "mov vt0, vc[va0.x+5]",
         token({0, 0, 0, 0, 0, 0, 0x0F, 2, 0, 0, 5, 0xE4, 1, 0, 0, 0x80}), 0},
        {"relative read selecting w with a swizzle", "vertex", 1, "mov vt0, vc[vt3.w+255].zw",
         token({0, 0, 0, 0, 0, 0, 0x0F, 2, 3, 0, 255, 0xFE, 1, 2, 3, 0x80}), 0},
        {"swizzle repeats its last letter, masks pick components", "fragment", 1, "add ft1.xw, v0.xy, fc2",
         token({1, 0, 0, 0, 1, 0, 0x09, 2, 0, 0, 0, 0x54, 4, 0, 0, 0, 2, 0, 0, 0xE4, 1, 0, 0, 0}), 0},
        {"kil writes no destination", "fragment", 1, "kil v0.x",
         token({0x27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 4, 0, 0, 0}), 0},
        {"els takes no operands", "fragment", 2, "ife v0.x, fc0.x\nels",
         token({0x20}), 1},
        {"aliases of registers", "vertex", 1, "mov fi3, va1\n",
         token({0, 0, 0, 0, 3, 0, 0x0F, 4, 1, 0, 0, 0xE4, 0, 0, 0, 0}), 0},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AssembleResult result = assembleVore(c.mode, c.source, c.version);
        // A fatal check, because the bytes read below only mean something after a successful
        // assembly. It ends the whole test, so later cases do not run.
        ASSERT_TRUE(result.ok()) << result.error;
        const std::vector<uint8_t> expectedHeader = header(c.version, std::string(c.mode) == "fragment");
        // Guards the iterator arithmetic below: token 1 needs 7 + 24 * 2 = 55 bytes, and a shorter
        // result would be read past its end.
        ASSERT_GE(result.bytes.size(), 7 + 24 * (c.tokenIndex + 1));
        EXPECT_EQ(std::vector<uint8_t>(result.bytes.begin(), result.bytes.begin() + 7), expectedHeader);
        const auto start = result.bytes.begin() + 7 + static_cast<std::ptrdiff_t>(24 * c.tokenIndex);
        EXPECT_EQ(std::vector<uint8_t>(start, start + 24), c.firstToken);
    }
    // The smallest program is 31 bytes.
    EXPECT_EQ(assembleVore("fragment", "mov oc, fc0").bytes,
              concat(header(1, true), token({0, 0, 0, 0, 0, 0, 0x0F, 3, 0, 0, 0, 0xE4, 1, 0, 0, 0})));
}

// Messages are compared whole, including the echoed source line, so any change of wording in the
// assembler has to be made here too.
TEST(VoreAsmTest, ReportsTheFirstErrorWithItsLine) {
    struct ErrorCase {
        const char* name;
        const char* mode;
        uint32_t version;
        const char* source;
        // An empty string means that the program must assemble.
        const char* expected;
    };
    const ErrorCase cases[] = {
        {"index above the version 1 range", "vertex", 1, "mov vt8, va0",
         "error: register operand 0 (8) index exceeds limit of 8.\n  at line 0 mov vt8, va0"},
        {"opcode of version 2", "fragment", 1, "ddx ft0, v0", "error: opcode requires version 2.\n  at line 0 ddx ft0, v0"},
        {"tex in a vertex program", "vertex", 1, "tex vt0, va0, fs0",
         "error: opcode is only allowed in fragment programs.\n  at line 0 tex vt0, va0, fs0"},
        {"tld in a fragment program", "fragment", 4, "tld ft0, v0, fs0",
         "error: opcode is only allowed in vertex programs.\n  at line 0 tld ft0, v0, fs0"},
        {"index offset above 255", "vertex", 1, "mov vt0, vc[va0.x+300]",
         "error: index offset 300 out of bounds. [0..255]\n  at line 0 mov vt0, vc[va0.x+300]"},
        {"no component select", "vertex", 1, "mov vt0, vc[va0]", "error: bad index register select\n  at line 0 mov vt0, vc[va0]"},
        {"offset without a select", "vertex", 1, "mov vt0, vc[va0+5]",
         "error: wrong number of operands. found 3 but expected 2.\n  at line 0 mov vt0, vc[va0+5]"},
        {"vertex register in a fragment program", "fragment", 1, "mov ft0, vc[va0.x]",
         "error: register operand 1 (vc0) only allowed in vertex programs.\n  at line 0 mov ft0, vc[va0.x]"},
        {"fragment register in a vertex program", "vertex", 1, "mov vt0, fc0",
         "error: register operand 1 (fc0) only allowed in fragment programs.\n  at line 0 mov vt0, fc0"},
        {"relative destination", "vertex", 1, "mov vc[va0.x], va0",
         "error: relative can not be destination\n  at line 0 mov vc[va0.x], va0"},
        // The operand pattern takes only "o" of "oq1", which names no register.
        {"unknown register", "vertex", 1, "mov vt0, oq1",
         "error: could not find register name for operand 1 (o).\n  at line 0 mov vt0, oq1"},
        {"blank lines do not count", "fragment", 1, "mov ft0, v0\n\n\nmov ft9, v0",
         "error: register operand 0 (9) index exceeds limit of 8.\n  at line 1 mov ft9, v0"},
        {"wrong mode", "pixel", 1, "mov oc, v0", "ERROR: mode needs to be \"fragment\" or \"vertex\" but is \"pixel\".\n  at line 0 mov oc, v0"},
        {"depth output index is never refused at version 1", "fragment", 1, "mov fd77.x, v0", ""},
        {"version 2 assembles temporary 8", "vertex", 2, "mov vt8, va0", ""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AssembleResult result = assembleVore(c.mode, c.source, c.version);
        EXPECT_EQ(result.error, c.expected);
        // Bytes must be empty exactly when an error is expected, so a failed assembly may not hand
        // back a partly written program.
        EXPECT_EQ(result.bytes.empty(), std::string(c.expected).size() > 0);
    }
}

TEST(VoreAsmTest, SkipsUnknownLinesAndCountsInstructions) {
    // Mnemonics are case-sensitive: MOV is no known line, which costs a warning and not an error.
    // The comment-only line gives no warning at all.
    const AssembleResult upper = assembleVore("fragment", "MOV oc, v0\n// comment only\nmov oc, v0 // trailing");
    ASSERT_TRUE(upper.ok()) << upper.error;
    // 7 + 24 bytes: only the lower-case mov was encoded.
    EXPECT_EQ(upper.bytes.size(), 31u);
    ASSERT_EQ(upper.warnings.size(), 1u);
    EXPECT_EQ(upper.warnings[0], "warning: bad line 0: MOV oc, v0");

    std::string source;
    for (int index = 0; index < 2048; ++index) source += "mov ft0, v0\n";
    EXPECT_TRUE(assembleVore("fragment", source).ok());
    const AssembleResult tooMany = assembleVore("fragment", source + "mov ft0, v0");
    EXPECT_EQ(tooMany.error, "error: too many opcodes. maximum is 2048.\n  at line 2048 mov ft0, v0");
}

// A line for `opcode` that uses every operand its row names, in one of several forms.
std::string roundTripLine(uint32_t opcode, uint32_t form) {
    // The index is not checked here, so the caller must stay below kVoreOpcodeCount. The text
    // built from the row has to match the disassembler's spelling exactly, because the round trip
    // compares the two as strings.
    const VoreOpcodeInfo& info = kVoreOpcodes[opcode];
    const bool fragment = info.has(VoreRule::FragmentOnly);
    const std::string temp = fragment ? "ft" : "vt";
    const char* masks[] = {".xyzw", ".x", ".yz", ".xzw"};
    const char* swizzles[] = {".xyzw", ".wzyx", ".xxxx", ".zwxy"};
    std::vector<std::string> operands;
    // Instructions without a destination start directly with their first source. Opcodes marked
    // MaskXyz get .xyz in every form; the others go through the four masks.
    if (!info.has(VoreRule::NoDestination)) operands.push_back(temp + std::to_string(form % 8) + (info.has(VoreRule::MaskXyz) ? ".xyz" : masks[form % 4]));
    const VoreUse uses[2] = {info.source1, info.source2};
    for (int index = 0; index < 2; ++index) {
        const VoreUse use = uses[index];
        if (use == VoreUse::None) continue;
        if (use == VoreUse::Sampler) {
            // Each entry spells out a full option list, since options left out would carry over
            // from an earlier line. The biases -16 and 15.875 are the two ends of a signed byte in
            // eighths, -128 and 127.
            const char* options[] = {"<rgba,2d,nearest,mipnone,clamp,0>", "<dxt1,cube,linear,mipnearest,repeat,ignoresampler,-1.5>",
                                     "<video,3d,linear,miplinear,clamp,centroid,single,15.875>", "<dxt5,2d,nearest,mipnone,repeat,-16>"};
            operands.push_back("fs" + std::to_string(form % 4) + " " + options[form % 4]);
            continue;
        }
        // Scalar sources repeat one component. Otherwise adding the index gives the two sources
        // different swizzles: form 3 uses .zwxy for the first and wraps round to .xyzw for the
        // second.
        const std::string swizzle = use == VoreUse::Scalar ? ".yyyy" : swizzles[(form + index) % 4];
        // Relative reads exist only in vertex programs, and a Direct source may not use one. Odd
        // forms take this branch: form 1 gives vc[va1.y+37].wzyx as first source, and form 3 has
        // offset 111.
        if (!fragment && use != VoreUse::Direct && form % 2 == 1) {
            operands.push_back("vc[va" + std::to_string(form % 8) + ".y+" + std::to_string(form * 37 % 256) + "]" + swizzle);
        } else if (fragment) {
            operands.push_back((index == 0 ? "v" : "fc") + std::to_string(form % 8) + swizzle);
        } else {
            operands.push_back((index == 0 ? "va" : "vc") + std::to_string(form % 8) + swizzle);
        }
    }
    std::string line = info.mnemonic;
    // A row without operands leaves the bare mnemonic, with no trailing space.
    for (std::size_t index = 0; index < operands.size(); ++index) line += (index == 0 ? " " : ", ") + operands[index];
    return line;
}

TEST(VoreAsmTest, RoundTripsEveryOpcodeAndOperandForm) {
    // Four forms are enough to reach every entry of the four-element tables in roundTripLine.
    for (uint32_t form = 0; form < 4; ++form) {
        for (const bool fragment : {false, true}) {
            // The disassembler's text begins with this comment line, so the source needs it to
            // compare equal; the assembler skips it.
            std::string source = std::string("// ") + (fragment ? "fragment" : "vertex") + " program, version 4\n";
            for (uint32_t opcode = 0; opcode < kVoreOpcodeCount; ++opcode) {
                const VoreOpcodeInfo& info = kVoreOpcodes[opcode];
                // Rows named "___" are unassigned opcodes and have no text form.
                if (std::string(info.mnemonic) == "___") continue;
                // Fragment-only opcodes go into the fragment program and all others into the
                // vertex program, so opcodes allowed in both are exercised as vertex code.
                if (info.has(VoreRule::FragmentOnly) != fragment || (fragment && info.has(VoreRule::VertexOnly))) continue;
                if (!fragment && info.has(VoreRule::FragmentOnly)) continue;
                source += roundTripLine(opcode, form) + "\n";
            }
            // Adds registers that roundTripLine does not produce: outputs, higher register numbers
            // and, for vertex programs, an index taken from a temporary. The zero offset is
            // written as +0 because the disassembler prints it.
            if (fragment) source += "mov fo3.xyzw, v9.xyzw\nmov fd0.x, v0.xyzw\n";
            else source += "mov vo0.xyzw, vc[vt2.w+0].xyzw\nmov v9.xyzw, vc249.xyzw\n";
            SCOPED_TRACE(source);
            const AssembleResult first = assembleVore(fragment ? "fragment" : "vertex", source, 4);
            ASSERT_TRUE(first.ok()) << first.error;
            // Unknown lines only warn and are dropped, so ok() alone would not show that an
            // instruction went missing.
            EXPECT_TRUE(first.warnings.empty());
            const DisassembleResult text = disassembleVore(first.bytes.data(), first.bytes.size());
            ASSERT_TRUE(text.ok()) << text.error;
            EXPECT_EQ(text.text, source);
            // Uses the version the disassembler read back, so the byte comparison covers the
            // header as well.
            const AssembleResult second = assembleVore(fragment ? "fragment" : "vertex", text.text, text.version);
            EXPECT_EQ(second.bytes, first.bytes);
        }
    }
}

// Starts from a valid 31-byte program and changes one byte per case, so a refusal can only come
// from that byte.
TEST(VoreAsmTest, DisassemblerRefusesWhatTheTextCannotSay) {
    std::vector<uint8_t> bytes = assembleVore("fragment", "mov oc, v0").bytes;
    struct RefuseCase {
        const char* name;
        std::size_t offset;
        uint8_t value;
    };
    // Offsets count from the start of the program: 7 skips the header, +6 is the destination mask,
    // +7 its register type and +16 the first byte of the second source, which mov leaves unused
    // and which must therefore stay zero.
    const RefuseCase cases[] = {
        {"unassigned opcode", 7, 34}, {"zero mask", 7 + 6, 0}, {"unknown register type", 7 + 7, 9}, {"unused operand set", 7 + 16, 1},
    };
    for (const RefuseCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> patched = bytes;
        patched[c.offset] = c.value;
        EXPECT_FALSE(disassembleVore(patched.data(), patched.size()).ok());
    }
    // Six bytes are one short of a complete header.
    EXPECT_FALSE(disassembleVore(bytes.data(), 6).ok());
}

}  // namespace
}  // namespace lumio::voreasm
