#pragma once

// Random VORE programs that pass validation, as assembly text: temporaries written in full first,
// then operations with every kind of swizzle, write mask and operand (vertex programs also read
// constants indirectly through vt4, which holds the index values of vc8). The plain set keeps to
// well-conditioned operations; the extended set adds the scalar functions, conditionals (version 2),
// kil and texture reads, for comparisons that do not go through a driver.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace lumio::stage3dtest {

class RandomVoreProgram {
public:
    // `extended` adds the scalar functions, kil and tex, and (from `version` 2) conditionals.
    RandomVoreProgram(uint32_t seed, bool fragment, bool extended = false, uint32_t version = 1, bool textures = true)
        : random_(seed), fragment_(fragment), extended_(extended), version_(version), textures_(textures) {}

    std::string text() {
        std::string lines = fragment_ ? "mov ft0, v0\nmov ft1, v1\nmov ft2, v2\nmov ft3, fc1\n"
                                      : "mov vt0, va1\nmov vt1, va2\nmov vt2, va3\nmov vt3, vc1\nmov vt4, vc8\n";
        const int count = 4 + static_cast<int>(pick(10));
        int depth = 0;
        for (int line = 0; line < count; ++line) {
            const std::size_t flow = extended_ && version_ >= 2 ? pick(8) : 7;
            if (flow == 0 && depth < 3) {
                // A branch always holds an operation.
                lines += std::string(kConditions[pick(4)]) + " " + temporaryName() + ".x, " + temporaryName() + ".y\n" + operation(depth + 1);
                ++depth;
            } else if (flow == 1 && depth > 0) {
                lines += pick(2) == 0 ? "els\n" + operation(depth) + "eif\n" : "eif\n";
                --depth;
            } else {
                lines += operation(depth);
            }
        }
        for (; depth > 0; --depth) lines += "eif\n";
        return lines + (fragment_ ? "mov oc, ft0" : "mov op, va0\nmov v0, vt0\nmov v1, vt1\nmov v2, vt2");
    }

private:
    std::string temporaryName() { return std::string(fragment_ ? "ft" : "vt") + std::to_string(pick(4)); }

    std::string operation(int depth) {
        const char* p = fragment_ ? "f" : "v";
        const std::string destination = std::string(p) + "t" + std::to_string(pick(4));
        const std::size_t choices = extended_ ? std::size(kOperations) + std::size(kExtendedOperations) : std::size(kOperations);
        const std::size_t choice = pick(choices);
        const std::string name = choice < std::size(kOperations) ? kOperations[choice] : kExtendedOperations[choice - std::size(kOperations)];
        std::string lines;
        if (name == "kil" || name == "tex") {
            if (!fragment_ || (name == "tex" && !textures_)) return "mov " + destination + ", " + source(true) + "\n";
            if (name == "kil") return "kil " + temporaryName() + "." + std::string(1, "xyzw"[pick(4)]) + "\n";
            // Inside a conditional the coordinates must be a varying.
            const std::string coordinates = depth > 0 || pick(2) == 0 ? "v" + std::to_string(pick(3)) : temporaryName();
            return "tex " + destination + mask() + ", " + coordinates + ", fs" + std::to_string(pick(2)) + " <2d,linear>\n";
        }
        {
            if (name == "m33" || name == "m34" || name == "m44") {
                lines += name + " " + destination + (name == "m44" ? "" : ".xyz") + ", " + temporary() + ", " +
                         std::string(p) + "c" + std::to_string(2 + pick(6)) + "\n";
            } else if (name == "crs" || name == "nrm") {
                lines += name + " " + destination + ".xyz, " + source(false) + (name == "crs" ? ", " + source(false) : "") + "\n";
            } else if (isTwoSource(name)) {
                // Two constants (direct or indirect) are refused, and so are identical operands.
                const std::string first = source(true);
                std::string second = source(first.find('c') == std::string::npos);
                while (second == first) second = source(false);
                lines += name + " " + destination + mask() + ", " + first + ", " + second + "\n";
            } else {
                lines += name + " " + destination + mask() + ", " + source(name == "mov") + "\n";
            }
        }
        return lines;
    }

    static constexpr const char* kConditions[] = {"ife", "ine", "ifg", "ifl"};
    static constexpr const char* kExtendedOperations[] = {"rcp", "div", "sqt", "rsq", "pow", "log", "exp", "kil", "tex"};
    static constexpr const char* kOperations[] = {"mov", "add", "sub", "mul", "min", "max", "dp3", "dp4", "crs", "m33",
                                                  "m44", "m34", "abs", "neg", "sat", "frc", "sin", "cos", "nrm", "sge",
                                                  "slt", "seq", "sne"};
    static bool isTwoSource(const std::string& name) {
        return name == "add" || name == "sub" || name == "mul" || name == "min" || name == "max" || name == "dp3" ||
               name == "dp4" || name == "sge" || name == "slt" || name == "seq" || name == "sne" || name == "div" ||
               name == "pow";
    }
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }
    std::string temporary() { return std::string(fragment_ ? "ft" : "vt") + std::to_string(pick(4)) + swizzle(); }
    std::string swizzle() {
        if (pick(3) == 0) return "";
        std::string text = ".";
        for (int c = 0; c < 4; ++c) text += "xyzw"[pick(4)];
        return text;
    }
    std::string mask() {
        const std::size_t bits = 1 + pick(15);
        if (bits == 15) return "";
        std::string text = ".";
        for (int c = 0; c < 4; ++c) {
            if ((bits >> c) & 1) text += "xyzw"[c];
        }
        return text;
    }
    // A temporary, an input or (when allowed) a constant, directly or, in vertex programs,
    // through the index values kept in vt4.
    std::string source(bool constantAllowed) {
        const std::size_t kind = pick(constantAllowed ? 4 : 2);
        if (kind == 0) return temporary();
        if (kind == 1) return (fragment_ ? "v" : "va") + std::to_string(fragment_ ? pick(3) : 1 + pick(3)) + swizzle();
        if (!fragment_ && kind == 3) {
            return "vc[vt4." + std::string(1, "xyzw"[pick(4)]) + "+" + std::to_string(pick(12)) + "]" + swizzle();
        }
        return (fragment_ ? "fc" : "vc") + std::to_string(pick(12)) + swizzle();
    }

    std::mt19937 random_;
    bool fragment_;
    bool extended_;
    uint32_t version_;
    bool textures_;
};

}  // namespace lumio::stage3dtest
