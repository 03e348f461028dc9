/*
 * Assembles the text of a shader program into bytes. assembleVore writes a seven-byte header,
 * splits the source into lines and passes them in order to one Assembly, which appends to the same
 * byte vector: line finds the opcode and operand encodes each register. The scanners before them
 * work on a position in the text and answer the length of a match, 0 for none. The first error
 * ends the loop, gets the line's number and text added and empties the bytes, whereas a warning
 * only records a line that was skipped.
 */
#include "tools/voreasm/VoreAssembler.h"

#include "render/stage3d/VoreProgram.h"
#include "tools/voreasm/VoreRegisterNames.h"

#include <cctype>
#include <cmath>
#include <optional>

namespace lumio::voreasm {

namespace {

constexpr uint32_t kMaximumInstructions = 2048;

// The cast keeps bytes above 127 from reaching isalnum as negative values, for which the C library
// defines no result.
bool asmIsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool asmIsDigit(char c) { return c >= '0' && c <= '9'; }
bool asmIsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
char asmLower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
// Only c is lowered, so the set has to be given in lower case.
bool asmIsOneOf(char c, std::string_view set) { return set.find(asmLower(c)) != std::string_view::npos; }
bool asmIsComponent(char c) { return std::string_view("xyzw").find(c) != std::string_view::npos; }

// The register table of one assembly: names and aliases with the ranges of its version.
struct AsmRegister {
    // Points into kRegisterNames, so it stays valid after the lookup has returned.
    const RegisterName* entry;
    // The highest register number allowed, itself included.
    uint32_t range;
};

// An alias is first replaced by its target, and the name must then match exactly, case included.
// Version 1 has a range of its own and every other version shares the later one; ignoreLimits
// replaces both with 1024.
std::optional<AsmRegister> asmFindRegister(std::string_view letters, uint32_t version, bool ignoreLimits) {
    std::string_view name = letters;
    for (const RegisterAlias& alias : kRegisterAliases) {
        if (alias.alias == letters) name = alias.target;
    }
    for (const RegisterName& entry : kRegisterNames) {
        if (entry.name == name) return AsmRegister{&entry, ignoreLimits ? 1024u : version == 1 ? entry.rangeVersion1 : entry.rangeLater};
    }
    return std::nullopt;
}

const VoreOpcodeInfo* asmFindOpcode(std::string_view mnemonic, uint32_t& code) {
    for (uint32_t candidate = 0; candidate < kVoreOpcodeCount; ++candidate) {
        const VoreOpcodeInfo& info = kVoreOpcodes[candidate];
        // The index in the table is the opcode's code. The text "___" passes the word-character
        // test in line, so it is ruled out here to keep it from matching a table row of that name.
        if (mnemonic == info.mnemonic && mnemonic != "___") {
            code = candidate;
            return &info;
        }
    }
    return nullptr;
}

// Counts what the source text must supply: 3 for a destination and two sources, 1 for an opcode
// with NoDestination and a single source.
uint32_t asmOperandCount(const VoreOpcodeInfo& info) {
    return (info.has(VoreRule::NoDestination) ? 0u : 1u) + (info.source1 != VoreUse::None ? 1u : 0u) +
           (info.source2 != VoreUse::None ? 1u : 0u);
}

// Digits from `pos`; the count of them.
std::size_t asmDigitRun(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && asmIsDigit(text[end])) ++end;
    return end - pos;
}

// ".", then one to `most` components (any case), greedily; 0 when absent.
std::size_t asmComponentRun(std::string_view text, std::size_t pos, std::size_t most) {
    if (pos >= text.size() || text[pos] != '.') return 0;
    std::size_t count = 0;
    while (count < most && pos + 1 + count < text.size() && asmIsOneOf(text[pos + 1 + count], "xyzw")) ++count;
    // The dot is part of the length: ".xyz" gives 4. A dot with no component behind it gives 0 and
    // is not taken.
    return count == 0 ? 0 : count + 1;
}

// A register: one of v, o, f and optionally one of a, c, o, s, t, d, i, p (any case).
std::size_t asmRegisterLetters(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || !asmIsOneOf(text[pos], "vof")) return 0;
    // Takes the second letter when it can: "vc3" gives 2 and "v0" gives 1. Whether such a register
    // exists is decided later by asmFindRegister.
    return pos + 1 < text.size() && asmIsOneOf(text[pos + 1], "acostdip") ? 2 : 1;
}

