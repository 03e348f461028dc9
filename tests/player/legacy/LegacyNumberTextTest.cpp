#include "player/legacy/LegacyNumberText.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace lumio {
namespace {

TEST(LegacyNumberTextTest, FormsAndRadixReads) {
    struct Case {
        std::string text;
        int radix;
        double value;  // NaN: no number
    } cases[] = {
        {"  -ff", 16, -255},   {"12abc", 10, 12},    {"z", 36, 35},        {"Z", 36, 35},
        {"8", 8, NAN},         {"", 10, NAN},        {"10", 1, NAN},       {"10", 37, NAN},
        {"\t\n\r +7", 10, 7},  {"\v7", 10, NAN},     {"\f7", 10, NAN},     {"-", 10, NAN},
        {"+-1", 10, NAN},      {"0x1f", 16, 0},      {"101012", 2, 21},    {"777", 8, 511},
        {"-0", 10, -0.0},      {" 1 2", 10, 1},
        // Accumulated in doubles: 2^53 + 1 rounds to 2^53.
        {"9007199254740993", 10, 9007199254740992.0},
        // Past the largest double a digit run reads as an infinity, never NaN: 8^342 is 2^1026.
        {"0" + std::string(342, '7'), 8, INFINITY}, {"-" + std::string(400, '9'), 10, -INFINITY},
    };
    for (const Case& c : cases) {
        const double value = parseIntRadix(c.text, c.radix);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(value)) << '"' << c.text << "\" " << c.radix;
        } else {
            EXPECT_EQ(value, c.value) << '"' << c.text << "\" " << c.radix;
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
        }
    }

    struct Form {
        const char* text;
        bool hex;
        bool octal;
    } forms[] = {
        {"0x1", true, false}, {"-0X", true, false}, {"+0xg", true, false}, {" 0x1", false, false},
        {"x1", false, false}, {"0", false, true},   {"-0", false, true},   {"+017", false, true},
        {"08", false, false}, {"017 ", false, false}, {"", false, false}, {"-", false, false},
    };
    for (const Form& f : forms) {
        EXPECT_EQ(isHexNumberText(f.text), f.hex) << '"' << f.text << '"';
        EXPECT_EQ(isOctalNumberText(f.text), f.octal) << '"' << f.text << '"';
    }
}

// Python's int(text, radix) as the oracle, on the texts where its rules and ours agree: optional
// leading white space of the four kinds both skip, an optional sign, digits only, values that doubles
// hold exactly. Octal-form texts are read in radix 8 and hex-form texts past their "0x" in radix 16,
// as the text-to-number conversion reads them.
TEST(LegacyNumberTextTest, RadixReadsAgreeWithPython) {
    const char* script =
        "import random\n"
        "r = random.Random(26)\n"
        "digits = \"0123456789abcdefghijklmnopqrstuvwxyz\"\n"
        "for n in range(3000):\n"
        "    radix = r.randint(2, 36)\n"
        "    body = \"\".join(r.choice(digits[:radix]) for _ in range(r.randint(1, 12)))\n"
        "    if r.random() < 0.5: body = body.upper()\n"
        "    text = \"\".join(r.choice(\" \\t\\n\\r\") for _ in range(r.randint(0, 2))) + r.choice([\"\", \"-\", \"+\"]) + body\n"
        "    kind = \"r\"\n"
        "    if n % 3 == 1: radix, text, kind = 8, r.choice([\"\", \"-\", \"+\"]) + \"0\" + \"\".join(r.choice(\"01234567\") for _ in range(r.randint(0, 16))), \"o\"\n"
        "    if n % 3 == 2: radix, text, kind = 16, r.choice([\"\", \"-\"]) + \"0\" + r.choice(\"xX\") + \"\".join(r.choice(\"0123456789abcdefABCDEF\") for _ in range(r.randint(1, 13))), \"h\"\n"
        "    value = int(text, radix)\n"
        "    if abs(value) < 2**53: print(kind, radix, repr(text).replace(\" \", \"_\"), value)\n";
    std::FILE* pipe = popen(("python3 -c '" + std::string(script) + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) output += chunk.data();
    if (pclose(pipe) != 0) GTEST_SKIP() << "python3 is not available";

    std::istringstream lines(output);
    std::string kind, quoted;
    int radix = 0;
    long long expected = 0;
    int checked = 0;
    while (lines >> kind >> radix >> quoted >> expected) {
        // repr's quotes and escapes undone: '_' for space, \t \n \r.
        std::string text;
        for (size_t i = 1; i + 1 < quoted.size(); ++i) {
            if (quoted[i] == '_') {
                text += ' ';
            } else if (quoted[i] == '\\') {
                const char e = quoted[++i];
                text += e == 't' ? '\t' : e == 'n' ? '\n' : '\r';
            } else {
                text += quoted[i];
            }
        }
        if (kind == "h") {
            ASSERT_TRUE(isHexNumberText(text)) << text;
            const bool negative = text[0] == '-';
            const double magnitude = parseIntRadix(text.substr(negative ? 3 : 2), 16);
            EXPECT_EQ(negative ? -magnitude : magnitude, static_cast<double>(expected)) << text;
        } else {
            if (kind == "o") {
                EXPECT_TRUE(isOctalNumberText(text)) << text;
            }
            EXPECT_EQ(parseIntRadix(text, radix), static_cast<double>(expected)) << '"' << text << "\" " << radix;
        }
        ++checked;
    }
    EXPECT_GT(checked, 2500);
}

}  // namespace
}  // namespace lumio
