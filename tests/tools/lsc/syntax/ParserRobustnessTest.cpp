/*
 * Feeds the parser truncated, deeply nested and random input and checks that it still returns a
 * program node or reports the expected error. The clean parse of the sample program comes first
 * because the truncation test relies on it: errors in the cut versions mean something only if the
 * full text has none. Diagnostics from broken input also go through expectLocationsInside, which
 * compares them with the line count of the source.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/lsc/SampleModule.h"
#include "tests/tools/lsc/syntax/ParseTestSupport.h"

namespace lsc::testing {
namespace {

// Every diagnostic points into the text it was given.
void expectLocationsInside(const ParsedSource& parsed, std::string_view source) {
    uint32_t lines = 1;
    for (char c : source) lines += c == '\n';
    for (const Diagnostic& diagnostic : parsed.diagnostics.entries()) {
        EXPECT_GE(diagnostic.location.line, 1u);
        EXPECT_LE(diagnostic.location.line, lines);
        EXPECT_GE(diagnostic.location.column, 1u);
    }
}

// A valid program of about two hundred lines that uses most of the language: the first package
// of the sample module. It starts with its package so that each cut inside leaves it unclosed.
std::string sampleProgram() { return numberedCopy(kScenePackageTemplate, 0); }

TEST(ParserRobustness, SampleProgramParsesCleanly) {
    ParsedSource parsed(sampleProgram());
    EXPECT_EQ(parsed.errors(), "");
    ASSERT_EQ(parsed.program->children.size(), 1u);
    EXPECT_EQ(parsed.program->child(0)->kind, NodeKind::Package);
}

TEST(ParserRobustness, EveryTruncatedPrefixGivesDiagnostics) {
    // The string must outlive the loop, since program and each prefix are views into it.
    const std::string text = sampleProgram();
    std::string_view program = text;
    size_t openBrace = program.find('{');
    size_t closingBrace = program.rfind('}');
    ASSERT_NE(openBrace, std::string_view::npos);
    // Starts with the empty prefix and stops one byte short of the full program.
    for (size_t length = 0; length < program.size(); ++length) {
        std::string_view prefix = program.substr(0, length);
        ParsedSource parsed(prefix);
        ASSERT_NE(parsed.program, nullptr);
        expectLocationsInside(parsed, prefix);
        // Once the package is open and until its final brace, the cut always leaves something unfinished.
        if (length > openBrace && length <= closingBrace) {
            ASSERT_TRUE(parsed.diagnostics.hasErrors()) << "prefix of " << length << " bytes parsed without errors";
        }
    }
}

TEST(ParserRobustness, DeepNestingIsAnErrorNotACrash) {
    // Each shape nests through a different construct. Two rounds of the conditional give "x ? x ?
    // y : z : z". An empty close suits prefix forms, which need nothing after the operand.
    const struct {
        const char* open;
        const char* middle;
        const char* close;
    } shapes[] = {
        {"(", "x", ")"},      {"[", "x", "]"},           {"{", "", "}"},        {"!", "x", ""},
        {"a = ", "x", ""},    {"new ", "X", ""},         {"f(", "x", ")"},      {"if (x) ", "y;", ""},
        {"x ? ", "y", " : z"}, {"function f() {", "", "}"}, {"({a:", "1", "})"},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.open);
        std::string source;
        for (int i = 0; i < 10000; ++i) source += shape.open;
        source += shape.middle;
        for (int i = 0; i < 10000; ++i) source += shape.close;
        ParsedSource parsed(source);
        ASSERT_TRUE(parsed.diagnostics.hasErrors());
        // Searches the whole error text, so other errors may accompany this one.
        EXPECT_NE(parsed.errors().find("nesting is too deep"), std::string::npos) << parsed.errors();
    }
}

// Together with the test above this brackets the limit for parentheses: 200 levels must pass and
// 10000 must not.
TEST(ParserRobustness, ModerateNestingIsFine) {
    std::string source = "x = ";
    for (int i = 0; i < 200; ++i) source += "(";
    source += "1";
    for (int i = 0; i < 200; ++i) source += ")";
    EXPECT_EQ(ParsedSource(source).errors(), "");
}

TEST(ParserRobustness, TokenSoupNeverCrashes) {
    const char* pieces[] = {"{",   "}",     "(",     ")",   "[",    "]",     ";",      ",",     "a",    "1",
                            "'s'", "/",     "/x/",   "=",   "+",    "++",    "?",      ":",     "::",   ".",
                            "new", "class", "function", "var", "if", "else", "for",   "each",  "in",   "return",
                            "\n",  "package", "[M]", "public", "static", "get", "...", "super", "@",  "\"",
                            "/*",  "*/",    "#",     "switch", "case", "default", "try", "catch", "ns", "use"};
    constexpr size_t pieceCount = sizeof(pieces) / sizeof(pieces[0]);
    // A fixed seed makes the same texts on each run, so a failing round can be reproduced. The
    // seed carries over between rounds, which gives them different texts.
    uint32_t seed = 12345;
    for (int round = 0; round < 200; ++round) {
        std::string source;
        for (int i = 0; i < 300; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Unsigned arithmetic wraps without undefined behaviour. The upper bits are used
            // because the low bits of such a generator repeat after short cycles.
            source += pieces[(seed >> 16) % pieceCount];
            source += ' ';
        }
        // Errors are neither required nor forbidden here; the parser only has to finish, return a
        // program and keep its locations in range.
        ParsedSource parsed(source);
        ASSERT_NE(parsed.program, nullptr);
        expectLocationsInside(parsed, source);
    }
}

}  // namespace
}  // namespace lsc::testing