// A relative constant operand "vc[REG N.S+O].MASK" at `pos`; its length or 0.
std::size_t asmMatchRelative(std::string_view text, std::size_t pos) {
    if (text.size() < pos + 3 || asmLower(text[pos]) != 'v' || asmLower(text[pos + 1]) != 'c' || text[pos + 2] != '[') return 0;
    std::size_t cursor = pos + 3;
    const std::size_t letters = asmRegisterLetters(text, cursor);
    if (letters == 0) return 0;
    cursor += letters;
    cursor += asmDigitRun(text, cursor);
    std::size_t close = std::string_view::npos;
    // A length of 2 means the dot and exactly one component, as in the ".x" of "va0.x".
    if (asmComponentRun(text, cursor, 1) == 2) {
        const std::size_t afterSelect = cursor + 2;
        // The offset takes at most three digits and must be followed by the bracket.
        if (afterSelect < text.size() && text[afterSelect] == '+') {
            const std::size_t digits = asmDigitRun(text, afterSelect + 1);
            // For "+12]" the first try, with two digits, ends at the bracket. For "+1234]" no try
            // does, and the text is not matched as a relative operand.
            for (std::size_t take = digits < 3 ? digits : 3; take >= 1 && close == std::string_view::npos; --take) {
                if (afterSelect + 1 + take < text.size() && text[afterSelect + 1 + take] == ']') close = afterSelect + 1 + take;
            }
        }
        if (close == std::string_view::npos && afterSelect < text.size() && text[afterSelect] == ']') close = afterSelect;
    }
    // The select may be absent at this point, so "vc[va0]" is still found as one operand; operand
    // then refuses it with a message about the select.
    if (close == std::string_view::npos && cursor < text.size() && text[cursor] == ']') close = cursor;
    if (close == std::string_view::npos) return 0;
    return close + 1 + asmComponentRun(text, close + 1, 4) - pos;
}

// A plain operand "REG N.MASK" at `pos`; its length or 0.
std::size_t asmMatchPlain(std::string_view text, std::size_t pos) {
    const std::size_t letters = asmRegisterLetters(text, pos);
    if (letters == 0) return 0;
    std::size_t cursor = pos + letters;
    cursor += asmDigitRun(text, cursor);
    return cursor + asmComponentRun(text, cursor, 4) - pos;
}

std::vector<std::string> asmFindOperands(std::string_view text) {
    std::vector<std::string> operands;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The relative form has to be tried first: the plain form would take just "vc" from
        // "vc[va0.x]" and then find "va0.x" as a second operand.
        std::size_t length = asmMatchRelative(text, pos);
        if (length == 0) length = asmMatchPlain(text, pos);
        if (length == 0) {
            // Characters that begin no register, such as commas and spaces, are stepped over one
            // at a time, so no particular separator is required.
            ++pos;
            continue;
        }
        operands.emplace_back(text.substr(pos, length));
        pos += length;
    }
    return operands;
}

// The first run of digits as an unsigned number (saturating), or 0 when there is none.
uint64_t asmFirstNumber(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!asmIsDigit(text[pos])) continue;
        uint64_t number = 0;
        // The number stops growing once it is above 0xFFFFFFFFFF. One more digit still fits in 64
        // bits, so a long run of digits cannot wrap round to a small index that would pass the
        // range check.
        for (; pos < text.size() && asmIsDigit(text[pos]); ++pos) number = number > 0xFFFFFFFFFFull ? number : number * 10 + static_cast<uint64_t>(text[pos] - '0');
        return number;
    }
    return 0;
}

// The components after the first "." that is followed by one to `most` of x, y, z, w (lower case).
std::string asmFirstComponents(std::string_view text, std::size_t most) {
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] != '.') continue;
        std::size_t count = 0;
        while (count < most && pos + 1 + count < text.size() && asmIsComponent(text[pos + 1 + count])) ++count;
        if (count > 0) return std::string(text.substr(pos + 1, count));
    }
    return {};
}

// Gives 0 to 3 for x, y, z, w. The character must be one of these; callers take it from
// asmFirstComponents, which returns no others.
uint32_t asmComponentNumber(char c) { return static_cast<uint32_t>(std::string_view("xyzw").find(c)); }

// A sampler option that is no option name is the level-of-detail bias, read as a script number
// reads a string: decimal with sign and exponent, hexadecimal, or Infinity; anything else is NaN.
// An exponent without digits is left out ("5e" and "5e+" read as 5), except a bare "e-" (NaN).
double asmParseBias(std::string_view word) {
    // The copy gives strtod the terminating null that a string_view need not have.
    const std::string text(word);
    if (text == "Infinity" || text == "+Infinity") return INFINITY;
    if (text == "-Infinity") return -INFINITY;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        double value = 0;
        for (std::size_t pos = 2; pos < text.size(); ++pos) {
            if (!std::isxdigit(static_cast<unsigned char>(text[pos]))) return NAN;
            // Adds up in a double, so a long word loses low bits instead of overflowing: "0x1F"
            // gives 1 * 16 + 15 = 31.
            value = value * 16 + std::stoi(std::string(1, text[pos]), nullptr, 16);
        }
        return value;
    }
    // This scan only checks the form; strtod makes the value at the end. strtod alone would also
    // accept "inf", and would stop quietly at the letters of "2abc".
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t integerDigits = asmDigitRun(text, pos);
    pos += integerDigits;
    std::size_t fractionDigits = 0;
    if (pos < text.size() && text[pos] == '.') {
        fractionDigits = asmDigitRun(text, pos + 1);
        pos += 1 + fractionDigits;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "." and "+" are
    // NaN.
    if (integerDigits + fractionDigits == 0) return NAN;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        if (exponent + 1 == text.size() && text[exponent] == '-') return NAN;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        pos = exponent + asmDigitRun(text, exponent);
    }
    // Leftover characters make the word NaN. That includes hexadecimal with a sign: in "-0x1F" the
    // scan stops at the x.
    if (pos != text.size()) return NAN;
    return std::strtod(text.c_str(), nullptr);
}

// The low byte of the bias in eighths, as the script's integer conversion wraps it.
uint8_t asmBiasByte(double bias) {
    const double eighths = bias * 8;
    if (!std::isfinite(eighths)) return 0;
    // The remainder lies within 32 bits either way, so the cast to int64_t is defined for every
    // finite bias. A bias of 1.5 gives 12, byte 0x0C; -0.5 gives -4, byte 0xFC.
    const double wrapped = std::fmod(std::trunc(eighths), 4294967296.0);
    return static_cast<uint8_t>(static_cast<int64_t>(wrapped) & 0xFF);
}

std::vector<std::string> asmSplitLines(std::string_view source) {
    std::vector<std::string> lines(1);
    bool inBreak = false;
    for (char c : source) {
        const bool lineBreak = c == '\f' || c == '\n' || c == '\r' || c == '\v';
        if (lineBreak) {
            // A run of break characters ends just one line: "\r\n" does not count twice, and empty
            // lines get no number of their own in messages.
            if (!inBreak) lines.emplace_back();
            inBreak = true;
            continue;
        }
        inBreak = false;
        lines.back() += c;
    }
    return lines;
}

std::string_view asmTrim(std::string_view text) {
    while (!text.empty() && asmIsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && asmIsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Whatever is not an option character separates words, the angle brackets included: "<2d, linear,
// -1.5>" gives "2d", "linear" and "-1.5".
std::vector<std::string> asmOptionWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    const auto isOptionChar = [](char c) { return asmIsWordChar(c) || c == '.' || c == '-' || c == '+'; };
    while (pos < text.size()) {
        if (!isOptionChar(text[pos])) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        while (pos < text.size() && isOptionChar(text[pos])) ++pos;
        words.emplace_back(text.substr(start, pos - start));
    }
    return words;
}

// Appends to a vector the caller owns, low byte first: u16(0x1234) writes 34 12. Each call keeps
// only the bits of its width, so u8 may be given a wider value.
class AsmByteWriter {
public:
    explicit AsmByteWriter(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    void u8(uint32_t value) { bytes_.push_back(static_cast<uint8_t>(value)); }
    void u16(uint32_t value) {
        u8(value);
        u8(value >> 8);
    }
    void u32(uint32_t value) {
        u16(value);
        u16(value >> 16);
    }
    void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }

private:
    std::vector<uint8_t>& bytes_;
};

// One call's assembly: the options in force, the instruction count and the first error.
class Assembly {
public:
    // The result is held by reference and written directly, so it must outlive the assembly and
    // may already hold the header.
    Assembly(bool fragment, uint32_t version, bool ignoreLimits, AssembleResult& result)
        : fragment_(fragment), version_(version), ignoreLimits_(ignoreLimits), result_(result), out_(result.bytes) {}

    void line(uint32_t number, std::string_view original);

private:
    void operand(uint32_t index, std::string text, const VoreOpcodeInfo& info, uint32_t& pad);
    // Only stores the message. The methods return right after it, and the loops over operands and
    // lines stop when they ask result_.ok().
    void fail(std::string message) { result_.error = std::move(message); }
    void writeSampler(uint64_t number);

    bool fragment_;
    uint32_t version_;
    bool ignoreLimits_;
    AssembleResult& result_;
    AsmByteWriter out_;
    std::vector<std::string> options_;
    uint32_t instructions_ = 0;
};

void Assembly::writeSampler(uint64_t number) {
    // The word a sampler gets when no options are in force.
    uint32_t word = 5;
    double bias = 0;
    for (const std::string& option : options_) {
        const SamplerOption* found = nullptr;
        for (const SamplerOption& candidate : kSamplerOptions) {
            if (candidate.name == option) found = &candidate;
        }
        if (found == nullptr) {
            // A word that names no option sets the bias, the last such word winning. One that is
            // no number becomes NaN, which asmBiasByte writes as 0.
            bias = asmParseBias(option);
            continue;
        }
        // Special flags accumulate; every other field takes the last option given.
        if (found->shift != kSamplerSpecialShift) word &= ~(0xFu << found->shift);
        word |= found->value << found->shift;
    }
    // Number, bias, a zero byte and the option word make eight bytes, the 64 bits that operand
    // takes off pad.
    out_.u16(static_cast<uint32_t>(number));
    out_.u8(asmBiasByte(bias));
    out_.u8(0);
    out_.u32(word);
}

// Encodes one operand. It separates the bracket, looks up the register, checks it against the
// program kind and the range, and turns the components into a mask or swizzle. Bytes are written
// only after every check has passed, in one of three layouts, and their size in bits comes off
// pad.
void Assembly::operand(uint32_t index, std::string text, const VoreOpcodeInfo& info, uint32_t& pad) {
    const std::string j = std::to_string(index);
    // A relative operand's bracket is read apart and leaves "0" in its place.
    std::string relative;
    const std::size_t open = text.find('[');
    const std::size_t close = text.rfind(']');
    if (open != std::string::npos && close != std::string::npos && close > open) {
        relative = text.substr(open, close - open + 1);
        // "vc[va0.x+5].xy" becomes "vc0.xy" while relative keeps "[va0.x+5]", so the name and
        // component steps below can treat both kinds of operand alike.
        text.replace(open, close - open + 1, "0");
    }
    const bool isRelative = !relative.empty();

    std::size_t letterCount = 0;
    while (letterCount < 2 && letterCount < text.size() && std::isalpha(static_cast<unsigned char>(text[letterCount]))) ++letterCount;
    const std::optional<AsmRegister> reg = asmFindRegister(std::string_view(text).substr(0, letterCount), version_, ignoreLimits_);
    if (letterCount == 0 || !reg) return fail("error: could not find register name for operand " + j + " (" + text + ").");
    const RegisterName& entry = *reg->entry;
    // Without a destination, operand 0 is already the first source.
    const bool isDestination = index == 0 && !info.has(VoreRule::NoDestination);
    // The sampler operand of a texture opcode; in a vertex program only tld has one.
    const bool isSampler = index == 2 && info.has(VoreRule::Texture);
    if (fragment_) {
        if ((entry.flags & RegisterFlag::Fragment) == 0) return fail("error: register operand " + j + " (" + text + ") only allowed in vertex programs.");
        if (isRelative) return fail("error: register operand " + j + " (" + text + ") relative adressing not allowed in fragment programs.");
    } else if ((entry.flags & RegisterFlag::Vertex) == 0 && !isSampler) {
        return fail("error: register operand " + j + " (" + text + ") only allowed in fragment programs.");
    }

    // The rest after the register's name; an alias's text is not found and loses one character.
    const std::size_t namePos = text.find(entry.name);
    const std::string rest = namePos == std::string::npos ? text.substr(entry.name.size() - 1) : text.substr(namePos + entry.name.size());
    // In a relative operand the first number belongs to the index register, 0 in "[va0.x+5]"; the
    // offset behind the plus is read further down.
    const uint64_t number = asmFirstNumber(isRelative ? std::string_view(relative) : std::string_view(rest));
    // The range is inclusive: with a range of 7, number 8 is refused and the message names 8 as
    // the limit.
    if (number > reg->range)
        return fail("error: register operand " + j + " (" + rest + ") index exceeds limit of " + std::to_string(uint64_t{reg->range} + 1) + ".");

    if (isDestination && isRelative) return fail("error: relative can not be destination");

    const std::string components = asmFirstComponents(rest, 4);
    // Without components a destination writes all four and a source is read in its own order.
    uint32_t maskOrSwizzle = isDestination ? 0x0F : vore::kIdentitySwizzle;
    if (!components.empty()) {
        maskOrSwizzle = 0;
        for (std::size_t slot = 0; slot < 4; ++slot) {
            // A short swizzle repeats its last component: ".xy" reads x, y, y, y, which is 0 + 4 +
            // 16 + 64 = 0x54. A mask sets one bit for each component named, so ".xz" gives 1 + 4 =
            // 5.
            const uint32_t component = asmComponentNumber(components[slot < components.size() ? slot : components.size() - 1]);
            if (isDestination) {
                if (slot < components.size()) maskOrSwizzle |= 1u << component;
            } else {
                maskOrSwizzle |= component << (2 * slot);
            }
        }
    }

    uint32_t indexCode = 0;
    uint32_t select = 0;
    uint32_t offset = 0;
    if (isRelative) {
        // Skips the opening bracket to reach the index register's letters.
        std::size_t start = 0;
        while (start < relative.size() && !std::isalpha(static_cast<unsigned char>(relative[start]))) ++start;
        std::size_t length = 0;
        while (length < 2 && start + length < relative.size() && std::isalpha(static_cast<unsigned char>(relative[start + length]))) ++length;
        const std::optional<AsmRegister> indexRegister = asmFindRegister(std::string_view(relative).substr(start, length), version_, ignoreLimits_);
        if (length == 0 || !indexRegister) return fail("error: bad index register");
        indexCode = indexRegister->entry->code;
        const std::string selectText = asmFirstComponents(relative, 1);
        if (selectText.empty()) return fail("error: bad index register select");
        select = asmComponentNumber(selectText[0]);
        const std::size_t plus = relative.find('+');
        for (std::size_t pos = plus; pos != std::string::npos; pos = relative.find('+', pos + 1)) {
            const std::size_t digits = asmDigitRun(relative, pos + 1);
            // A plus without digits behind it is passed over; when none has digits the offset
            // stays 0.
            if (digits == 0) continue;
            offset = static_cast<uint32_t>(std::stoul(relative.substr(pos + 1, digits < 3 ? digits : 3)));
            break;
        }
        // Three digits reach 999, but the offset is written as a single byte.
        if (offset > 255) return fail("error: index offset " + std::to_string(offset) + " out of bounds. [0..255]");
    }

    if (isDestination) {
        out_.u16(static_cast<uint32_t>(number));
        out_.u8(maskOrSwizzle);
        out_.u8(entry.code);
        pad -= 32;
    } else if (isSampler) {
        writeSampler(number);
        pad -= 64;
    } else {
        if (index == 0) {
            // An opcode without a destination still fills the four bytes of one, so the first
            // source starts at the same place in every instruction.
            out_.zeros(4);
            pad -= 32;
        }
        out_.u16(static_cast<uint32_t>(number));
        out_.u8(offset);
        out_.u8(maskOrSwizzle);
        out_.u8(entry.code);
        out_.u8(indexCode);
        // The top bit marks a relative operand and the low bits hold the selected component: ".y"
        // gives 0x8001. A plain operand writes 0.
        out_.u16(isRelative ? 0x8000u | select : 0u);
        pad -= 64;
    }
}

void Assembly::line(uint32_t number, std::string_view original) {
    std::string_view text = asmTrim(original);
    // The comment goes before options are looked for, so angle brackets inside a comment change
    // nothing.
    if (const std::size_t comment = text.find("//"); comment != std::string_view::npos) text = text.substr(0, comment);
    // Sampler options stay in force for the following lines until a line brings new ones.
    if (const std::size_t open = text.find('<'); open != std::string_view::npos && text.find('>', open) != std::string_view::npos) {
        options_ = asmOptionWords(text.substr(open));
        // Whatever follows the opening bracket is dropped with the options, so the operands have
        // to stand before it.
        text = text.substr(0, open);
    }
    uint32_t code = 0;
    const VoreOpcodeInfo* info = nullptr;
    if (text.size() >= 3 && asmIsWordChar(text[0]) && asmIsWordChar(text[1]) && asmIsWordChar(text[2]))
        info = asmFindOpcode(text.substr(0, 3), code);
    if (info == nullptr) {
        // Text of fewer than three characters, which includes empty and comment-only lines, is
        // skipped quietly. Longer text without a known opcode gives a warning and the assembly
        // goes on.
        if (text.size() >= 3) result_.warnings.push_back("warning: bad line " + std::to_string(number) + ": " + std::string(original));
        return;
    }
    text = text.substr(text.find(info->mnemonic) + 3);

    if (info->has(VoreRule::NeedsRow2) && version_ < 2) return fail("error: opcode requires version 2.");
    if (info->has(VoreRule::VertexOnly) && fragment_) return fail("error: opcode is only allowed in vertex programs.");
    if (info->has(VoreRule::FragmentOnly) && !fragment_) return fail("error: opcode is only allowed in fragment programs.");
    out_.u32(code);
    // The 2049th opcode is refused. Its code has been appended by now, but assembleVore empties
    // the bytes after any error.
    if (instructions_ == kMaximumInstructions) return fail("error: too many opcodes. maximum is 2048.");
    ++instructions_;

    const std::vector<std::string> operands = asmFindOperands(text);
    const uint32_t expected = asmOperandCount(*info);
    if (operands.size() != expected)
        return fail("error: wrong number of operands. found " + std::to_string(operands.size()) + " but expected " + std::to_string(expected) + ".");
    // The bits of operand space behind the four-byte opcode, which makes every instruction 24
    // bytes. A destination takes 32 and a source or sampler 64, so a destination with one source
    // leaves 160 - 32 - 64 = 64 bits, filled with eight zero bytes.
    uint32_t pad = 160;
    for (uint32_t index = 0; index < operands.size() && result_.ok(); ++index) operand(index, operands[index], *info, pad);
    out_.zeros(pad / 8);
}

}  // namespace

AssembleResult assembleVore(std::string_view mode, std::string_view source, uint32_t version, bool ignoreLimits) {
    AssembleResult result;
    const bool fragment = mode == "fragment";
    if (!fragment && mode != "vertex") result.error = "ERROR: mode needs to be \"fragment\" or \"vertex\" but is \"" + std::string(mode) + "\".";
    AsmByteWriter header(result.bytes);
    header.u8(vore::kMagic);
    header.u32(version);
    header.u8(vore::kTypeMarker);
    header.u8(fragment ? 1 : 0);

    // Made after the header is written, as both writers append to the same vector.
    Assembly assembly(fragment, version, ignoreLimits, result);
    const std::vector<std::string> lines = asmSplitLines(source);
    uint32_t lineNumber = 0;
    for (; lineNumber < lines.size() && result.ok(); ++lineNumber) assembly.line(lineNumber, lines[lineNumber]);
    if (!result.ok()) {
        // The loop has already counted past the line that failed, hence the step back. Line
        // numbers start at 0, in errors and warnings alike.
        const uint32_t failedLine = lineNumber == 0 ? 0 : lineNumber - 1;
        result.error += "\n  at line " + std::to_string(failedLine) + " " + lines[failedLine];
        // A failed assembly hands back no partial program, only the error and the warnings
        // gathered so far.
        result.bytes.clear();
    }
    return result;
}

}  // namespace lumio::voreasm
